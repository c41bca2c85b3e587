// key_binding.cpp -- the key-binding screen: its items, the key names, the panel of the
// current keys and the rebinding prompt.
#include "menu/key_binding.h"

#include <array>

#include "bitmap/font.h"
#include "display/display.h"
#include "gfx/transitions.h"
#include "menu/menu.h"
#include "store/config.h"
#include "theme/front_data.h"

// Shows and rebinds two players' five keys through one menu of ten items. The item number ties the
// parts together: build_key_binding_menu adds the items in the order that key_binding_of decodes,
// so one number leads to the same gm_controls field for drawing and for changing. While
// customize_controls waits for a key, cc_flag holds that item's number and cc_temp its help text,
// whose place the prompt takes; both are put back on a cancel as well as on a new key.
int32_t cc_flag = -1;
char cc_temp[128] = {};

namespace {

constexpr int PLAYER_ITEMS = 5;
constexpr int PLAYER_X[2] = {20, 180};
constexpr int NAME_DX = 12; // names sit this far right of their labels
constexpr int NAME_Y0 = 81; // 14 px below the first label
// Must equal the spacing of the y values in key_binding_rows, or the names drift from their
// labels: row 2 has its label at 115 and its name at 81 + 24 * 2 = 129, 14 below.
constexpr int ROW_STEP = 24;
constexpr int HEADING_DX[2] = {8, 168};
constexpr int HEADING_Y = 45;
constexpr const char *PROMPT = "Select New Key (ESC Cancel)";

// The member pointer names a field without naming a player, so one row serves both.
struct KEY_BINDING_ROW {
    const char *label;
    const char *help;
    int y;
    int32_t GM_CONTROLS::*binding;
};

// The order fixes the item numbers: a row's index is the item number modulo PLAYER_ITEMS.
constexpr KEY_BINDING_ROW key_binding_rows[PLAYER_ITEMS] = {
    {"Left", "Key for Moving Left", 67, &GM_CONTROLS::left},
    {"Right", "Key for Moving Right", 91, &GM_CONTROLS::right},
    {"Drop", "Key for Dropping Stack", 115, &GM_CONTROLS::drop},
    {"Rotate Up", "Key to Rotate Up", 139, &GM_CONTROLS::rotate_up},
    {"Rotate Down", "Key to Rotate Down", 163, &GM_CONTROLS::rotate_down},
};

constexpr const char *letter_names[26] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                          "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                          "S", "T", "U", "V", "W", "X", "Y", "Z"};
constexpr const char *digit_names[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
constexpr const char *pad_digit_names[10] = {"Pad 0", "Pad 1", "Pad 2", "Pad 3", "Pad 4",
                                             "Pad 5", "Pad 6", "Pad 7", "Pad 8", "Pad 9"};
constexpr const char *function_names[12] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                            "F7", "F8", "F9", "F10", "F11", "F12"};
constexpr const char *unknown_names[8] = {"Unknown 1", "Unknown 2", "Unknown 3", "Unknown 4",
                                          "Unknown 5", "Unknown 6", "Unknown 7", "Unknown 8"};

// Names by the library's own key constants, so each code shows the key it stands for.
constexpr std::array<const char *, KEY_MAX> make_key_names()
{
    std::array<const char *, KEY_MAX> n{};
    // The array starts out as null pointers; the blank makes sure that a code given no name below
    // still yields a string that can be drawn.
    for (const char *&name : n)
        name = " ";
    // This loop and the four after it count on the library numbering each group of keys
    // consecutively.
    for (int i = 0; i < 26; i++)
        n[KEY_A + i] = letter_names[i];
    for (int i = 0; i < 10; i++)
        n[KEY_0 + i] = digit_names[i];
    for (int i = 0; i < 10; i++)
        n[KEY_0_PAD + i] = pad_digit_names[i];
    for (int i = 0; i < 12; i++)
        n[KEY_F1 + i] = function_names[i];
    for (int i = 0; i < 8; i++)
        n[KEY_UNKNOWN1 + i] = unknown_names[i];
    n[KEY_ESC] = "Escape";
    n[KEY_TILDE] = "Tilde";
    n[KEY_MINUS] = "Minus";
    n[KEY_EQUALS] = "Equals";
    n[KEY_BACKSPACE] = "Backspace";
    n[KEY_TAB] = "Tab";
    n[KEY_OPENBRACE] = "Left Brace";
    n[KEY_CLOSEBRACE] = "Right Brace";
    n[KEY_ENTER] = "Enter";
    n[KEY_COLON] = "Semicolon";
    n[KEY_QUOTE] = "Quote";
    n[KEY_BACKSLASH] = "Backslash";
    n[KEY_BACKSLASH2] = "Backslash";
    n[KEY_COMMA] = "Comma";
    n[KEY_STOP] = "Stop";
    n[KEY_SLASH] = "Slash";
    n[KEY_SPACE] = "Space";
    n[KEY_INSERT] = "Insert";
    n[KEY_DEL] = "Delete";
    n[KEY_HOME] = "Home";
    n[KEY_END] = "End";
    n[KEY_PGUP] = "Page Up";
    n[KEY_PGDN] = "Page Down";
    n[KEY_LEFT] = "Left";
    n[KEY_RIGHT] = "Right";
    n[KEY_UP] = "Up";
    n[KEY_DOWN] = "Down";
    n[KEY_SLASH_PAD] = "Pad Slash";
    n[KEY_ASTERISK] = "Pad Asterisk";
    n[KEY_MINUS_PAD] = "Pad Minus";
    n[KEY_PLUS_PAD] = "Pad Plus";
    n[KEY_DEL_PAD] = "Pad Delete";
    // Shares its name with the main Enter key, as the two Alt, Windows and Backslash keys do
    // theirs; the codes stay distinct, so a binding to one does not answer to the other.
    n[KEY_ENTER_PAD] = "Enter";
    n[KEY_PRTSCR] = "Print Screen";
    n[KEY_PAUSE] = "Pause";
    n[KEY_ABNT_C1] = "Yen";
    n[KEY_YEN] = "Yen";
    n[KEY_KANA] = "Kana";
    n[KEY_CONVERT] = "Henkan";
    n[KEY_NOCONVERT] = "Muhenkan";
    n[KEY_AT] = "At";
    n[KEY_CIRCUMFLEX] = "Circumflex";
    n[KEY_COLON2] = "Colon";
    n[KEY_KANJI] = "Kanji";
    n[KEY_EQUALS_PAD] = "Pad Equals";
    n[KEY_BACKQUOTE] = "Backquote";
    n[KEY_SEMICOLON] = "Semicolon";
    n[KEY_COMMAND] = "Command";
    n[KEY_LSHIFT] = "Left Shift";
    n[KEY_RSHIFT] = "Right Shift";
    n[KEY_LCONTROL] = "Left Control";
    n[KEY_RCONTROL] = "Right Control";
    n[KEY_ALT] = "Alt";
    n[KEY_ALTGR] = "Alt";
    n[KEY_LWIN] = "Windows";
    n[KEY_RWIN] = "Windows";
    n[KEY_MENU] = "Menu";
    n[KEY_SCRLOCK] = "Scroll Lock";
    n[KEY_NUMLOCK] = "Number Lock";
    n[KEY_CAPSLOCK] = "Caps Lock";
    return n;
}

// Evaluated at compile time, so an index outside the table in make_key_names stops the build.
constexpr std::array<const char *, KEY_MAX> key_names = make_key_names();

// The item must be 0..9, because the pointer from key_binding_of is used without a null check; the
// caller's loops keep to that range.
void draw_key_name(BITMAP *bp, int item, int x, int y)
{
    const bool bright = gm_menu[MENU_KEYBOARD].selected == item;
    zel_textout(bp, bright ? &gm_big_menu_font_green : &gm_big_menu_font_green_un, x, y,
                key_name(*key_binding_of(item)));
}

// The forward slide into the screen: the old screen leaves to the right, the key-binding
// menu comes in from the left.
void draw_into_keyboard(int o)
{
    // The saved screen moves right by o while the menu's left edge stands at o - 320, so the two
    // always meet at x = o: at 115 the menu fills columns 0 to 114.
    blit(gef_screen, screen_buffer, 0, 0, o, 0, 320, 240);
    draw_menu_screen(screen_buffer, o - 320, 0);
}

// The prompt's wait sleeps between polls of the key buffer; the full-screen key switches
// the display meanwhile (it never reaches the buffer, so it cannot be bound).
int wait_for_key_code()
{
    // Drops keys pressed earlier, such as the Enter that chose the item, which would otherwise be
    // taken as the new key.
    clear_keybuf();
    while (!keypressed()) {
        gm_take_screen_key();
        rest(1);
    }
    // readkey puts the character in the low byte and the key code above it; only the code is kept.
    return readkey() >> 8;
}

} // namespace

