// gen_theme.cpp -- the themes the game ships: one layout for one- and two-player games,
// drawn at 320 x 240 (raw background or 16 x 16 tiles) or doubled at 640 x 480.
#include "gen_theme.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "art.h"
#include "gen_fonts.h"
#include "gen_sounds.h"
#include "theme_folder.h"

namespace {

// Palette plan shared by all themes; the background ramps change per theme.
constexpr int GEM_RAMP = 1;    // gems 1..5, 8 shades each
constexpr int STONE_RAMP = 41; // the solid block
constexpr int FLASH_RAMP = 49; // highlighted gems 1..5
constexpr int STONE_FLASH = 89;
constexpr int CELL_RAMP = 97;  // the empty well cell
constexpr int FONT_RAMP = 105; // numbers and messages
constexpr int FONT_SHADOW = 113;
constexpr int LABEL_RAMP = 114; // the captions painted on the background
constexpr int LABEL_SHADOW = 122;
constexpr int MAIN_RAMP = 128;   // 64 shades of the backdrop
constexpr int METAL_RAMP = 192;  // frames
constexpr int RECESS_RAMP = 208; // panels the numbers sit in
constexpr int ACCENT_RAMP = 224; // stars, moss, light bands
constexpr int WHITE = 255;

// Gem colours (dark, full and light, 0..63) and shapes: each colour has its own outline.
struct GEM_LOOK {
    int dark[3], full[3], light[3];
    GEM_SHAPE shape;
};
// Spread in lightness (about L* 33, 47, 56, 78 and 86 at full colour) so they part in grey
// and for colour-blind players too: blue darkest, then red, a light magenta, green, yellow.
constexpr GEM_LOOK gem_looks[5] = {
    {{14, 0, 1}, {54, 7, 7}, {63, 44, 40}, SHAPE_ROUND},      // red
    {{2, 18, 4}, {14, 55, 17}, {48, 63, 46}, SHAPE_TRIANGLE}, // green
    {{0, 1, 14}, {5, 12, 54}, {30, 40, 63}, SHAPE_DIAMOND},   // blue
    {{20, 14, 0}, {60, 53, 7}, {63, 63, 44}, SHAPE_SQUARE},   // yellow
    {{17, 2, 17}, {55, 15, 52}, {63, 48, 63}, SHAPE_HEXAGON}, // purple, a light magenta
};

struct SCHEME {
    int main0[3], main1[3], metal0[3], metal1[3], recess0[3], recess1[3], accent0[3], accent1[3],
        cell0[3], cell1[3];
};
constexpr SCHEME schemes[3] = {
    // night: indigo sky, silver frames
    {{1, 1, 6},
     {18, 10, 30},
     {8, 10, 18},
     {52, 56, 63},
     {0, 0, 3},
     {8, 8, 17},
     {14, 14, 24},
     {63, 63, 63},
     {2, 2, 7},
     {12, 12, 22}},
    // cavern: brown stone, bronze frames, moss
    {{5, 3, 2},
     {32, 26, 18},
     {14, 8, 2},
     {63, 48, 22},
     {2, 1, 0},
     {11, 8, 6},
     {3, 10, 3},
     {30, 48, 20},
     {3, 2, 1},
     {13, 10, 8}},
    // aurora: deep teal, pale green frames, light bands
    {{0, 3, 7},
     {8, 26, 30},
     {6, 12, 14},
     {44, 62, 58},
     {0, 1, 4},
     {5, 11, 15},
     {6, 30, 24},
     {40, 63, 52},
     {1, 3, 6},
     {9, 14, 20}},
};

RAMP ramp3(PALETTE pal, int first, int n, const int *a, const int *b)
{
    return set_ramp(pal, first, n, a[0], a[1], a[2], b[0], b[1], b[2]);
}

void build_palette(PALETTE pal, THEME_KIND kind)
{
    for (int i = 0; i < 256; i++)
        set_entry(pal, i, 0, 0, 0);
    for (int g = 0; g < 5; g++) {
        const GEM_LOOK &l = gem_looks[g];
        // Dark to full colour over five shades, then on to the light tint.
        ramp3(pal, GEM_RAMP + 8 * g, 5, l.dark, l.full);
        ramp3(pal, GEM_RAMP + 8 * g + 4, 4, l.full, l.light);
        const int white[3] = {63, 63, 63};
        ramp3(pal, FLASH_RAMP + 8 * g, 8, l.light, white);
        ramp3(pal, FLASH_RAMP + 8 * g, 3, l.full, l.light);
    }
    set_ramp(pal, STONE_RAMP, 8, 8, 8, 9, 44, 44, 46);
    set_ramp(pal, STONE_FLASH, 8, 36, 36, 38, 63, 63, 63);
    const SCHEME &s = schemes[kind];
    ramp3(pal, CELL_RAMP, 8, s.cell0, s.cell1);
    set_ramp(pal, FONT_RAMP, 8, 50, 30, 4, 63, 63, 44);
    set_entry(pal, FONT_SHADOW, 1, 1, 2);
    set_ramp(pal, LABEL_RAMP, 8, 22, 30, 42, 46, 54, 63);
    set_entry(pal, LABEL_SHADOW, 0, 0, 2);
    ramp3(pal, MAIN_RAMP, 64, s.main0, s.main1);
    ramp3(pal, METAL_RAMP, 16, s.metal0, s.metal1);
    ramp3(pal, RECESS_RAMP, 16, s.recess0, s.recess1);
    ramp3(pal, ACCENT_RAMP, 16, s.accent0, s.accent1);
    set_entry(pal, WHITE, 63, 63, 63);
}

// The empty cell: a dark pane with a soft bevel so the well reads as a grid.
void draw_cell(BITMAP *b, int size, int ramp, int shades)
{
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            int shade = 2;
            if (x == 0 || y == 0)
                shade = 3;
            if (x == size - 1 || y == size - 1)
                shade = 0;
            const float cx = x - size / 2.0f + 0.5f, cy = y - size / 2.0f + 0.5f;
            if (cx * cx + cy * cy < size * size / 64.0f)
                shade = 1; // a faint centre mark
            putpixel(b, x, y, ramp + std::min(shade + shades, 7));
        }
}

