// theme_test.cpp -- GTZ theme files: written and read back byte for byte, the file length,
// backgrounds from tiles, loading with the sound layer stopped, damaged files refused, and
// the theme and music file names.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sound/sound.h"
#include "store/config.h"
#include "support/test_files.h"
#include "support/test_theme.h"
#include "theme/theme.h"

namespace {

// Compares the whole record as bytes, pointers and padding included, so it holds only for a record
// cleared in full. The static zero has its padding cleared too.
bool all_zero(const GM_THEME &t)
{
    static const GM_THEME zero{};
    return memcmp(&t, &zero, sizeof t) == 0;
}

// Where fields sit in a file of the test theme (16 x 16 blocks, 8 x 8 font, raw background).
constexpr size_t well_x1_at = 779 + 24;
// Offset 779 is where the first player's positions start, x before y, two bytes each. Six such
// pairs make 24 bytes, so the second player's well x lies 24 further on.
constexpr size_t well_y0_at = 779 + 2;
// Two players' positions take 48 bytes and the four shared ones (clock, high score, best time,
// banner) 16: 779 + 64 = 843.
constexpr size_t block_w_at = 843;
// Block width and height take a byte each, then come 14 images (seven blocks and seven flashes) of
// 256 bytes: 845 + 3584 = 4429.
constexpr size_t tiles_at = 845 + 14 * 16 * 16;
// Two bytes of tile size, then the 76800 pixels of the raw background: 4429 + 2 + 76800 = 81231.
constexpr size_t raw_font_at = tiles_at + 2 + 320 * 240;
// The font is a 6-byte header and 256 glyphs of 64 bytes, which puts the map's two size bytes at
// 97621.
constexpr size_t raw_map_at = raw_font_at + 6 + 256 * 8 * 8;

// The test theme with its background made of 16 x 16 tiles (tile t filled with 100 + t)
// laid by a 20 x 15 map that covers the screen.
void add_tiles_and_map(GM_THEME *t)
{
    t->tile_w = t->tile_h = 16;
    for (int i = 0; i < 40; i++) {
        t->tile[i] = create_bitmap(16, 16);
        clear_to_color(t->tile[i], 100 + i);
    }
    t->map_w = 20;
    t->map_h = 15;
    // The call gets only the theme, so the map's size has to be set before it. A failed ASSERT
    // leaves this helper alone and not the test that called it.
    ASSERT_NE(gm_allocate_theme_map(t), nullptr);
    // Forty tiles fill two rows of the map, so the numbers repeat every second row: cell 21 is
    // tile 21 and cell 40 is tile 0 again.
    for (int i = 0; i < 20 * 15; i++)
        t->map[i] = static_cast<int8_t>(i % 40);
}

void release_tiles_and_map(GM_THEME *t)
{
    // A reference to the slot, so that the slot itself becomes null and TearDown does not release
    // the bitmap a second time. Slots never filled are null, which destroy_bitmap accepts.
    for (BITMAP *&b : t->tile) {
        destroy_bitmap(b);
        b = nullptr;
    }
    free(t->map);
    t->map = nullptr;
}

struct ThemeFileTest : testing::Test {
    GM_THEME built{};
    // Zeroed from the start, because TearDown destroys it even after a test that loaded nothing
    // into it.
    GM_THEME loaded{};
    void SetUp() override
    {
        build_test_theme(&built);
        // Values the plain test theme lacks: a header byte that is not zero, a negative position
        // to show that the sign is kept, and single pixels in corners, where swapped axes or a
        // lost last row would show.
        built.header_byte = 0x5a;
        built.banner_y = -3;
        putpixel(built.block_image[2], 15, 0, 33);
        putpixel(built.flash_image[6], 0, 15, 44);
        putpixel(built.background, 319, 239, 55);
        // Sounds are off unless a test turns them on; TearDown puts this back.
        k7ss_initialized = 0;
    }
    void TearDown() override
    {
        gm_destroy_theme(&loaded);
        destroy_test_theme(&built);
        k7ss_initialized = 0;
    }
};

TEST_F(ThemeFileTest, SavedThemeLoadsBackAndSavesByteForByte)
{
    k7ss_initialized = 1; // the sounds are read only while the layer runs
    const std::string first = test_temp_path("first.gtz"), second = test_temp_path("second.gtz");
    ASSERT_EQ(gm_save_theme(&built, first.c_str()), 1);
    const BYTES bytes = read_file_bytes(first);
    // A WAV header of 44 bytes and 16 samples for each of the eleven sounds, 660 bytes in all.
    const size_t wav_blocks = 11 * (44 + 16);
    // The terms follow the file: header and positions, block images, tile size, background, font,
    // map size, one presence byte per sound, and the WAV blocks. The sum is 98294.
    EXPECT_EQ(bytes.size(),
              845u + 14 * 16 * 16 + 2 + 320 * 240 + (6 + 256 * 8 * 8) + 2 + 11 + wav_blocks);
    EXPECT_EQ(gm_theme_file_length(&built), static_cast<long>(bytes.size()));

    ASSERT_EQ(gm_load_theme(&loaded, first.c_str()), 1);
    EXPECT_EQ(loaded.header_byte, 0x5a);
    EXPECT_EQ(loaded.well_x[1], 208);
    EXPECT_EQ(loaded.banner_y, -3);
    // Entry 200 of the grey ramp, 200 / 4.
    EXPECT_EQ(loaded.palette[200].r, 50);
    EXPECT_EQ(getpixel(loaded.block_image[2], 15, 0), 33);
    EXPECT_EQ(getpixel(loaded.flash_image[6], 0, 15), 44);
    EXPECT_EQ(getpixel(loaded.background, 319, 239), 55);
    EXPECT_EQ(getpixel(loaded.canvas, 5, 5), 0);
    ASSERT_NE(loaded.empty_well, nullptr);
    EXPECT_EQ(loaded.empty_well->w, 6 * 16);
    EXPECT_EQ(loaded.empty_well->h, 13 * 16);
    EXPECT_EQ(getpixel(loaded.font.glyph['A'], 3, 3), 'A');
    ASSERT_NE(loaded.attack_sound, nullptr);
    EXPECT_EQ(loaded.attack_sound->len, 16u);
    // A raw background is stored without a map, so none is made on loading.
    EXPECT_EQ(loaded.map, nullptr);

    ASSERT_EQ(gm_save_theme(&loaded, second.c_str()), 1);
    // Comparing whole files also covers the fields not checked one by one above: a value lost on
    // loading would change the second file.
    EXPECT_EQ(read_file_bytes(second), bytes);
}

TEST_F(ThemeFileTest, TiledBackgroundIsBuiltAndTheTilesReleased)
{
    add_tiles_and_map(&built);
    const std::string path = test_temp_path("tiled.gtz");
    ASSERT_EQ(gm_save_theme(&built, path.c_str()), 1);
    // The 40 tiles take the place of the raw picture and the map adds 300 cells: 32034 bytes
    // against 98294 for the raw theme.
    EXPECT_EQ(read_file_bytes(path).size(), 845u + 14 * 16 * 16 + 2 + 40 * 16 * 16 +
                                                (6 + 256 * 8 * 8) + 2 + 20 * 15 + 11 +
                                                11 * (44 + 16));
    EXPECT_EQ(gm_theme_file_length(&built), static_cast<long>(read_file_bytes(path).size()));
    // Only the file is needed from here on. The tiles and map are released by hand so that built
    // is back to what build_test_theme made.
    release_tiles_and_map(&built);

    ASSERT_EQ(gm_load_theme(&loaded, path.c_str()), 1);
    EXPECT_EQ(getpixel(loaded.background, 0, 0), 100);      // cell 0: tile 0
    EXPECT_EQ(getpixel(loaded.background, 16 * 5, 0), 105); // cell 5
    // The bottom right pixel lies in cell 299, which is tile 19, so its colour is 119.
    EXPECT_EQ(getpixel(loaded.background, 319, 239), 100 + (20 * 15 - 1) % 40);
    // The map stays after loading although the tiles, once drawn into the background, are
    // released.
    EXPECT_EQ(loaded.map[21], 21);
    for (BITMAP *tile : loaded.tile)
        EXPECT_EQ(tile, nullptr);
}

TEST_F(ThemeFileTest, StoppedSoundLayerGivesASilentThemeAndTheRestIntact)
{
    const std::string path = test_temp_path("silent.gtz");
    // SetUp left the sound layer stopped, yet the samples of built are still written, so the file
    // does hold sounds.
    gm_save_theme(&built, path.c_str());
    ASSERT_EQ(gm_load_theme(&loaded, path.c_str()), 1);
    SAMPLE *sounds[] = {loaded.drop_sound,  loaded.rotate_up_sound, loaded.rotate_down_sound,
                        loaded.move_sound,  loaded.blocked_sound,   loaded.land_sound,
                        loaded.run_sound,   loaded.clear_sound,     loaded.level_up_sound,
                        loaded.pause_sound, loaded.attack_sound};
    for (SAMPLE *s : sounds)
        EXPECT_EQ(s, nullptr);
    // The font sits before the sounds in the file, so it shows that the part ahead of them was
    // read as usual.
    EXPECT_EQ(getpixel(loaded.font.glyph['z'], 0, 0), 'z');
    EXPECT_EQ(loaded.well_w, 6);
}

TEST_F(ThemeFileTest, DamagedFilesAreRefusedAndLeaveTheRecordZero)
{
    k7ss_initialized = 1;
    const std::string raw_path = test_temp_path("raw.gtz");
    gm_save_theme(&built, raw_path.c_str());
    const BYTES raw = read_file_bytes(raw_path);
    // The same theme is saved in both forms, because damage to tiles and map needs a file that has
    // them.
    add_tiles_and_map(&built);
    const std::string tiled_path = test_temp_path("tiled.gtz");
    gm_save_theme(&built, tiled_path.c_str());
    release_tiles_and_map(&built);
    // release_tiles_and_map leaves the sizes alone; without this line built would go on describing
    // tiles and a map it no longer has.
    built.tile_w = built.tile_h = built.map_w = built.map_h = 0;
    const BYTES tiled = read_file_bytes(tiled_path);
    // The first map cell, just past the two size bytes; raw_map_at, by contrast, points at the
    // size bytes themselves.
    const size_t tiled_map_at = tiles_at + 2 + 40 * 16 * 16 + 6 + 256 * 8 * 8 + 2;

    struct CASE {
        const char *name;
        BYTES bytes;
    };
    std::vector<CASE> cases;
    // Takes the bytes by value, so each case starts from an undamaged file. The new bytes must lie
    // within it, as the index is not checked.
    auto changed = [](BYTES b, size_t at, std::vector<unsigned char> with) {
        for (size_t i = 0; i < with.size(); i++)
            b[at + i] = with[i];
        return b;
    };
    cases.push_back({"wrong magic", changed(raw, 0, {'G', 'T', 'X'})});
    // The bytes 44, 1 are 300, low byte first. A well 96 pixels wide would then end at 396 on a
    // screen of 320.
    cases.push_back({"second well past the right edge", changed(raw, well_x1_at, {44, 1})});
    // Both bytes 0xff make -1 in a signed 16-bit position.
    cases.push_back({"first well above the top", changed(raw, well_y0_at, {0xff, 0xff})});
    cases.push_back({"zero block width", changed(raw, block_w_at, {0})});
    // 0xea60 is 60000, for the width at offset 5 and the height at offset 7.
    cases.push_back({"absurd screen size", changed(raw, 5, {0x60, 0xea, 0x60, 0xea})});
    cases.push_back({"zero screen height", changed(raw, 7, {0, 0})});
    cases.push_back({"embedded font with a wrong magic", changed(raw, raw_font_at, {'X'})});
    // The tiles are numbered 0 to 39, so 40 is the first number outside them.
    cases.push_back({"map cell outside the tiles", changed(tiled, tiled_map_at + 7, {40})});
    // A cell is a signed byte, and 0x80 reads as -128.
    cases.push_back({"negative map cell", changed(tiled, tiled_map_at, {0x80})});
    BYTES map_without_tiles = changed(raw, raw_map_at, {1, 1});
    // The map was made 1 x 1 and its single cell is put in behind the size, so the sounds still
    // follow in the right place. The only thing wrong is that there are no tiles.
    map_without_tiles.insert(map_without_tiles.begin() + raw_map_at + 2, 0);
    cases.push_back({"map without tiles", map_without_tiles});
    // The raw background runs from 4431 to 81230, so 20000 falls inside it.
    cases.push_back({"cut inside the background", BYTES(raw.begin(), raw.begin() + 20000)});
    // Nine bytes past tiles_at leaves the tile size and seven pixels of the first tile.
    cases.push_back({"cut inside the tiles", BYTES(tiled.begin(), tiled.begin() + tiles_at + 9)});
    cases.push_back({"cut in the header", BYTES(raw.begin(), raw.begin() + 100)});

    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        GM_THEME t;
        memset(&t, 0xab, sizeof t); // whatever was there before is not kept either
        EXPECT_EQ(gm_load_theme(&t, write_temp_file("damaged.gtz", c.bytes).c_str()), 0);
        EXPECT_TRUE(all_zero(t));
    }
    GM_THEME t{};
    // A file that does not exist is refused like a damaged one.
    EXPECT_EQ(gm_load_theme(&t, test_temp_path("missing.gtz").c_str()), 0);
    EXPECT_TRUE(all_zero(t));
}