const char *key_name(int code)
{
    if (code < 0 || code >= KEY_MAX)
        return " ";
    return key_names[code];
}

int32_t *key_binding_of(int item)
{
    if (item < 0 || item >= 2 * PLAYER_ITEMS)
        return nullptr;
    // Item 7 gives 7 / 5 = 1 and 7 % 5 = 2, which is player 2's drop key.
    return &(gm_controls[item / PLAYER_ITEMS].*key_binding_rows[item % PLAYER_ITEMS].binding);
}

// Expects a menu with no items yet, since key_binding_of counts from 0. The null handlers make
// Left and Right do nothing here.
void build_key_binding_menu(GM_MENU *menu)
{
    for (int player = 0; player < 2; player++)
        for (const KEY_BINDING_ROW &row : key_binding_rows)
            add_menu_item(menu, row.label, row.help, PLAYER_X[player], row.y, nullptr, nullptr,
                          customize_controls);
}

void control_menu_keyboard()
{
    // Set before the slide, because draw_menu_screen draws whichever menu is current.
    current_menu = MENU_KEYBOARD;
    gm_menu[MENU_KEYBOARD].selected = 0;
    if (gm_options.transitions) {
        // The slide redraws screen_buffer on each frame, so the old picture has to be saved first.
        blit(screen_buffer, gef_screen, 0, 0, 0, 0, 320, 240);
        gm_play_front_sound(SOUND_SWOOSH);
        gm_run_slide(forward_slide, draw_into_keyboard);
    }
}

