// score_screens.cpp -- the high-score screens: name entry, drawing a table, the sequence
// after a one-player game and the tables of the Scores menus.
#include "menu/score_screens.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bitmap/font.h"
#include "bitmap/sprites.h"
#include "core/game.h"
#include "core/result.h"
#include "display/display.h"
#include "gfx/transitions.h"
#include "menu/menu.h"
#include "modes/frame.h"
#include "modes/joystick.h"
#include "modes/replay_play.h"
#include "replay/recorder.h"
#include "sound/sound.h"
#include "store/config.h"
#include "store/saved_file.h"
#include "theme/front_data.h"

int32_t fdark = 0;
int32_t fred = 0;
int32_t gm_new_row = -1;

namespace {

constexpr int TEXT_SIZE = 256; // bytes of the buffer gm_get_string returns

constexpr char highs_music[] = "gm.dat#highs_music";

// Sleeps until a key is typed and gives its character code. The window's close button ends
// the entry as Enter does, keeping what was typed; the full-screen key switches the display
// meanwhile.
int wait_for_character()
{
    while (!keypressed()) {
        if (gm_close_pending())
            return 13;
        gm_take_screen_key();
        rest(1);
    }
    return readkey() & 0xff;
}

// A glyph that puts at least one pixel down.
bool draws_something(const BITMAP *glyph)
{
    if (!glyph)
        return false;
    for (int y = 0; y < glyph->h; y++)
        for (int x = 0; x < glyph->w; x++)
            if (glyph->line[y][x] != 0)
                return true;
    return false;
}

bool font_draws(const ZELFONT &font, int code)
{
    return code == ' ' ? font.glyph[code] != nullptr : draws_something(font.glyph[code]);
}

int table_of(const GM_GAME *gp) { return gm_score_table(gp->mode); }

constexpr int NAME_X = 34;      // where the names start; the places stand before them
constexpr int FIELD_CELLS = 16; // the score or time field starts this many cells after
constexpr char entry_prompt[] = "New record! Enter your name";
constexpr int PROMPT_Y = 73; // between the heading's gems and the first row

// The room a name has from x to half a cell before the score field of its row.
int name_room(int x)
{
    const int w = gm_big_menu_font_green.w;
    return NAME_X + FIELD_CELLS * w - w / 2 - x;
}

// A name drawn at (x, y), squeezed across when it would run into its score: a name of 20
// characters needs more cells than the row has before its score.
void draw_fitted(BITMAP *bp, ZELFONT *font, int x, int y, const char *text, int room)
{
    const int length = static_cast<int>(std::strlen(text));
    if (length * font->w <= room || room <= 0) {
        zel_textout(bp, font, x, y, text);
        return;
    }
    BITMAP *wide = create_bitmap(length * font->w, font->h);
    if (!wide)
        return;
    clear_to_color(wide, 0);
    zel_textout(wide, font, 0, 0, text);
    stretch_sprite(bp, wide, x, y, room, font->h);
    destroy_bitmap(wide);
}

// A bar behind the row, in the front end's own colours, so the new entry stands out.
void draw_row_highlight(BITMAP *bp, int x, int top)
{
    const int h = gm_big_menu_font_green.h;
    const int fill = bestfit_color(screen_palette, 10, 10, 28);
    const int edge = bestfit_color(screen_palette, 60, 56, 20);
    rectfill(bp, x + 3, top - 1, x + 316, top + h, fill);
    rect(bp, x + 3, top - 1, x + 316, top + h, edge);
}

void draw_row(BITMAP *bp, GM_SCORES *sp, int table, int i, int x, int y, bool dim)
{
    const int w = gm_big_menu_font_green.w;
    const int h = gm_big_menu_font_green.h;
    ZELFONT *font = i < 3 ? (dim ? &gm_big_menu_font_green_un : &gm_big_menu_font_green)
                          : (dim ? &gm_big_menu_font_red_un : &gm_big_menu_font_red);
    const int top = y + (dim ? 84 : 82) + i * h;
    const int field = x + NAME_X + FIELD_CELLS * w;
    // The place, right-aligned in two cells ending half a cell before the name.
    zel_draw_number_right(bp, font, x + NAME_X - w / 2 - 2 * w, top, i + 1, 2);
    draw_fitted(bp, font, x + NAME_X, top, gm_table_names(sp, table)[i], name_room(NAME_X));
    if (table == TABLE_CLASSIC) {
        zel_draw_number_right(bp, font, field, top, sp->classic_score[i], 5);
    } else if (table >= TABLE_FRENZY) {
        zel_draw_number_right(bp, font, field, top, sp->frenzy_score[table - TABLE_FRENZY][i], 5);
    } else {
        const int b = table - TABLE_DESTROYER;
        zel_draw_number(bp, font, field, top, sp->destroyer_minutes[b][i], 2);
        zel_textout(bp, font, x + 34 + 18 * w, top, ":");
        zel_draw_number(bp, font, x + 34 + 19 * w, top, sp->destroyer_seconds[b][i], 2);
    }
}

void draw_title(BITMAP *bp, int table, int x, int y)
{
    ZELFONT *font = &gm_menu_font;
    if (table == TABLE_CLASSIC) {
        zel_printf_center(bp, font, x, y + 231, "Classic Mode");
    } else if (table < TABLE_FRENZY) {
        zel_printf_center(bp, font, x, y + 231, "Destroyer Mode (%d Blocks)",
                          block_chart[table - TABLE_DESTROYER]);
    } else {
        const int t = table - TABLE_FRENZY;
        zel_printf_center(bp, font, x, y + 231, "Frenzy Mode (  :  )");
        zel_draw_number(bp, font, x + 192, y + 231, time_minutes_chart[t], 2);
        zel_draw_number(bp, font, x + 216, y + 231, time_seconds_chart[t], 2);
    }
}

// `dark` is fdark as the drawing sees it: above 0, every row but row dark - 1 is dimmed.
// `highlight` is the row of the entry just made, or -1.
void draw_table(BITMAP *bp, GM_SCORES *sp, int table, int x, int y, bool title, int dark,
                int highlight = -1)
{
    if (table < 0 || table >= TABLE_COUNT)
        return;
    if (highlight >= 0 && highlight < SCORE_PLACES)
        draw_row_highlight(bp, x, y + 82 + highlight * gm_big_menu_font_green.h);
    for (int i = 0; i < SCORE_PLACES; i++)
        draw_row(bp, sp, table, i, x, y, dark > 0 && i != dark - 1);
    if (title)
        draw_title(bp, table, x, y);
}

void draw_background(BITMAP *bp, int x, int y)
{
    if (gm_menu_bg_image)
        blit(gm_menu_bg_image, bp, 0, 0, x, y, gm_menu_bg_image->w, gm_menu_bg_image->h);
    if (gm_high_score_image)
        draw_masked(bp, gm_high_score_image, x, y + 15);
}

// The new screen appears: sharpening from squares with its sound, or faded in.
void reveal(BITMAP *bp)
{
    if (gm_options.transitions) {
        gm_play_front_sound(SOUND_FADE_IN);
        gef_pixelize_in(bp);
    } else {
        gm_screen_blit(bp);
        gm_fade_in(screen_palette, 3);
    }
}

constexpr int SAY_FRAMES = 90; // a short word over the screen stays a second and a half

// A short word at the foot of the screen over what `draw` draws, until a key or its time.
void say_briefly(void (*draw)(), const char *text)
{
    clear_keybuf();
    for (int f = 0; f < SAY_FRAMES && !keypressed() && !gm_close_pending(); f++) {
        draw();
        zel_printf_center(screen_buffer, &gm_menu_font, 0, 218, "%s", text);
        gm_wait_retrace();
        gm_screen_blit(screen_buffer);
    }
    clear_keybuf();
}

int shown_table, shown_row;
void draw_shown_table()
{
    draw_background(screen_buffer, 0, 0);
    draw_table(screen_buffer, &gm_scores, shown_table, 0, 0, true, 0, shown_row);
}
void draw_current_menu() { draw_menu_screen(screen_buffer, 0, 0); }

// A replay watched from the front end, which then comes back as it was: its display, its
// music, and the screen drawn by `draw` faded in. A replay that cannot be shown says why.
void watch_replay(const GM_REPLAY &replay, void (*draw)())
{
    gm_fade_out(3);
    std::string why;
    const int played = gm_play_replay(replay, &why);
    gm_initialize_scores();
    k7ss_play_mod(GM_MENU_MUSIC);
    draw();
    gm_screen_blit(screen_buffer);
    gm_fade_in(screen_palette, 3);
    clear_keybuf();
    key[KEY_ESC] = 0;
    if (!played)
        say_briefly(draw, "This replay cannot be shown");
}

bool pressed(int k, bool *was_down)
{
    const bool down = key[k] != 0;
    const bool now = down && !*was_down;
    *was_down = down;
    return now;
}

// The screen stays until Escape or the first joystick's second button; Up and Down pick a
// row, and Enter plays the row's replay when it has one. The loop only waits, so it keeps
// the frame pace even with vsync off rather than spin; the table is drawn again only when
// its chosen row changed or something else was shown over it.
void wait_on_table(int table)
{
    shown_table = table;
    shown_row = gm_new_row;
    bool up = key[KEY_UP] != 0, down = key[KEY_DOWN] != 0, enter = key[KEY_ENTER] != 0;
    int drawn_row = -2; // none drawn yet
    while (!key[KEY_ESC] && !zel_joy_button(0, 1) && !gm_close_pending()) {
        zel_joy_poll();
        if (pressed(KEY_UP, &up))
            shown_row = shown_row <= 0 ? SCORE_PLACES - 1 : shown_row - 1;
        if (pressed(KEY_DOWN, &down))
            shown_row = shown_row < 0 || shown_row >= SCORE_PLACES - 1 ? 0 : shown_row + 1;
        if (pressed(KEY_ENTER, &enter)) {
            GM_REPLAY replay;
            std::string why;
            const int row = shown_row < 0 ? 0 : shown_row;
            if (gm_read_row_replay(&gm_scores, table, row, &replay, &why))
                watch_replay(replay, draw_shown_table);
            else
                say_briefly(draw_shown_table, "No replay of this row");
            enter = key[KEY_ENTER] != 0;
            drawn_row = -2;
        }
        if (drawn_row != shown_row) {
            draw_shown_table();
            drawn_row = shown_row;
        }
        gm_wait_retrace();
        gm_present_changed(screen_buffer);
    }
}

int slide_table; // the table of the slide running

// A frame of the slides between a menu and a table: the menu at -o, the table at 320 - o.
void draw_slide_frame(int o)
{
    draw_menu_screen(screen_buffer, -o, 0);
    draw_high_score_screen(screen_buffer, slide_table, 320 - o, 0);
}

void slide(const int *offsets, int table)
{
    gm_play_front_sound(SOUND_SWOOSH);
    slide_table = table;
    gm_run_slide(offsets, draw_slide_frame);
}

void forget_escape()
{
    clear_keybuf();
    key[KEY_ESC] = 0;
}

// A save that fails is told once a run, in the game's message box; the tables in memory stay
// as they are and play goes on. A disk that is full stays full, so telling it after every
// game would only keep the player from playing.
bool told_scores_unsaved = false;

void save_scores(GM_SCORES *sp)
{
    if (gm_exit_scores(sp) || told_scores_unsaved)
        return;
    told_scores_unsaved = true;
    allegro_message("The high scores could not be saved: %s", gm_save_failure());
    forget_escape();
}

} // namespace

