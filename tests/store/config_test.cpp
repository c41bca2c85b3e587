// config_test.cpp -- the settings file: corrections on reading, round trips, the values a
// damaged file can hold, and a failed write that must leave the old file alone.
#include <allegro.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "store/config.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A settings file with every stored value in range, as the game writes it.
Bytes valid_settings()
{
    Bytes b = {'C', 'F', 'G', 21, 0, 1, 0, 1, 1, 55, 0, 7, 0, 3, 1, 0, 2};
    const int keys[10] = {KEY_LEFT, KEY_RIGHT, KEY_DOWN, KEY_UP, KEY_RCONTROL,
                          KEY_4, KEY_6, KEY_5, KEY_8, KEY_2};
    for (int k : keys) {
        b.push_back(static_cast<unsigned char>(k & 0xff));
        b.push_back(static_cast<unsigned char>(k >> 8));
    }
    const char path[] = "themes/night.gtz";
    b.insert(b.end(), path, path + sizeof path);
    b.resize(GM_CONFIG_SIZE, 0xAA); // the bytes after the terminator carry no meaning
    return b;
}

class ConfigFile : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/gemlorn-config-XXXXXX";
        dir = mkdtemp(pattern);
        path = dir + "/gm.cfg";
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
        {"key code past the key table becomes the default", 35, {0xF4, 0x01},
         &gm_controls[1].rotate_down, KEY_COMMA},
    };
    for (const Case &c : cases) {
        Bytes b = valid_settings();
        std::copy(c.bytes.begin(), c.bytes.end(), b.begin() + static_cast<long>(c.offset));
        load(b);
        EXPECT_EQ(*c.field, c.expected) << c.what;
    }
}

TEST_F(ConfigFile, ScreenModeByteOutsideOneAndTwoIsWindowed)
{
    for (int byte : {0x00, 0x03, 0x7F, 0x80, 0xC0, 0xFF}) {
        Bytes b = valid_settings();
        b[16] = static_cast<unsigned char>(byte);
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
    std::remove(path.c_str());
    ASSERT_EQ(gm_save_config(path.c_str()), 1);
    const Bytes saved = read();
    ASSERT_EQ(saved.size(), static_cast<size_t>(GM_CONFIG_SIZE));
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
    std::fill(b.begin() + 37, b.end(), 'x');
    load(b);
    EXPECT_STREQ(gm_options.theme_file, "GM.GTZ");
}

TEST_F(ConfigFile, FailedWriteLeavesTheOldFileIntact)
{
    const Bytes original = valid_settings();
    const std::string temporary = path + ".tmp";
    struct CASE {
        const char *name;
        std::string spoil; // shell command run in the folder of the settings file
    } cases[] = {
        {"the new file cannot be made: a folder has its name", "mkdir gm.cfg.tmp"},
        {"the disk is full", "ln -s /dev/full gm.cfg.tmp"},
        {"the old file cannot be replaced: a folder has its name",
         "rm gm.cfg && mkdir gm.cfg && touch gm.cfg/kept"},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(std::system(("rm -rf '" + path + "' '" + temporary + "'").c_str()), 0);
        write(original);
        ASSERT_EQ(std::system(("cd '" + dir + "' && " + c.spoil).c_str()), 0);
        reset_options();
        EXPECT_EQ(gm_save_config(path.c_str()), 0);
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        if (S_ISDIR(st.st_mode))
            EXPECT_EQ(stat((path + "/kept").c_str(), &st), 0);
        else
            EXPECT_EQ(read(), original);
        EXPECT_FALSE(lstat(temporary.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
            << "the new file is left behind";
    }

    EXPECT_EQ(gm_save_config((dir + "/no/such/folder/gm.cfg").c_str()), 0);
}

TEST_F(ConfigFile, SaveReplacesTheFileAndLeavesNoTemporary)
{
    write(Bytes(10, 0));
    reset_options();
    ASSERT_EQ(gm_save_config(path.c_str()), 1);
    EXPECT_EQ(read().size(), static_cast<size_t>(GM_CONFIG_SIZE));
    struct stat st;
    EXPECT_NE(stat((path + ".tmp").c_str(), &st), 0);
    gm_load_config(path.c_str());
    expect_defaults();
}

} // namespace
