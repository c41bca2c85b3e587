// front_fixture.h -- a front end without a display for the logo and credits tests: the
// shipped gm.dat loaded from the game folder, the sound layer marked running so every
// effect is heard, every presented frame counted, and no retrace waits.
#pragma once

#include <allegro.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "display/display.h"
#include "gfx/transitions.h"
#include "sound/sound.h"
#include "store/config.h"
#include "theme/front_data.h"

struct HEARD {
    SAMPLE *sample;
    int pan, frequency;
    int after_frames; // frames presented before it was played
};

struct FRONT_STATE {
    int frames = 0;
    std::vector<HEARD> heard;
    void (*on_frame)(BITMAP *b) = nullptr; // called for every presented frame after counting
};
inline FRONT_STATE front;

inline void front_present(BITMAP *b)
{
    front.frames++;
    if (front.on_frame)
        front.on_frame(b);
}

inline void front_hear(SAMPLE *s, int pan, int frequency)
{
    front.heard.push_back({s, pan, frequency, front.frames});
}

inline bool same_pixels(BITMAP *a, BITMAP *b)
{
    if (a->w != b->w || a->h != b->h)
        return false;
    for (int y = 0; y < a->h; y++)
        if (std::memcmp(a->line[y], b->line[y], static_cast<size_t>(a->w)))
            return false;
    return true;
}

class FrontEndTest : public testing::Test {
protected:
    char old_dir[4096]{};
    void SetUp() override
    {
        ASSERT_NE(getcwd(old_dir, sizeof old_dir), nullptr);
        const char *d = std::getenv("GAME_DIR");
        ASSERT_EQ(chdir(d ? d : "game"), 0);
        ASSERT_TRUE(exists("gm.dat"));
        front = FRONT_STATE{};
        for (int i = 0; i < KEY_MAX; i++)
            key[i] = 0;
        k7ss_initialized = 1;
        k7ss_sound_on = 1;
        k7ss_set_effects_channels(4);
        gm_load_data();
        gef_init(320, 240);
        gm_options.vsync = 0;
        gm_options.transitions = 1;
        gm_screen_mode = 1;
        k7ss_play_observer = front_hear;
        gm_present_hook = front_present;
    }
    void TearDown() override
    {
        gm_present_hook = nullptr;
        k7ss_play_observer = nullptr;
        for (int i = 0; i < KEY_MAX; i++)
            key[i] = 0;
        gef_exit();
        gm_free_data();
        if (screen_buffer)
            destroy_bitmap(screen_buffer);
        screen_buffer = nullptr;
        k7ss_initialized = 0;
        EXPECT_EQ(chdir(old_dir), 0);
    }
    // How often the given sample was heard.
    static int times_heard(SAMPLE *s)
    {
        int n = 0;
        for (const HEARD &h : front.heard)
            n += h.sample == s;
        return n;
    }
};
