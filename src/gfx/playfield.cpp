// playfield.cpp -- drawing one player's part of a game screen: the well and its gems, the
// falling stack, the preview, the counters, the clocks and the message line; and the
// player's well bitmap on the canvas.
#include "gfx/playfield.h"

#include <allegro.h>

#include <cstring>
#include <vector>

#include "bitmap/font.h"
#include "bitmap/sprites.h"
#include "core/clearing.h"
#include "core/field.h"
#include "core/game.h"
#include "core/messages.h"
#include "core/step.h"
#include "gfx/well_overlays.h"
#include "store/config.h"
#include "store/scores.h"
#include "theme/theme.h"

namespace {

constexpr int SCORE_DIGITS = 5;
constexpr int COUNTER_DIGITS = 4;
constexpr int LEVEL_DIGITS = 2;
constexpr int CLOCK_DIGITS = 2;
constexpr int SCORE_TABLE_PLACES = 10; // rows of each one-player score table

// The gem colour a wild card or bomb shows at this animation frame, 1..5. A frame out of
// its 0..19 range still picks one of the five colours.
int cycling_colour(int wild_frame) { return 1 + (wild_frame % 20) / 4; }

BITMAP *block_image(int index)
{
    return index >= 0 && index < 7 ? gm_theme.block_image[index] : nullptr;
}
BITMAP *flash_image(int index)
{
    return index >= 0 && index < 7 ? gm_theme.flash_image[index] : nullptr;
}

// The image of a cell code as the well and the stacks show it: the bomb flickers between its
// highlighted and plain look every step. Null for an empty cell or an unknown code.
BITMAP *plain_image(uint8_t code, int wild_frame)
{
    const int k = cycling_colour(wild_frame);
    if (code >= 1 && code <= CELL_SOLID)
        return block_image(code);
    if (code == CELL_WILD)
        return block_image(k);
    if (code == CELL_BOMB)
        return wild_frame % 2 == 0 ? flash_image(k) : block_image(k);
    return nullptr;
}

// The image of a cell while runs flash: marked cells highlighted, and an unmarked bomb
// held still so that only the marks blink.
BITMAP *run_image(uint8_t code, bool marked, int wild_frame)
{
    const int k = cycling_colour(wild_frame);
    if (code == CELL_EMPTY || code > CELL_BOMB)
        return nullptr;
    if (marked)
        return code <= CELL_SOLID ? flash_image(code) : flash_image(k);
    if (code == CELL_BOMB)
        return block_image(k);
    return plain_image(code, wild_frame);
}

void put_image(BITMAP *target, BITMAP *image, int x, int y)
{
    if (target && image)
        draw_masked(target, image, x, y);
}

// The theme's mark drawn over a cell's image: over a wild card or a bomb, the font's glyph
// of the same code (7 or 8); null for every other cell.
BITMAP *mark_image(uint8_t code, BITMAP *image)
{
    return image && (code == CELL_WILD || code == CELL_BOMB) ? gm_theme.font.glyph[code] : nullptr;
}

// A cell's image, and over a wild card or a bomb the theme's mark for it, at the cell's
// top-right corner, so the gem's colour still shows round it. A theme whose glyphs 7 and 8
// are blank shows the plain gems.
void put_cell(BITMAP *target, uint8_t code, BITMAP *image, int x, int y)
{
    put_image(target, image, x, y);
    put_image(target, mark_image(code, image), x + gm_theme.block_w - gm_theme.font.w, y);
}

bool has_well(const GM_GAME *game) { return game && game->board && game->well_bitmap; }

// Walks the visible rows of the well; the three hidden rows above it are never drawn.
template <typename ImageOf> void draw_cells(GM_GAME *game, ImageOf image_of)
{
    if (!has_well(game))
        return;
    const int w = gm_theme.well_w;
    for (int r = 0; r < gm_theme.well_h; r++)
        for (int x = 0; x < w; x++) {
            const int cell = (r + HIDDEN_ROWS) * w + x;
            put_cell(game->well_bitmap, game->board[cell], image_of(cell), x * gm_theme.block_w,
                     r * gm_theme.block_h);
        }
}

// A player's well as its cells were last drawn: the empty well and the gems over it, in a
// picture of the well bitmap's size that holds colour 0 where neither put a pixel, and what
// it was drawn from (each visible cell's image and mark, the sizes, the kept pictures'
// releases). Drawn masked over the well it leaves exactly the pixels that the empty well
// and then every cell drawn one by one leave, so the cells are drawn again only when one of
// their images changes: a gem lands or leaves, a mark flashes, the wild cards turn.
struct KEPT_WELL {
    BITMAP *picture = nullptr;
    BITMAP *well_bitmap = nullptr;
    long released = -1;
    BITMAP *empty_well = nullptr;
    int block_w = 0, block_h = 0, font_w = 0;
    std::vector<BITMAP *> drawn, wanted; // image and mark of each visible cell
};
KEPT_WELL kept_wells[2];

void forget_kept_well(int p)
{
    KEPT_WELL &k = kept_wells[p & 1];
    if (k.picture)
        destroy_bitmap(k.picture);
    k.picture = nullptr;
    k.well_bitmap = nullptr;
    k.drawn.clear();
}

bool is_8bit_memory(BITMAP *b) { return is_memory_bitmap(b) && bitmap_color_depth(b) == 8; }

// Whether the kept picture shows the cells as `wanted` lists them, over this theme's empty
// well, in this well.
bool kept_well_current(const KEPT_WELL &k, const GM_GAME *game)
{
    return k.picture && k.well_bitmap == game->well_bitmap &&
           k.released == kept_pictures_released() && k.empty_well == gm_theme.empty_well &&
           k.block_w == gm_theme.block_w && k.block_h == gm_theme.block_h &&
           k.font_w == gm_theme.font.w && k.drawn == k.wanted;
}

// Draws the empty well and the cells whose images `wanted` lists into the kept picture.
bool redraw_kept_well(KEPT_WELL &k, GM_GAME *game)
{
    BITMAP *well = game->well_bitmap;
    if (k.picture && (k.picture->w != well->w || k.picture->h != well->h))
        forget_kept_well(game->player);
    if (!k.picture)
        k.picture = create_bitmap_ex(8, well->w, well->h);
    if (!k.picture)
        return false;
    clear_to_color(k.picture, 0);
    if (gm_theme.empty_well)
        draw_kept(k.picture, gm_theme.empty_well, 0, 0);
    const int w = gm_theme.well_w;
    for (int r = 0; r < gm_theme.well_h; r++)
        for (int x = 0; x < w; x++) {
            const int i = 2 * (r * w + x);
            const int cx = x * gm_theme.block_w, cy = r * gm_theme.block_h;
            put_image(k.picture, k.wanted[i], cx, cy);
            put_image(k.picture, k.wanted[i + 1], cx + gm_theme.block_w - gm_theme.font.w, cy);
        }
    k.well_bitmap = well;
    k.released = kept_pictures_released();
    k.empty_well = gm_theme.empty_well;
    k.block_w = gm_theme.block_w;
    k.block_h = gm_theme.block_h;
    k.font_w = gm_theme.font.w;
    k.drawn.swap(k.wanted);
    return true;
}

// The empty well and the well's visible cells, each drawn with image_of, as draw_board_bg
// and then draw_board or draw_board_runs draw them, from the kept picture while it is
// current.
template <typename ImageOf> void draw_well_kept(GM_GAME *game, ImageOf image_of)
{
    if (!has_well(game) || !is_8bit_memory(game->well_bitmap) || gm_theme.well_w <= 0 ||
        gm_theme.well_h <= 0) {
        draw_board_bg(game);
        draw_cells(game, image_of);
        return;
    }
    KEPT_WELL &k = kept_wells[game->player & 1];
    const int w = gm_theme.well_w;
    k.wanted.resize(static_cast<size_t>(2 * w * gm_theme.well_h));
    for (int r = 0; r < gm_theme.well_h; r++)
        for (int x = 0; x < w; x++) {
            const int cell = (r + HIDDEN_ROWS) * w + x, i = 2 * (r * w + x);
            k.wanted[i] = image_of(cell);
            k.wanted[i + 1] = mark_image(game->board[cell], k.wanted[i]);
        }
    if (!kept_well_current(k, game) && !redraw_kept_well(k, game)) {
        draw_board_bg(game);
        draw_cells(game, image_of);
        return;
    }
    draw_masked(game->well_bitmap, k.picture, 0, 0);
}

void draw_preview_of(const GM_GAME *game, const GM_STACK &stack)
{
    const int p = game->player & 1;
    for (int i = 0; i < 3; i++)
        put_cell(gm_theme.canvas, stack.gem[i], plain_image(stack.gem[i], game->wild_frame),
                 gm_theme.preview_x[p], gm_theme.preview_y[p] + i * gm_theme.block_h);
}

// A settings index into the one-player score tables, or -1 when the settings file held one
// outside them.
int table_index(int32_t index) { return index >= 0 && index < SCORE_TABLE_PLACES ? index : -1; }

// The high score to beat in Classic and Frenzy: the table's best (none when the settings name
// no table), or the player's score once it is as high.
void draw_score_to_beat(const GM_GAME *game)
{
    if (game->mode != MODE_CLASSIC && game->mode != MODE_FRENZY)
        return;
    uint32_t best = 0;
    gm_score_to_beat(game->mode, &gm_scores, &best);
    draw_high_score(game->score >= best ? game->score : best);
}

// The best-time clock, only in Destroyer: the other modes keep no best time, and a
// high-score field of 0 in the modes without a score to beat would tell nothing either.
void draw_best_time(const GM_GAME *game)
{
    if (game->mode != MODE_DESTROYER)
        return;
    int minutes = 0, seconds = 0;
    const int b = table_index(gm_options.destroyer_blocks);
    if (b >= 0) {
        minutes = gm_scores.destroyer_minutes[b][0];
        seconds = gm_scores.destroyer_seconds[b][0];
    }
    draw_clock_pos(minutes, seconds, gm_theme.best_time_x, gm_theme.best_time_y);
}

// Which side of a box its cover is taken from.
enum COVER_SIDE { FROM_LEFT = 1, FROM_RIGHT = 2, FROM_BOTH = 3 };

// Covers a box of the background with what surrounds it: each row takes the colour found
// most often in the few columns just beside the box, so a gradient carries on. The side is
// chosen away from other things drawn there, whose colours would streak across.
void cover_box(BITMAP *bg, int x0, int y0, int x1, int y1, COVER_SIDE side = FROM_BOTH)
{
    constexpr int SIDE = 3;
    x0 = x0 < 0 ? 0 : x0;
    y0 = y0 < 0 ? 0 : y0;
    x1 = x1 >= bg->w ? bg->w - 1 : x1;
    y1 = y1 >= bg->h ? bg->h - 1 : y1;
    for (int y = y0; y <= y1; y++) {
        int count[256] = {};
        for (int i = 1; i <= SIDE; i++) {
            if ((side & FROM_LEFT) && x0 - i >= 0)
                count[getpixel(bg, x0 - i, y) & 255]++;
            if ((side & FROM_RIGHT) && x1 + i < bg->w)
                count[getpixel(bg, x1 + i, y) & 255]++;
        }
        int best = 0;
        for (int c = 1; c < 256; c++)
            if (count[c] > count[best])
                best = c;
        hline(bg, x0, y, x1, best);
    }
}

// The well of player p with its frame, and its preview box.
void cover_player(GM_THEME *t, int p)
{
    const int f = t->block_w / 4; // the frames the shipped themes draw are narrower
    // Each from the side away from the middle of the screen, where the labels stand.
    const COVER_SIDE away = t->well_x[p] > t->screen_w / 2 ? FROM_RIGHT : FROM_LEFT;
    cover_box(t->background, t->well_x[p] - f, t->well_y[p] - f,
              t->well_x[p] + t->well_w * t->block_w + f - 1,
              t->well_y[p] + t->well_h * t->block_h + f - 1, away);
    cover_box(t->background, t->preview_x[p] - f, t->preview_y[p] - f,
              t->preview_x[p] + t->block_w + f - 1, t->preview_y[p] + 3 * t->block_h + f - 1,
              FROM_BOTH);
}

void draw_counters(GM_GAME *game)
{
    draw_score(game);
    draw_block_counter(game);
    draw_level(game);
}

} // namespace

