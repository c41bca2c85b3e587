// saved_file_test.cpp -- every saver of the program's own files (theme, font, WAV,
// animation, and the close they share) reports a write that fails as a failure, and a whole write as success.
#include <allegro.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

#include "bitmap/animation.h"
#include "bitmap/font.h"
#include "sound/wav.h"
#include "store/saved_file.h"
#include "support/test_files.h"
#include "support/test_theme.h"
#include "theme/theme.h"

namespace {

// /dev/full opens for writing and refuses every byte, as a disk with no room left does.
constexpr const char *full_disk = "/dev/full";

class SaversOfFiles : public testing::Test {
protected:
    void SetUp() override
    {
        build_test_theme(&theme);
        small_font.w = small_font.h = 2; // glyphs missing: written as zeros
        large_font.w = large_font.h = 16;
        short_sound = create_sample(8, 0, 11025, 16);
        long_sound = create_sample(8, 0, 11025, 20000);
        BITMAP *picture = create_bitmap(64, 64);
        clear_to_color(picture, 5);
        create_animation(&short_animation, 8, 8);
        animation_add_frame(&short_animation, picture);
        create_animation(&long_animation, 64, 64);
        animation_add_frame(&long_animation, picture);
        animation_add_frame(&long_animation, picture);
        destroy_bitmap(picture);
    }
    void TearDown() override
    {
        gm_destroy_theme(&theme);
        destroy_sample(short_sound);
        destroy_sample(long_sound);
        destroy_animation(&short_animation);
        destroy_animation(&long_animation);
    }
    GM_THEME theme{};
    ZELFONT small_font{}, large_font{};
    SAMPLE *short_sound = nullptr, *long_sound = nullptr;
    ANIMATION short_animation{}, long_animation{};
};

// The library holds the last few thousand bytes until the file is closed, and its close
// keeps quiet when they cannot be written: the small files fail only there.
TEST_F(SaversOfFiles, EverySaverByNameTellsAWholeWriteFromAFailedOne)
{
    struct CASE {
        const char *name;
        std::function<int(const char *)> save;
        long length; // bytes of the whole file
    };
    const CASE cases[] = {
        {"theme (fails while it is written)",
         [this](const char *p) { return gm_save_theme(&theme, p); }, gm_theme_file_length(&theme)},
        {"font (fails only as it is closed)",
         [this](const char *p) { return save_zelfont(&small_font, p); }, 6 + 256 * 2 * 2},
        {"WAV (fails only as it is closed)",
         [this](const char *p) { return wz_save_wav(p, short_sound); }, 44 + 16},
        {"animation (fails only as it is closed)",
         [this](const char *p) { return save_animation(&short_animation, p); }, 8 + 8 * 8},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.save(full_disk), 0);
        EXPECT_EQ(c.save("/nonexistent-folder/file"), 0);
        const std::string path = test_temp_path("saved");
        EXPECT_EQ(c.save(path.c_str()), 1);
        EXPECT_EQ(static_cast<long>(read_file_bytes(path).size()), c.length);
    }
}

// The stream forms see what the stream has seen so far: a long block on a full disk.
TEST_F(SaversOfFiles, StreamSaversReportAFailedWriteTheyHaveSeen)
{
    struct CASE {
        const char *name;
        std::function<int(PACKFILE *)> save;
    };
    const CASE cases[] = {
        {"font block", [this](PACKFILE *f) { return save_zelfont_fp(&large_font, f); }},
        {"WAV block", [this](PACKFILE *f) { return wz_save_wav_fp(f, long_sound); }},
        {"animation block", [this](PACKFILE *f) { return save_animation_fp(&long_animation, f); }},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        PACKFILE *full = pack_fopen(full_disk, "w");
        ASSERT_NE(full, nullptr);
        EXPECT_EQ(c.save(full), 0);
        pack_fclose(full);
        PACKFILE *fine = pack_fopen(test_temp_path("block").c_str(), "w");
        ASSERT_NE(fine, nullptr);
        EXPECT_EQ(c.save(fine), 1);
        pack_fclose(fine);
    }
}

