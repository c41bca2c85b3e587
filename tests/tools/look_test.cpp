// look_test.cpp -- the shipped pictures read well: the big menu fonts keep the gaps inside
// their letters open and stand out from the menu background, dim items still dimmer than
// selected ones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/font.h"

namespace {

std::string object(const char *name)
{
    const char *d = std::getenv("GAME_DIR");
    return std::string(d ? d : "game") + "/gm.dat#" + name;
}

// Relative luminance of a 6-bit palette entry, as contrast ratios use it.
double luminance(const RGB &c)
{
    auto linear = [](int v6) {
        const double v = v6 / 63.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double contrast(double a, double b) { return (std::fmax(a, b) + 0.05) / (std::fmin(a, b) + 0.05); }

struct MenuLook : testing::Test {
    PALETTE pal;
    double background = 0; // mean luminance where menu items stand
    void SetUp() override
    {
        BITMAP *menu = load_pcx(object("menu").c_str(), pal);
        ASSERT_NE(menu, nullptr);
        double sum = 0;
        int n = 0;
        for (int y = 100; y < 226; y++)
            for (int x = 0; x < 320; x++, n++)
                sum += luminance(pal[getpixel(menu, x, y)]);
        background = sum / n;
        destroy_bitmap(menu);
    }
    // Mean luminance of the letters' fill (the pixels well above the dark outline).
    double fill_luminance(const char *font_name)
    {
        ZELFONT f{};
        EXPECT_EQ(load_zelfont(&f, object(font_name).c_str()), 1);
        double sum = 0;
        int n = 0;
        for (const char *p = "AEHMWaemw"; *p; p++) {
            BITMAP *g = f.glyph[static_cast<unsigned char>(*p)];
            for (int y = 0; g && y < g->h; y++)
                for (int x = 0; x < g->w; x++) {
                    const double l = luminance(pal[getpixel(g, x, y)]);
                    if (getpixel(g, x, y) && l > 0.02) sum += l, n++;
                }
        }
        destroy_zelfont(&f);
        return n ? sum / n : 0;
    }
};

// The pixel rows of a glyph, '#' for letter fill, '.' for anything else.
std::vector<std::string> fill_rows(ZELFONT *f, int c, const PALETTE pal)
{
    std::vector<std::string> rows;
    BITMAP *g = f->glyph[c];
    for (int y = 0; y < g->h; y++) {
        std::string r;
        for (int x = 0; x < g->w; x++)
            r += getpixel(g, x, y) && luminance(pal[getpixel(g, x, y)]) > 0.02 ? '#' : '.';
        rows.push_back(r);
    }
    return rows;
}

TEST_F(MenuLook, CrowdedLettersKeepTheirCountersOpen)
{
    ZELFONT f{};
    ASSERT_EQ(load_zelfont(&f, object("menu_font_big").c_str()), 1);
    // Each of these has a row crossing three or more separate strokes: M and W their
    // middle, m its three legs, w its three stems, " its two marks, # its two bars.
    for (const char *p = "MWmw\"#"; *p; p++) {
        SCOPED_TRACE(std::string(1, *p));
        int most_strokes = 0, left = 12, right = -1;
        for (const std::string &r : fill_rows(&f, static_cast<unsigned char>(*p), pal)) {
            int strokes = 0;
            for (size_t x = 0; x < r.size(); x++) {
                if (r[x] == '#' && (x == 0 || r[x - 1] != '#')) strokes++;
                if (r[x] == '#') left = std::min(left, int(x)), right = std::max(right, int(x));
            }
            most_strokes = std::max(most_strokes, strokes);
        }
        EXPECT_GE(most_strokes, *p == '"' || *p == '#' ? 2 : 3);
        if (*p != '"') {
            EXPECT_GE(right - left + 1, 10); // wide letters use the whole cell
        }
    }
    for (const char *p = "AHNO"; *p; p++) { // ordinary letters: at least 8 pixels of ink
        int left = 12, right = -1;
        for (const std::string &r : fill_rows(&f, static_cast<unsigned char>(*p), pal))
            for (size_t x = 0; x < r.size(); x++)
                if (r[x] == '#') left = std::min(left, int(x)), right = std::max(right, int(x));
        EXPECT_GE(right - left + 1, 8) << *p;
    }
    destroy_zelfont(&f);
}

TEST_F(MenuLook, EveryMenuFontStandsOutAndDimStaysDimmer)
{
    struct PAIR {
        const char *bright, *dim;
    };
    const PAIR pairs[] = {{"menu_font_big", "menu_ufont_big"},
                          {"menu_rfont_big", "menu_urfont_big"},
                          {"menu_gfont_big", "menu_ugfont_big"}};
    for (const PAIR &p : pairs) {
        SCOPED_TRACE(p.dim);
        const double bright = fill_luminance(p.bright), dim = fill_luminance(p.dim);
        EXPECT_GE(contrast(dim, background), 4.5);
        EXPECT_GE(contrast(bright, dim), 1.3); // selected visibly brighter than the rest
    }
}

} // namespace
