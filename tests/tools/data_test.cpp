// data_test.cpp -- the shipped data: every object of gm.dat opens by name and parses as its
// kind, and every shipped theme loads and fits both one- and two-player games on its canvas.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bitmap/animation.h"
#include "bitmap/font.h"
#include "sound/sound.h"
#include "sound/wav.h"
#include "store/config.h"
#include "theme/theme.h"

namespace {

std::string game_dir()
{
    const char *d = std::getenv("GAME_DIR");
    return d ? d : "game";
}

std::string object(const char *name) { return game_dir() + "/gm.dat#" + name; }

bool has_ink(BITMAP *b)
{
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++)
            if (getpixel(b, x, y))
                return true;
    return false;
}

bool same_pixels(BITMAP *a, BITMAP *b)
{
    for (int y = 0; y < a->h; y++)
        if (std::memcmp(a->line[y], b->line[y], a->w))
            return false;
    return true;
}

int brightness(const RGB &c) { return c.r + c.g + c.b; }

} // namespace

TEST(ToolsDataFile, EverySoundIsAnEightBitMonoWav)
{
    const char *sounds[] = {"menu_sound",       "menu_change_sound",  "menu_swoosh_sound",
                            "menu_back_sound",  "menu_type_sound",    "game_stop_sound",
                            "game_go_sound",    "game_fade_in_sound", "game_fade_out_sound",
                            "menu_enter_sound", "logo_sound"};
    for (const char *name : sounds) {
        SCOPED_TRACE(name);
        SAMPLE *s = wz_load_wav(object(name).c_str());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->bits, 8);
        EXPECT_EQ(s->stereo, 0);
        EXPECT_GT(s->len, 200u);       // long enough to be heard
        EXPECT_LT(s->len, 22050u * 2); // and short, as effects should be
        destroy_sample(s);
    }
}

TEST(ToolsDataFile, EveryPictureHasTheSizeItsScreenNeeds)
{
    // The title and score heading are drawn at y 15 above the first item (y 115) and the
    // first score row (y 82); the logo's overlays are copied at y 70.
    // The menu background and the logo screen are copied whole as 320 x 240 screens.
    struct CASE {
        const char *name;
        int w, min_h, max_h;
    } cases[] = {
        {"menu", 320, 240, 240},  {"gmlogo", 320, 1, 100},   {"highs", 320, 1, 67},
        {"cursor", 32, 1, 32},    {"k7logo", 320, 240, 240}, {"k7logoa", 320, 1, 170},
        {"k7logob", 320, 1, 170},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        PALETTE pal;
        BITMAP *b = load_pcx(object(c.name).c_str(), pal);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(bitmap_color_depth(b), 8);
        if (!std::strcmp(c.name, "cursor"))
            EXPECT_LE(b->w, c.w);
        else
            EXPECT_EQ(b->w, c.w);
        EXPECT_GE(b->h, c.min_h);
        EXPECT_LE(b->h, c.max_h);
        EXPECT_TRUE(has_ink(b));
        destroy_bitmap(b);
    }
}

TEST(ToolsDataFile, MenuPaletteLightsTheSelectedVolumeBarAndSeparatesDialogColours)
{
    PALETTE pal;
    BITMAP *b = load_pcx(object("menu").c_str(), pal);
    ASSERT_NE(b, nullptr);
    destroy_bitmap(b);
    EXPECT_GT(brightness(pal[220]), brightness(pal[217])); // frame: selected vs not
    EXPECT_GT(brightness(pal[222]), brightness(pal[219])); // fill: selected vs not
    EXPECT_GT(std::abs(brightness(pal[234]) - brightness(pal[238])),
              90); // dialog text on its ground
}