// The solid block: rough grey stone with a raised bevel and a cross-shaped seam.
void draw_stone(BITMAP *b, int size, int ramp)
{
    const int edge = std::max(1, size / 8);
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            float t = 0.45f + 0.25f * (hash_noise(x, y, 7) - 0.5f);
            if (x < edge || y < edge)
                t = 0.85f;
            if (x >= size - edge || y >= size - edge)
                t = 0.15f;
            const int m = size / 2;
            if ((x == m || y == m) && x >= edge && y >= edge && x < size - edge && y < size - edge)
                t = 0.2f;
            putpixel(b, x, y, RAMP{ramp, 8}.at(t));
        }
}

// Cut gems for the free-form themes, polished stones for the cavern.
void build_blocks(GM_THEME *t, int size, THEME_KIND kind)
{
    t->block_w = t->block_h = size;
    for (int i = 0; i < GM_THEME_BLOCKS; i++) {
        t->block_image[i] = create_bitmap(size, size);
        t->flash_image[i] = create_bitmap(size, size);
        clear_to_color(t->block_image[i], 0);
        clear_to_color(t->flash_image[i], 0);
    }
    draw_cell(t->block_image[0], size, CELL_RAMP, 0);
    draw_cell(t->flash_image[0], size, CELL_RAMP, 3);
    for (int g = 0; g < 5; g++) {
        const RAMP body{GEM_RAMP + 8 * g, 8}, flash{FLASH_RAMP + 8 * g, 8};
        if (kind == THEME_CAVERN) {
            draw_cabochon(t->block_image[g + 1], 0, 0, size, gem_looks[g].shape, body, body.first,
                          g);
            draw_cabochon(t->flash_image[g + 1], 0, 0, size, gem_looks[g].shape, flash, WHITE, g);
        } else {
            draw_gem(t->block_image[g + 1], 0, 0, size, gem_looks[g].shape, body, body.first);
            draw_gem(t->flash_image[g + 1], 0, 0, size, gem_looks[g].shape, flash, WHITE);
        }
    }
    draw_stone(t->block_image[6], size, STONE_RAMP);
    draw_stone(t->flash_image[6], size, STONE_FLASH);
}