TEST(SavedFile, CloseTellsWhetherEveryByteArrived)
{
    struct CASE {
        const char *name;
        const char *path;
        long written, claimed;
        int result;
    };
    const std::string scratch = test_temp_path("closed");
    const CASE cases[] = {
        {"a whole file", scratch.c_str(), 100, 100, 1},
        {"a full disk, the bytes still buffered", full_disk, 100, 100, 0},
        {"a full disk, the bytes flushed on the way", full_disk, 10000, 10000, 0},
        {"a file shorter than was written", scratch.c_str(), 100, 101, 0},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        PACKFILE *f = pack_fopen(c.path, "w");
        ASSERT_NE(f, nullptr);
        for (long i = 0; i < c.written; i++)
            pack_putc(static_cast<int>(i & 0xff), f);
        EXPECT_EQ(gm_close_saved_file(f, c.path, c.claimed), c.result);
    }
}

// The player's files are opened only when they are plain files, and never wait: a pipe with
// no writer would hold a blocking open for good.
TEST(PlayerFile, OpensOnlyPlainFilesAndNeverWaits)
{
    const std::string plain = write_temp_file("plain", BYTES{'a', 'b', 'c'});
    struct CASE {
        const char *name;
        std::string path;
        GM_OPENED_FILE opened;
    };
    const std::string pipe = test_temp_path("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string link = test_temp_path("link"), dangling = test_temp_path("dangling"),
                      loop = test_temp_path("loop"), folder = test_temp_path("folder");
    ASSERT_EQ(symlink(plain.c_str(), link.c_str()), 0);
    ASSERT_EQ(symlink(test_temp_path("nothing").c_str(), dangling.c_str()), 0);
    ASSERT_EQ(symlink(loop.c_str(), loop.c_str()), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    // The device is reached through a link of the scratch folder: were a save ever to replace
    // it, only the link would go, never the system's device.
    const std::string device = test_temp_path("device");
    ASSERT_EQ(symlink("/dev/zero", device.c_str()), 0);
    const CASE cases[] = {
        {"a plain file", plain, GM_FILE_OPENED},
        {"a link to a plain file", link, GM_FILE_OPENED},
        {"nothing there", test_temp_path("absent"), GM_FILE_MISSING},
        {"below a plain file", plain + "/below", GM_FILE_MISSING},
        {"a link to nothing", dangling, GM_FILE_MISSING},
        {"a pipe", pipe, GM_FILE_UNREADABLE},
        {"a loop of links", loop, GM_FILE_UNREADABLE},
        {"a folder", folder, GM_FILE_UNREADABLE},
        {"a link to a device", device, GM_FILE_UNREADABLE},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        GM_OPENED_FILE opened = GM_FILE_MISSING;
        PACKFILE *f = gm_open_player_file(c.path.c_str(), &opened);
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(f != nullptr, c.opened == GM_FILE_OPENED);
        if (f) {
            char got[4] = {};
            EXPECT_EQ(pack_fread(got, 4, f), 3);
            EXPECT_STREQ(got, "abc");
            pack_fclose(f);
        }
        // What could not be read is never replaced.
        if (c.opened == GM_FILE_UNREADABLE) {
            EXPECT_EQ(
                gm_replace_file(c.path.c_str(), 2, [](PACKFILE *w) { pack_fwrite("xy", 2, w); }),
                0);
            EXPECT_NE(std::strstr(gm_save_failure(), "could not be read"), nullptr)
                << gm_save_failure();
        }
    }
    struct stat st;
    ASSERT_EQ(lstat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(lstat(loop.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// The replacement must be exactly the bytes it was given: a writer that puts fewer than it
// promised fails, and a failed save says why.
TEST(ReplacedFile, AShortFileIsAFailureAndSaysSo)
{
    const std::string path = write_temp_file("short", BYTES{'o', 'l', 'd'});
    EXPECT_EQ(gm_replace_file(path.c_str(), 5, [](PACKFILE *w) { pack_fwrite("new", 3, w); }), 0);
    EXPECT_EQ(read_file_bytes(path), (BYTES{'o', 'l', 'd'}));
    EXPECT_NE(std::strstr(gm_save_failure(), "short: not all of it could be written"), nullptr)
        << gm_save_failure();
    EXPECT_TRUE(leftover_temporaries(path).empty());
    EXPECT_EQ(gm_replace_file(path.c_str(), 3, [](PACKFILE *w) { pack_fwrite("new", 3, w); }), 1);
    EXPECT_EQ(read_file_bytes(path), (BYTES{'n', 'e', 'w'}));
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << "made with the permissions of a plain file";
}

} // namespace
