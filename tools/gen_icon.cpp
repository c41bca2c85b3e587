// gen_icon.cpp -- draws the icon with the gem art at four times its size in the palette, then
// averages each 4 x 4 block into one true-colour pixel, so the edges come out smooth.
#include "gen_icon.h"

#include <allegro.h>

#include <algorithm>
#include <cmath>

#include "art.h"

namespace {

constexpr int SUPERSAMPLE = 4;
constexpr int PLATE_RAMP = 1;   // 16 shades, the plate from its bottom to its top
constexpr int PLATE_RIM = 17;
constexpr int GEM_RAMP = 32;    // 9 shades for each of the three gems
constexpr int GEM_OUTLINE = 30; // the dark ring that keeps a gem apart from the plate

// The three gems of the stack: colour (dark, full, light, 0..63), shape, and the centre of the
// gem as a fraction of the icon.
struct ICON_GEM {
    int dark[3], full[3], light[3];
    GEM_SHAPE shape;
    float cx, cy;
};
constexpr ICON_GEM icon_gems[3] = {
    {{0, 3, 16}, {8, 24, 60}, {40, 54, 63}, SHAPE_DIAMOND, 0.50f, 0.30f}, // blue, on top
    {{12, 0, 1}, {56, 4, 6}, {63, 46, 42}, SHAPE_ROUND, 0.29f, 0.69f},    // red
    {{0, 10, 2}, {8, 50, 12}, {44, 63, 40}, SHAPE_TRIANGLE, 0.71f, 0.69f}, // green
};
constexpr float GEM_SIZE = 0.40f;   // of the icon's side
constexpr float PLATE_INSET = 0.03f;
constexpr float PLATE_CORNER = 0.20f;

void build_icon_palette(PALETTE pal)
{
    for (int i = 0; i < 256; i++)
        set_entry(pal, i, 0, 0, 0);
    set_ramp(pal, PLATE_RAMP, 16, 4, 3, 12, 20, 13, 34);
    set_entry(pal, PLATE_RIM, 44, 40, 58);
    set_entry(pal, GEM_OUTLINE, 1, 1, 4);
    for (int g = 0; g < 3; g++) {
        const ICON_GEM &c = icon_gems[g];
        const int first = GEM_RAMP + 16 * g;
        set_ramp(pal, first, 5, c.dark[0], c.dark[1], c.dark[2], c.full[0], c.full[1], c.full[2]);
        set_ramp(pal, first + 4, 5, c.full[0], c.full[1], c.full[2], c.light[0], c.light[1],
                 c.light[2]);
    }
}

// A rounded square filling the picture but for an inset, shaded from the top, with a rim.
void draw_plate(BITMAP *b)
{
    const float side = static_cast<float>(b->w);
    const float half = side * (0.5f - PLATE_INSET), corner = side * PLATE_CORNER;
    const float rim = side / 48.0f;
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++) {
            const float dx = std::max(std::fabs(x + 0.5f - side / 2) - (half - corner), 0.0f);
            const float dy = std::max(std::fabs(y + 0.5f - side / 2) - (half - corner), 0.0f);
            const float d = std::sqrt(dx * dx + dy * dy) - corner;
            if (d > 0.0f)
                continue;
            const float up = 1.0f - static_cast<float>(y) / b->h;
            putpixel(b, x, y, -d < rim ? PLATE_RIM : RAMP{PLATE_RAMP, 16}.at(up));
        }
}

void draw_gems(BITMAP *b)
{
    const int size = static_cast<int>(std::lround(b->w * GEM_SIZE));
    const int ring = std::max(1, b->w / 64);
    for (int g = 0; g < 3; g++) {
        const ICON_GEM &c = icon_gems[g];
        const int x = static_cast<int>(std::lround(b->w * c.cx)) - size / 2;
        const int y = static_cast<int>(std::lround(b->h * c.cy)) - size / 2;
        draw_gem(b, x - ring, y - ring, size + 2 * ring, c.shape, RAMP{GEM_OUTLINE, 1}, GEM_OUTLINE);
        draw_gem(b, x, y, size, c.shape, RAMP{GEM_RAMP + 16 * g, 9}, GEM_OUTLINE);
    }
}

// Colour 0 is transparent; every other entry counts with its palette colour.
std::vector<uint8_t> average_blocks(BITMAP *b, const PALETTE pal, int size)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4, 0);
    const int n = SUPERSAMPLE * SUPERSAMPLE;
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            int r = 0, g = 0, bl = 0, opaque = 0;
            for (int j = 0; j < SUPERSAMPLE; j++)
                for (int i = 0; i < SUPERSAMPLE; i++) {
                    const int c = getpixel(b, x * SUPERSAMPLE + i, y * SUPERSAMPLE + j);
                    if (c == 0)
                        continue;
                    r += pal[c].r * 255 / 63;
                    g += pal[c].g * 255 / 63;
                    bl += pal[c].b * 255 / 63;
                    opaque++;
                }
            uint8_t *p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
            if (opaque == 0)
                continue;
            p[0] = static_cast<uint8_t>(r / opaque);
            p[1] = static_cast<uint8_t>(g / opaque);
            p[2] = static_cast<uint8_t>(bl / opaque);
            p[3] = static_cast<uint8_t>(opaque * 255 / n);
        }
    return rgba;
}

} // namespace

std::vector<uint8_t> draw_icon(int size)
{
    PALETTE pal;
    build_icon_palette(pal);
    BITMAP *b = create_bitmap_ex(8, size * SUPERSAMPLE, size * SUPERSAMPLE);
    clear_to_color(b, 0);
    draw_plate(b);
    draw_gems(b);
    std::vector<uint8_t> rgba = average_blocks(b, pal, size);
    destroy_bitmap(b);
    return rgba;
}
