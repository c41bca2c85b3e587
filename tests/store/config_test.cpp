// config_test.cpp -- the settings file: corrections on reading, round trips, the values a
// damaged file can hold, and a failed write that must leave the old file alone.
#include <allegro.h>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "store/config.h"
#include "store/saved_file.h"
#include "support/test_files.h"

namespace {

using Bytes = BYTES;

// A settings file with every stored value in range, as the game writes it.
Bytes valid_settings()
{
    // Offsets 0 to 16: a four-byte tag, five toggles (4 to 8), sound volume (9) and music volume
    // (11) as two bytes each, sound quality (13), stereo mode (14), vsync (15) and screen mode
    // (16). Several values differ from the defaults, so a load that fell back to them would show.
    Bytes b = {'C', 'F', 'G', 21, 0, 1, 0, 1, 1, 55, 0, 7, 0, 3, 1, 0, 2};
    const int keys[10] = {KEY_LEFT, KEY_RIGHT, KEY_DOWN, KEY_UP, KEY_RCONTROL,
                          KEY_4,    KEY_6,     KEY_5,    KEY_8,  KEY_2};
    // Ten key codes of two bytes, low byte first, five per player: they fill offsets 17 to 36,
    // with the second player's rotate_down at 35.
    for (int k : keys) {
        b.push_back(static_cast<unsigned char>(k & 0xff));
        b.push_back(static_cast<unsigned char>(k >> 8));
    }
    // sizeof counts the terminator, so the path takes 17 bytes, offsets 37 to 53. The tests that
    // cut or overwrite the path depend on these positions.
    const char path[] = "themes/night.gtz";
    b.insert(b.end(), path, path + sizeof path);
    b.resize(GM_CONFIG_SIZE, 0xAA); // the bytes after the terminator carry no meaning
    return b;
}

class ConfigFile : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp fills in the X's in place, so this must be a writable array. A fresh folder per
        // test means gm.cfg does not exist until a test writes it.
        char pattern[] = "/tmp/gemlorn-config-XXXXXX";
        dir = mkdtemp(pattern);
        path = dir + "/gm.cfg";
        // Marker values for the selections that are not in the file;
        // PerRunSelectionsAreNeverStored checks that a load leaves them as they are.
        gm_options.start_level = 4;
        gm_options.destroyer_blocks = 5;
        gm_options.frenzy_time = 6;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    void write(const Bytes &b)
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char *>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    // A missing file reads as an empty vector, which then fails the caller's comparison of size or
    // content.
    Bytes read() const
    {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    void load(const Bytes &b)
    {
        write(b);
        gm_load_config(path.c_str());
    }

    std::string dir, path;
};

// Callers that test a load first set wild_card to 0 or save over other contents, so the defaults
// seen here must come from the load and not from what was in memory before.
void expect_defaults()
{
    EXPECT_EQ(gm_options.wild_card, 1);
    EXPECT_EQ(gm_options.bomb, 1);
    EXPECT_EQ(gm_options.effects, 1);
    EXPECT_EQ(gm_options.transitions, 1);
    EXPECT_EQ(gm_options.joystick, 0);
    EXPECT_EQ(gm_options.sound_volume, 100);
    EXPECT_EQ(gm_options.music_volume, 100);
    EXPECT_EQ(gm_options.sound_quality, 2);
    EXPECT_EQ(gm_options.stereo_mode, 0);
    EXPECT_EQ(gm_options.vsync, 1);
    EXPECT_STREQ(gm_options.theme_file, "GM.GTZ");
    EXPECT_EQ(gm_controls[0].left, KEY_A);
    EXPECT_EQ(gm_controls[0].rotate_down, KEY_X);
    EXPECT_EQ(gm_controls[1].drop, KEY_K);
    EXPECT_EQ(gm_controls[1].rotate_down, KEY_COMMA);
}

// Checks ranges and not exact values, because a cut file may mix stored values with corrected
// ones. The memchr makes sure theme_file ends inside its own array, without reading past it as a
// string function could.
void expect_in_range()
{
    const GM_OPTIONS &o = gm_options;
    for (int toggle : {o.wild_card, o.bomb, o.effects, o.transitions, o.joystick, o.vsync})
        EXPECT_TRUE(toggle == 0 || toggle == 1);
    EXPECT_TRUE(o.sound_volume >= 0 && o.sound_volume <= 100);
    EXPECT_TRUE(o.music_volume >= 0 && o.music_volume <= 100);
    EXPECT_TRUE(o.sound_quality >= 0 && o.sound_quality <= 4);
    EXPECT_TRUE(o.stereo_mode >= 0 && o.stereo_mode <= 2);
    EXPECT_TRUE(gm_screen_mode == 1 || gm_screen_mode == 2);
    for (const GM_CONTROLS &keys : gm_controls)
        for (int k : {keys.left, keys.right, keys.drop, keys.rotate_up, keys.rotate_down})
            EXPECT_TRUE(k > 0 && k < KEY_MAX);
    EXPECT_NE(std::memchr(o.theme_file, '\0', sizeof o.theme_file), nullptr);
}

TEST_F(ConfigFile, MissingFileOrWrongTagGivesDefaults)
{
    gm_options.wild_card = 0;
    gm_load_config(path.c_str());
    expect_defaults();

    Bytes b = valid_settings();
    // The first three bytes still match; a difference in the fourth alone must be enough to reject
    // the whole file.
    b[3] = 22;
    gm_options.wild_card = 0;
    load(b);
    expect_defaults();
}

TEST_F(ConfigFile, EachStoredValueIsCorrectedIntoRange)
{
    struct Case {
        const char *what;
        size_t offset;
        Bytes bytes;
        const int32_t *field;
        int expected;
    };
    // Offsets follow the layout in valid_settings(). 0xF4, 0x01 is 0x01F4 = 500 with the low byte
    // first, too large both for a volume and for a key code. Numbers that are too large go to the
    // nearest limit, but a bad key code goes to that key's default, since a neighbouring code
    // would be an unrelated key.
    const Case cases[] = {
        {"wild card 2 becomes 1", 4, {2}, &gm_options.wild_card, 1},
        {"bomb 255 becomes 1", 5, {255}, &gm_options.bomb, 1},
        {"effects 9 becomes 1", 6, {9}, &gm_options.effects, 1},
        {"transitions 200 becomes 1", 7, {200}, &gm_options.transitions, 1},
        {"joystick 7 becomes 1", 8, {7}, &gm_options.joystick, 1},
        {"sound volume 500 becomes 100", 9, {0xF4, 0x01}, &gm_options.sound_volume, 100},
        {"music volume 500 becomes 100", 11, {0xF4, 0x01}, &gm_options.music_volume, 100},
        {"sound quality 9 becomes 4", 13, {9}, &gm_options.sound_quality, 4},
        {"stereo mode 7 becomes 2", 14, {7}, &gm_options.stereo_mode, 2},
        {"vsync 3 becomes 1", 15, {3}, &gm_options.vsync, 1},
        {"key code 0 becomes the default", 17, {0, 0}, &gm_controls[0].left, KEY_A},
        {"key code past the key table becomes the default",
         35,
         {0xF4, 0x01},
         &gm_controls[1].rotate_down,
         KEY_COMMA},
    };
    for (const Case &c : cases) {
        // Starts again from a valid file, so one damaged field is tested at a time.
        Bytes b = valid_settings();
        std::copy(c.bytes.begin(), c.bytes.end(), b.begin() + static_cast<long>(c.offset));
        load(b);
        EXPECT_EQ(*c.field, c.expected) << c.what;
    }
}

TEST_F(ConfigFile, ScreenModeByteOutsideOneAndTwoIsWindowed)
{
    // Covers both sides of the valid pair, and bytes from 0x80 up, which would turn negative if
    // read as a signed char.
    for (int byte : {0x00, 0x03, 0x7F, 0x80, 0xC0, 0xFF}) {
        Bytes b = valid_settings();
        b[16] = static_cast<unsigned char>(byte);
        // Preset to the other mode, so the 1 expected below has to come from the load.
        gm_screen_mode = 2;
        load(b);
        EXPECT_EQ(gm_screen_mode, 1) << "byte " << byte;
    }
    Bytes b = valid_settings();
    b[16] = 2;
    load(b);
    EXPECT_EQ(gm_screen_mode, 2);
}

TEST_F(ConfigFile, InRangeFileIsWrittenBackUnchanged)
{
    const Bytes original = valid_settings();
    load(original);
    EXPECT_EQ(gm_controls[1].rotate_down, KEY_2);
    EXPECT_STREQ(gm_options.theme_file, "themes/night.gtz");
    // With the loaded file gone, the bytes compared below can only come from the save.
    std::remove(path.c_str());
    ASSERT_EQ(gm_save_config(path.c_str()), 1);
    const Bytes saved = read();
    ASSERT_EQ(saved.size(), static_cast<size_t>(GM_CONFIG_SIZE));
    // 37 + 16 + 1 = 54: the comparison stops after the path's terminator, because the 0xAA filler
    // behind it need not survive a round trip.
    const size_t path_end = 37 + std::strlen("themes/night.gtz") + 1;
    EXPECT_TRUE(std::equal(original.begin(), original.begin() + static_cast<long>(path_end),
                           saved.begin()));
}

TEST_F(ConfigFile, PerRunSelectionsAreNeverStored)
{
    load(valid_settings());
    EXPECT_EQ(gm_options.start_level, 4);
    EXPECT_EQ(gm_options.destroyer_blocks, 5);
    EXPECT_EQ(gm_options.frenzy_time, 6);
}

TEST_F(ConfigFile, ShortFileLeavesEveryFieldInRange)
{
    const Bytes full = valid_settings();
    // The cuts fall at field borders and inside fields: 10 keeps only the low byte of the sound
    // volume, 16 drops the screen mode, 17 drops all keys, 26 splits the first player's fifth key
    // and 40 ends inside the path.
    for (size_t length : {5u, 9u, 10u, 16u, 17u, 26u, 40u, 292u}) {
        load(Bytes(full.begin(), full.begin() + static_cast<long>(length)));
        SCOPED_TRACE(length);
        expect_in_range();
    }
    // Cut inside the path, before its terminator: the path is not trusted.
    load(Bytes(full.begin(), full.begin() + 45));
    EXPECT_STREQ(gm_options.theme_file, "GM.GTZ");
    // Cut after the terminator: the path stands.
    load(Bytes(full.begin(), full.begin() + 60));
    EXPECT_STREQ(gm_options.theme_file, "themes/night.gtz");
}

TEST_F(ConfigFile, PathWithoutTerminatorGivesTheDefaultTheme)
{
    Bytes b = valid_settings();
    // Fills from the start of the path to the end of the file, so there is no terminator left to
    // find.
    std::fill(b.begin() + 37, b.end(), 'x');
    load(b);
    EXPECT_STREQ(gm_options.theme_file, "GM.GTZ");
}

TEST_F(ConfigFile, FailedWriteLeavesTheOldFileIntact)
{
    const Bytes original = valid_settings();
    struct CASE {
        const char *name;
        std::string spoil; // shell command run in the folder of the settings file
        long room;         // bytes a file may grow to while saving (-1: no limit)
    } cases[] = {
        {"the disk is full", "true", 100},
        {"the old file cannot be replaced: a folder has its name",
         "rm gm.cfg && mkdir gm.cfg && touch gm.cfg/kept", -1},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        // The second case leaves a folder under this name, so a plain remove would not do.
        ASSERT_EQ(std::system(("rm -rf '" + path + "'").c_str()), 0);
        write(original);
        ASSERT_EQ(std::system(("cd '" + dir + "' && " + c.spoil).c_str()), 0);
        // The options in memory now differ from those in the file (wild_card is 0 there), so a
        // save that reached the old file would change its bytes.
        reset_options();
        int saved = -1;
        // The limit covers the save alone; the setup above and the checks below write and read
        // without it.
        with_file_size_limit(c.room, [&] { saved = gm_save_config(path.c_str()); });
        EXPECT_EQ(saved, 0);
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        // In the folder case there are no old bytes to compare; the file inside shows that the
        // folder was not emptied or replaced.
        if (S_ISDIR(st.st_mode))
            EXPECT_EQ(stat((path + "/kept").c_str(), &st), 0);
        else
            EXPECT_EQ(read(), original);
        EXPECT_TRUE(leftover_temporaries(path).empty()) << "the new file is left behind";
    }

    EXPECT_EQ(gm_save_config((dir + "/no/such/folder/gm.cfg").c_str()), 0);
}

TEST_F(ConfigFile, SaveReplacesTheFileAndLeavesNoTemporary)
{
    // Ten zero bytes are shorter than a settings file and carry no valid tag, so both the size and
    // the defaults read back below must come from the save.
    write(Bytes(10, 0));
    reset_options();
    ASSERT_EQ(gm_save_config(path.c_str()), 1);
    EXPECT_EQ(read().size(), static_cast<size_t>(GM_CONFIG_SIZE));
    EXPECT_TRUE(leftover_temporaries(path).empty());
    gm_load_config(path.c_str());
    expect_defaults();
}

// What a crash or another program may leave where the temporary used to be made: the save
// goes through all the same, and none of it is touched.
TEST_F(ConfigFile, ThingsLeftUnderTheOldTemporaryNameNeitherStopNorSteerTheSave)
{
    const std::string outside = dir + "/outside";
    const std::string temporary = path + ".tmp";
    struct CASE {
        const char *name;
        std::string plant; // shell command run in the folder of the settings file
    } cases[] = {
        {"a link to a file outside the folder", "ln -s '" + outside + "' gm.cfg.tmp"},
        {"a link to nothing", "ln -s '" + dir + "/nothing' gm.cfg.tmp"},
        {"a folder", "mkdir gm.cfg.tmp && touch gm.cfg.tmp/kept"},
        {"the settings file itself a link outside", "rm gm.cfg && ln -s '" + outside + "' gm.cfg"},
    };
    const Bytes outside_bytes(40, 'o');
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        // "nothing" is removed too: a save that followed the dangling link would create it, and
        // the next case would then fail for the wrong reason.
        ASSERT_EQ(std::system(("cd '" + dir + "' && rm -rf gm.cfg gm.cfg.tmp nothing").c_str()), 0);
        write(valid_settings());
        write_file_bytes(outside, outside_bytes);
        ASSERT_EQ(std::system(("cd '" + dir + "' && " + c.plant).c_str()), 0);
        reset_options();
        EXPECT_EQ(gm_save_config(path.c_str()), 1);
        EXPECT_EQ(read_file_bytes(outside), outside_bytes) << "the file outside was written";
        struct stat st;
        // lstat looks at the name itself. stat would follow a link and report the plain file
        // behind it, hiding a gm.cfg that is still a link.
        ASSERT_EQ(lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode)) << "gm.cfg is not a plain file";
        EXPECT_EQ(st.st_size, GM_CONFIG_SIZE);
        EXPECT_NE(stat((dir + "/nothing").c_str(), &st), 0) << "a dangling link was followed";
        // In the first three cases the planted gm.cfg.tmp must still be there and is the one match
        // allowed; in the last nothing was planted, so none is. lstat counts a dangling link as
        // present.
        EXPECT_EQ(leftover_temporaries(path).size(), lstat(temporary.c_str(), &st) == 0 ? 1u : 0u)
            << "a temporary of the save is left behind";
    }
}

