// extra_settings_test.cpp -- gemlorn.conf: what each line does to the settings, what is kept
// of lines it does not know, and that a failed write is reported.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "store/config.h"
#include "store/extra_settings.h"
#include "support/test_files.h"

namespace {

BYTES bytes_of(const std::string &s) { return BYTES(s.begin(), s.end()); }
std::string text_of(const BYTES &b) { return std::string(b.begin(), b.end()); }

class ExtraSettings : public testing::Test {
protected:
    void TearDown() override { gm_extra = gm_default_extra; }

    // Reads `text` as the file and writes it back: what the reader took and the writer wrote.
    std::string round_trip(const std::string &text)
    {
        const std::string path = write_temp_file("gemlorn.conf", bytes_of(text));
        EXPECT_EQ(gm_load_extra_settings(path.c_str()), 1);
        EXPECT_EQ(gm_save_extra_settings(path.c_str()), 1);
        return text_of(read_file_bytes(path));
    }
};

TEST_F(ExtraSettings, EachLineTakesItsValueOrFallsBack)
{
    struct CASE {
        const char *name;
        const char *file;
        int player2;
        const char *written;
    };
    // Kept alive for the whole table: a case holds only a pointer to its text.
    const std::string too_long = "player2 = " + std::string(2000, 'x') + "\nplayer2 = normal\n";
    const CASE cases[] = {
        {"hard", "player2 = hard\n", PLAYER2_HARD, "player2 = hard\n"},
        {"spaces and no last newline", "  player2=normal  ", PLAYER2_NORMAL, "player2 = normal\n"},
        {"a carriage return", "player2 = easy\r\n", PLAYER2_EASY, "player2 = easy\n"},
        {"an unknown value falls back to a person", "player2 = expert\n", PLAYER2_HUMAN,
         "player2 = human\n"},
        {"an empty value", "player2 =\n", PLAYER2_HUMAN, "player2 = human\n"},
        {"the key in capitals is another key", "PLAYER2 = hard\n", PLAYER2_HUMAN,
         "player2 = human\nPLAYER2 = hard\n"},
        {"the last of two wins", "player2 = hard\nplayer2 = easy\n", PLAYER2_EASY,
         "player2 = easy\n"},
        {"unknown keys, comments and blank lines are kept in order",
         "# mine\ncolour = blue\n\nplayer2 = hard\nvolume = 11\n", PLAYER2_HARD,
         "player2 = hard\n# mine\ncolour = blue\n\nvolume = 11\n"},
        {"a line too long to be a setting is dropped", too_long.c_str(), PLAYER2_NORMAL,
         "player2 = normal\n"},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(round_trip(c.file), c.written);
        EXPECT_EQ(gm_extra.player2, c.player2);
    }
}

// The screen modes gm.cfg cannot hold: full screen and the windows from x3 up; anything
// else leaves gm.cfg's mode in force and is not written back.
TEST_F(ExtraSettings, ScreenModeTakesFullScreenAndTheLargerMultiples)
{
    struct CASE {
        const char *name;
        const char *file;
        int screen_mode;
        const char *written;
    };
    const CASE cases[] = {
        {"full screen", "screen = full\n", GM_SCREEN_FULL, "player2 = human\nscreen = full\n"},
        {"x3", "screen = 3\n", 3, "player2 = human\nscreen = 3\n"},
        {"the largest multiple", "screen=16\n", 16, "player2 = human\nscreen = 16\n"},
        {"beyond the largest", "screen = 17\n", 0, "player2 = human\n"},
        {"the doubled window is gm.cfg's", "screen = 2\n", 0, "player2 = human\n"},
        {"a sign", "screen = -1\n", 0, "player2 = human\n"},
        {"not a number", "screen = 3x\n", 0, "player2 = human\n"},
        {"many digits", "screen = 0000000000000000000004\n", 0, "player2 = human\n"},
        {"an empty value", "screen =\n", 0, "player2 = human\n"},
        {"beside player 2", "player2 = easy\nscreen = 4\n", 4, "player2 = easy\nscreen = 4\n"},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(round_trip(c.file), c.written);
        EXPECT_EQ(gm_extra.screen_mode, c.screen_mode);
    }
}

TEST_F(ExtraSettings, MissingFileGivesTheDefaults)
{
    gm_extra.player2 = PLAYER2_HARD;
    EXPECT_EQ(gm_load_extra_settings(test_temp_path("no-such.conf").c_str()), 0);
    EXPECT_EQ(gm_extra.player2, PLAYER2_HUMAN);
}

// The safe replace itself (store/saved_file.h) keeps the old file; here only that a write
// that cannot be made is reported.
TEST_F(ExtraSettings, FailedWriteIsReported)
{
    gm_extra.player2 = PLAYER2_HARD;
    EXPECT_EQ(gm_save_extra_settings(test_temp_path("no-such-folder/gemlorn.conf").c_str()), 0);
}

TEST_F(ExtraSettings, KeptBesideTheSettingsFile)
{
    const std::string p = gm_extra_settings_path(false);
    EXPECT_EQ(p.size() >= 12 ? p.substr(p.size() - 12) : p, "gemlorn.conf");
}

} // namespace
