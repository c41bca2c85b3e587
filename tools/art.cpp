// art.cpp -- the generator's drawing kit: ramps, lit gems and outlined text.
#include "art.h"

#include <algorithm>
#include <cmath>

// Turns brightness values into palette indices and paints gems, polished stones and outlined text
// with them. set_ramp lays a blend in the palette, and the RAMP it returns translates brightness
// 0..1 into one of those entries. Both stone painters ask shape_distance how deep a pixel lies
// inside the outline, then colour it as rim, slope or top. Text goes from library_glyph to a
// scaled mask, which draw_styled_mask fills, rings and shadows. Nothing is kept between calls, but
// the library must be installed before glyphs are read.
int RAMP::at(float t) const
{
    // Each shade gets an equal slice of 0..1. With 8 shades, 0.5 gives 4, while 1.0 gives 8, one
    // past the end, and is held at 7. The count must be at least 1 for the clamp to have a valid
    // range.
    const int i = static_cast<int>(t * count);
    return first + std::clamp(i, 0, count - 1);
}

void set_entry(PALETTE pal, int index, int r, int g, int b)
{
    // The library's palette components run 0..63; a value outside is held at the nearer end before
    // the cast to a byte could wrap it.
    pal[index].r = static_cast<unsigned char>(std::clamp(r, 0, 63));
    pal[index].g = static_cast<unsigned char>(std::clamp(g, 0, 63));
    pal[index].b = static_cast<unsigned char>(std::clamp(b, 0, 63));
    pal[index].filler = 0;
}

RAMP set_ramp(PALETTE pal, int first, int count, int r0, int g0, int b0, int r1, int g1, int b1)
{
    for (int i = 0; i < count; i++) {
        // Dividing by count - 1 makes the last entry exactly the second colour: red 10 to 50 over
        // 5 entries gives 10, 20, 30, 40, 50. A single entry would divide by zero, so it takes the
        // first colour.
        const float t = count > 1 ? static_cast<float>(i) / (count - 1) : 0.0f;
        set_entry(pal, first + i, static_cast<int>(std::lround(r0 + (r1 - r0) * t)),
                  static_cast<int>(std::lround(g0 + (g1 - g0) * t)),
                  static_cast<int>(std::lround(b0 + (b1 - b0) * t)));
    }
    return RAMP{first, count};
}

float shape_distance(GEM_SHAPE shape, float u, float v)
{
    // Folding u and v to their absolute values lets one formula serve mirrored edges. The
    // straight-sided shapes take the largest distance to any edge, which is negative only when the
    // point is inside them all. v grows downwards, so the triangle has its base at v = 0.78 and
    // its tip at v = -0.94.
    const float au = std::fabs(u), av = std::fabs(v);
    switch (shape) {
    case SHAPE_ROUND: // smaller than the others, so its outline stands apart
        return std::sqrt(u * u + v * v) - 0.70f;
    case SHAPE_TRIANGLE: return std::max(v - 0.78f, 0.866f * au - 0.5f * v - 0.47f);
    case SHAPE_DIAMOND: return (au + av) * 0.7071f - 0.71f;
    case SHAPE_SQUARE: return std::max(std::max(au, av) - 0.74f, (au + av) * 0.7071f - 0.98f);
    case SHAPE_HEXAGON: // pointed top and bottom, upright sides
        return std::max(au - 0.82f, au * 0.5f + av * 0.866f - 0.82f);
    }
    // A value outside the enum counts as outside everywhere, so nothing is drawn for it.
    return 1.0f;
}

namespace {
// Brightness of a bevel facet whose outward normal is (nx, ny): lit from the top left.
float facet_light(float nx, float ny)
{
    const float len = std::sqrt(nx * nx + ny * ny);
    if (len < 1e-6f)
        return 0.6f;
    const float lx = -0.6f, ly = -0.8f;
    // The light direction has length 1, so the result stays within 0.05..0.95. A facet facing
    // straight up (0, -1) gets 0.86, one facing down 0.14.
    return 0.5f + 0.45f * (nx * lx + ny * ly) / len;
}
} // namespace