int draw_prepare_well(GM_GAME *game, GM_THEME *theme)
{
    const int p = game->player & 1;
    forget_kept_well(p);
    game->well_bitmap = nullptr;
    if (theme->canvas)
        game->well_bitmap = create_sub_bitmap(theme->canvas, theme->well_x[p], theme->well_y[p],
                                              theme->well_w * theme->block_w,
                                              theme->well_h * theme->block_h);
    return game->well_bitmap != nullptr;
}

void draw_release_well(GM_GAME *game)
{
    forget_kept_well(game->player);
    if (game->well_bitmap)
        destroy_bitmap(game->well_bitmap);
    game->well_bitmap = nullptr;
}

// The shipped layout puts the player labels two rows over the scores ("1P" at player 1's
// score, "2P" ending with player 2's), "BEST" two rows over the best time and "HIGH" five
// cells before the high score.
void draw_prepare_background(GM_THEME *theme, int mode)
{
    BITMAP *bg = theme->background;
    if (!bg)
        return;
    const int w = theme->font.w, h = theme->font.h;
    if (mode_is_one_player(mode)) {
        // The labels first, each from the side towards the middle, away from the wells'
        // frames; then the second well itself.
        cover_box(bg, theme->score_x[0] - 1, theme->score_y[0] - 2 * h - 1,
                  theme->score_x[0] + 2 * w, theme->score_y[0] - h, FROM_RIGHT);
        const int x2 = theme->score_x[1] + 3 * w;
        cover_box(bg, x2 - 1, theme->score_y[1] - 2 * h - 1, x2 + 2 * w - 1, theme->score_y[1] - h,
                  FROM_LEFT);
        cover_player(theme, 1);
    }
    if (mode != MODE_DESTROYER)
        cover_box(bg, theme->best_time_x - w, theme->best_time_y - 2 * h - 1,
                  theme->best_time_x + 6 * w, theme->best_time_y + h);
    if (mode != MODE_CLASSIC && mode != MODE_FRENZY)
        cover_box(bg, theme->high_score_x - 5 * w - 1, theme->high_score_y - 1,
                  theme->high_score_x + 5 * w, theme->high_score_y + h);
}

