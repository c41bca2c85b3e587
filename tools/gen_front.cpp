// gen_front.cpp -- the front end's pictures, fonts and selection marker, and the maker's
// logo, drawn in the menu palette.
#include "gen_front.h"

#include <cmath>

#include "art.h"
#include "gen_fonts.h"

// The order is that of the fonts make_menu_fonts fills: the small font first, then the big ones in
// bright, dim, red, green, dim red and dim green. Reordering one list means reordering the other.
const char *const menu_font_names[7] = {"menu_font",      "menu_font_big",  "menu_ufont_big",
                                        "menu_rfont_big", "menu_gfont_big", "menu_urfont_big",
                                        "menu_ugfont_big"};

namespace {

// The ramps lie end to end: 1 + 64 = 65, 65 + 32 = 97, 97 + 5 * 8 = 137, and so on up to the bars
// at 217. Lengthening one means moving those after it, or they overwrite each other. Entry 0 stays
// out of use because sprites treat it as transparent.
constexpr int BG_RAMP = 1;       // 64 shades of the backdrop
constexpr int FACET_RAMP = 65;   // 32 lighter shades for the cut-glass facets
constexpr int GEM_RAMP = 97;     // five gems, 8 shades each
constexpr int FONT_BRIGHT = 137; // selected items: gold to white
constexpr int FONT_DIM = 145;    // other items: slate blue
constexpr int RED_BRIGHT = 153;
constexpr int RED_DIM = 161;
constexpr int GREEN_BRIGHT = 169;
constexpr int GREEN_DIM = 177;
constexpr int FONT_SMALL = 185; // help lines
constexpr int OUTLINE = 193;
constexpr int SHADOW = 194;
constexpr int SILVER = 195; // 16 shades, the title letters
constexpr int GLOW = 211;   // 6 shades, the logo's flash
constexpr int BAR_FRAME_DIM = 217, BAR_FILL_DIM = 219, BAR_FRAME_LIT = 220, BAR_FILL_LIT = 222;
constexpr int GUI_FG = 234, GUI_BG = 238;
constexpr int CURSOR_EDGE = 250, WHITE = 255;

// The index is shared with gem_ramp and the colour table in build_front_palette, so gem 2 is the
// diamond with the blue shades at 113 to 120.
constexpr GEM_SHAPE gem_shapes[5] = {SHAPE_ROUND, SHAPE_TRIANGLE, SHAPE_DIAMOND, SHAPE_SQUARE,
                                     SHAPE_HEXAGON};

RAMP gem_ramp(int g) { return RAMP{GEM_RAMP + 8 * g, 8}; }

// The five gems in a row, centred on cx, each `size` pixels, `gap` apart.
void draw_gem_row(BITMAP *b, int cx, int y, int size, int gap)
{
    // With size 20 and gap 10 the row is 5 * 20 + 4 * 10 = 140 wide; centred on 160 it starts at x
    // 90 and the last gem at 210.
    const int width = 5 * size + 4 * gap;
    for (int g = 0; g < 5; g++)
        draw_gem(b, cx - width / 2 + g * (size + gap), y, size, gem_shapes[g], gem_ramp(g),
                 GEM_RAMP + 8 * g);
}

// Copies h full-width rows starting at y into a new bitmap that the caller must destroy; src is
// unchanged.
BITMAP *crop(BITMAP *src, int y, int h)
{
    BITMAP *b = create_bitmap(src->w, h);
    blit(src, b, 0, y, 0, 0, src->w, h);
    return b;
}

const TEXT_STYLE title_style{4, 1, RAMP{SILVER, 16}, OUTLINE, SHADOW};

} // namespace

