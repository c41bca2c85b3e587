// gen_icon.cpp -- draws the icon with the gem art at four times its size in the palette, then
// averages each 4 x 4 block into one true-colour pixel, so the edges come out smooth.
#include "gen_icon.h"

#include <allegro.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "art.h"

namespace {

constexpr int SUPERSAMPLE = 4;
constexpr int PLATE_RAMP = 1; // 16 shades, the plate from its bottom to its top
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
    {{0, 3, 16}, {8, 24, 60}, {40, 54, 63}, SHAPE_DIAMOND, 0.50f, 0.30f},  // blue, on top
    {{12, 0, 1}, {56, 4, 6}, {63, 46, 42}, SHAPE_ROUND, 0.29f, 0.69f},     // red
    {{0, 10, 2}, {8, 50, 12}, {44, 63, 40}, SHAPE_TRIANGLE, 0.71f, 0.69f}, // green
};
constexpr float GEM_SIZE = 0.40f; // of the icon's side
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
        draw_gem(b, x - ring, y - ring, size + 2 * ring, c.shape, RAMP{GEM_OUTLINE, 1},
                 GEM_OUTLINE);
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

// The scalable icon draws the same plate and gems as shapes, on a 256-unit square.
constexpr float SVG_SIDE = 256.0f;
constexpr float BEVEL = 0.30f; // the depth of a gem's facets, in cell units, as draw_gem cuts them

std::string svg_colour(const PALETTE pal, int index)
{
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", (pal[index].r & 63) * 255 / 63,
                  (pal[index].g & 63) * 255 / 63, (pal[index].b & 63) * 255 / 63);
    return text;
}

std::string svg_number(float v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    return text;
}

// A point of a gem's cell (u, v in -1..1) in the icon's units.
struct SVG_CELL {
    float cx, cy, half;
    std::string at(float u, float v) const
    {
        return svg_number(cx + u * half) + "," + svg_number(cy + v * half);
    }
};

using SVG_POINTS = std::vector<std::array<float, 2>>;

std::string svg_polygon(const SVG_CELL &cell, const SVG_POINTS &uv, const std::string &fill)
{
    std::string points;
    for (const auto &p : uv)
        points += (points.empty() ? "" : " ") + cell.at(p[0], p[1]);
    return "<polygon points=\"" + points + "\" fill=\"" + fill + "\"/>";
}

std::string svg_circle(const SVG_CELL &cell, float u, float v, float r, const std::string &fill)
{
    return "<circle cx=\"" + svg_number(cell.cx + u * cell.half) + "\" cy=\"" +
           svg_number(cell.cy + v * cell.half) + "\" r=\"" + svg_number(r * cell.half) +
           "\" fill=\"" + fill + "\"/>";
}

// The corners of a shape's outline (the edges where shape_distance is 0) and of its facets'
// inner edge, in cell units; a round gem's eight facets are cut from an octagon around it.
struct SVG_SHAPE {
    SVG_POINTS outer, inner;
};
SVG_SHAPE svg_shape(GEM_SHAPE shape)
{
    SVG_SHAPE s;
    if (shape == SHAPE_DIAMOND) {
        const float r = 0.71f / 0.7071f, ri = (0.71f - BEVEL) / 0.7071f;
        s.outer = {{0, -r}, {r, 0}, {0, r}, {-r, 0}};
        s.inner = {{0, -ri}, {ri, 0}, {0, ri}, {-ri, 0}};
    } else if (shape == SHAPE_TRIANGLE) {
        const float bu = (0.47f + 0.5f * 0.78f) / 0.866f;
        const float iv = 0.78f - BEVEL, iu = (0.47f - BEVEL + 0.5f * iv) / 0.866f;
        const float apex = -0.47f / 0.5f, inner_apex = -(0.47f - BEVEL) / 0.5f;
        s.outer = {{0, apex}, {bu, 0.78f}, {-bu, 0.78f}};
        s.inner = {{0, inner_apex}, {iu, iv}, {-iu, iv}};
    } else { // round: facets centred on the eight directions
        for (int k = 0; k < 8; k++) {
            const float a = (k + 0.5f) * float(M_PI) / 4;
            const float r = 0.70f / std::cos(float(M_PI) / 8);
            const float ri = (0.70f - BEVEL) / std::cos(float(M_PI) / 8);
            s.outer.push_back({r * std::cos(a), r * std::sin(a)});
            s.inner.push_back({ri * std::cos(a), ri * std::sin(a)});
        }
    }
    return s;
}