void draw_bg()
{
    if (gm_theme.canvas && gm_theme.background)
        copy_frame(gm_theme.canvas, gm_theme.background, gm_theme.screen_w, gm_theme.screen_h);
}

// Masked like every other image: colour 0 of the theme's empty cell lets the background
// show through the well.
void draw_board_bg(GM_GAME *game)
{
    if (game && game->well_bitmap && gm_theme.empty_well)
        draw_kept(game->well_bitmap, gm_theme.empty_well, 0, 0);
}

void draw_board(GM_GAME *game)
{
    draw_cells(game, [game](int cell) { return plain_image(game->board[cell], game->wild_frame); });
}

void draw_board_runs(GM_GAME *game)
{
    if (!game || !game->marks)
        return;
    draw_cells(game, [game](int cell) {
        return run_image(game->board[cell], game->marks[cell] != 0, game->wild_frame);
    });
}

// Gems still in the hidden rows land above the well bitmap's top edge and are clipped away.
void draw_stack(GM_GAME *game)
{
    if (!game || !game->well_bitmap || !game->shown_stack.active)
        return;
    const GM_STACK &s = game->shown_stack;
    for (int i = 0; i < 3; i++)
        put_cell(game->well_bitmap, s.gem[i], plain_image(s.gem[i], game->wild_frame),
                 s.x * gm_theme.block_w, (s.y + i - HIDDEN_ROWS) * gm_theme.block_h);
}