TEST_F(ThemeFileTest, UnreadableSoundIsSilentAndTheThemeStillLoads)
{
    k7ss_initialized = 1;
    const std::string path = test_temp_path("sounds.gtz");
    gm_save_theme(&built, path.c_str());
    const BYTES raw = read_file_bytes(path);
    // Each sound is a presence byte and a 60-byte WAV block; its channel count sits 22 bytes in.
    const size_t sounds_at = raw_map_at + 2;
    // Three sounds of 61 bytes come before it, then its own presence byte: 97623 + 183 + 1 + 22 =
    // 97829.
    const size_t channels_of_move_sound = sounds_at + 3 * 61 + 1 + 22;
    BYTES stereo = raw;
    stereo[channels_of_move_sound] = 2;
    struct CASE {
        const char *name;
        BYTES bytes;
        int unheard; // the first sound that does not load
    };
    // The stereo file keeps its length, so only the format of sound 3 is wrong. In the other, the
    // last WAV block lacks its final three bytes.
    const CASE cases[] = {
        {"stereo move sound", stereo, 3},
        {"cut inside the last sound", BYTES(raw.begin(), raw.end() - 3), 10},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(gm_load_theme(&loaded, write_temp_file("unheard.gtz", c.bytes).c_str()), 1);
        // In the order of the file, so that the index matches unheard: 3 is the move sound and 10
        // the attack sound.
        SAMPLE *sounds[] = {loaded.drop_sound,  loaded.rotate_up_sound, loaded.rotate_down_sound,
                            loaded.move_sound,  loaded.blocked_sound,   loaded.land_sound,
                            loaded.run_sound,   loaded.clear_sound,     loaded.level_up_sound,
                            loaded.pause_sound, loaded.attack_sound};
        for (int i = 0; i < c.unheard; i++)
            EXPECT_NE(sounds[i], nullptr) << "sound " << i;
        EXPECT_EQ(sounds[c.unheard], nullptr);
        EXPECT_EQ(getpixel(loaded.font.glyph['A'], 3, 3), 'A');
        // The next round loads into the same record, so what it holds has to be released first.
        gm_destroy_theme(&loaded);
    }
}

