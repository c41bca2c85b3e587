// music_test.cpp -- the music player without a sound card: the shipped songs load and sound,
// with a full bass and room at their peaks; the volume scales what is rendered, stop
// silences, and damaged modules are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "sound/sound.h"
#include "support/test_files.h"

namespace {

std::string game_dir()
{
    const char *d = std::getenv("GAME_DIR");
    return d ? d : "game";
}

constexpr int one_second = 44100;

std::vector<int16_t> render(int frames)
{
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 1);
    k7ss_render_music(out.data(), frames);
    return out;
}

double rms(const std::vector<int16_t> &v)
{
    double sum = 0;
    for (int16_t s : v)
        sum += double(s) * s;
    return std::sqrt(sum / v.size());
}

struct MusicTest : testing::Test {
    void SetUp() override
    {
        k7ss_music_rate = one_second;
        k7ss_music_volume = 100;
    }
    void TearDown() override
    {
        k7ss_stop_mod();
        k7ss_music_volume = 100;
    }
};

// Every song the game names: the two front-end songs and one per shipped theme.
const char *const shipped_songs[] = {"gm.dat#menu_music", "gm.dat#highs_music", "gm.xm",
                                     "cavern.xm", "aurora.xm"};

TEST_F(MusicTest, ShippedSongsLoadSoundAndLastHalfAMinute)
{
    for (const char *song : shipped_songs) {
        SCOPED_TRACE(song);
        ASSERT_EQ(k7ss_load_music((game_dir() + "/" + song).c_str()), 1);
        EXPECT_EQ(k7ss_mod_file, 1);
        // Fewer than 32 patterns: the pause and end-of-game jumps are not used.
        EXPECT_GT(k7ss_num_patterns, 0);
        EXPECT_LT(k7ss_num_patterns, 32);
        EXPECT_GE(k7ss_music_length_ms(), 30000);
        EXPECT_LE(k7ss_music_length_ms(), 180000);
        render(one_second / 2); // past a quiet first beat
        const double level = rms(render(one_second));
        EXPECT_GT(level, 1000.0);  // clearly audible ...
        EXPECT_LT(level, 12000.0); // ... and leaves room for the effects
    }
}

// Share of a stereo signal's energy below 150 Hz: the mono sum through four cascaded
// two-pole low-passes at 150 Hz (steep enough that little above 300 Hz leaks through).
double share_below_150_hz(const std::vector<int16_t> &v)
{
    const double w = std::tan(M_PI * 150.0 / one_second), q = std::sqrt(0.5);
    const double n = 1 / (1 + w / q + w * w);
    const double b0 = w * w * n, b1 = 2 * b0, a1 = 2 * (w * w - 1) * n,
                 a2 = (1 - w / q + w * w) * n;
    double x1[4] = {}, x2[4] = {}, y1[4] = {}, y2[4] = {}, all = 0, low = 0;
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
        double x = (v[i] + v[i + 1]) / 2.0;
        all += x * x;
        for (int k = 0; k < 4; k++) {
            const double y = b0 * x + b1 * x1[k] + b0 * x2[k] - a1 * y1[k] - a2 * y2[k];
            x2[k] = x1[k], x1[k] = x, y2[k] = y1[k], y1[k] = y;
            x = y;
        }
        low += x * x;
    }
    return all > 0 ? low / all : 0;
}

// The songs have a full bottom, and they still never come near clipping. The filter
// takes some of what lies just under 150 Hz, so it reads 43 to 61 % where a brick-wall
// filter (bench/song_bass.sh) reads 66 to 82 %; the thin songs read 5 to 28 % here.
TEST_F(MusicTest, ShippedSongsHaveAFullBassAndRoomAtThePeaks)
{
    for (const char *song : shipped_songs) {
        SCOPED_TRACE(song);
        ASSERT_EQ(k7ss_load_music((game_dir() + "/" + song).c_str()), 1);
        const std::vector<int16_t> v = render(20 * one_second);
        int peak = 0;
        for (int16_t s : v)
            peak = std::max(peak, std::abs(int(s)));
        EXPECT_GE(share_below_150_hz(v), 0.40);
        EXPECT_LT(peak, 24000); // 2.7 dB below full scale at the loudest
    }
}

TEST_F(MusicTest, VolumeScalesAndZeroIsSilent)
{
    const std::string song = game_dir() + "/gm.dat#menu_music";
    struct CASE {
        int volume;
        double ratio; // expected level against volume 100
    };
    const CASE cases[] = {{100, 1.0}, {50, 0.5}, {10, 0.1}, {0, 0.0}};
    double full = 0;
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.volume);
        k7ss_music_volume = c.volume; // the layer is stopped: no output to start
        ASSERT_EQ(k7ss_load_music(song.c_str()), 1);
        render(one_second / 2);
        const double level = rms(render(one_second));
        if (c.volume == 100)
            full = level;
        EXPECT_NEAR(level, full * c.ratio, full * 0.01 + 1.0);
    }
}

TEST_F(MusicTest, StopSilencesAndForgetsTheSong)
{
    ASSERT_EQ(k7ss_load_music((game_dir() + "/gm.dat#menu_music").c_str()), 1);
    k7ss_set_music_pattern(1); // a jump inside the song keeps it playing
    EXPECT_GT(rms(render(one_second)), 0.0);
    k7ss_set_music_pattern(500); // past the end: ignored
    k7ss_stop_mod();
    EXPECT_EQ(k7ss_mod_file, 0);
    EXPECT_EQ(k7ss_num_patterns, 0);
    std::vector<int16_t> out(2000, 7);
    EXPECT_EQ(k7ss_render_music(out.data(), 1000), 0);
    for (int16_t s : out)
        ASSERT_EQ(s, 0);
    k7ss_stop_mod(); // twice is harmless
}

TEST_F(MusicTest, DamagedModulesAreRefused)
{
    const BYTES good = read_file_bytes(game_dir() + "/gm.xm");
    ASSERT_GT(good.size(), 400u);
    BYTES wrong_magic = good;
    wrong_magic[0] = 'X';
    BYTES bad_header_size = good;
    bad_header_size[60] = 0xFF, bad_header_size[61] = 0xFF, bad_header_size[62] = 0xFF;
    BYTES huge_pattern_count = good;
    huge_pattern_count[70] = 0xFF, huge_pattern_count[71] = 0xFF;
    struct CASE {
        const char *name;
        BYTES bytes;
    };
    const CASE cases[] = {
        {"empty", {}},
        {"header only", BYTES(good.begin(), good.begin() + 60)},
        {"cut in the patterns", BYTES(good.begin(), good.begin() + 340)},
        {"wrong magic", wrong_magic},
        {"header size out of the file", bad_header_size},
        {"too many patterns", huge_pattern_count},
        {"noise", BYTES(3000, 0x5A)},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write_temp_file("damaged.xm", c.bytes);
        EXPECT_EQ(k7ss_load_music(path.c_str()), 0);
        EXPECT_EQ(k7ss_mod_file, 0);
        std::vector<int16_t> out(200, 7);
        EXPECT_EQ(k7ss_render_music(out.data(), 100), 0);
        EXPECT_EQ(out[0], 0);
    }
    EXPECT_EQ(k7ss_load_music((game_dir() + "/no-such-song.xm").c_str()), 0);
    EXPECT_EQ(k7ss_load_music(nullptr), 0);
}

} // namespace