void draw_preview(GM_GAME *game)
{
    if (game)
        draw_preview_of(game, game->shown_next_stack);
}

void draw_preview_current(GM_GAME *game)
{
    if (game)
        draw_preview_of(game, game->shown_stack);
}

void draw_score(GM_GAME *game)
{
    const int p = game->player & 1;
    zel_draw_number(gm_theme.canvas, &gm_theme.font, gm_theme.score_x[p], gm_theme.score_y[p],
                    static_cast<int>(game->score), SCORE_DIGITS);
}

void draw_block_counter(GM_GAME *game)
{
    const int p = game->player & 1;
    const int value = mode_is_destroyer(game->mode) ? game->blocks_left : game->blocks_cleared;
    zel_draw_number(gm_theme.canvas, &gm_theme.font, gm_theme.counter_x[p], gm_theme.counter_y[p],
                    value, COUNTER_DIGITS);
}

void draw_level(GM_GAME *game)
{
    const int p = game->player & 1;
    zel_draw_number(gm_theme.canvas, &gm_theme.font, gm_theme.level_x[p], gm_theme.level_y[p],
                    game->level, LEVEL_DIGITS);
}

void draw_clock(GM_GAME *game, const int32_t *clock)
{
    (void)game;
    if (!clock)
        return;
    draw_clock_pos(clock[0], clock[1], gm_theme.clock_x, gm_theme.clock_y);
}