TEST(ToolsDataFile, EveryFontDrawsEveryPrintableCharacter)
{
    const char *fonts[] = {"menu_font",      "menu_font_big",   "menu_ufont_big", "menu_rfont_big",
                           "menu_gfont_big", "menu_urfont_big", "menu_ugfont_big"};
    for (const char *name : fonts) {
        SCOPED_TRACE(name);
        ZELFONT f{};
        ASSERT_EQ(load_zelfont(&f, object(name).c_str()), 1);
        // The help line is 40 characters across 320 pixels; the value panels put a colon
        // 24 pixels after two digits and stack items 12 pixels apart.
        if (!std::strcmp(name, "menu_font"))
            EXPECT_LE(f.w, 8);
        else
            EXPECT_EQ(f.w, 12);
        EXPECT_LE(f.h, 12);
        for (int c = 33; c < 127; c++) {
            ASSERT_NE(f.glyph[c], nullptr) << "code " << c;
            EXPECT_TRUE(has_ink(f.glyph[c])) << "code " << c;
        }
        EXPECT_FALSE(has_ink(f.glyph[' ']));
        destroy_zelfont(&f);
    }
}

TEST(ToolsDataFile, SelectorAnimatesBesideTheItem)
{
    ANIMATION a;
    initialize_animation(&a);
    ASSERT_EQ(load_animation(&a, object("menu_selector").c_str()), 1);
    EXPECT_GT(a.frame_count, 1);
    EXPECT_LE(a.w, 22); // it stands 22 pixels left of the item's label
    EXPECT_LE(a.h, 12);
    EXPECT_FALSE(same_pixels(a.frame[0], a.frame[1]));
    destroy_animation(&a);
}

TEST(ToolsDataFile, MusicObjectsAreModules)
{
    for (const char *name : {"menu_music", "highs_music"}) {
        SCOPED_TRACE(name);
        PACKFILE *f = pack_fopen(object(name).c_str(), "r");
        ASSERT_NE(f, nullptr);
        char head[18] = {};
        EXPECT_EQ(pack_fread(head, 17, f), 17);
        pack_fclose(f);
        EXPECT_STREQ(head, "Extended Module: ");
    }
}

namespace {
struct SHIPPED {
    const char *file;
    int w, h;
    bool tiled;
};
constexpr SHIPPED shipped[] = {
    {"gm.gtz", 320, 240, false}, {"cavern.gtz", 320, 240, true}, {"aurora.gtz", 640, 480, false}};

// A w x h box at (x, y) lies on the canvas.
bool on_canvas(const GM_THEME &t, int x, int y, int w, int h)
{
    return x >= 0 && y >= 0 && x + w <= t.screen_w && y + h <= t.screen_h;
}

bool overlap(int ax, int ay, int aw, int ah, int bx, int by, int bw, int bh)
{
    return ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
}
} // namespace

TEST(ToolsShippedThemes, LoadWithTheirSizesAndBackground)
{
    for (const SHIPPED &s : shipped) {
        SCOPED_TRACE(s.file);
        GM_THEME t{};
        ASSERT_EQ(gm_load_theme(&t, (game_dir() + "/" + s.file).c_str()), 1);
        EXPECT_EQ(t.screen_w, s.w);
        EXPECT_EQ(t.screen_h, s.h);
        if (s.tiled) {
            EXPECT_EQ(t.tile_w, 16);
            EXPECT_EQ(t.map_w * t.tile_w, s.w); // the map covers the screen exactly
            EXPECT_EQ(t.map_h * t.tile_h, s.h);
        } else {
            EXPECT_EQ(t.tile_w, 0);
        }
        EXPECT_TRUE(has_ink(t.background));
        // Five gems, each its own picture, and a highlighted form unlike the plain one.
        for (int i = 1; i <= 6; i++) {
            EXPECT_TRUE(has_ink(t.block_image[i])) << "block " << i;
            EXPECT_FALSE(same_pixels(t.block_image[i], t.flash_image[i])) << "block " << i;
            for (int j = 1; j < i; j++)
                EXPECT_FALSE(same_pixels(t.block_image[i], t.block_image[j])) << i << " vs " << j;
        }
        for (int c = '0'; c <= '9'; c++)
            EXPECT_TRUE(has_ink(t.font.glyph[c])) << "digit " << char(c);
        gm_destroy_theme(&t);
    }
}

