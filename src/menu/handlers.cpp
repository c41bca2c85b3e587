// handlers.cpp -- the settings handlers of the menu items, the theme chooser and the start
// of a game.
#include "menu/handlers.h"

#include <allegro.h>

#include <cstring>

#include "core/game.h"
#include "display/display.h"
#include "gfx/transitions.h"
#include "menu/menu.h"
#include "modes/joystick.h"
#include "modes/play.h"
#include "sound/sound.h"
#include "store/config.h"
#include "store/extra_settings.h"
#include "theme/front_data.h"
#include "theme/theme.h"

namespace {

constexpr int THEME_FILE_SIZE = sizeof gm_options.theme_file;

// Moves a value one step within [low, high]; returns whether it changed.
template <typename T> bool step_value(T &value, int step, int low, int high)
{
    const int next = value + step;
    if (next < low || next > high)
        return false;
    value = static_cast<T>(next);
    return true;
}

void toggle(int32_t &field) { field = field == 1 ? 0 : 1; }

void change_screen_mode(int step)
{
    int w = 0, h = 0;
    if (get_desktop_resolution(&w, &h) != 0)
        w = h = 0;
    const int next = gm_step_screen_mode(gm_screen_mode, step, w, h);
    if (next == gm_screen_mode)
        return;
    gm_screen_mode = static_cast<int8_t>(next);
    gm_gfx_mode_force(320, 240, screen_palette);
}

// A wait that draws nothing sleeps between polls.
void wait_for_menu_keys_released()
{
    while (key[KEY_ESC] || key[KEY_ENTER] || key[KEY_SPACE])
        rest(1);
}

} // namespace

void menu_sound_volume_left_proc()
{
    step_value(gm_options.sound_volume, -1, 0, GM_VOLUME_MAX);
    k7ss_set_sound_volume(gm_options.sound_volume);
}

void menu_sound_volume_right_proc()
{
    step_value(gm_options.sound_volume, 1, 0, GM_VOLUME_MAX);
    k7ss_set_sound_volume(gm_options.sound_volume);
}

void menu_music_volume_left_proc()
{
    step_value(gm_options.music_volume, -1, 0, GM_VOLUME_MAX);
    k7ss_set_music_volume(gm_options.music_volume);
}

void menu_music_volume_right_proc()
{
    step_value(gm_options.music_volume, 1, 0, GM_VOLUME_MAX);
    k7ss_set_music_volume(gm_options.music_volume);
}

void menu_sound_quality_left_proc()
{
    step_value(gm_options.sound_quality, -1, 0, GM_SOUND_QUALITY_MAX);
}
void menu_sound_quality_right_proc()
{
    step_value(gm_options.sound_quality, 1, 0, GM_SOUND_QUALITY_MAX);
}
// Game sounds take their pan pair from stereo_mode at every use, so they follow at once.
void menu_stereo_left_proc() { step_value(gm_options.stereo_mode, -1, 0, GM_STEREO_MODE_MAX); }
void menu_stereo_right_proc() { step_value(gm_options.stereo_mode, 1, 0, GM_STEREO_MODE_MAX); }

// Who plays player 2 is kept in gemlorn.conf, written at shutdown with the other settings.
void menu_player2_left_proc() { step_value(gm_extra.player2, -1, 0, PLAYER2_CHOICES - 1); }
void menu_player2_right_proc() { step_value(gm_extra.player2, 1, 0, PLAYER2_CHOICES - 1); }
void menu_level_left_proc() { step_value(gm_options.start_level, -1, 0, GM_CHART_MAX); }
void menu_level_right_proc() { step_value(gm_options.start_level, 1, 0, GM_CHART_MAX); }
void menu_blocks_left_proc() { step_value(gm_options.destroyer_blocks, -1, 0, GM_CHART_MAX); }
void menu_blocks_right_proc() { step_value(gm_options.destroyer_blocks, 1, 0, GM_CHART_MAX); }
void menu_time_left_proc() { step_value(gm_options.frenzy_time, -1, 0, GM_CHART_MAX); }
void menu_time_right_proc() { step_value(gm_options.frenzy_time, 1, 0, GM_CHART_MAX); }
void menu_screen_mode_left_proc() { change_screen_mode(-1); }
void menu_screen_mode_right_proc() { change_screen_mode(1); }

void menu_wild_card_toggle() { toggle(gm_options.wild_card); }
void menu_bomb_toggle() { toggle(gm_options.bomb); }
void menu_effects_toggle() { toggle(gm_options.effects); }
void menu_transitions_toggle() { toggle(gm_options.transitions); }
void menu_vsync_toggle() { toggle(gm_options.vsync); }