void build_front_palette(PALETTE pal)
{
    // Black goes in first so that entries no later call sets are still defined.
    for (int i = 0; i < 256; i++)
        set_entry(pal, i, 0, 0, 0);
    set_ramp(pal, BG_RAMP, 64, 1, 1, 5, 22, 12, 34);
    set_ramp(pal, FACET_RAMP, 32, 10, 8, 24, 34, 26, 50);
    // The playfield's gem colours: dark, full, light.
    const int gems[5][9] = {{14, 0, 1, 54, 7, 7, 63, 44, 40},
                            {2, 18, 4, 14, 55, 17, 48, 63, 46},
                            {0, 1, 14, 5, 12, 54, 30, 40, 63},
                            {20, 14, 0, 60, 53, 7, 63, 63, 44},
                            {17, 2, 17, 55, 15, 52, 63, 48, 63}};
    for (int g = 0; g < 5; g++) {
        const int *c = gems[g];
        // The two calls share the fifth entry. For gem 0, dark to full starts at 97 and fills five
        // entries, then full to light starts again at 101 and ends at 104, so eight entries hold
        // both halves with full colour in the middle.
        set_ramp(pal, GEM_RAMP + 8 * g, 5, c[0], c[1], c[2], c[3], c[4], c[5]);
        set_ramp(pal, GEM_RAMP + 8 * g + 4, 4, c[3], c[4], c[5], c[6], c[7], c[8]);
    }
    set_ramp(pal, FONT_BRIGHT, 8, 52, 34, 6, 63, 63, 50);
    set_ramp(pal, FONT_DIM, 8, 20, 24, 38, 40, 44, 56);
    set_ramp(pal, RED_BRIGHT, 8, 60, 30, 24, 63, 46, 40);
    set_ramp(pal, RED_DIM, 8, 54, 22, 22, 63, 34, 32);
    set_ramp(pal, GREEN_BRIGHT, 8, 6, 40, 8, 42, 63, 40);
    set_ramp(pal, GREEN_DIM, 8, 10, 34, 12, 24, 44, 26);
    set_ramp(pal, FONT_SMALL, 8, 34, 38, 48, 54, 58, 63);
    // Outline and shadow are almost black but have entries of their own, because pixels of colour
    // 0 would vanish when a glyph is drawn as a sprite.
    set_entry(pal, OUTLINE, 1, 1, 4);
    set_entry(pal, SHADOW, 0, 0, 1);
    set_ramp(pal, SILVER, 16, 18, 20, 30, 63, 63, 63);
    set_ramp(pal, GLOW, 6, 54, 46, 20, 63, 63, 63);
    set_entry(pal, BAR_FRAME_DIM, 24, 26, 36);
    set_entry(pal, BAR_FILL_DIM, 10, 32, 34);
    set_entry(pal, BAR_FRAME_LIT, 60, 60, 63);
    set_entry(pal, BAR_FILL_LIT, 18, 60, 46);
    set_entry(pal, GUI_FG, 58, 58, 63);
    set_entry(pal, GUI_BG, 8, 8, 22);
    set_entry(pal, CURSOR_EDGE, 0, 0, 0);
    set_entry(pal, WHITE, 63, 63, 63);
}

