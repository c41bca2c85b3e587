// rules_fixture.h -- plays the rules on planted wells: two players in a 6 x 13 field of
// their own (nothing to draw on), seeded chance, sounds heard through the sound layer's
// observer.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/battle.h"
#include "core/clearing.h"
#include "core/clock.h"
#include "core/field.h"
#include "core/game.h"
#include "core/player.h"
#include "core/random.h"
#include "core/runs.h"
#include "core/stack.h"
#include "core/step.h"
#include "core/timers.h"
#include "sound/sound.h"
#include "store/config.h"

namespace rules_test {

struct HEARD {
    SAMPLE *sample;
    int pan;
    int frequency;
};

inline std::vector<HEARD> &heard()
{
    static std::vector<HEARD> list;
    return list;
}

inline void hear(SAMPLE *sample, int pan, int frequency)
{
    heard().push_back({sample, pan, frequency});
}

inline int times_heard(SAMPLE *sample)
{
    int n = 0;
    for (const HEARD &h : heard())
        n += h.sample == sample;
    return n;
}

// The field's sounds in one list, so each can be given a silent sample of its own.
inline std::vector<SAMPLE **> field_sounds(GM_FIELD *f)
{
    return {&f->drop_sound,     &f->rotate_up_sound, &f->rotate_down_sound, &f->move_sound,
            &f->blocked_sound,  &f->land_sound,      &f->run_sound,         &f->clear_sound,
            &f->level_up_sound, &f->attack_sound};
}

// Pans that tell the players and stereo modes apart.
constexpr int TEST_PANS[6] = {101, 102, 111, 112, 121, 122};

class RulesFixture : public ::testing::Test {
protected:
    GM_GAME *p1 = &gm_game[0];
    GM_GAME *p2 = &gm_game[1];
    GM_FIELD *field = &gm_field;

    void SetUp() override { start(MODE_CLASSIC); }

    void TearDown() override { stop(); }

    // Prepares both players for a game of the given mode on a well well_w wide.
    void start(int mode, int well_w = 6, int level = 1)
    {
        gm_field = GM_FIELD{};
        gm_field.well_w = well_w;
        gm_field.well_h = 13;
        for (SAMPLE **sound : field_sounds(&gm_field))
            *sound = create_sample(8, 0, 11025, 16);
        gm_options.wild_card = 1;
        gm_options.bomb = 0;
        gm_options.effects = 1;
        gm_options.stereo_mode = 0;
        std::memcpy(gm_panning, TEST_PANS, sizeof TEST_PANS);
        k7ss_initialized = 1;
        k7ss_sound_on = 1;
        k7ss_effects_channels = 4;
        k7ss_play_observer = hear;
        zel_seed(1);
        gm_removed_blocks.count = 0;
        reset_clock(0, 0);
        ASSERT_EQ(initialize_game(p1, field, 0, mode, level), 1);
        ASSERT_EQ(initialize_game(p2, field, 1, mode, level), 1);
        for (GM_GAME *g : {p1, p2}) {
            g->input_left = g->input_right = g->input_drop = g->input_drop_lock = 0;
            g->input_rotate_up = g->input_rotate_down = 0;
            g->blocks_left = 0;
            g->shown_stack = g->stack;
        }
        heard().clear();
    }

    // Starts afresh inside a table of cases.
    void restart(int mode, int well_w = 6, int level = 1)
    {
        stop();
        start(mode, well_w, level);
    }

    void stop()
    {
        destroy_game(p1);
        destroy_game(p2);
        for (SAMPLE **sound : field_sounds(&gm_field))
            if (*sound)
                destroy_sample(*sound);
        gm_field = GM_FIELD{};
        for (CORE_TIMER_PROC proc :
             {core_drop_stack0, core_drop_stack1, clock_normal, clock_count_down})
            core_remove_int(proc);
        k7ss_play_observer = nullptr;
        k7ss_initialized = 0;
        drop_amount[0] = 0;
        drop_amount[1] = 0;
    }

    int floor_row() const { return field->well_h + HIDDEN_ROWS - 1; }
    uint8_t &cell(GM_GAME *g, int c, int r) { return core_cell(g->board, field->well_w, c, r); }
    uint8_t &mark(GM_GAME *g, int c, int r) { return core_cell(g->marks, field->well_w, c, r); }

    void clear_board(GM_GAME *g)
    {
        const size_t cells = static_cast<size_t>(field->well_w) * (field->well_h + HIDDEN_ROWS);
        std::memset(g->board, 0, cells);
        std::memset(g->marks, 0, cells);
        g->runs_found = 0;
    }

    // Plants rows given top to bottom so that the last one is the floor row: digits are
    // cell codes, '.' is empty.
    void plant(GM_GAME *g, const std::vector<std::string> &rows)
    {
        clear_board(g);
        const int first = floor_row() - static_cast<int>(rows.size()) + 1;
        for (size_t i = 0; i < rows.size(); i++)
            for (size_t c = 0; c < rows[i].size() && static_cast<int>(c) < field->well_w; c++)
                cell(g, static_cast<int>(c), first + static_cast<int>(i)) =
                    rows[i][c] == '.' ? 0 : static_cast<uint8_t>(rows[i][c] - '0');
    }

    // The bottom rows of the well in the form plant takes.
    std::vector<std::string> picture(GM_GAME *g, int rows)
    {
        std::vector<std::string> out;
        for (int r = floor_row() - rows + 1; r <= floor_row(); r++) {
            std::string line;
            for (int c = 0; c < field->well_w; c++)
                line += cell(g, c, r) ? static_cast<char>('0' + cell(g, c, r)) : '.';
            out.push_back(line);
        }
        return out;
    }

    int marked_count(GM_GAME *g)
    {
        int n = 0;
        for (int i = 0; i < field->well_w * (field->well_h + HIDDEN_ROWS); i++)
            n += g->marks[i];
        return n;
    }

    int block_count(GM_GAME *g)
    {
        int n = 0;
        for (int i = 0; i < field->well_w * (field->well_h + HIDDEN_ROWS); i++)
            n += g->board[i] != 0;
        return n;
    }

    void set_stack(GM_GAME *g, int x, int y, uint8_t top, uint8_t middle, uint8_t bottom)
    {
        g->stack.x = x;
        g->stack.y = y;
        g->stack.gem[0] = top;
        g->stack.gem[1] = middle;
        g->stack.gem[2] = bottom;
        g->stack.active = 1;
        g->shown_stack = g->stack;
    }

    // Runs the clearing handler until the combo under way has ended (at most 20 passes).
    void finish_combo(GM_GAME *g, GM_GAME *opponent = nullptr)
    {
        for (int frame = 0; frame < 18 * 20 && g->runs_found; frame++) {
            if (mode_is_battle(g->mode))
                core_handle_runs_battle(g, opponent, field);
            else
                core_handle_runs_normal(g, field);
        }
    }

    // Texts queued on a player's list, head first.
    std::vector<std::string> messages(GM_GAME *g)
    {
        std::vector<std::string> out;
        for (int i = 0; i < g->messages.count; i++)
            out.push_back(g->messages.text[i]);
        return out;
    }

    bool has_message(GM_GAME *g, const std::string &text)
    {
        for (const std::string &m : messages(g))
            if (m == text)
                return true;
        return false;
    }
};

} // namespace rules_test