TEST(ToolsShippedThemes, EverythingDrawnLiesOnTheCanvasForBothPlayers)
{
    struct BOX {
        std::string name;
        int x, y, w, h;
    };
    for (const SHIPPED &s : shipped) {
        SCOPED_TRACE(s.file);
        GM_THEME t{};
        ASSERT_EQ(gm_load_theme(&t, (game_dir() + "/" + s.file).c_str()), 1);
        const int gw = t.font.w, gh = t.font.h, ww = t.well_w * t.block_w,
                  wh = t.well_h * t.block_h;
        // Everything a one- or two-player game draws: both players' things, the clocks and
        // the high score, and the banner wide enough for "Quit? (Y/N) ".
        std::vector<BOX> boxes = {
            {"clock", t.clock_x, t.clock_y, 5 * gw, gh},
            {"high score", t.high_score_x, t.high_score_y, 5 * gw, gh},
            {"best time", t.best_time_x, t.best_time_y, 5 * gw, gh},
            {"banner", t.banner_x, t.banner_y, 12 * gw, gh},
        };
        for (int p = 0; p < 2; p++) {
            const std::string n = p ? " 2" : " 1";
            boxes.push_back({"well" + n, t.well_x[p], t.well_y[p], ww, wh});
            boxes.push_back(
                {"preview" + n, t.preview_x[p], t.preview_y[p], t.block_w, 3 * t.block_h});
            boxes.push_back({"score" + n, t.score_x[p], t.score_y[p], 5 * gw, gh});
            boxes.push_back({"level" + n, t.level_x[p], t.level_y[p], 2 * gw, gh});
            boxes.push_back({"counter" + n, t.counter_x[p], t.counter_y[p], 4 * gw, gh});
            boxes.push_back({"message" + n, t.message_x[p], t.message_y[p], 12 * gw, gh});
        }
        for (size_t i = 0; i < boxes.size(); i++) {
            const BOX &a = boxes[i];
            EXPECT_TRUE(on_canvas(t, a.x, a.y, a.w, a.h)) << a.name;
            for (size_t j = 0; j < i; j++) {
                const BOX &b = boxes[j];
                // The banner is drawn over the wells shown empty (count-down, quit prompt,
                // end of game), so only it may cross them.
                if (a.name == "banner" && b.name.rfind("well", 0) == 0)
                    continue;
                EXPECT_FALSE(overlap(a.x, a.y, a.w, a.h, b.x, b.y, b.w, b.h))
                    << a.name << " and " << b.name;
            }
        }
        gm_destroy_theme(&t);
    }
}

TEST(ToolsShippedThemes, DefaultSettingFindsTheDefaultTheme)
{
    char here[1024];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(game_dir().c_str()), 0);
    update_theme_filenames("GM.GTZ");
    EXPECT_STREQ(gm_options.theme_file, "gm.gtz");
    EXPECT_TRUE(exists(gm_options.theme_file));
    ASSERT_EQ(chdir(here), 0);
}

TEST(ToolsShippedThemes, SoundsLoadWhenTheSoundLayerRuns)
{
    const int was = k7ss_initialized;
    k7ss_initialized = 1; // reading needs no sound card
    GM_THEME t{};
    ASSERT_EQ(gm_load_theme(&t, (game_dir() + "/gm.gtz").c_str()), 1);
    SAMPLE *sounds[11] = {t.drop_sound,     t.rotate_up_sound, t.rotate_down_sound, t.move_sound,
                          t.blocked_sound,  t.land_sound,      t.run_sound,         t.clear_sound,
                          t.level_up_sound, t.pause_sound,     t.attack_sound};
    for (int i = 0; i < 11; i++) {
        ASSERT_NE(sounds[i], nullptr) << "sound " << i;
        for (int j = 0; j < i; j++) // one distinct sound per event
            EXPECT_FALSE(sounds[i]->len == sounds[j]->len &&
                         !std::memcmp(sounds[i]->data, sounds[j]->data, sounds[i]->len))
                << i << " vs " << j;
    }
    gm_destroy_theme(&t);
    k7ss_initialized = was;
}