BITMAP *make_menu_background()
{
    BITMAP *b = create_bitmap(320, 240);
    const float cell = 40.0f;
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++) {
            // Cut-glass facets: a grid of squares split along a diagonal, each half lit
            // a little differently, over a vertical gradient.
            const int cx = static_cast<int>(x / cell), cy = static_cast<int>(y / cell);
            const float fx = x / cell - cx, fy = y / cell - cy;
            // Neighbouring squares are split along opposite diagonals, chosen by whether cx + cy
            // is odd. Pixel (50, 10) lies in square (1, 0) with fx and fy both 0.25, so fx > fy
            // fails and it belongs to half 0.
            const int half = ((cx + cy) & 1) ? (fx > fy) : (fx + fy > 1.0f);
            // Doubling cy gives each half its own noise coordinate: row 0 uses 0 and 1, row 1 uses
            // 2 and 3. All pixels of one half therefore get the same shade.
            const float facet = hash_noise(cx, cy * 2 + half, 21) - 0.5f;
            float v = 0.55f - 0.35f * y / 240.0f + 0.12f * facet;
            v += 0.02f * (hash_noise(x, y, 22) - 0.5f);
            int c = RAMP{BG_RAMP, 64}.at(v);
            // fx and fy move in steps of 1/40 = 0.025, so a limit of 0.02 catches only pixels
            // exactly on the diagonal and the line stays one pixel wide. The 0.015 limits below
            // pick out a square's first column and row in the same way.
            const bool diagonal = ((cx + cy) & 1) ? std::fabs(fx - fy) < 0.02f
                                                  : std::fabs(fx + fy - 1.0f) < 0.02f;
            if (diagonal || fx < 0.015f || fy < 0.015f)
                c = RAMP{FACET_RAMP, 32}.at(0.15f + 0.3f * (1.0f - y / 240.0f));
            putpixel(b, x, y, c);
        }
    // The help line's band at the foot of the screen.
    for (int y = 226; y < 240; y++)
        for (int x = 0; x < 320; x++)
            putpixel(b, x, y, y == 226 ? FACET_RAMP + 20 : BG_RAMP + 4);
    return b;
}

BITMAP *make_title(BITMAP *background)
{
    // The canvas is rows 15 to 109 of the background, so the strip blends in when placed at y 15
    // over the same picture.
    BITMAP *b = crop(background, 15, 95);
    draw_styled_text_centred(b, 160, 8, "GEMLORN", title_style);
    draw_gem_row(b, 160, 56, 20, 10);
    const TEXT_STYLE small{1, 0, RAMP{FONT_SMALL, 8}, 0, SHADOW};
    draw_styled_text_centred(b, 160, 82, "a falling-gem puzzle", small);
    return b;
}

BITMAP *make_score_heading(BITMAP *background)
{
    BITMAP *b = crop(background, 15, 64);
    const TEXT_STYLE st{3, 1, RAMP{FONT_BRIGHT, 8}, OUTLINE, SHADOW};
    draw_styled_text_centred(b, 160, 12, "HIGH SCORES", st);
    for (int g = 0; g < 5; g++) {
        // A row of five at each side, apart so each gem keeps its outline.
        draw_gem(b, 8 + g * 14, 46, 12, gem_shapes[g], gem_ramp(g), GEM_RAMP + 8 * g);
        // The right row is placed from its outer end inwards, at 300, 286 and on to 244, so the
        // gem index is reversed too. Both rows then read in the same order from left to right.
        draw_gem(b, 300 - g * 14, 46, 12, gem_shapes[4 - g], gem_ramp(4 - g),
                 GEM_RAMP + 8 * (4 - g));
    }
    return b;
}

BITMAP *make_cursor()
{
    // The sixteen strings of ten characters must match the bitmap size and the loop limits below.
    static const char *const arrow[] = {
        "X.........", "XX........", "XOX.......", "XOOX......", "XOOOX.....", "XOOOOX....",
        "XOOOOOX...", "XOOOOOOX..", "XOOOOOOOX.", "XOOOOOXXXX", "XOOXOOX...", "XOX.XOOX..",
        "XX..XOOX..", "X....XOOX.", ".....XOOX.", "......XX..",
    };
    BITMAP *b = create_bitmap(10, 16);
    clear_to_color(b, 0);
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 10; x++)
            if (arrow[y][x] != '.')
                putpixel(b, x, y, arrow[y][x] == 'X' ? CURSOR_EDGE : WHITE);
    return b;
}