void draw_gem(BITMAP *dst, int x, int y, int size, GEM_SHAPE shape, RAMP body, int rim)
{
    const float px = 2.0f / size; // one pixel in cell units
    const float bevel = 0.30f;
    for (int j = 0; j < size; j++) {
        for (int i = 0; i < size; i++) {
            // Samples pixel centres: in a 16 pixel cell px is 0.125, and column 0 lies at u =
            // -0.9375.
            const float u = (i + 0.5f) * px - 1.0f, v = (j + 0.5f) * px - 1.0f;
            const float d = shape_distance(shape, u, v);
            if (d > 0.0f)
                continue;
            int colour;
            if (-d < px * 1.0f) {
                colour = rim;
            } else if (-d < bevel) {
                // The difference of distances on either side points outwards from the nearest
                // edge. It is not divided by the step, since facet_light uses only its direction.
                float nx = shape_distance(shape, u + 0.01f, v) -
                           shape_distance(shape, u - 0.01f, v);
                float ny = shape_distance(shape, u, v + 0.01f) -
                           shape_distance(shape, u, v - 0.01f);
                if (shape == SHAPE_ROUND) { // a round gem is cut in eight facets
                    const float a = std::round(std::atan2(ny, nx) / (float(M_PI) / 4)) *
                                    (float(M_PI) / 4);
                    nx = std::cos(a);
                    ny = std::sin(a);
                }
                colour = body.at(facet_light(nx, ny));
            } else {
                // The flat top darkens gently from top left to bottom right; a small disc up and
                // left of the centre takes the brightest shade.
                float b = 0.58f - 0.22f * (u + v) * 0.5f;
                const float hx = u + 0.30f, hy = v + 0.32f;
                if (hx * hx + hy * hy < 0.035f)
                    b = 1.0f;
                colour = body.at(b);
            }
            putpixel(dst, x + i, y + j, colour);
        }
    }
}

void draw_cabochon(BITMAP *dst, int x, int y, int size, GEM_SHAPE shape, RAMP body, int rim,
                   int seed)
{
    const float px = 2.0f / size;
    for (int j = 0; j < size; j++)
        for (int i = 0; i < size; i++) {
            const float u = (i + 0.5f) * px - 1.0f, v = (j + 0.5f) * px - 1.0f;
            const float d = shape_distance(shape, u, v);
            if (d > 0.0f)
                continue;
            if (-d < px) {
                putpixel(dst, x + i, y + j, rim);
                continue;
            }
            // The dome rises from the edge: its slope faces the light at the top left.
            const float nx = shape_distance(shape, u + 0.01f, v) -
                             shape_distance(shape, u - 0.01f, v);
            const float ny = shape_distance(shape, u, v + 0.01f) -
                             shape_distance(shape, u, v - 0.01f);
            const float len = std::sqrt(nx * nx + ny * ny) + 1e-6f;
            // The slope is 1 at the edge and falls to 0 at a depth of 0.45, so the middle of the
            // dome is evenly lit. Before the grain, an edge facing the light gets 0.55 + 0.4 -
            // 0.15 = 0.80, and one facing away 0.
            const float slope = std::max(0.0f, 1.0f - (-d) / 0.45f);
            float b = 0.55f + 0.4f * slope * (-(nx * 0.6f + ny * 0.8f) / len) -
                      0.15f * slope * slope;
            // The grain shifts brightness by at most 0.06 either way. It is keyed to the position
            // in the cell, so a stone looks the same wherever it is drawn.
            b += 0.12f * (hash_noise(i, j, seed) - 0.5f);
            const float hx = u + 0.28f, hy = v + 0.34f;
            if (hx * hx * 1.6f + hy * hy < 0.03f)
                b = 0.95f;
            putpixel(dst, x + i, y + j, body.at(b));
        }
}

