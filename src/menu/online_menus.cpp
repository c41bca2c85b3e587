// online_menus.cpp -- hosting from the menus, and the address entry of "Join a Game".
#include "menu/online_menus.h"

#include <cstring>

#include "bitmap/font.h"
#include "core/game.h"
#include "display/display.h"
#include "menu/menu.h"
#include "sound/sound.h"
#include "store/config.h"
#include "store/scores.h"
#include "theme/front_data.h"

char gm_join_text[JOIN_TEXT_MAX + 1] = "";
int gm_join_refused = 0;
void (*gm_host_online_game)(const GM_ONLINE_GAME &game, int port) = gm_online_host;
void (*gm_join_online_game)(const char *host, int port) = gm_online_join;

namespace {

constexpr int KEY_CODE_BACKSPACE = 8;
constexpr int KEY_CODE_ENTER = 13;
constexpr int KEY_CODE_ESCAPE = 27;

// The field: a frame across the screen under the label, the end of the text and its
// cursor inside, the word of a refusal under it.
constexpr int FIELD_LEFT = 14, FIELD_RIGHT = 305;
constexpr int FIELD_TOP = 136;
constexpr int TEXT_X = 18, TEXT_Y = 139;
constexpr int REFUSAL_Y = 163;
constexpr int FIELD_FRAME = 220; // the bright frame of the volume bars

void forget_menu_keys()
{
    clear_keybuf();
    key[KEY_ESC] = 0;
    key[KEY_ENTER] = 0;
}

// A game's end leaves the game's display and palette; an Escape that ended a wait is not
// to act on the menu as well.
void bring_menus_back(int menu)
{
    gm_place = 0;
    return_to_menu(menu);
    forget_menu_keys();
}

void join_typed_address()
{
    char host[GM_HOST_NAME_MAX + 1];
    int port = 0;
    if (!gm_parse_address(gm_join_text, host, &port)) {
        gm_join_refused = 1;
        gm_play_front_sound(SOUND_BACK);
        return;
    }
    gm_play_front_sound(SOUND_ENTER);
    gm_join_online_game(host, port);
    bring_menus_back(MENU_JOIN);
}

void show_entry()
{
    draw_menu_screen(screen_buffer, 0, 0);
    gm_wait_retrace();
    gm_screen_blit(screen_buffer);
}

} // namespace

bool gm_address_character(int code)
{
    return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') ||
           (code >= '0' && code <= '9') || code == '.' || code == '-' || code == ':';
}

GM_JOIN_KEY gm_join_type(int code)
{
    if (code == KEY_CODE_ENTER)
        return JOIN_SUBMIT;
    if (code == KEY_CODE_ESCAPE)
        return JOIN_LEAVE;
    const size_t n = std::strlen(gm_join_text);
    if (code == KEY_CODE_BACKSPACE) {
        if (n == 0)
            return JOIN_IGNORED;
        gm_join_text[n - 1] = '\0';
    } else {
        if (!gm_address_character(code) || n >= JOIN_TEXT_MAX)
            return JOIN_IGNORED;
        gm_join_text[n] = static_cast<char>(code);
        gm_join_text[n + 1] = '\0';
    }
    gm_join_refused = 0;
    return JOIN_EDITED;
}

// The entry draws a frame and then reads every key typed since; a wait for keys sleeps in
// the frame wait, so it costs what a menu costs. The window's close button leaves it for the
// menu loop, which ends the program.
void online_menu_join()
{
    current_menu = MENU_JOIN;
    gm_menu[MENU_JOIN].selected = 0;
    gm_join_refused = 0;
    forget_menu_keys();
    bool leave = false;
    while (!leave && !gm_close_pending()) {
        show_entry();
        while (!leave && keypressed()) {
            switch (gm_join_type(readkey() & 0xff)) {
            case JOIN_EDITED: gm_play_front_sound(SOUND_TYPE); break;
            case JOIN_SUBMIT: join_typed_address(); break;
            case JOIN_LEAVE: leave = true; break;
            case JOIN_IGNORED: break;
            }
        }
    }
    if (leave)
        gm_play_front_sound(SOUND_BACK);
    current_menu = gm_menu[MENU_JOIN].parent;
    forget_menu_keys();
}

void menu_host_proc()
{
    const int menu = current_menu;
    const GM_ONLINE_GAME game{gm_game_mode, gm_options.start_level, gm_options.destroyer_blocks,
                              gm_options.frenzy_time};
    gm_host_online_game(game, GM_DEFAULT_PORT);
    bring_menus_back(menu);
}

// A text longer than the field shows its end, where the cursor is.
void join_menu_update(BITMAP *bp)
{
    ZELFONT *font = &gm_big_menu_font_green;
    const int cells = (FIELD_RIGHT - TEXT_X - 2) / font->w; // the cursor takes the last
    rect(bp, FIELD_LEFT, FIELD_TOP, FIELD_RIGHT, FIELD_TOP + font->h + 5, FIELD_FRAME);
    const int n = static_cast<int>(std::strlen(gm_join_text));
    const int from = n >= cells ? n - cells + 1 : 0;
    zel_printf(bp, font, TEXT_X, TEXT_Y, "%s_", gm_join_text + from);
    if (gm_join_refused)
        zel_textout_center(bp, &gm_big_menu_font_red, 0, REFUSAL_Y, "Not a Valid Address");
}
