// sound_test.cpp -- the sound layer without a sound card: which effects really play,
// the channel counter, loads while the layer is stopped, and the helpers' arithmetic.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "sound/sound.h"
#include "sound/wav.h"

namespace {

struct PLAYED {
    SAMPLE *sample;
    int pan, frequency;
};
// Filled by hear() and emptied in SetUp, so the indices a test checks count from its own first
// audible call.
std::vector<PLAYED> heard;

void hear(SAMPLE *sample, int pan, int frequency) { heard.push_back({sample, pan, frequency}); }

// The layer is marked running by hand: with no sound driver the library plays into nothing.
struct SoundLayerTest : testing::Test {
    SAMPLE *sample = nullptr;
    void SetUp() override
    {
        sample = create_sample(8, 0, 11025, 32);
        heard.clear();
        k7ss_play_observer = hear;
        k7ss_initialized = 1;
        k7ss_sound_on = 1;
        // Also puts the channel counter back to 0, which the cycle test relies on for its first
        // expected value.
        k7ss_set_effects_channels(4);
    }
    void TearDown() override
    {
        k7ss_play_observer = nullptr;
        k7ss_initialized = 0;
        k7ss_sound_on = 1;
        k7ss_set_effects_channels(4);
        destroy_sample(sample);
    }
};

// Seven calls leave three entries. The other four each have one cause of silence: a null sample,
// disabled effects, zero channels, a stopped layer. Effects and channels are restored before the
// next cause is tried, so the causes do not mask one another.
TEST_F(SoundLayerTest, OnlyPlayableEffectsAreHeard)
{
    k7ss_play_sound(sample, 90, -1);
    k7ss_play_sound_ex(sample, 5, 6, 166, 22050);
    k7ss_play_sound_reserved(sample, 1, 128, 22050);
    k7ss_play_sound(nullptr, 128, 22050);
    k7ss_disable_effects();
    k7ss_play_sound(sample, 128, 22050);
    k7ss_enable_effects();
    k7ss_set_effects_channels(0);
    k7ss_play_sound(sample, 128, 22050);
    k7ss_set_effects_channels(4);
    k7ss_initialized = 0;
    k7ss_play_sound(sample, 128, 22050);

    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].sample, sample);
    EXPECT_EQ(heard[0].pan, 90);
    EXPECT_EQ(heard[0].frequency, -1);
    EXPECT_EQ(heard[1].pan, 166);
    EXPECT_EQ(heard[2].pan, 128);
}

TEST_F(SoundLayerTest, ChannelCounterCyclesAndRestarts)
{
    k7ss_set_effects_channels(3);
    const int expected[] = {1, 2, 0, 1};
    for (int after : expected) {
        k7ss_play_sound(sample, 128, 22050);
        EXPECT_EQ(k7ss_effects_channel, after);
    }
    // The counter stands at 1 here, so the 0 below shows that setting even the same count restarts
    // it.
    k7ss_set_effects_channels(3);
    EXPECT_EQ(k7ss_effects_channel, 0);
}

TEST_F(SoundLayerTest, StoppedLayerLoadsNothingAndReadsNothing)
{
    char path[] = "/tmp/gm_sound_test_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    wz_save_wav(path, sample);

    k7ss_initialized = 0;
    EXPECT_EQ(k7ss_load_wav_fn(path), nullptr);
    PACKFILE *f = pack_fopen(path, "r");
    EXPECT_EQ(k7ss_load_wav_fp(f), nullptr);
    // 'R' is the first byte of "RIFF": the refused load must not consume any of the caller's
    // stream.
    EXPECT_EQ(pack_getc(f), 'R'); // the stream did not move
    pack_fclose(f);

    k7ss_initialized = 1;
    SAMPLE *loaded = k7ss_load_wav_fn(path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->len, 32u);
    k7ss_free_wav(loaded);
    k7ss_free_wav(nullptr);
    k7ss_save_wav_fn(nullptr, path); // a null sound writes nothing
    remove(path);
}

TEST(SoundHelperTest, PlaceSoundScalesAndClamps)
{
    struct CASE {
        int value, scale, expected;
    };
    // The result is value * scale / 256, held to 0..255: 100 * 128 / 256 = 50, 300 is cut to 255,
    // -5 is raised to 0, and 3 * 85 = 255 falls just short of 256 and gives 0.
    const CASE cases[] = {
        {100, 256, 100}, {100, 128, 50}, {-5, 256, 0}, {300, 256, 255}, {3, 85, 0}};
    for (const CASE &c : cases)
        EXPECT_EQ(k7ss_place_sound(c.value, c.scale), c.expected);
}

// Runs without the fixture, so it needs k7ss_initialized to be 0, the value TearDown leaves
// behind.
TEST(SoundHelperTest, StoppedLayerPlaysNoMusic)
{
    k7ss_stop_mod();
    EXPECT_EQ(k7ss_play_mod("gm.xm"), 0) << "nothing is loaded while the layer is stopped";
    k7ss_set_music_pattern(64);
    EXPECT_EQ(k7ss_num_patterns, 0);
    EXPECT_EQ(k7ss_mod_file, 0);
}

} // namespace
