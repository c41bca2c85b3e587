// look_test.cpp -- the shipped pictures and sounds: the big menu fonts keep the gaps inside
// their letters open and stand out from the menu background, dim items still dimmer than
// selected ones; the gems part in every colour vision and in grey; the swoosh has a tail
// and the menu sounds stand as loud as the playfield's main effects.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "bitmap/font.h"
#include "sound/sound.h"
#include "sound/wav.h"
#include "theme/theme.h"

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
                    if (getpixel(g, x, y) && l > 0.02)
                        sum += l, n++;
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
                if (r[x] == '#' && (x == 0 || r[x - 1] != '#'))
                    strokes++;
                if (r[x] == '#')
                    left = std::min(left, int(x)), right = std::max(right, int(x));
            }
            most_strokes = std::max(most_strokes, strokes);
        }
        EXPECT_GE(most_strokes, *p == '"' || *p == '#' ? 2 : 3);
        if (*p != '"') {
            EXPECT_GE(right - left + 1, 10); // wide letters use the whole cell
        }
    }
    for (const char *p = "AHNO"; *p; p++) { // ordinary letters: at least 9 pixels of ink
        int left = 12, right = -1;
        for (const std::string &r : fill_rows(&f, static_cast<unsigned char>(*p), pal))
            for (size_t x = 0; x < r.size(); x++)
                if (r[x] == '#')
                    left = std::min(left, int(x)), right = std::max(right, int(x));
        EXPECT_GE(right - left + 1, 9) << *p;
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

namespace {

struct LAB {
    double l, a, b;
};

double to_linear(int v6)
{
    const double v = v6 / 63.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// Colour-vision simulations on linear RGB (full dichromacy), and plain sight.
constexpr double sight[4][9] = {
    {1, 0, 0, 0, 1, 0, 0, 0, 1},
    {0.152286, 1.052583, -0.204868, 0.114503, 0.786281, 0.099216, -0.003882, -0.048116, 1.051998},
    {0.367322, 0.860646, -0.227968, 0.280085, 0.672501, 0.047413, -0.011820, 0.042940, 0.968881},
    {1.255528, -0.076749, -0.178779, -0.078411, 0.930809, 0.147602, 0.004733, 0.691367, 0.303900},
};
const char *const sight_names[4] = {"normal", "protanopia", "deuteranopia", "tritanopia"};

LAB to_lab(const double rgb[3], const double *m)
{
    double c[3];
    for (int i = 0; i < 3; i++)
        c[i] = std::fmax(0, m[i * 3] * rgb[0] + m[i * 3 + 1] * rgb[1] + m[i * 3 + 2] * rgb[2]);
    const double x = (0.4124 * c[0] + 0.3576 * c[1] + 0.1805 * c[2]) / 0.95047;
    const double y = 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
    const double z = (0.0193 * c[0] + 0.1192 * c[1] + 0.9505 * c[2]) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double delta_e(const LAB &p, const LAB &q)
{
    return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) +
                     (p.b - q.b) * (p.b - q.b));
}

// Mean linear colour of a gem picture's drawn pixels.
void mean_colour(BITMAP *b, const PALETTE pal, double rgb[3])
{
    rgb[0] = rgb[1] = rgb[2] = 0;
    int n = 0;
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++)
            if (int c = getpixel(b, x, y)) {
                rgb[0] += to_linear(pal[c].r), rgb[1] += to_linear(pal[c].g),
                    rgb[2] += to_linear(pal[c].b);
                n++;
            }
    for (int i = 0; i < 3; i++)
        rgb[i] /= std::max(1, n);
}

} // namespace

