// controls.cpp -- once a frame, each player's keys and joystick become that frame's step
// requests in the player's game record; the counts and locks carry over between frames.
#include "modes/controls.h"

#include <allegro.h>

#include "ai/ai_player.h"
#include "core/field.h"
#include "core/game.h"
#include "modes/joystick.h"
#include "store/config.h"

namespace {

// A sideways move repeats every repeat_frames held frames once the count reaches first_repeat.
constexpr int32_t first_repeat = 14;
constexpr int32_t repeat_frames = 7;
// A held count this large steps back by a whole number of repeats, keeping the rhythm
// without ever overflowing.
constexpr int32_t count_wrap = first_repeat + repeat_frames * 100000000;

// The library declares its key table without a size. Read through its real size, an index
// outside it is caught by the bounds checks of the sanitizer build as well.
using KEY_TABLE = volatile char[KEY_MAX];
KEY_TABLE &key_table() { return *reinterpret_cast<KEY_TABLE *>(&key); }

// Key codes come from the settings file; one outside the key table is never down.
bool key_down(int32_t code) { return code >= 0 && code < KEY_MAX && key_table()[code] != 0; }

// A sideways input: a move on the first held frame, then on held counts 14, 21, 28, ...
void read_sideways(bool held, int32_t &request, int32_t &frames)
{
    if (!held) {
        request = 0;
        frames = 0;
        return;
    }
    if (frames <= 0)
        request = 1;
    else if (frames < first_repeat)
        request = 0;
    else
        request = frames % repeat_frames == 0 ? 1 : 0;
    frames = frames >= count_wrap ? frames - repeat_frames * 100000000 + 1 : frames + 1;
}

// The drop acts on every held frame until a landing sets the lock; releasing clears it.
void read_drop(bool held, GM_GAME &g)
{
    g.input_drop = held && g.input_drop_lock == 0 ? 1 : 0;
    if (!held)
        g.input_drop_lock = 0;
}

// A cycling input acts on the first frame of each press only.
void read_cycle(bool pressed, int32_t &request, int32_t &lock)
{
    if (pressed && lock == 0) {
        request = 1;
        lock = 1;
    } else {
        request = 0;
    }
    if (!pressed)
        lock = 0;
}

uint8_t hold(bool down, uint8_t bit) { return down ? bit : 0; }

// The computer's keys are held inputs like a person's.
uint8_t sample_computer(int p)
{
    const AI_KEYS k = ai_keys(p, &gm_game[p], &gm_game[1 - p], &gm_field);
    return hold(k.left, GM_HOLD_LEFT) | hold(k.right, GM_HOLD_RIGHT) | hold(k.drop, GM_HOLD_DROP) |
           hold(k.rotate_up, GM_HOLD_ROTATE_UP) | hold(k.rotate_down, GM_HOLD_ROTATE_DOWN);
}

uint8_t sample_player(int p)
{
    if (ai_plays(p))
        return sample_computer(p);
    const GM_CONTROLS &c = gm_controls[p];
    return hold(key_down(c.left) || zel_joy_left(p), GM_HOLD_LEFT) |
           hold(key_down(c.right) || zel_joy_right(p), GM_HOLD_RIGHT) |
           hold(key_down(c.drop) || zel_joy_down(p), GM_HOLD_DROP) |
           hold(key_down(c.rotate_up) || zel_joy_button(p, 0) || zel_joy_button(p, 2),
                GM_HOLD_ROTATE_UP) |
           hold(key_down(c.rotate_down) || zel_joy_button(p, 1), GM_HOLD_ROTATE_DOWN);
}

void apply_player(int p, uint8_t held)
{
    GM_GAME &g = gm_game[p];
    read_sideways(held & GM_HOLD_LEFT, g.input_left, g.input_left_frames);
    read_sideways(held & GM_HOLD_RIGHT, g.input_right, g.input_right_frames);
    read_drop(held & GM_HOLD_DROP, g);
    read_cycle(held & GM_HOLD_ROTATE_UP, g.input_rotate_up, g.input_rotate_up_lock);
    read_cycle(held & GM_HOLD_ROTATE_DOWN, g.input_rotate_down, g.input_rotate_down_lock);
}

} // namespace

GM_FRAME_INPUT gm_sample_controls()
{
    zel_joy_poll();
    GM_FRAME_INPUT in{};
    for (int p = 0; p < 2; ++p)
        in.held[p] = sample_player(p);
    return in;
}

void gm_apply_controls(const GM_FRAME_INPUT &in)
{
    for (int p = 0; p < 2; ++p)
        apply_player(p, in.held[p]);
}

void gm_read_controls() { gm_apply_controls(gm_sample_controls()); }