// Positions of one layout, in 320 x 240 units, doubled for the large theme. Player 1 uses
// the left well and the left column of the middle, player 2 the right ones, 16 pixels
// apart; the clock, the high score and the banner sit on the centre line so one-player
// games read well too. The middle (x 111 to 208) holds the banner's twelve cells. A tiled
// theme keeps its wells on the tile grid, at the screen's edges.
void place_things(GM_THEME *t, int s, bool tiled)
{
    auto set = [s](int16_t &v, int units) { v = static_cast<int16_t>(units * s); };
    for (int p = 0; p < 2; p++) {
        const int left = tiled ? (p == 0 ? 0 : 224) : (p == 0 ? 12 : 212);
        const int column = p == 0 ? 112 : 168;
        set(t->well_x[p], left);
        set(t->well_y[p], 16);
        set(t->message_x[p], left);
        set(t->message_y[p], 228);
        set(t->preview_x[p], p == 0 ? 128 : 176);
        set(t->preview_y[p], 32);
        set(t->score_x[p], column);
        set(t->score_y[p], 100);
        set(t->level_x[p], column + 12);
        set(t->level_y[p], 132);
        set(t->counter_x[p], column + 4);
        set(t->counter_y[p], 164);
    }
    set(t->banner_x, 112);
    set(t->banner_y, 180);
    set(t->best_time_x, 140);
    set(t->best_time_y, 212);
    set(t->clock_x, 160);
    set(t->clock_y, 4);
    set(t->high_score_x, 160);
    set(t->high_score_y, 228);
}

// Captions of the layout: text, centre or left x, y, in 320 x 240 units.
struct CAPTION {
    const char *text;
    int x, y;
    bool centred;
};
constexpr CAPTION captions[] = {
    {"NEXT", 160, 20, true},    {"SCORE", 160, 84, true}, {"LEVEL", 160, 116, true},
    {"BLOCKS", 160, 148, true}, {"BEST", 160, 196, true}, {"TIME", 120, 4, false},
    {"HIGH", 120, 228, false},  {"1P", 112, 84, false},   {"2P", 192, 84, false},
};

TEXT_STYLE label_style(int s)
{
    return TEXT_STYLE{s, 0, RAMP{LABEL_RAMP, 8}, s > 1 ? LABEL_SHADOW : 0, LABEL_SHADOW};
}

void draw_captions(BITMAP *b, int s)
{
    const TEXT_STYLE st = label_style(s);
    for (const CAPTION &c : captions) {
        if (c.centred)
            draw_styled_text_centred(b, c.x * s, c.y * s, c.text, st);
        else
            draw_styled_text(b, c.x * s, c.y * s, c.text, st, style_pitch(st));
    }
}

// A bevelled frame `w` pixels thick around the rectangle (x0, y0)-(x1, y1) (inclusive).
void frame_around(BITMAP *b, int x0, int y0, int x1, int y1, int w)
{
    for (int i = 1; i <= w; i++) {
        const int light = METAL_RAMP + 15 - (i - 1) * 4, dark = METAL_RAMP + 3 + (i - 1);
        hline(b, x0 - i, y0 - i, x1 + i, i == w ? dark : light);
        vline(b, x0 - i, y0 - i, y1 + i, i == w ? dark : light);
        hline(b, x0 - i, y1 + i, x1 + i, dark);
        vline(b, x1 + i, y0 - i, y1 + i, dark);
    }
}

