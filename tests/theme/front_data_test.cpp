// front_data_test.cpp -- the front end's resources: objects read from a data file by name, empty
// globals for missing objects, and releasing after a partial load.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bitmap/animation.h"
#include "bitmap/font.h"
#include "display/display.h"
#include "sound/sound.h"
#include "sound/wav.h"
#include "theme/front_data.h"

namespace {

// Runs each test in a fresh directory and returns to where it was afterwards.
struct DataFileTest : testing::Test {
    // Kept from SetUp to TearDown, which goes back there.
    char old_dir[1024]{};
    std::string dir;
    // gm_load_data is given no path, and the tests put their gm.dat in the current directory, so
    // each test needs a directory of its own. The old one is read first, because after chdir it
    // could no longer be found.
    void SetUp() override
    {
        ASSERT_NE(getcwd(old_dir, sizeof old_dir), nullptr);
        char pattern[] = "/tmp/gm_data_test_XXXXXX";
        dir = mkdtemp(pattern);
        ASSERT_EQ(chdir(dir.c_str()), 0);
        k7ss_initialized = 1; // sounds are read only while the layer runs
    }
    void TearDown() override
    {
        // The loaded objects are globals that outlive the fixture; without this call they would
        // still be set when the next test starts.
        gm_free_data();
        k7ss_initialized = 0;
        EXPECT_EQ(chdir(old_dir), 0);
    }
};

// A data file holding a menu picture with its palette, one sound, one font and the selector.
bool write_small_data_file()
{
    PALETTE pal;
    // Red differs between neighbouring entries and blue is 7 throughout, so entry 5 must read back
    // as red 5 and blue 7.
    for (int i = 0; i < 256; i++)
        pal[i] = RGB{static_cast<unsigned char>(i % 64), 0, 7, 0};
    BITMAP *picture = create_bitmap(320, 240);
    clear_to_color(picture, 42);
    // The file name becomes the object's name in the data file, which is why it has no extension
    // and the writer is chosen by the call.
    save_pcx("menu", picture, pal);
    destroy_bitmap(picture);

    SAMPLE *s = create_sample(8, 0, 11025, 10);
    wz_save_wav("menu_sound", s);
    destroy_sample(s);

    ZELFONT f{};
    create_zelfont(&f, 8, 8);
    save_zelfont(&f, "menu_font");
    destroy_zelfont(&f);

    ANIMATION a{};
    create_animation(&a, 4, 4);
    BITMAP *frame = create_bitmap(4, 4);
    clear_to_color(frame, 9);
    animation_add_frame(&a, frame);
    destroy_bitmap(frame);
    save_animation(&a, "menu_selector");
    destroy_animation(&a);

    // The objects are added uncompressed under the type DATA. A result other than 0 means the tool
    // is missing or failed, and the calling test is then skipped.
    return system("dat -c0 -t DATA -a gm.dat menu menu_sound menu_font menu_selector "
                  ">/dev/null 2>&1") == 0;
}

TEST_F(DataFileTest, ObjectsAreReadByNameAndMissingOnesStayEmpty)
{
    if (!write_small_data_file())
        GTEST_SKIP() << "the library's dat tool did not run";
    gm_load_data();
    // ASSERT, because the next line reads through the pointer; the same holds for the menu picture
    // below.
    ASSERT_NE(gm_sound[0], nullptr);
    EXPECT_EQ(gm_sound[0]->len, 10u);
    EXPECT_EQ(gm_sound[1], nullptr);
    ASSERT_NE(gm_menu_bg_image, nullptr);
    EXPECT_EQ(getpixel(gm_menu_bg_image, 10, 10), 42);
    // The menu picture's palette ends up in screen_palette.
    EXPECT_EQ(screen_palette[5].r, 5);
    EXPECT_EQ(screen_palette[5].b, 7);
    // From here on, objects that were put in the file alternate with ones left out. A missing
    // picture leaves a null pointer, a missing font leaves null glyphs.
    EXPECT_EQ(gm_logo_image, nullptr);
    EXPECT_EQ(gm_menu_font.w, 8);
    EXPECT_NE(gm_menu_font.glyph['A'], nullptr);
    EXPECT_EQ(gm_big_menu_font.glyph['A'], nullptr);
    EXPECT_EQ(gm_select_animation.frame_count, 1);
    EXPECT_EQ(gm_select_sprite.animation, &gm_select_animation);
}

TEST_F(DataFileTest, EverySlotReadsItsOwnObject)
{
    // Each object is told apart by its size: sound k holds 20 + k samples, font k is 2 + k
    // pixels wide.
    const char *sounds[] = {"menu_sound",      "menu_change_sound",  "menu_swoosh_sound",
                            "menu_back_sound", "menu_type_sound",    "game_stop_sound",
                            "game_go_sound",   "game_fade_in_sound", "game_fade_out_sound",
                            "menu_enter_sound"};
    // The order is that of font_globals below: the two arrays are matched by index, so a change to
    // one needs the same change to the other.
    const char *fonts[] = {"menu_font",      "menu_font_big",   "menu_ufont_big", "menu_rfont_big",
                           "menu_gfont_big", "menu_urfont_big", "menu_ugfont_big"};
    std::string names;
    for (int k = 0; k < 10; k++) {
        // The length is the mark: "menu_sound" has 20 samples and "menu_enter_sound", the last,
        // has 29.
        SAMPLE *s = create_sample(8, 0, 11025, 20 + k);
        wz_save_wav(sounds[k], s);
        destroy_sample(s);
        names += std::string(" ") + sounds[k];
    }
    for (int k = 0; k < 7; k++) {
        ZELFONT f{};
        // Widths run from 2 to 8. The height is 3 for each font and tells nothing apart.
        create_zelfont(&f, 2 + k, 3);
        save_zelfont(&f, fonts[k]);
        destroy_zelfont(&f);
        names += std::string(" ") + fonts[k];
    }
    const std::string command = "dat -c0 -t DATA -a gm.dat" + names + " >/dev/null 2>&1";
    if (system(command.c_str()) != 0)
        GTEST_SKIP() << "the library's dat tool did not run";
    gm_load_data();

    // Slots 1 and 2 are two copies of the same sound.
    const int sound_of_slot[GM_SOUND_COUNT] = {0, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Ten objects fill eleven slots, so the table turns a slot into an index of sounds. Slot 2
    // maps to 1 and must hold 21 samples; slot 10 maps to 9 and must hold 29.
    for (int slot = 0; slot < GM_SOUND_COUNT; slot++) {
        SCOPED_TRACE(testing::Message() << "sound slot " << slot);
        ASSERT_NE(gm_sound[slot], nullptr);
        EXPECT_EQ(gm_sound[slot]->len, 20u + sound_of_slot[slot]);
    }
    // Equal lengths alone would also pass if both slots held one pointer; they have to be separate
    // samples.
    EXPECT_NE(gm_sound[1], gm_sound[2]);
    const ZELFONT *font_globals[] = {&gm_menu_font,
                                     &gm_big_menu_font,
                                     &gm_big_menu_font_un,
                                     &gm_big_menu_font_red,
                                     &gm_big_menu_font_green,
                                     &gm_big_menu_font_red_un,
                                     &gm_big_menu_font_green_un};
    for (int k = 0; k < 7; k++)
        EXPECT_EQ(font_globals[k]->w, 2 + k) << fonts[k];
}

TEST_F(DataFileTest, NothingThereLoadsNothingAndReleasesSafely)
{
    // SetUp has just made the directory, so there is no gm.dat in it.
    gm_load_data();
    for (SAMPLE *s : gm_sound)
        EXPECT_EQ(s, nullptr);
    EXPECT_EQ(gm_menu_bg_image, nullptr);
    EXPECT_EQ(mouse_image, nullptr);
    EXPECT_EQ(gm_select_animation.loaded, 0);
    // The sprite is tied to its animation even when the animation itself was not loaded.
    EXPECT_EQ(gm_select_sprite.animation, &gm_select_animation);
    // TearDown calls it once more, so the release has to cope with globals that are already empty.
    gm_free_data();
    gm_free_data(); // and a second time
}

// The whole shipped data file loads; one cut short, or with an object of the wrong kind,
// does not, whether the sound layer runs (and loads the sounds) or not.
TEST_F(DataFileTest, OnlyAWholeDataFileLoads)
{
    // The shipped file comes from a finished build, so the test is skipped where the variable is
    // unset or the file is absent.
    const char *game = std::getenv("GAME_DIR");
    if (!game)
        GTEST_SKIP() << "no built game in GAME_DIR";
    const std::string shipped = std::string(game) + "/gm.dat";
    if (!exists(shipped.c_str()))
        GTEST_SKIP() << "no built gm.dat";
    struct CASE {
        const char *name;
        std::string make; // shell command making gm.dat in the test's folder
        // What gm_load_data must return: 1 for a file taken whole, 0 for one refused.
        int loaded;
    };
    const std::string copy = "cp '" + shipped + "' gm.dat";
    // Four bytes of the copy overwritten at an offset: the layout's numbers are big-endian.
    auto patched = [&](int offset, const char *bytes) {
        // The doubled backslashes leave octal escapes for the shell's printf to turn into bytes,
        // and notrunc keeps the rest of the file. As a big-endian number, \177\377\377\377 is
        // 0x7fffffff, or 2147483647, far more than any count the file could hold.
        return copy + " && printf '" + bytes +
               "' | dd of=gm.dat bs=1 seek=" + std::to_string(offset) + " conv=notrunc";
    };
    // The cases with an object of the wrong kind export one object under another's name and add
    // that file again. As dat names an object after its file, it takes the place of the one with
    // that name.
    const CASE cases[] = {
        {"whole", copy, 1},
        {"empty", ": > gm.dat", 0},
        {"cut at 100 bytes", "head -c 100 '" + shipped + "' > gm.dat", 0},
        {"cut at 4096 bytes", "head -c 4096 '" + shipped + "' > gm.dat", 0},
        {"cut at 100000 bytes", "head -c 100000 '" + shipped + "' > gm.dat", 0},
        {"a sound in the place of a font",
         copy + " && dat gm.dat -e menu_sound -o menu_ufont_big && dat -c0 -t DATA -a gm.dat "
                "menu_ufont_big",
         0},
        {"a font in the place of a sound",
         copy + " && dat gm.dat -e menu_font -o menu_back_sound && dat -c0 -t DATA -a gm.dat "
                "menu_back_sound",
         0},
        {"more objects than the file holds", patched(8, "\\177\\377\\377\\377"), 0},
        {"a name longer than the file", patched(20, "\\177\\377\\377\\000"), 0},
        {"the first object's size past the end", patched(38, "\\000\\177\\377\\377"), 0},
        {"the first object's sizes disagree", patched(42, "\\000\\000\\004\\171"), 0},
        {"packed", patched(0, "slh!"), 0},
        {"a picture of negative width",
         copy + " && rm -f menu && dat gm.dat -e menu -o menu && printf '\\377\\377' | dd of=menu "
                "bs=1 seek=4 "
                "conv=notrunc && dat -c0 -t DATA -a gm.dat menu",
         0},
        {"a picture 65536 rows high",
         copy + " && rm -f highs && dat gm.dat -e highs -o highs && printf '\\000\\000\\377\\377' "
                "| dd of=highs "
                "bs=1 seek=6 conv=notrunc && dat -c0 -t DATA -a gm.dat highs",
         0},
        {"a font in the place of the selector",
         copy + " && dat gm.dat -e menu_font -o menu_selector && dat -c0 -t DATA -a gm.dat "
                "menu_selector",
         0},
    };
    for (const CASE &c : cases) {
        // The expected result is the same in both rounds, so a bad sound has to be noticed even
        // while the layer is off and no sound is loaded.
        for (int sound_on : {1, 0}) {
            SCOPED_TRACE(testing::Message() << c.name << (sound_on ? ", sound on" : ", sound off"));
            // Clears what an earlier round exported. The pattern does not match "menu" or "highs",
            // so the cases that export those remove them in their own command. A command that
            // fails stops the test here, before a load could be judged on the wrong file.
            ASSERT_EQ(system(("rm -f gm.dat menu_* && " + c.make + " >/dev/null 2>&1").c_str()), 0);
            k7ss_initialized = sound_on;
            EXPECT_EQ(gm_load_data(), c.loaded);
            // Each round has to start from empty globals, or objects of the round before could be
            // left over.
            gm_free_data();
        }
    }
}

} // namespace