TEST_F(ThemeFileTest, PaletteComponentsStayWithinSixBits)
{
    const std::string path = test_temp_path("palette.gtz");
    gm_save_theme(&built, path.c_str());
    BYTES bytes = read_file_bytes(path);
    // After four bytes of magic, the header byte and two bytes each for screen width and height.
    constexpr size_t palette_at = 9;
    struct CASE {
        int colour, component;
        unsigned char stored, loaded;
    };
    // 63 is the largest value kept as it is. 64 tells limiting from masking: cut to its low six
    // bits it would become 0, not 63.
    const CASE cases[] = {{1, 0, 0, 0}, {2, 1, 63, 63}, {3, 2, 64, 63}, {255, 0, 255, 63}};
    for (const CASE &c : cases)
        bytes[palette_at + 3 * c.colour + c.component] = c.stored;
    ASSERT_EQ(gm_load_theme(&loaded, write_temp_file("palette.gtz", bytes).c_str()), 1);
    for (const CASE &c : cases) {
        SCOPED_TRACE(testing::Message() << "colour " << c.colour << " stored " << int(c.stored));
        const RGB &rgb = loaded.palette[c.colour];
        const unsigned char got[3] = {rgb.r, rgb.g, rgb.b};
        EXPECT_EQ(got[c.component], c.loaded);
    }
}