void custom_control_menu_update(BITMAP *bp, int x, int y, int flag)
{
    (void)y; // the screen slides only sideways
    const int selected = gm_menu[MENU_KEYBOARD].selected;
    for (int player = 0; player < 2; player++) {
        const int first = player * PLAYER_ITEMS;
        // Only the heading of the player who owns the selected item is bright: item 7 lies in
        // 5..9, so it lights "Player 2".
        const bool own = selected >= first && selected < first + PLAYER_ITEMS;
        zel_textout(bp, own ? &gm_big_menu_font : &gm_big_menu_font_un, x + HEADING_DX[player],
                    HEADING_Y, player == 0 ? "Player 1" : "Player 2");
        // Leaves out the name of the item equal to flag; -1 matches none, so all ten are drawn.
        for (int k = 0; k < PLAYER_ITEMS; k++)
            if (first + k != flag)
                draw_key_name(bp, first + k, x + PLAYER_X[player] + NAME_DX,
                              NAME_Y0 + ROW_STEP * k);
    }
}

void customize_controls()
{
    GM_MENU *menu = &gm_menu[MENU_KEYBOARD];
    const int item = menu->selected;
    int32_t *binding = key_binding_of(item);
    if (!binding)
        return;
    char *help = menu->items[item].help;
    cc_flag = item;
    ustrzcpy(cc_temp, sizeof cc_temp, help);
    ustrzcpy(help, MENU_HELP_SIZE, PROMPT);
    // The flag and the prompt must be in place by now: the wait that follows draws no menu frame.
    update_menu_screen();
    const int code = wait_for_key_code();
    // Escape leaves the old binding alone and so can't be bound itself. Any other code is stored
    // without a look at the other bindings, so one key may serve several actions.
    if (code == KEY_ESC) {
        gm_play_front_sound(SOUND_BACK);
    } else {
        gm_play_front_sound(SOUND_TYPE);
        *binding = code;
    }
    cc_flag = -1;
    ustrzcpy(help, MENU_HELP_SIZE, cc_temp);
}