void make_selector(ANIMATION *a)
{
    initialize_animation(a);
    create_animation(a, 16, 12);
    a->delay = 4;
    BITMAP *gem = create_bitmap(12, 12), *frame = create_bitmap(16, 12);
    // Eight steps of an eighth of pi make half a turn. The width depends on the cosine without its
    // sign, which repeats after half a turn, so the last frame leads smoothly back to the first.
    for (int k = 0; k < 8; k++) {
        // A gem turning about its upright axis, with a glint when it faces the viewer.
        clear_to_color(gem, 0);
        draw_gem(gem, 0, 0, 12, SHAPE_DIAMOND, RAMP{FONT_BRIGHT, 8}, OUTLINE);
        clear_to_color(frame, 0);
        // The widths run 12, 11, 8, 5, 2, 5, 8, 11. At k = 4 the cosine is practically zero, and
        // the minimum of 2 keeps the edge-on gem visible.
        const int w =
            std::max(2, static_cast<int>(std::lround(12 * std::fabs(std::cos(k * M_PI / 8)))));
        stretch_sprite(frame, gem, 8 - w / 2, 0, w, 12);
        if (k == 0) {
            putpixel(frame, 6, 3, WHITE);
            putpixel(frame, 5, 3, WHITE);
            putpixel(frame, 6, 2, WHITE);
        }
        animation_add_frame(a, frame);
    }
    destroy_bitmap(gem);
    destroy_bitmap(frame);
}

namespace {
// The logo screen in one of three states: 0 unlit, 1 lit, 2 flashing white.
BITMAP *logo_state(int state)
{
    BITMAP *b = create_bitmap(320, 240);
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++) {
            const float dx = (x - 160) / 160.0f, dy = (y - 120) / 120.0f;
            // The glow is 0.22 at the centre and falls to about 0.01 in the corners, where dx * dx
            // + dy * dy is 2.
            const float v = 0.22f * std::exp(-(dx * dx + dy * dy) * 1.6f);
            putpixel(b, x, y, RAMP{BG_RAMP, 64}.at(v));
        }
    // The unlit state takes only the first six silver shades, the dark end of the ramp that the
    // lit state uses in full.
    const RAMP fill = state == 0 ? RAMP{SILVER, 6} : state == 1 ? RAMP{SILVER, 16} : RAMP{GLOW, 6};
    const TEXT_STYLE letters{4, 1, fill, OUTLINE, SHADOW};
    // The mark: a large diamond gem over the name.
    const RAMP gem = state == 0 ? RAMP{GEM_RAMP + 16, 3} : state == 1 ? gem_ramp(2) : RAMP{GLOW, 6};
    draw_gem(b, 160 - 20, 76, 40, SHAPE_DIAMOND, gem, state == 2 ? WHITE : GEM_RAMP + 16);
    draw_styled_text_centred(b, 160, 124, "GEMLORN", letters);
    if (state != 0) {
        const TEXT_STYLE small{1, 0, state == 1 ? RAMP{FONT_SMALL, 8} : RAMP{GLOW, 6}, 0, SHADOW};
        draw_styled_text_centred(b, 160, 162, "made with care", small);
    }
    return b;
}
} // namespace

// The caller owns all three bitmaps. The screen is full size, while lit and flash are strips of
// rows 70 to 169, so they line up with it only when drawn at y 70.
void make_logo(BITMAP **screen, BITMAP **lit, BITMAP **flash)
{
    *screen = logo_state(0);
    BITMAP *a = logo_state(1), *b = logo_state(2);
    *lit = crop(a, 70, 100);
    *flash = crop(b, 70, 100);
    // crop copied the pixels it needed, so the full-size pictures can go.
    destroy_bitmap(a);
    destroy_bitmap(b);
}

void make_menu_fonts(ZELFONT fonts[7])
{
    const TEXT_STYLE small{1, 0, RAMP{FONT_SMALL, 8}, 0, SHADOW};
    build_font(&fonts[0], 8, 8, small, 0, 0);
    // The six entries fill fonts[1] to fonts[6] in this order, and each must start a ramp of eight
    // shades.
    const int ramps[6] = {FONT_BRIGHT, FONT_DIM, RED_BRIGHT, GREEN_BRIGHT, RED_DIM, GREEN_DIM};
    for (int i = 0; i < 6; i++) {
        const TEXT_STYLE big{1, 0, RAMP{ramps[i], 8}, OUTLINE, SHADOW};
        build_big_font(&fonts[i + 1], big);
    }
}
