// panels.cpp -- the value panels: volume bars, on/off and named settings, start level,
// block counts and time limits, each bright while its own item is selected.
#include "menu/panels.h"

#include "bitmap/font.h"
#include "display/display.h"
#include "menu/key_binding.h"
#include "menu/menu.h"
#include "menu/online_menus.h"
#include "store/config.h"
#include "store/extra_settings.h"
#include "theme/front_data.h"

namespace {

// A time limit fills three columns: minutes start at 126, the colon at 150 and seconds at 162.
// That leaves 24 pixels for two minute digits and 12 for the colon, so a font of another cell
// width needs all three moved together.
constexpr int VALUE_X = 126;
constexpr int COLON_X = 150;
constexpr int SECONDS_X = 162;
// Indexed by the item's position in its menu, 24 pixels apart. There are only four rows, so an
// index must stay within 0 to 3.
constexpr int ROW_Y[4] = {129, 153, 177, 201}; // values stand 14 px below their labels

// Volume bars: the frame and the fill, dim and bright.
constexpr int BAR_FRAME = 217, BAR_FRAME_SELECTED = 220;
constexpr int BAR_FILL = 219, BAR_FILL_SELECTED = 222;
// Allegro's rect includes both corners, so the frame runs from x 126 to 227 and leaves 100 columns
// inside, 127 to 226. A volume of 100 fills them exactly; a larger one would paint over the right
// edge.
constexpr int BAR_W = 101; // frame width: one pixel per volume step inside it
constexpr int BAR_H = 10;

// Reads the selection stored in the given menu's own record, whichever menu is on screen.
bool item_selected(int menu, int item) { return gm_menu[menu].selected == item; }

ZELFONT *green_font(bool bright)
{
    return bright ? &gm_big_menu_font_green : &gm_big_menu_font_green_un;
}
ZELFONT *red_font(bool bright) { return bright ? &gm_big_menu_font_red : &gm_big_menu_font_red_un; }

// An on/off value: green when on, red when off.
void draw_toggle(BITMAP *bp, int x, int y, int value, bool bright)
{
    // Any value other than 0 counts as on, and is reduced to 0 or 1 before it indexes the text
    // table.
    zel_textout(bp, value ? green_font(bright) : red_font(bright), x, y,
                toggle_text[value ? 1 : 0]);
}

// The count must not exceed the length of names. A value outside 0 to count - 1 leaves the row
// blank instead of reading past the table.
void draw_named(BITMAP *bp, int x, int y, const char *const *names, int count, int value,
                bool bright)
{
    if (value >= 0 && value < count)
        zel_textout(bp, green_font(bright), x, y, names[value]);
}

void draw_volume_bar(BITMAP *bp, int y, int volume, bool bright)
{
    rect(bp, VALUE_X, y, VALUE_X + BAR_W, y + BAR_H, bright ? BAR_FRAME_SELECTED : BAR_FRAME);
    // At volume 0 the fill's right edge, 126, would lie left of its left edge, 127, so the bar is
    // left empty.
    if (volume > 0)
        rectfill(bp, VALUE_X + 1, y + 1, VALUE_X + volume, y + BAR_H - 1,
                 bright ? BAR_FILL_SELECTED : BAR_FILL);
}

// Keeps a setting within the ten entries 0 to 9 of the charts: -3 becomes 0 and 12 becomes 9.
int chart_index(int value) { return value < 0 ? 0 : value > 9 ? 9 : value; }

void draw_start_level(BITMAP *bp, int menu)
{
    // The level is stored from 0 and shown from 1, so a stored 0 reads as 1.
    zel_draw_number(bp, green_font(item_selected(menu, 0)), VALUE_X, ROW_Y[0],
                    gm_options.start_level + 1, 2);
}

// Here x is the final position of the number, while draw_time_limit takes an offset and adds its
// own columns.
void draw_block_count(BITMAP *bp, int x, int y, bool bright)
{
    zel_draw_number(bp, green_font(bright), x, y,
                    block_chart[chart_index(gm_options.destroyer_blocks)], 3);
}

// The time limit as minutes, a colon and seconds, each in its own column.
void draw_time_limit(BITMAP *bp, int x, int y, bool bright)
{
    // One index picks both the minutes and the seconds, so the two charts must stay in step entry
    // by entry.
    const int t = chart_index(gm_options.frenzy_time);
    ZELFONT *f = green_font(bright);
    zel_draw_number(bp, f, x + VALUE_X, y, time_minutes_chart[t], 2);
    zel_textout(bp, f, x + COLON_X, y, ":");
    zel_draw_number(bp, f, x + SECONDS_X, y, time_seconds_chart[t], 2);
}

} // namespace

void audio_menu_update(BITMAP *bp)
{
    draw_volume_bar(bp, ROW_Y[0], gm_options.sound_volume, item_selected(MENU_AUDIO, 0));
    draw_volume_bar(bp, ROW_Y[1], gm_options.music_volume, item_selected(MENU_AUDIO, 1));
    // The counts 5 here and 3 below are the number of names draw_named may index; they must change
    // with their tables.
    draw_named(bp, VALUE_X, ROW_Y[2], sound_quality_text, 5, gm_options.sound_quality,
               item_selected(MENU_AUDIO, 2));
    draw_named(bp, VALUE_X, ROW_Y[3], stereo_mode_text, 3, gm_options.stereo_mode,
               item_selected(MENU_AUDIO, 3));
}

