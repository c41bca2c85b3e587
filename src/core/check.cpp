// check.cpp -- the check value of a game: FNV-1a over the rules' state, field by field so
// that no padding byte goes in.
#include "core/check.h"

#include "core/clock.h"
#include "core/field.h"
#include "core/game.h"
#include "core/random.h"

namespace {

// The hash runs on from byte to byte, xor first and then a multiplication that wraps modulo 2^32,
// so the order of the calls shapes the result as much as the values do.
struct FOLD {
    uint32_t h = 2166136261u;
    void byte(uint8_t b)
    {
        h ^= b;
        h *= 16777619u;
    }
    void word(uint32_t w)
    {
        // Shifting takes the low byte first on every machine, whatever its own byte order:
        // 0x01020304 goes in as 4, 3, 2, 1.
        for (int i = 0; i < 4; i++)
            byte(static_cast<uint8_t>(w >> (8 * i)));
    }
    // Keeps the low 32 bits, so a negative value has one fixed form: STATE_OUT (-1) goes in as
    // 0xFFFFFFFF.
    void number(int64_t v) { word(static_cast<uint32_t>(v)); }
};

void fold_stack(FOLD &f, const GM_STACK &s)
{
    f.number(s.x);
    f.number(s.y);
    for (uint8_t gem : s.gem)
        f.byte(gem);
    f.byte(s.active);
}

void fold_player(FOLD &f, const GM_GAME &g, int p, const GM_FIELD *field)
{
    const int cells = field->well_w * (field->well_h + HIDDEN_ROWS);
    // A null board adds no bytes at all, rather than a run of zeros.
    for (int i = 0; i < cells && g.board; i++)
        f.byte(g.board[i]);
    for (int i = 0; i < cells && g.marks; i++)
        f.byte(g.marks[i]);
    fold_stack(f, g.stack);
    fold_stack(f, g.next_stack);
    // The order here is part of the check value: moving, adding or dropping an entry changes the
    // result, so values recorded earlier would no longer match.
    const int64_t counters[] = {
        g.score,
        g.input_left,
        g.input_left_frames,
        g.input_right,
        g.input_right_frames,
        g.input_drop,
        g.input_drop_lock,
        g.input_rotate_up,
        g.input_rotate_up_lock,
        g.input_rotate_down,
        g.input_rotate_down_lock,
        g.drop_interval,
        g.runs_found,
        g.wild_frame,
        g.state,
        g.flash_frame,
        g.combo_blocks,
        g.combo,
        g.blocks_cleared,
        g.level,
        g.blocks_left,
        g.longest_combo,
        drop_amount[p],
    };
    for (int64_t v : counters)
        f.number(v);
}

} // namespace

uint32_t core_game_check(int mode, const GM_FIELD *field)
{
    FOLD f;
    f.number(mode);
    // A one-player mode leaves out the second record, whose contents have no bearing on that game.
    for (int p = 0; p < (mode_is_one_player(mode) ? 1 : 2); p++)
        fold_player(f, gm_game[p], p, field);
    f.number(gm_clock[0]);
    f.number(gm_clock[1]);
    f.number(chart_size);
    // All five entries go in, including those past chart_size.
    for (int8_t colour : type_chart)
        f.number(colour);
    for (uint32_t v : zel_random_state.ring)
        f.word(v);
    f.number(zel_random_state.next);
    return f.h;
}