void gm_make_room(const GM_GAME *gp, GM_SCORES *sp, int place)
{
    gm_make_room(core_game_result(gp), sp, place);
}

bool gm_name_character(int code)
{
    // Control codes (Backspace, Tab, code 0 of keys without a character) are no text.
    if (code < 32 || code == 127 || code > 255)
        return false;
    return font_draws(gm_big_menu_font_green, code) && font_draws(gm_big_menu_font_red, code);
}

char *gm_get_string(BITMAP *bp, GM_SCORES *sp, int table, int x, int y)
{
    char *text = static_cast<char *>(std::calloc(TEXT_SIZE, 1));
    if (!text)
        return nullptr;
    ZELFONT *font = fred == 1 ? &gm_big_menu_font_red : &gm_big_menu_font_green;
    int n = 0;
    int c = 0;
    clear_keybuf();
    while (c != 13 && c != 27) {
        draw_background(bp, 0, 0);
        draw_high_scores_pos(bp, sp, table, 0, 0, 1);
        zel_printf_center(bp, &gm_menu_font, 0, PROMPT_Y, "%s", entry_prompt);
        // The name with its cursor, squeezed like the table's names to keep off the score.
        char shown[SCORE_NAME_LENGTH + 2];
        std::snprintf(shown, sizeof shown, "%s_", text);
        draw_fitted(bp, font, x, y, shown, name_room(x));
        gm_vsync();
        gm_screen_blit(bp);
        c = wait_for_character();
        gm_play_front_sound(SOUND_TYPE);
        if (c == 8) {
            text[n] = '\0';
            if (n > 0)
                text[--n] = '\0';
        } else if (c != 13 && c != 27 && n < SCORE_NAME_LENGTH && gm_name_character(c)) {
            text[n++] = static_cast<char>(c);
            text[n] = '\0';
        }
    }
    gm_play_front_sound(SOUND_ENTER);
    return text;
}