void game_menu_update(BITMAP *bp)
{
    draw_toggle(bp, VALUE_X, ROW_Y[0], gm_options.wild_card, item_selected(MENU_GAME, 0));
    draw_toggle(bp, VALUE_X, ROW_Y[1], gm_options.bomb, item_selected(MENU_GAME, 1));
}

void graphics_menu_update(BITMAP *bp)
{
    draw_toggle(bp, VALUE_X, ROW_Y[0], gm_options.effects, item_selected(MENU_GRAPHICS, 0));
    draw_toggle(bp, VALUE_X, ROW_Y[1], gm_options.transitions, item_selected(MENU_GRAPHICS, 1));
    draw_toggle(bp, VALUE_X, ROW_Y[2], gm_options.vsync, item_selected(MENU_GRAPHICS, 2));
    // This value comes from gm_screen_mode rather than gm_options, and is green in every mode
    // because it is a choice, not an on/off state.
    zel_textout(bp, green_font(item_selected(MENU_GRAPHICS, 3)), VALUE_X, ROW_Y[3],
                gm_screen_mode_name(gm_screen_mode));
}

void play_1p_classic_menu_update(BITMAP *bp) { draw_start_level(bp, current_menu); }

void play_2pn_top_score_menu_update(BITMAP *bp) { draw_start_level(bp, current_menu); }

// Several start menus share this panel and it receives no menu index, so brightness follows
// current_menu.
void play_1p_destroyer_menu_update(BITMAP *bp)
{
    draw_start_level(bp, current_menu);
    draw_block_count(bp, VALUE_X, ROW_Y[1], item_selected(current_menu, 1));
}

namespace {
// Who plays player 2, on the row of the item before "Start" in a two-player start menu.
void play_2p_player2_update(BITMAP *bp, int menu)
{
    // Counting from the end finds the row whether or not a block count comes before it: four items
    // give item 2 at y 177, three give item 1 at y 153. The range check keeps a very short or long
    // menu from indexing outside ROW_Y.
    const int item = gm_menu[menu].item_count - 2;
    if (item >= 0 && item < 4)
        draw_named(bp, VALUE_X, ROW_Y[item], player2_text, PLAYER2_CHOICES, gm_extra.player2,
                   item_selected(menu, item));
}
} // namespace

void play_1p_frenzy_menu_update(BITMAP *bp)
{
    draw_start_level(bp, current_menu);
    draw_time_limit(bp, 0, ROW_Y[1], item_selected(current_menu, 1));
}

void destroyer_scores_menu_update(BITMAP *bp, int x, int y)
{
    draw_block_count(bp, x + VALUE_X, y + ROW_Y[0], item_selected(MENU_DESTROYER_SCORES, 0));
}

// Only y gets its row added here, since draw_time_limit adds the columns to x itself.
void frenzy_scores_menu_update(BITMAP *bp, int x, int y)
{
    draw_time_limit(bp, x, y + ROW_Y[0], item_selected(MENU_FRENZY_SCORES, 0));
}

// The joystick menu's only value is always bright.
void joystick_menu_update(BITMAP *bp)
{
    draw_toggle(bp, VALUE_X, ROW_Y[0], gm_options.joystick, true);
}

void draw_value_panel(int menu, BITMAP *bp, int x, int y)
{
    switch (menu) {
    case MENU_AUDIO: audio_menu_update(bp); break;
    case MENU_GAME: game_menu_update(bp); break;
    case MENU_GRAPHICS: graphics_menu_update(bp); break;
    case MENU_CLASSIC_START: play_1p_classic_menu_update(bp); break;
    case MENU_DESTROYER_START: play_1p_destroyer_menu_update(bp); break;
    // The shared panel draws the first two rows, then the player 2 choice goes on its own row
    // below them.
    case MENU_NORMAL_DESTROYER_START:
    case MENU_BATTLE_DESTROYER_START:
        play_1p_destroyer_menu_update(bp);
        play_2p_player2_update(bp, menu);
        break;
    case MENU_FRENZY_START: play_1p_frenzy_menu_update(bp); break;
    case MENU_NORMAL_TOP_SCORE_START:
    case MENU_NORMAL_LAST_OUT_START:
    case MENU_BATTLE_TOP_SCORE_START:
    case MENU_BATTLE_LAST_OUT_START:
        play_2pn_top_score_menu_update(bp);
        play_2p_player2_update(bp, menu);
        break;
    case MENU_DESTROYER_SCORES: destroyer_scores_menu_update(bp, x, y); break;
    case MENU_FRENZY_SCORES: frenzy_scores_menu_update(bp, x, y); break;
    case MENU_KEYBOARD: custom_control_menu_update(bp, x, y, cc_flag); break;
    case MENU_JOYSTICK: joystick_menu_update(bp); break;
    // The host menus reuse the start panels but leave out the player 2 row.
    case MENU_HOST_START: play_2pn_top_score_menu_update(bp); break;
    case MENU_HOST_DESTROYER_START: play_1p_destroyer_menu_update(bp); break;
    case MENU_JOIN: join_menu_update(bp); break;
    // A menu without values of its own draws nothing.
    default: break;
    }
}