void draw_high_score(uint32_t value)
{
    zel_draw_number(gm_theme.canvas, &gm_theme.font, gm_theme.high_score_x, gm_theme.high_score_y,
                    static_cast<int>(value), SCORE_DIGITS);
}

// MM:SS in three glyph cells of two digits, a colon and two digits. The colon is drawn in its
// own cell alone, so a font whose space glyph is not transparent cannot wipe the minutes.
void draw_clock_pos(int minutes, int seconds, int x, int y)
{
    ZELFONT *font = &gm_theme.font;
    zel_draw_number(gm_theme.canvas, font, x, y, minutes, CLOCK_DIGITS);
    zel_textout(gm_theme.canvas, font, x + 2 * font->w, y, ":");
    zel_draw_number(gm_theme.canvas, font, x + 3 * font->w, y, seconds, CLOCK_DIGITS);
}

// The text is drawn as it is, never used as a format.
void draw_messages(MESSAGE_LIST *list, GM_GAME *game, GM_THEME *theme)
{
    if (list->count <= 0 || !list->visible)
        return;
    char window[MESSAGE_WINDOW + 1];
    std::memcpy(window, list->text[0], MESSAGE_WINDOW);
    window[MESSAGE_WINDOW] = '\0';
    const int p = game->player & 1;
    // The window ends with the well above it, so a ticker never runs into the labels beside.
    BITMAP *canvas = theme->canvas;
    const int x = theme->message_x[p], y = theme->message_y[p];
    const int right = theme->well_x[p] + theme->well_w * theme->block_w - 1;
    int cl, ct, cr, cb;
    get_clip_rect(canvas, &cl, &ct, &cr, &cb);
    const bool under_well = x >= theme->well_x[p] && x <= right;
    if (under_well)
        set_clip_rect(canvas, cl, ct, right < cr ? right : cr, cb);
    zel_textout(canvas, &theme->font, x, y, window);
    if (under_well)
        set_clip_rect(canvas, cl, ct, cr, cb);
}

void draw_game(GM_GAME *game, GM_THEME *theme, const int32_t *clock)
{
    if (!game)
        return;
    const auto plain = [game](int cell) {
        return plain_image(game->board[cell], game->wild_frame);
    };
    if (!game->runs_found) {
        draw_well_kept(game, plain);
        draw_stack(game);
        draw_preview(game);
    } else {
        // The well as this frame of the pass shows it, the waiting stack in the preview box;
        // then the rules take the frame's turn of the clearing, which may end the pass.
        if (core_runs_lit(game) && game->marks)
            draw_well_kept(game, [game](int cell) {
                return run_image(game->board[cell], game->marks[cell] != 0, game->wild_frame);
            });
        else if (core_runs_lit(game))
            draw_board_bg(game); // draw_board_runs draws nothing without marks
        else
            draw_well_kept(game, plain);
        draw_preview_current(game);
        core_handle_runs(game, &gm_field);
    }
    draw_counters(game);
    draw_clock(game, clock);
    draw_score_to_beat(game);
    draw_best_time(game);
    draw_messages(&game->messages, game, theme);
    draw_combo_shown(game, theme);
}

// The screen of the count-down, the quit prompt and the results: counters over an empty
// well. The shared clock and the best-time field are drawn once, with player 1.
void draw_game_paused(GM_GAME *game, GM_THEME *theme, const int32_t *clock)
{
    if (!game)
        return;
    const bool first = (game->player & 1) == 0;
    draw_board_bg(game);
    draw_counters(game);
    if (first)
        draw_clock(game, clock);
    draw_score_to_beat(game);
    if (first)
        draw_best_time(game);
    draw_messages(&game->messages, game, theme);
}