void menu_joystick_toggle()
{
    if (gm_options.joystick == 1) {
        gm_options.joystick = 0;
        zel_joy_remove();
    } else {
        gm_options.joystick = 1;
        zel_joy_install();
    }
}

namespace {

// The selector's colours, indices of the front end's palette: pale text on the dark blue of
// the menus, the chosen file dark on a pale bar; the library's middle colour, for what is
// disabled, a grey blue.
constexpr int SELECTOR_FG = 234;
constexpr int SELECTOR_BG = 238;
constexpr int SELECTOR_MG = 217;

// The selector draws into a page of the front end's size that each frame presents as every
// other screen is presented (doubled in the doubled window). Its frame, the first object of
// the dialog, takes every message first: it centres the dialog on the page at the start and
// presents the page, after the one frame wait, whenever the dialog idles and the page has
// changed.
BITMAP *selector_page = nullptr;
// The library's own hook is empty until a program sets it: its frame is then drawn by
// d_shadow_box_proc.
DIALOG_PROC selector_frame_proc = nullptr;

int selector_frame(int msg, DIALOG *d, int c)
{
    if (msg == MSG_START && selector_page) {
        const int dx = (selector_page->w - d->w) / 2 - d->x;
        const int dy = (selector_page->h - d->h) / 2 - d->y;
        for (DIALOG *o = d; o->proc; o++) {
            o->x += dx;
            o->y += dy;
        }
    }
    const int result = (selector_frame_proc ? selector_frame_proc : d_shadow_box_proc)(msg, d, c);
    if (msg == MSG_IDLE && selector_page) {
        gm_wait_retrace();
        gm_present_changed(selector_page);
    }
    return result;
}

// The mouse takes no part: its pointer is hidden and the selector is worked from the keys.
int no_mouse_position() { return -1; }
int no_mouse_buttons() { return 0; }

// Runs the library's selector in the front end's look, and puts the library's GUI back as
// it was afterwards.
int themed_file_select(char *path, int size)
{
    const int fg = gui_fg_color, bg = gui_bg_color, mg = gui_mg_color;
    int (*mx)() = gui_mouse_x, (*my)() = gui_mouse_y, (*mb)() = gui_mouse_b;
    selector_frame_proc = gui_shadow_box_proc;
    selector_page = create_bitmap_ex(8, screen_buffer->w, screen_buffer->h);
    if (selector_page) {
        blit(screen_buffer, selector_page, 0, 0, 0, 0, screen_buffer->w, screen_buffer->h);
        gui_set_screen(selector_page);
    }
    gui_fg_color = SELECTOR_FG;
    gui_bg_color = SELECTOR_BG;
    gui_mg_color = SELECTOR_MG;
    gui_mouse_x = gui_mouse_y = no_mouse_position;
    gui_mouse_b = no_mouse_buttons;
    gui_shadow_box_proc = selector_frame;
    show_mouse(nullptr);
    const int chosen = file_select_ex("Select theme file...", path, "GTZ", size, OLD_FILESEL_WIDTH,
                                      OLD_FILESEL_HEIGHT);
    show_mouse(nullptr);
    gui_shadow_box_proc = selector_frame_proc;
    gui_mouse_x = mx;
    gui_mouse_y = my;
    gui_mouse_b = mb;
    gui_fg_color = fg;
    gui_bg_color = bg;
    gui_mg_color = mg;
    gui_set_screen(nullptr);
    if (selector_page)
        destroy_bitmap(selector_page);
    selector_page = nullptr;
    return chosen;
}

} // namespace

// The library's selector takes as many characters as a quarter of its buffer's bytes, less
// one (a character may take four bytes), so it is given a buffer that lets the player type a
// path as long as the setting holds. A path that would not fit in the setting, or whose theme
// name would not, is refused with a word, and the theme chosen before stays.
void select_theme()
{
    char chosen[4 * THEME_FILE_SIZE];
    ustrzcpy(chosen, sizeof chosen, gm_options.theme_file);
    if (themed_file_select(chosen, sizeof chosen) &&
        (std::strlen(chosen) >= THEME_FILE_SIZE || !update_theme_filenames(chosen)))
        allegro_message("The theme's path is too long: a theme file's path may hold at most %d "
                        "characters.",
                        THEME_FILE_SIZE - 1);
    update_menu_screen();
    wait_for_menu_keys_released();
}

void menu_play_proc()
{
    const bool two_players = !mode_is_one_player(gm_game_mode);
    if (gm_options.transitions) {
        gm_play_front_sound(two_players ? SOUND_SWOOSH : SOUND_FADE_OUT);
        if (two_players)
            gef_split_out_horizontal(screen_buffer);
        else
            gef_pixelize_out(screen_buffer);
    } else {
        gm_fade_out(3);
    }
    k7ss_stop_mod();
    gm_play(gm_game_mode);
}