// A recessed panel: darker inside, shadowed at the top left.
void recess(BITMAP *b, int x0, int y0, int x1, int y1)
{
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) {
            // The grain repeats every 16 pixels, so a tiled theme cuts it into few tiles.
            int shade = 6 + static_cast<int>(3 * hash_noise((x % 16) / 2, (y % 16) / 2, 3));
            if (x == x0 || y == y0)
                shade = 1;
            if (x == x1 || y == y1)
                shade = 12;
            putpixel(b, x, y, RECESS_RAMP + shade);
        }
}

// What the layout puts on any backdrop: frames round the wells, the wells' idle faces
// (seen where a one-player game leaves the second well unused), the slots and captions.
void draw_furniture(BITMAP *b, GM_THEME *t, int s, bool tiled)
{
    const int ww = t->well_w * t->block_w, wh = t->well_h * t->block_h;
    for (int p = 0; p < 2; p++) {
        const int x = t->well_x[p], y = t->well_y[p];
        for (int j = 0; j < wh; j++)
            for (int i = 0; i < ww; i++) {
                const int cx = i % (16 * s), cy = j % (16 * s);
                const bool seam = cx == 0 || cy == 0;
                putpixel(b, x + i, y + j, CELL_RAMP + (seam ? 2 : 0));
            }
        // A faint emblem in the idle well: the five gem outlines stacked.
        for (int g = 0; g < 5 && !tiled; g++)
            draw_gem(b, x + ww / 2 - 12 * s, y + wh / 2 - 60 * s + g * 24 * s, 24 * s,
                     gem_looks[g].shape, RAMP{CELL_RAMP + 1, 3}, CELL_RAMP + 1);
        frame_around(b, x, y, x + ww - 1, y + wh - 1, 3 * s);
    }
    // Slots of a tiled theme keep to the tile grid so that they cut into few tiles.
    const int m = tiled ? 0 : 2 * s;
    for (int p = 0; p < 2; p++)
        recess(b, t->preview_x[p] - m, t->preview_y[p] - m, t->preview_x[p] + t->block_w + m - 1,
               t->preview_y[p] + 3 * t->block_h + m - 1);
    recess(b, 112 * s, 176 * s, 208 * s - 1, 191 * s); // the banner's slot
    draw_captions(b, s);
}

// Free-form backdrops, drawn per pixel.
void draw_night(BITMAP *b)
{
    const int w = b->w, h = b->h;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const float t = static_cast<float>(y) / h;
            const float glow = std::exp(-std::pow((x - w * 0.5f) / (w * 0.35f), 2.0f)) * 0.25f;
            float v = 0.15f + 0.6f * t + glow + 0.05f * (hash_noise(x, y, 1) - 0.5f);
            putpixel(b, x, y, RAMP{MAIN_RAMP, 64}.at(v));
            const float star = hash_noise(x, y, 2);
            if (star > 0.996f)
                putpixel(b, x, y, RAMP{ACCENT_RAMP, 16}.at((star - 0.996f) / 0.004f));
        }
}

void draw_aurora(BITMAP *b)
{
    const int w = b->w, h = b->h;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const float fx = static_cast<float>(x) / w, fy = static_cast<float>(y) / h;
            const float band = std::sin(fx * 9.0f + std::sin(fy * 5.0f) * 2.0f) * 0.5f + 0.5f;
            const float curtain =
                std::exp(-std::pow((fy - 0.3f - 0.1f * std::sin(fx * 7)) / 0.18f, 2.0f));
            float v = 0.1f + 0.5f * fy + 0.04f * (hash_noise(x, y, 5) - 0.5f);
            putpixel(b, x, y, RAMP{MAIN_RAMP, 64}.at(v));
            if (curtain * band > 0.35f)
                putpixel(b, x, y, RAMP{ACCENT_RAMP, 16}.at((curtain * band - 0.35f) * 1.3f));
        }
}

