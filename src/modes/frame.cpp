// frame.cpp -- the parts every game shares: players' records, timers, count-down, quit
// prompt, the game screen's opening and closing, and one frame of play.
#include "modes/frame.h"

#include "core/clock.h"
#include "core/field.h"
#include "core/game.h"
#include "core/messages.h"
#include "core/player.h"
#include "core/runs.h"
#include "core/stack.h"
#include "core/step.h"
#include "core/timers.h"
#include "display/display.h"
#include "display/wait_clock.h"
#include "gfx/effects.h"
#include "gfx/playfield.h"
#include "modes/controls.h"
#include "sound/sound.h"
#include "store/config.h"
#include "theme/front_data.h"
#include "theme/theme.h"

uint8_t game_quit = 0;
int gm_game_rate = 60;
void (*gm_play_frame_overlay)() = nullptr;

namespace {

// The count-down: each text repeats the one before and adds to it.
struct COUNT_DOWN_STEP {
    const char *text;
    int pause_ms;
    int sound; // gm_sound slot played just before the text, or -1
};
constexpr COUNT_DOWN_STEP count_down_steps[10] = {
    {"3           ", 333, SOUND_COUNT_DOWN}, {"3.          ", 333, -1}, {"3..         ", 333, -1},
    {"3..2        ", 333, SOUND_COUNT_DOWN}, {"3..2.       ", 333, -1}, {"3..2..      ", 333, -1},
    {"3..2..1     ", 333, SOUND_COUNT_DOWN}, {"3..2..1.    ", 333, -1}, {"3..2..1..   ", 333, -1},
    {"3..2..1..GO!", 1000, SOUND_GO},
};

// The quit prompt switches music patterns only for a module this long.
constexpr int PAUSE_PATTERN = 64;

int current_mode() { return gm_game[0].mode; }

void present_canvas()
{
    gm_vsync();
    gm_screen_blit(gm_theme.canvas);
}

void draw_banner(const char *text)
{
    zel_printf(gm_theme.canvas, &gm_theme.font, gm_theme.banner_x, gm_theme.banner_y, "%s", text);
}

// Nothing is drawn while Escape is held, so the wait sleeps.
void wait_escape_released()
{
    while (key[KEY_ESC])
        rest(1);
}

void advance_messages()
{
    for (int p = 0; p < gm_player_count(current_mode()); p++)
        handle_message_list(&gm_game[p].messages);
}

// Every frame of the prompt waits for its moment, whatever the vsync setting: a prompt
// drawn without a wait would spin, and a replay plays its frames back at their pace. A
// frame is presented only when its messages moved.
void draw_quit_prompt()
{
    draw_paused_screen();
    draw_banner("Quit? (Y/N) ");
    gm_wait_retrace();
    gm_present_changed(gm_theme.canvas);
}

void open_prompt(int mode)
{
    gm_stop_timers(mode);
    if (k7ss_num_patterns > PAUSE_PATTERN - 1)
        k7ss_set_music_pattern(PAUSE_PATTERN);
    k7ss_play_sound(gm_theme.pause_sound, 128, -1);
    draw_quit_prompt();
}

void close_prompt(int mode)
{
    gm_start_timers(mode);
    if (k7ss_num_patterns > PAUSE_PATTERN - 1)
        k7ss_set_music_pattern(0);
}

// Everything drawn of a frame of play, after the rules' step.
void draw_play_frame(int mode)
{
    if (gm_options.effects)
        move_effect_blocks(&gm_theme, &gm_effects_blocks);
    draw_bg();
    for (int p = 0; p < gm_player_count(mode); p++)
        draw_game(&gm_game[p], &gm_theme, gm_clock);
    if (gm_options.effects)
        draw_effect_blocks(&gm_theme, &gm_effects_blocks);
    if (gm_play_frame_overlay)
        gm_play_frame_overlay();
}

} // namespace

int gm_player_count(int mode) { return mode_is_one_player(mode) ? 1 : 2; }