void gm_enter_name(const GM_GAME *gp, GM_SCORES *sp, int place)
{
    fred = place > 2 ? 1 : 0;
    const int table = table_of(gp);
    char *text = gm_get_string(screen_buffer, sp, table, 34, 82 + place * gm_big_menu_font_green.h);
    char **names = gm_table_names(sp, table);
    if (text && names && names[place]) {
        std::memset(names[place], 0, SCORE_NAME_SIZE);
        std::strncpy(names[place], text, SCORE_NAME_LENGTH);
    }
    std::free(text);
    fdark = 0;
}

void draw_high_scores(BITMAP *bp, GM_SCORES *sp, int table)
{
    draw_table(bp, sp, table, 0, 0, true, 0);
}

void draw_high_scores_pos(BITMAP *bp, GM_SCORES *sp, int table, int x, int y, int title)
{
    draw_table(bp, sp, table, x, y, title != 0, fdark);
}

void draw_high_score_screen(BITMAP *bp, int table, int x, int y)
{
    draw_background(bp, x, y);
    if (fdark > 0)
        draw_high_scores_pos(bp, &gm_scores, table, x, y, 1);
    else
        draw_table(bp, &gm_scores, table, x, y, true, 0, gm_new_row);
}

void gm_initialize_scores()
{
    gm_gfx_mode(320, 240, gm_options.transitions ? screen_palette : black_palette);
}