// The cavern is a grid of stone slabs, each slab one of three faces, so that the design
// cuts into few distinct tiles.
void draw_cavern(BITMAP *b)
{
    for (int ty = 0; ty < b->h / 16; ty++)
        for (int tx = 0; tx < b->w / 16; tx++) {
            // Slabs away from the frames may wear moss; those beside them stay plain.
            const int face = (tx == 0 && (ty == 4 || ty == 10)) || (tx == 19 && ty == 7) ? 2 : 0;
            for (int y = 0; y < 16; y++)
                for (int x = 0; x < 16; x++) {
                    float v = 0.45f + 0.2f * (hash_noise(x + face * 16, y, 11) - 0.5f);
                    if (x == 0 || y == 0)
                        v = 0.7f;
                    if (x == 15 || y == 15)
                        v = 0.1f;
                    int c = RAMP{MAIN_RAMP, 64}.at(v);
                    if (face == 2 && hash_noise(x, y, 13) > 0.85f && y > 8)
                        c = RAMP{ACCENT_RAMP, 16}.at(hash_noise(x, y, 14));
                    putpixel(b, tx * 16 + x, ty * 16 + y, c);
                }
        }
}

// Cuts a background into tile_w x tile_h tiles, keeping each distinct tile once.
bool cut_into_tiles(GM_THEME *t, BITMAP *design, int tw, int th)
{
    std::vector<BITMAP *> tiles;
    t->map_w = design->w / tw;
    t->map_h = design->h / th;
    if (!gm_allocate_theme_map(t))
        return false;
    for (int r = 0; r < t->map_h; r++)
        for (int c = 0; c < t->map_w; c++) {
            int found = -1;
            for (size_t k = 0; k < tiles.size() && found < 0; k++) {
                bool same = true;
                for (int y = 0; y < th && same; y++)
                    same = !std::memcmp(tiles[k]->line[y], design->line[r * th + y] + c * tw, tw);
                if (same)
                    found = static_cast<int>(k);
            }
            if (found < 0) {
                if (static_cast<int>(tiles.size()) == GM_THEME_TILES) {
                    for (BITMAP *b : tiles)
                        destroy_bitmap(b);
                    return false;
                }
                BITMAP *tile = create_bitmap(tw, th);
                blit(design, tile, c * tw, r * th, 0, 0, tw, th);
                found = static_cast<int>(tiles.size());
                tiles.push_back(tile);
            }
            t->map[r * t->map_w + c] = static_cast<int8_t>(found);
        }
    t->tile_w = tw;
    t->tile_h = th;
    for (int k = 0; k < GM_THEME_TILES; k++) {
        if (k < static_cast<int>(tiles.size())) {
            t->tile[k] = tiles[k];
        } else { // spare slots repeat the first tile
            t->tile[k] = create_bitmap(tw, th);
            blit(tiles[0], t->tile[k], 0, 0, 0, 0, tw, th);
        }
    }
    return true;
}

// A four-pointed star (an astroid) of radius r round (cx, cy), in cell units: how far inside
// it a point lies, below 1 inside.
float star_distance(float x, float y, float cx, float cy, float r)
{
    return std::sqrt(std::fabs(x - cx) / r) + std::sqrt(std::fabs(y - cy) / r);
}

// Rings every drawn pixel of a mark with the font's shadow colour, so it stands out on
// any gem.
void outline_mark(BITMAP *g)
{
    BITMAP *copy = create_bitmap(g->w, g->h);
    blit(g, copy, 0, 0, 0, 0, g->w, g->h);
    for (int y = 0; y < g->h; y++)
        for (int x = 0; x < g->w; x++) {
            if (getpixel(copy, x, y))
                continue;
            bool near = false;
            for (int dy = -1; dy <= 1; dy++)
                for (int dx = -1; dx <= 1; dx++)
                    near |= x + dx >= 0 && y + dy >= 0 && x + dx < g->w && y + dy < g->h &&
                            getpixel(copy, x + dx, y + dy) > 0;
            if (near)
                putpixel(g, x, y, FONT_SHADOW);
        }
    destroy_bitmap(copy);
}