TEST(GemLook, FiveGemsDifferInEverySightAndInGrey)
{
    for (const char *file : {"gm.gtz", "cavern.gtz", "aurora.gtz"}) {
        SCOPED_TRACE(file);
        GM_THEME t{};
        const char *d = std::getenv("GAME_DIR");
        ASSERT_EQ(gm_load_theme(&t, (std::string(d ? d : "game") + "/" + file).c_str()), 1);
        double rgb[5][3];
        for (int g = 0; g < 5; g++)
            mean_colour(t.block_image[g + 1], t.palette, rgb[g]);
        for (int s = 0; s < 4; s++) {
            double least = 1e9, least_grey = 1e9;
            for (int i = 0; i < 5; i++)
                for (int j = i + 1; j < 5; j++) {
                    const LAB p = to_lab(rgb[i], sight[s]), q = to_lab(rgb[j], sight[s]);
                    least = std::fmin(least, delta_e(p, q));
                    if (s == 0)
                        least_grey = std::fmin(least_grey, std::fabs(p.l - q.l));
                    if (std::getenv("GM_PRINT_GEM_FIGURES"))
                        printf("%s %s gems %d-%d: dE %.1f dL %.1f\n", file, sight_names[s], i + 1,
                               j + 1, delta_e(p, q), std::fabs(p.l - q.l));
                }
            EXPECT_GE(least, 14.0) << sight_names[s]; // was 6.5 with red, blue and purple alike
            if (s == 0) {
                EXPECT_GE(least_grey, 6.0) << "greyscale"; // was under 1
            }
        }
        // Outlines: no two gems share more than 85 % of their pixels.
        for (int i = 1; i <= 5; i++)
            for (int j = i + 1; j <= 5; j++) {
                BITMAP *a = t.block_image[i], *b = t.block_image[j];
                int both = 0, either = 0;
                for (int y = 0; y < a->h; y++)
                    for (int x = 0; x < a->w; x++) {
                        both += getpixel(a, x, y) && getpixel(b, x, y);
                        either += getpixel(a, x, y) || getpixel(b, x, y);
                    }
                if (std::getenv("GM_PRINT_GEM_FIGURES"))
                    printf("%s outlines %d-%d: %.2f shared\n", file, i, j, double(both) / either);
                EXPECT_LE(both * 100, either * 85) << "gems " << i << " and " << j;
            }
        gm_destroy_theme(&t);
    }
}

// Every shipped theme marks its wild card and its bomb (glyphs 7 and 8 of its font, drawn at
// a cell's top-right corner): two marks unlike each other, bright against every gem, each
// covering at most a quarter of a gem so its colour shows round it.
TEST(GemLook, WildCardAndBombCarryMarksOfTheirOwnInEveryTheme)
{
    for (const char *file : {"gm.gtz", "cavern.gtz", "aurora.gtz"}) {
        SCOPED_TRACE(file);
        GM_THEME t{};
        const char *d = std::getenv("GAME_DIR");
        ASSERT_EQ(gm_load_theme(&t, (std::string(d ? d : "game") + "/" + file).c_str()), 1);
        BITMAP *wild = t.font.glyph[7], *bomb = t.font.glyph[8];
        ASSERT_TRUE(wild && bomb);
        int wild_ink = 0, bomb_ink = 0, differ = 0, bright = 0;
        for (int y = 0; y < wild->h; y++)
            for (int x = 0; x < wild->w; x++) {
                const int a = getpixel(wild, x, y), b = getpixel(bomb, x, y);
                wild_ink += a != 0, bomb_ink += b != 0, differ += a != b;
                bright += a && luminance(t.palette[a]) > 0.7;
            }
        const int cell = t.block_w * t.block_h;
        EXPECT_GT(wild_ink, cell / 20);
        EXPECT_GT(bomb_ink, cell / 20);
        EXPECT_LE(wild_ink, cell / 4);
        EXPECT_LE(bomb_ink, cell / 4);
        EXPECT_GE(differ, (wild_ink + bomb_ink) / 3) << "the two marks look alike";
        EXPECT_GE(bright, wild_ink / 4) << "the wild card's star is bright";
        EXPECT_LE(t.font.w, t.block_w);
        EXPECT_LE(t.font.h, t.block_h);
        gm_destroy_theme(&t);
    }
}

namespace {

// Level in dB below full scale of the samples [from, to) of an 8-bit sample.
double level_db(SAMPLE *s, unsigned from, unsigned to)
{
    const unsigned char *d = static_cast<unsigned char *>(s->data);
    double sum = 0;
    for (unsigned i = from; i < to; i++)
        sum += (d[i] - 128.0) * (d[i] - 128.0);
    return 10 * std::log10(sum / std::max(1u, to - from) / (127.0 * 127.0) + 1e-12);
}

} // namespace