// A settings file that is there but cannot be read gives the defaults for this run, and is
// never replaced by them.
TEST_F(ConfigFile, AFileThatCannotBeReadIsNeverWrittenOver)
{
    struct CASE {
        const char *name;
        std::string make; // shell command run in the folder, making gm.cfg
    } cases[] = {
        {"a pipe", "mkfifo gm.cfg"},
        {"a loop of links", "ln -s gm.cfg gm.cfg"},
        {"an empty folder", "mkdir gm.cfg"},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        // c refers into the array, so the pointer difference is its index: folders 0, 1 and 2.
        // Separate folders spare the cases any cleanup of one another's pipe, link or folder.
        const std::string case_dir = dir + "/" + std::to_string(&c - cases);
        ASSERT_EQ(
            std::system(("mkdir '" + case_dir + "' && cd '" + case_dir + "' && " + c.make).c_str()),
            0);
        const std::string file = case_dir + "/gm.cfg";
        struct stat before, after;
        // stat would fail on the loop of links, so the entry itself is examined, before and after.
        ASSERT_EQ(lstat(file.c_str(), &before), 0);
        gm_options.wild_card = 0;
        gm_load_config(file.c_str());
        expect_defaults();
        // Must come after the load of the same path: it is the failed read that makes the save
        // refuse.
        EXPECT_EQ(gm_save_config(file.c_str()), 0);
        ASSERT_EQ(lstat(file.c_str(), &after), 0);
        // A file renamed into place would bring its own inode number, so an equal number shows the
        // entry is still the old one.
        EXPECT_EQ(after.st_ino, before.st_ino) << "replaced";
        EXPECT_EQ(after.st_mode, before.st_mode);
        // A folder could also make an ordinary save fail, so the reason is checked as well as the
        // result.
        EXPECT_NE(std::strstr(gm_save_failure(), "could not be read"), nullptr)
            << gm_save_failure();
        EXPECT_TRUE(leftover_temporaries(file).empty());
    }
}

} // namespace