// The marks the playfield draws at the top-right corner of a wild card and a bomb, kept
// as glyphs 7 and 8 of the theme's font (the cell codes of the two): a white star that
// says "any colour" over the wild card's cycling gem, a fuse with a burning spark over the
// bomb's. Drawn in units of the glyph, so the doubled theme gets them at its own size.
void draw_special_marks(ZELFONT *font)
{
    BITMAP *wild = font->glyph[7], *bomb = font->glyph[8];
    const int w = wild->w, h = wild->h;
    clear_to_color(wild, 0);
    clear_to_color(bomb, 0);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
            const float star = star_distance(u, v, 0.5f, 0.5f, 0.46f);
            if (w > 8 && star < 1.0f)
                putpixel(wild, x, y, star < 0.7f ? WHITE : FONT_RAMP + 6);
            // Eight pixels are too few for the curve: the small star is drawn by hand.
            constexpr const char *small_star[8] = {"....y...", "....w...", "...www..", ".ywwwwwy",
                                                   "...www..", "....w...", "....y...", "........"};
            if (w == 8 && h == 8 && small_star[y][x] != '.')
                putpixel(wild, x, y, small_star[y][x] == 'w' ? WHITE : FONT_RAMP + 6);
            const float spark = star_distance(u, v, 0.66f, 0.32f, 0.36f);
            if (spark < 1.0f)
                putpixel(bomb, x, y, spark < 0.75f ? WHITE : FONT_RAMP + 2);
            // The fuse: a band from the cap at the bottom left up to the spark.
            const float along = (u - 0.15f) * 0.6f - (v - 0.88f) * 0.8f;
            const float across = (u - 0.15f) * 0.8f + (v - 0.88f) * 0.6f;
            if (spark >= 1.0f && along > 0.05f && along < 0.55f && std::fabs(across) < 0.09f)
                putpixel(bomb, x, y, STONE_RAMP + 5);
            if (u < 0.32f && v > 0.8f)
                putpixel(bomb, x, y, STONE_RAMP + 3);
        }
    outline_mark(wild);
    outline_mark(bomb);
}

} // namespace

int build_theme(GM_THEME *t, THEME_KIND kind)
{
    *t = GM_THEME{};
    const int s = kind == THEME_AURORA ? 2 : 1;
    std::memcpy(t->magic, GM_THEME_MAGIC, 4);
    t->header_byte = 0;
    t->screen_w = static_cast<uint16_t>(320 * s);
    t->screen_h = static_cast<uint16_t>(240 * s);
    build_palette(t->palette, kind);
    t->well_w = 6;
    t->well_h = 13;
    build_blocks(t, 16 * s, kind);
    place_things(t, s, kind == THEME_CAVERN);

    BITMAP *design = create_bitmap(t->screen_w, t->screen_h);
    if (kind == THEME_NIGHT)
        draw_night(design);
    else if (kind == THEME_CAVERN)
        draw_cavern(design);
    else
        draw_aurora(design);
    draw_furniture(design, t, s, kind == THEME_CAVERN);
    if (kind == THEME_CAVERN) {
        const bool ok = cut_into_tiles(t, design, 16, 16);
        destroy_bitmap(design);
        if (!ok)
            return 0;
    } else {
        t->background = design;
    }

    const TEXT_STYLE digits{s, 0, RAMP{FONT_RAMP, 8}, s > 1 ? FONT_SHADOW : 0, FONT_SHADOW};
    build_font(&t->font, 8 * s, 8 * s, digits, s > 1 ? 1 : 0, s > 1 ? 1 : 0);
    draw_special_marks(&t->font);
    for (int i = 0; i < GM_THEME_SOUNDS; i++)
        *gm_theme_sound(t, i) = make_theme_sound(i, static_cast<int>(kind));
    return 1;
}