TEST(ThemeNameTest, ThemeAndMusicNamesFollowTheFilesThere)
{
    const std::string base = test_temp_path("look");
    struct CASE {
        const char *name;
        bool theme_there, music_there;
        std::string theme_file, music;
    };
    // Each name falls back by itself to the default: a theme without music of its own plays gm.xm.
    const CASE cases[] = {
        {"neither file", false, false, "gm.gtz", "gm.xm"},
        {"theme only", true, false, base + ".gtz", "gm.xm"},
        {"both", true, true, base + ".gtz", base + ".xm"},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        // The files of the round before would otherwise still be found.
        remove((base + ".gtz").c_str());
        remove((base + ".xm").c_str());
        if (c.theme_there)
            write_temp_file("look.gtz", {1});
        if (c.music_there)
            write_temp_file("look.xm", {1});
        // The extension given is .cfg, yet the names expected end in .gtz and .xm: only the part
        // before the extension counts.
        update_theme_filenames((base + ".cfg").c_str());
        EXPECT_EQ(std::string(gm_options.theme_file), c.theme_file);
        EXPECT_EQ(std::string(music_name), c.music);
    }
}

// Names up to the setting's own 256 bytes are taken whole, at any length the file selector
// can hold; one whose theme name would not fit is refused and changes nothing.
TEST(ThemeNameTest, LongPathsAreTakenWholeOrRefused)
{
    // An empty name gives the folder with its slash at the end, ready for a file name.
    const std::string folder = test_temp_path("");
    struct CASE {
        const char *name;
        size_t length; // characters of the theme's path as given
        const char *given_extension;
        bool taken;
    };
    // 256 bytes hold 255 characters and the closing zero. 254 characters ending in ".g" become 252
    // + 4 = 256, one too many; 255 without an extension become 259.
    const CASE cases[] = {
        {"past the old 128-byte limit", 200, ".gtz", true},
        {"the longest that fits", 255, ".gtz", true},
        {"fits as given, not once its extension is gtz", 254, ".g", false},
        {"fits as given, not once it has an extension", 255, "", false},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = folder;
        // Pads the file name with n until the path has exactly the length asked for; the folder
        // and the extension together must be shorter than that.
        path += std::string(c.length - path.size() - std::strlen(c.given_extension), 'n');
        path += c.given_extension;
        ASSERT_EQ(path.size(), c.length);
        const std::string stem = path.substr(0, path.size() - std::strlen(c.given_extension));
        // The refused names are too long whether or not a file is there, so none is made for them.
        if (c.taken) {
            write_file_bytes(stem + ".gtz", {1});
            write_file_bytes(stem + ".xm", {1});
        }
        // Known values put in beforehand, so that a refused name can be seen to have left both
        // settings untouched.
        std::strcpy(gm_options.theme_file, "before.gtz");
        std::strcpy(music_name, "before.xm");
        EXPECT_EQ(update_theme_filenames(path.c_str()), c.taken ? 1 : 0);
        EXPECT_EQ(std::string(gm_options.theme_file), c.taken ? stem + ".gtz" : "before.gtz");
        EXPECT_EQ(std::string(music_name), c.taken ? stem + ".xm" : "before.xm");
        // For the refused cases there is nothing to remove; the call then fails and its result is
        // ignored.
        std::remove((stem + ".gtz").c_str());
        std::remove((stem + ".xm").c_str());
    }
}

} // namespace