std::vector<uint8_t> library_glyph(int c)
{
    std::vector<uint8_t> cells(64, 0);
    if (c < 32 || c > 126)
        return cells;
    BITMAP *b = create_bitmap(8, 8);
    clear_to_color(b, 0);
    const char text[2] = {static_cast<char>(c), 0};
    // Background -1 leaves the cleared pixels at 0, so any other value read back is ink.
    textout_ex(b, font, text, 0, 0, 1, -1);
    for (int j = 0; j < 8; j++)
        for (int i = 0; i < 8; i++)
            cells[j * 8 + i] = getpixel(b, i, j) != 0;
    destroy_bitmap(b);
    return cells;
}

int style_pitch(const TEXT_STYLE &style) { return 8 * style.scale + style.bold; }

void draw_styled_mask(BITMAP *dst, int x, int y, const std::vector<uint8_t> &mask, int w, int h,
                      int fill_rows, const TEXT_STYLE &style)
{
    // Cells beyond the mask read as empty, which lets the loops below probe neighbours past its
    // edges.
    auto on = [&](int i, int j) { return i >= 0 && j >= 0 && i < w && j < h && mask[j * w + i]; };
    // The extra cells hold the effects: the ring reaches one pixel out on each side, and its
    // shadow two pixels right and down.
    for (int j = -1; j <= h + 1; j++) {
        for (int i = -1; i <= w + 1; i++) {
            const int px = x + i, py = y + j;
            if (on(i, j)) {
                // The top row gets the lightest shade and row fill_rows - 1 the darkest; rows
                // below that stay darkest because at() clamps.
                const float t = 1.0f - static_cast<float>(j) / std::max(1, fill_rows - 1);
                putpixel(dst, px, py, style.fill.at(t));
                continue;
            }
            bool ring = false;
            for (int dj = -1; dj <= 1 && !ring; dj++)
                for (int di = -1; di <= 1 && !ring; di++)
                    ring = on(i + di, j + dj);
            // Ink wins over outline and outline over shadow. With an outline the shadow is cast by
            // the ring as well, hence the test two pixels back; without one, ring pixels can still
            // take shadow.
            if (ring && style.outline)
                putpixel(dst, px, py, style.outline);
            else if (style.shadow && (on(i - 1, j - 1) || (style.outline && on(i - 2, j - 2))))
                putpixel(dst, px, py, style.shadow);
        }
    }
}

int draw_styled_char(BITMAP *dst, int x, int y, int c, const TEXT_STYLE &style)
{
    const std::vector<uint8_t> g = library_glyph(c);
    const int s = style.scale, w = 8 * s + style.bold, h = 8 * s;
    // The scaled glyph, thickened by `bold` pixels to the right.
    std::vector<uint8_t> mask(w * h, 0);
    // Every mask pixel looks up its glyph cell by division: at scale 2, row 5 reads glyph row 2.
    // Ink is smeared right by `bold` pixels, and the mask is that much wider, so the smear cannot
    // run into the next row.
    for (int j = 0; j < h; j++)
        for (int i = 0; i < 8 * s; i++)
            if (g[(j / s) * 8 + i / s])
                for (int k = 0; k <= style.bold; k++)
                    mask[j * w + i + k] = 1;
    draw_styled_mask(dst, x, y, mask, w, h, h, style);
    return 8 * s + style.bold;
}

int draw_styled_text(BITMAP *dst, int x, int y, const char *text, const TEXT_STYLE &style,
                     int advance)
{
    int pen = x;
    for (const char *p = text; *p; p++) {
        draw_styled_char(dst, pen, y, static_cast<unsigned char>(*p), style);
        pen += advance;
    }
    return pen - x;
}

void draw_styled_text_centred(BITMAP *dst, int cx, int y, const char *text, const TEXT_STYLE &style)
{
    int n = 0;
    while (text[n])
        n++;
    const int pitch = style_pitch(style);
    // Five characters at scale 2 and bold 1 have pitch 17 and width 85, so the text starts 42
    // pixels left of cx.
    draw_styled_text(dst, cx - n * pitch / 2, y, text, style, pitch);
}

float hash_noise(int x, int y, int seed)
{
    // Unsigned arithmetic wraps by definition, so negative coordinates work and the result is
    // repeatable. The low 16 bits are scaled to 0..1, both ends included.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFF) / 65535.0f;
}