TEST(SoundLook, SwooshDiesAwayOverATail)
{
    SAMPLE *s = wz_load_wav(object("menu_swoosh_sound").c_str());
    ASSERT_NE(s, nullptr);
    const unsigned window = s->freq / 100; // 10 ms
    double loudest = -200;
    for (unsigned at = 0; at + window <= s->len; at += window)
        loudest = std::fmax(loudest, level_db(s, at, at + window));
    // 50 ms before the end it is already far below its peak, not still at it.
    const unsigned late = s->len - 5 * window;
    EXPECT_LE(level_db(s, late, late + window), loudest - 20.0);
    EXPECT_LE(level_db(s, s->len - window, s->len), loudest - 30.0);
    destroy_sample(s);
}

namespace {

// Loudest level of a sample in dB below full scale: the RMS of its loudest 50 ms.
double loudest_db(SAMPLE *s)
{
    const unsigned window = s->freq / 20, length = static_cast<unsigned>(s->len);
    double loudest = -200;
    for (unsigned at = 0; at < length; at += s->freq / 200) {
        // A sound shorter than the window counts its silence after it.
        const unsigned end = std::min(length, at + window);
        loudest =
            std::fmax(loudest, level_db(s, at, end) + 10 * std::log10(double(end - at) / window));
    }
    return loudest;
}

} // namespace

// The menus' sounds are heard over the music as well as the playfield's main effects are:
// the selection blip was 9 dB quieter than a landing stack.
TEST(SoundLook, MenuSoundsStandAsLoudAsThePlayfieldsMainEffects)
{
    GM_THEME t{};
    const char *d = std::getenv("GAME_DIR");
    k7ss_initialized = 1; // the theme's sounds load only while the layer runs
    ASSERT_EQ(gm_load_theme(&t, (std::string(d ? d : "game") + "/gm.gtz").c_str()), 1);
    k7ss_initialized = 0;
    double effects = 0;
    for (SAMPLE *s : {t.land_sound, t.run_sound, t.clear_sound}) {
        ASSERT_NE(s, nullptr);
        effects += loudest_db(s) / 3;
    }
    gm_destroy_theme(&t);
    for (const char *name : {"menu_sound", "menu_change_sound", "menu_back_sound",
                             "menu_enter_sound", "menu_swoosh_sound"}) {
        SCOPED_TRACE(name);
        SAMPLE *s = wz_load_wav(object(name).c_str());
        ASSERT_NE(s, nullptr);
        EXPECT_GE(loudest_db(s), effects - 2.0);
        destroy_sample(s);
    }
}

TEST(LayoutLook, PlayersCountersStandApartAndTheBannerClearsTheWells)
{
    for (const char *file : {"gm.gtz", "cavern.gtz", "aurora.gtz"}) {
        SCOPED_TRACE(file);
        GM_THEME t{};
        const char *d = std::getenv("GAME_DIR");
        ASSERT_EQ(gm_load_theme(&t, (std::string(d ? d : "game") + "/" + file).c_str()), 1);
        const int s = t.screen_w / 320, w = t.font.w, h = t.font.h;
        struct COUNTER {
            const char *name;
            const int16_t *x, *y;
            int digits;
        };
        const COUNTER counters[] = {{"score", t.score_x, t.score_y, 5},
                                    {"level", t.level_x, t.level_y, 2},
                                    {"blocks", t.counter_x, t.counter_y, 4}};
        for (const COUNTER &c : counters) {
            const int gap_x = c.x[1] - (c.x[0] + c.digits * w);
            const int gap_y = std::abs(c.y[1] - c.y[0]) - h;
            EXPECT_GE(std::max(gap_x, gap_y), 12 * s) << c.name;
        }
        // The banner's twelve cells stay off the frames (three units) round both wells.
        const int left = t.banner_x, right = t.banner_x + 12 * w, top = t.banner_y,
                  bottom = top + h;
        for (int p = 0; p < 2; p++) {
            const int fx0 = t.well_x[p] - 3 * s, fx1 = t.well_x[p] + t.well_w * t.block_w + 3 * s;
            const int fy0 = t.well_y[p] - 3 * s, fy1 = t.well_y[p] + t.well_h * t.block_h + 3 * s;
            const bool overlap = left < fx1 && right > fx0 && top < fy1 && bottom > fy0;
            EXPECT_FALSE(overlap) << "well " << p + 1;
        }
        gm_destroy_theme(&t);
    }
}
