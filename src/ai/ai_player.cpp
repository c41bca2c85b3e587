// ai_player.cpp -- the computer at a player's keys: it reacts to a new stack, plans it once,
// and presses the keys that take it there, never two presses of one key in a row without
// letting go between them.
#include "ai/ai_player.h"

#include <cstring>

#include "core/field.h"
#include "core/game.h"

AI_PLAYER ai_players[2];

namespace {

enum { PRESS_SIDEWAYS, PRESS_CYCLE, PRESSES };
constexpr int MAX_REPLANS = 3; // a stack blocked on its way is planned again this often

uint32_t roll(AI_PLAYER *me)
{
    me->seed = me->seed * 1103515245u + 12345u;
    return (me->seed >> 16) & 0x7fff;
}

void cycled_up(const uint8_t in[3], uint8_t out[3])
{
    out[0] = in[1];
    out[1] = in[2];
    out[2] = in[0];
}

// A new stack has come in when the next stack shown changes, or when the falling stack is
// back at the top: higher up in another column, or at row 0 (an attack lifts it with the
// well, by three rows at most, in its own column).
bool new_stack(const AI_PLAYER *me, const GM_GAME *own)
{
    const bool back_up = own->stack.y < me->seen_y &&
                         (own->stack.y == 0 || own->stack.x != me->seen_x);
    return std::memcmp(me->seen_next, own->next_stack.gem, 3) != 0 ||
           own->stack.y < me->seen_y - 3 || back_up;
}

void plan_now(AI_PLAYER *me, const GM_GAME *own, const GM_GAME *other, const GM_FIELD *field)
{
    me->plan = ai_plan_stack(own, other, field, me->level, &me->seed);
    me->replans++;
}

} // namespace

void ai_set_player(int player, int level)
{
    ai_players[player & 1].level = level >= 0 && level < AI_LEVELS ? level : AI_NOBODY;
}

bool ai_plays(int player) { return ai_players[player & 1].level != AI_NOBODY; }

void ai_start_game(uint32_t seed)
{
    for (int p = 0; p < 2; p++) {
        AI_PLAYER &me = ai_players[p];
        const int level = me.level;
        me = AI_PLAYER{};
        me.level = level;
        me.seen_y = 0;
        me.waiting = true;
        me.delay = level >= 0 ? ai_level_chart[level].react_frames : 0;
        me.pushed_from = -1;
        me.seed = seed * 2654435761u + static_cast<uint32_t>(p) * 40503u + 1u;
    }
}

AI_KEYS ai_keys(int player, const GM_GAME *own, const GM_GAME *other, const GM_FIELD *field)
{
    AI_PLAYER &me = ai_players[player & 1];
    AI_KEYS keys{};
    if (me.level == AI_NOBODY)
        return keys;
    const AI_LEVEL_ROW &row = ai_level_chart[me.level];
    if (own->state != STATE_PLAYING || !own->board) {
        me.held = keys;
        return keys;
    }
    if (new_stack(&me, own)) {
        me.waiting = true;
        me.delay =
            row.react_frames +
            (row.react_frames > 0 ? static_cast<int>(roll(&me) % (row.react_frames / 2 + 1)) : 0);
        me.replans = 0;
        me.plan.found = false;
        me.pushed_from = -1;
        me.in_place = 0;
    }
    std::memcpy(me.seen_next, own->next_stack.gem, 3);
    me.seen_y = own->stack.y;
    me.seen_x = own->stack.x;
    for (int &c : me.cool)
        if (c > 0)
            c--;

    // While a combo clears the stack is hidden: nothing to steer.
    if (own->runs_found || !own->stack.active) {
        me.held = keys;
        return keys;
    }
    if (me.waiting) {
        if (me.delay > 0) {
            me.delay--;
            me.held = keys;
            return keys;
        }
        me.waiting = false;
        plan_now(&me, own, other, field);
    }
    // A sideways press that did not move the stack was blocked: think again from here.
    if (me.pushed_from >= 0 && own->stack.x == me.pushed_from && me.plan.found &&
        own->stack.x != me.plan.column) {
        if (me.replans < MAX_REPLANS)
            plan_now(&me, own, other, field);
        else
            me.plan.column = own->stack.x;
    }
    me.pushed_from = -1;
    if (!me.plan.found || (row.hesitate > 0 && static_cast<int>(roll(&me) % 100) < row.hesitate)) {
        me.held = keys;
        return keys;
    }

    const bool turned = std::memcmp(own->stack.gem, me.plan.gem, 3) == 0;
    if (!turned && !me.held.rotate_up && !me.held.rotate_down && me.cool[PRESS_CYCLE] == 0) {
        uint8_t up[3];
        cycled_up(own->stack.gem, up);
        if (std::memcmp(up, me.plan.gem, 3) == 0 || me.plan.cycles == 1)
            keys.rotate_up = true;
        else
            keys.rotate_down = true;
        me.cool[PRESS_CYCLE] = row.tap_gap;
    }
    const int dx = me.plan.column - own->stack.x;
    if (dx != 0 && !me.held.left && !me.held.right && me.cool[PRESS_SIDEWAYS] == 0) {
        keys.left = dx < 0;
        keys.right = dx > 0;
        me.pushed_from = own->stack.x;
        me.cool[PRESS_SIDEWAYS] = row.tap_gap;
    }
    me.in_place = dx == 0 && turned ? me.in_place + 1 : 0;
    if (me.in_place > row.drop_wait)
        keys.drop = true;
    me.held = keys;
    return keys;
}