std::string svg_gem(const PALETTE pal, int g)
{
    const ICON_GEM &c = icon_gems[g];
    const RAMP body{GEM_RAMP + 16 * g, 9};
    const SVG_CELL cell{c.cx * SVG_SIDE, c.cy * SVG_SIDE, SVG_SIDE * GEM_SIZE / 2};
    const SVG_CELL ring{cell.cx, cell.cy, cell.half + SVG_SIDE / 64};
    const SVG_SHAPE s = svg_shape(c.shape);
    const int n = static_cast<int>(s.outer.size());
    const std::string id = "gem" + std::to_string(g);
    const bool round = c.shape == SHAPE_ROUND;
    // A round gem's facets are cut from an octagon around its circle, and clipped to it.
    std::string out = round ? svg_circle(ring, 0, 0, 0.70f, svg_colour(pal, GEM_OUTLINE))
                            : svg_polygon(ring, s.outer, svg_colour(pal, GEM_OUTLINE));
    out += "\n    <clipPath id=\"" + id + "-outer\">" +
           (round ? svg_circle(cell, 0, 0, 0.70f, "#000") : svg_polygon(cell, s.outer, "#000")) +
           "</clipPath><clipPath id=\"" + id + "-inner\">" + svg_polygon(cell, s.inner, "#000") +
           "</clipPath>\n    <g clip-path=\"url(#" + id + "-outer)\">";
    for (int i = 0; i < n; i++) { // each facet lit by its outward normal
        const auto &a = s.outer[i], &b = s.outer[(i + 1) % n];
        const float nx = b[1] - a[1], ny = a[0] - b[0];
        const float light = 0.5f + 0.45f * (nx * -0.6f + ny * -0.8f) / std::hypot(nx, ny);
        out += "\n      " + svg_polygon(cell, {a, b, s.inner[(i + 1) % n], s.inner[i]},
                                        svg_colour(pal, body.at(light)));
    }
    out += "\n    </g>\n    <linearGradient id=\"" + id +
           "\" gradientUnits=\"userSpaceOnUse\" x1=\"" + svg_number(cell.cx - cell.half) +
           "\" y1=\"" + svg_number(cell.cy - cell.half) + "\" x2=\"" +
           svg_number(cell.cx + cell.half) + "\" y2=\"" + svg_number(cell.cy + cell.half) +
           "\"><stop offset=\"0\" stop-color=\"" + svg_colour(pal, body.at(0.80f)) +
           "\"/><stop offset=\"1\" stop-color=\"" + svg_colour(pal, body.at(0.36f)) +
           "\"/></linearGradient>";
    out += "\n    <g clip-path=\"url(#" + id + "-inner)\">" +
           svg_polygon(cell, s.inner, "url(#" + id + ")") +
           svg_circle(cell, -0.30f, -0.32f, std::sqrt(0.035f), svg_colour(pal, body.at(1.0f))) +
           "</g>";
    return out;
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

std::string draw_icon_svg()
{
    PALETTE pal;
    build_icon_palette(pal);
    const float inset = SVG_SIDE * PLATE_INSET, rim = SVG_SIDE / 48;
    const std::string side = svg_number(SVG_SIDE);
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      side + "\" height=\"" + side + "\" viewBox=\"0 0 " + side + " " + side +
                      "\">\n"
                      "  <title>Gemlorn</title>\n"
                      "  <linearGradient id=\"plate\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
                      "<stop offset=\"0\" stop-color=\"" +
                      svg_colour(pal, PLATE_RAMP + 15) + "\"/><stop offset=\"1\" stop-color=\"" +
                      svg_colour(pal, PLATE_RAMP) +
                      "\"/></linearGradient>\n"
                      "  <rect x=\"" +
                      svg_number(inset + rim / 2) + "\" y=\"" + svg_number(inset + rim / 2) +
                      "\" width=\"" + svg_number(SVG_SIDE - 2 * inset - rim) + "\" height=\"" +
                      svg_number(SVG_SIDE - 2 * inset - rim) + "\" rx=\"" +
                      svg_number(SVG_SIDE * PLATE_CORNER - rim / 2) +
                      "\" fill=\"url(#plate)\" stroke=\"" + svg_colour(pal, PLATE_RIM) +
                      "\" stroke-width=\"" + svg_number(rim) + "\"/>\n";
    for (int g = 0; g < 3; g++)
        svg += "  <g>\n    " + svg_gem(pal, g) + "\n  </g>\n";
    return svg + "</svg>\n";
}
