// well_overlays.cpp -- the combo shown over a well, the rows a battle combo sends, and the
// result card of a finished game.
#include "gfx/well_overlays.h"

#include <allegro.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "bitmap/font.h"
#include "bitmap/sprites.h"
#include "core/game.h"
#include "theme/theme.h"

namespace {

constexpr int RISE_STEPS_PER_PIXEL = 3; // the combo text drifts up one pixel every three steps
constexpr int CARD_PADDING = 4;

struct WELL_BOX {
    int x, y, w, h;
};

WELL_BOX well_box(int p, const GM_THEME *theme)
{
    p &= 1;
    return {theme->well_x[p], theme->well_y[p], theme->well_w * theme->block_w,
            theme->well_h * theme->block_h};
}

// A line of text centred on cx, its glyphs in the theme's font.
void text_centred(GM_THEME *theme, int cx, int y, const char *text)
{
    const int length = static_cast<int>(std::strlen(text));
    zel_textout(theme->canvas, &theme->font, cx - length * theme->font.w / 2, y, text);
}

// The rows sent, as solid blocks, one per row, flying level from the sender's well to the
// middle of the other one as the shown combo ages.
void draw_rows_sent(GM_GAME *game, GM_THEME *theme, const WELL_BOX &from)
{
    const GM_COMBO_SHOWN &c = game->combo_shown;
    BITMAP *block = theme->block_image[CELL_SOLID];
    if (c.rows_sent <= 0 || !block)
        return;
    const WELL_BOX to = well_box(1 - (game->player & 1), theme);
    const int age = COMBO_SHOWN_STEPS - c.frames_left;
    const int x0 = from.x + from.w / 2 - theme->block_w / 2,
              x1 = to.x + to.w / 2 - theme->block_w / 2;
    const int x = x0 + (x1 - x0) * age / COMBO_SHOWN_STEPS;
    for (int r = 0; r < c.rows_sent; r++)
        draw_masked(theme->canvas, block, x, from.y + theme->block_h * (1 + r));
}

} // namespace

void draw_combo_shown(GM_GAME *game, GM_THEME *theme)
{
    if (!game || !theme->canvas)
        return;
    const GM_COMBO_SHOWN &c = game->combo_shown;
    if (c.frames_left <= 0)
        return;
    const WELL_BOX well = well_box(game->player, theme);
    if (c.passes >= 2) {
        const int age = COMBO_SHOWN_STEPS - c.frames_left;
        const int y = well.y + well.h / 3 - age / RISE_STEPS_PER_PIXEL;
        char text[16];
        std::snprintf(text, sizeof text, "x%d", static_cast<int>(c.passes));
        text_centred(theme, well.x + well.w / 2, y, text);
        std::snprintf(text, sizeof text, "+%d", static_cast<int>(c.points));
        text_centred(theme, well.x + well.w / 2, y + theme->font.h + theme->font.h / 2, text);
    }
    draw_rows_sent(game, theme, well);
}

void draw_result_card(GM_GAME *game, GM_THEME *theme, const GM_RESULT_CARD *card)
{
    if (!game || !card || card->count <= 0 || !theme->canvas)
        return;
    const WELL_BOX well = well_box(game->player, theme);
    const int pitch = theme->font.h + theme->font.h / 2;
    const int h = card->count * pitch - theme->font.h / 2 + 2 * CARD_PADDING;
    const int top = well.y + (well.h - h) / 2;
    // The theme's own darkest and lightest colours, so the card reads in every palette.
    const int fill = bestfit_color(theme->palette, 0, 0, 8);
    const int edge = bestfit_color(theme->palette, 63, 63, 63);
    rectfill(theme->canvas, well.x, top, well.x + well.w - 1, top + h - 1, fill);
    rect(theme->canvas, well.x, top, well.x + well.w - 1, top + h - 1, edge);
    for (int i = 0; i < card->count; i++)
        text_centred(theme, well.x + well.w / 2, top + CARD_PADDING + i * pitch, card->line[i]);
}

void draw_card_line(GM_RESULT_CARD *card, const char *format, ...)
{
    if (card->count < 0 || card->count >= CARD_LINES)
        return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(card->line[card->count], sizeof card->line[0], format, args);
    va_end(args);
    card->count++;
}
