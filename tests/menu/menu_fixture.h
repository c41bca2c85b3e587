// menu_fixture.h -- the menus on memory bitmaps: the generated gm.dat loaded once, the
// tree built fresh for each test, sounds heard through the sound layer's observer, frames
// seen through the present hook and the keyboard simulated through the library's key array.
#pragma once

#include <allegro.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bitmap/font.h"
#include "display/display.h"
#include "gfx/transitions.h"
#include "menu/key_binding.h"
#include "menu/menu.h"
#include "menu/menu_tree.h"
#include "modes/joystick.h"
#include "sound/sound.h"
#include "store/config.h"
#include "theme/front_data.h"

namespace menu_test {

inline std::vector<SAMPLE *> &heard()
{
    static std::vector<SAMPLE *> list;
    return list;
}

inline void hear(SAMPLE *sample, int, int) { heard().push_back(sample); }

inline int &frames_presented()
{
    static int n = 0;
    return n;
}

inline void count_frame(BITMAP *) { frames_presented()++; }

// Loads the front end's data from the built game once for the whole test program, and
// again after a test that released it (the logo tests do).
inline bool load_game_data()
{
    static bool loaded = false;
    if (loaded && gm_menu_bg_image)
        return true;
    const char *dir = std::getenv("GAME_DIR");
    char old_dir[1024];
    if (!dir || !getcwd(old_dir, sizeof old_dir) || chdir(dir) != 0)
        return false;
    k7ss_initialized = 1; // sounds are read only while the layer runs
    gm_load_data();
    loaded = chdir(old_dir) == 0 && gm_menu_bg_image && gm_sound[0];
    return loaded;
}

// True when every pixel the font sets for the text is there in bp at (x, y).
inline bool shows_text(BITMAP *bp, ZELFONT *font, int x, int y, const char *text)
{
    const int w = font->w * static_cast<int>(std::strlen(text)), h = font->h;
    BITMAP *ink = create_bitmap(w, h);
    clear_to_color(ink, 0);
    zel_textout(ink, font, 0, 0, text);
    int set = 0;
    bool same = true;
    for (int j = 0; j < h && same; j++)
        for (int i = 0; i < w && same; i++) {
            const int c = getpixel(ink, i, j);
            if (c == 0)
                continue;
            set++;
            same = getpixel(bp, x + i, y + j) == c;
        }
    destroy_bitmap(ink);
    return same && set > 0;
}

class MenuFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(load_game_data()) << "needs the built game in GAME_DIR";
        if (!screen_buffer)
            screen_buffer = create_bitmap(320, 240);
        if (!gef_screen)
            gef_init(320, 240);
        reset_options();
        gm_screen_mode = 1;
        gm_options.vsync = 0;
        gm_options.transitions = 0;
        gm_options.joystick = 0;
        gm_register_menu_tree();
        initialize_menus();
        current_menu = MENU_MAIN;
        menu_quit = 0;
        dlet = 0;
        blet = 1;
        cc_flag = -1;
        release_all_keys();
        k7ss_initialized = 1;
        k7ss_sound_on = 1;
        k7ss_effects_channels = 4;
        k7ss_play_observer = hear;
        heard().clear();
        frames_presented() = 0;
        gm_present_hook = count_frame;
    }
    void TearDown() override
    {
        k7ss_play_observer = nullptr;
        gm_present_hook = nullptr;
        release_all_keys();
        zel_joy_enabled = 0;
        num_joysticks = 0;
    }

    static void release_all_keys()
    {
        for (int k = 0; k < KEY_MAX; k++)
            key[k] = 0;
    }

    // One frame with the key held: pressed again before the frame, as a held key reads.
    static void frame_with_key(int code)
    {
        key[code] = 1;
        do_menu_controls();
    }

    GM_MENU &menu(int m) { return gm_menu[m]; }
    int times_heard(int slot)
    {
        int n = 0;
        for (SAMPLE *s : heard())
            n += s == gm_sound[slot];
        return n;
    }
};

} // namespace menu_test