void high_scores(BITMAP *bp, GM_GAME *gp, GM_SCORES *sp)
{
    gm_initialize_scores();
    fdark = 0;
    const int place = core_entry_place(gp, sp, game_quit != 0);
    gm_place = place;
    const int table = table_of(gp);
    draw_background(bp, 0, 0);
    if (place == SCORE_NO_PLACE) {
        draw_high_scores(bp, sp, table);
        reveal(bp);
        k7ss_play_mod(GM_MENU_MUSIC);
    } else {
        fdark = place + 1;
        gm_make_room(gp, sp, place);
        draw_high_scores_pos(bp, sp, table, 0, 0, 1);
        reveal(bp);
        k7ss_play_mod(highs_music);
        gm_enter_name(gp, sp, place);
        gm_keep_row_replay(sp, table, place);
        gm_new_row = place;
    }
    show_scores_immediate(table);
    gm_new_row = -1;
    save_scores(sp);
}

void show_scores()
{
    int table = TABLE_CLASSIC;
    if (current_menu == MENU_DESTROYER_SCORES)
        table = TABLE_DESTROYER + gm_options.destroyer_blocks;
    else if (current_menu == MENU_FRENZY_SCORES)
        table = TABLE_FRENZY + gm_options.frenzy_time;
    if (gm_options.transitions)
        slide(forward_slide, table);
    wait_on_table(table);
    if (gm_options.transitions)
        slide(backward_slide, table);
    else
        forget_escape();
}

void show_scores_immediate(int table)
{
    wait_on_table(table);
    current_menu = MENU_MAIN;
    if (gm_place <= 9)
        k7ss_play_mod(GM_MENU_MUSIC);
    if (gm_options.transitions)
        slide(backward_slide, table);
    else
        forget_escape();
}

void show_last_game()
{
    GM_REPLAY replay;
    std::string why;
    if (gm_read_last_replay(&replay, &why))
        watch_replay(replay, draw_current_menu);
    else
        say_briefly(draw_current_menu, "No game to watch yet");
}