void gm_field_from_theme(GM_FIELD *field, const GM_THEME *theme)
{
    field->well_w = theme->well_w;
    field->well_h = theme->well_h;
    field->drop_sound = theme->drop_sound;
    field->rotate_up_sound = theme->rotate_up_sound;
    field->rotate_down_sound = theme->rotate_down_sound;
    field->move_sound = theme->move_sound;
    field->blocked_sound = theme->blocked_sound;
    field->land_sound = theme->land_sound;
    field->run_sound = theme->run_sound;
    field->clear_sound = theme->clear_sound;
    field->level_up_sound = theme->level_up_sound;
    field->attack_sound = theme->attack_sound;
}

namespace {

// A game starts with no key held, no lock set and no target left over: what the last game
// left in the records would otherwise decide its first frames, and a replay could not know it.
void clear_step_inputs(GM_GAME &g)
{
    g.input_left = g.input_left_frames = g.input_right = g.input_right_frames = 0;
    g.input_drop = g.input_drop_lock = 0;
    g.input_rotate_up = g.input_rotate_up_lock = g.input_rotate_down = 0;
    g.input_rotate_down_lock = 0;
    g.blocks_left = 0; // counted down in every mode, and a target only in Destroyer
}

// The players' records on gm_field; with `theme`, each with its well's bitmap too.
int start_records(int mode, int clock_minutes, int clock_seconds, GM_THEME *theme)
{
    const int level = gm_options.start_level + 1;
    int ready = 1;
    for (int p = 0; p < gm_player_count(mode); p++) {
        gm_game[p].well_bitmap = nullptr;
        clear_step_inputs(gm_game[p]);
        if (initialize_game(&gm_game[p], &gm_field, p, mode, level))
            ready &= theme ? draw_prepare_well(&gm_game[p], theme) : 1;
        else
            ready = 0;
    }
    if (!ready) {
        gm_release_players(mode);
        return 0;
    }
    if (mode_is_destroyer(mode))
        for (int p = 0; p < gm_player_count(mode); p++)
            gm_game[p].blocks_left = block_chart[gm_options.destroyer_blocks];
    reset_clock(clock_minutes, clock_seconds);
    game_quit = 0;
    return 1;
}

} // namespace

int gm_start_players(int mode, int clock_minutes, int clock_seconds)
{
    gm_initialize_theme(&gm_theme);
    gm_field_from_theme(&gm_field, &gm_theme);
    gm_game_rate = gm_frame_rate();
    if (!start_records(mode, clock_minutes, clock_seconds, &gm_theme))
        return 0;
    initialize_effect_blocks(&gm_effects_blocks);
    return 1;
}

int gm_start_rules(int mode, int clock_minutes, int clock_seconds)
{
    if (!start_records(mode, clock_minutes, clock_seconds, nullptr))
        return 0;
    gm_removed_blocks.count = 0;
    return 1;
}

void gm_release_players(int mode)
{
    for (int p = 0; p < gm_player_count(mode); p++) {
        draw_release_well(&gm_game[p]);
        destroy_game(&gm_game[p]);
    }
}

void gm_start_timers(int mode)
{
    if (mode == MODE_FRENZY)
        install_count_down_clock();
    else
        install_normal_clock();
    for (int p = 0; p < gm_player_count(mode); p++)
        core_install_int(core_drop_timer(p), gm_game[p].drop_interval);
}

void gm_stop_timers(int mode)
{
    if (mode == MODE_FRENZY)
        remove_count_down_clock();
    else
        remove_normal_clock();
    for (int p = 0; p < gm_player_count(mode); p++)
        core_remove_int(core_drop_timer(p));
}

void draw_paused_screen()
{
    draw_bg();
    for (int p = 0; p < gm_player_count(current_mode()); p++)
        draw_game_paused(&gm_game[p], &gm_theme, gm_clock);
}

// No input is read and no timer runs: the pauses are plain sleeps.
void game_count_down()
{
    draw_paused_screen();
    for (const COUNT_DOWN_STEP &step : count_down_steps) {
        gm_play_front_sound(step.sound);
        draw_banner(step.text);
        present_canvas();
        gm_rest(step.pause_ms);
    }
    k7ss_play_mod(music_name);
}

// Removing the timers is what stops time; reinstalling restarts each period from zero.
uint32_t try_quit()
{
    const int mode = current_mode();
    open_prompt(mode);
    wait_escape_released();
    uint32_t frames = 0;
    while (!game_quit && !key[KEY_ESC]) {
        if (key[KEY_Y])
            game_quit = 1;
        if (key[KEY_N])
            break;
        advance_messages();
        draw_quit_prompt();
        frames++;
    }
    wait_escape_released();
    close_prompt(mode);
    return frames;
}

void gm_replay_prompt(uint32_t frames, bool quit, bool shown)
{
    const int mode = current_mode();
    if (shown)
        open_prompt(mode);
    else
        gm_stop_timers(mode);
    for (uint32_t i = 0; i < frames; i++) {
        advance_messages();
        if (shown)
            draw_quit_prompt();
    }
    if (quit)
        game_quit = 1;
    if (shown)
        close_prompt(mode);
    else
        gm_start_timers(mode);
}

void gm_open_game_screen(int sound, void (*transition)(BITMAP *))
{
    draw_paused_screen();
    if (gm_options.transitions) {
        if (screen)
            clear_bitmap(screen);
        gm_set_palette(gm_theme.palette);
        gm_play_front_sound(sound);
        transition(gm_theme.canvas);
    } else {
        gm_screen_blit(gm_theme.canvas);
        gm_fade_in(gm_theme.palette, 3);
    }
}

void gm_close_game_screen(int sound, void (*transition)(BITMAP *))
{
    k7ss_stop_mod();
    if (gm_options.transitions) {
        gm_play_front_sound(sound);
        transition(gm_theme.canvas);
    } else {
        gm_fade_out(3);
    }
}

void gm_step_frame(int mode, const GM_FRAME_INPUT &in)
{
    // Game time moves on by one frame, so the game's timers tick on its frames and stand
    // still while it is paused.
    core_advance_timers(gm_game_rate);
    gm_apply_controls(in);
    if (mode_is_one_player(mode)) {
        core_game_step_normal(&gm_game[0], &gm_field);
    } else if (mode_is_battle(mode)) {
        core_game_step_battle(&gm_game[0], &gm_game[1], &gm_field);
        core_game_step_battle(&gm_game[1], &gm_game[0], &gm_field);
    } else {
        core_game_step_normal(&gm_game[0], &gm_field);
        core_game_step_normal(&gm_game[1], &gm_field);
    }
}

// The frame is paced whatever the vsync setting, or the game would speed up with the
// machine.
GM_FRAME_INPUT gm_play_frame(int mode, const GM_FRAME_INPUT *given)
{
    const GM_FRAME_INPUT in = given ? *given : gm_sample_controls();
    gm_step_frame(mode, in);
    draw_play_frame(mode);
    gm_wait_retrace();
    gm_screen_blit(gm_theme.canvas);
    return in;
}

void gm_play_frame_unshown(int mode, const GM_FRAME_INPUT &in)
{
    gm_step_frame(mode, in);
    draw_play_frame(mode);
}

// Drawing a player runs its clearing after drawing its well and before drawing the next
// player, so the rules alone take the players in the same order.
void gm_play_rules_frame(int mode, const GM_FRAME_INPUT &in)
{
    gm_step_frame(mode, in);
    for (int p = 0, players = gm_player_count(mode); p < players; p++)
        if (gm_game[p].runs_found)
            core_handle_runs(&gm_game[p], &gm_field);
}

void gm_end_rules_frame(int mode)
{
    for (int p = 0; p < gm_player_count(mode); p++) {
        core_handle_wild_card(&gm_game[p]);
        if (gm_game[p].runs_found)
            core_handle_runs(&gm_game[p], &gm_field);
    }
}
