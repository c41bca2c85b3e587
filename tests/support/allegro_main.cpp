// allegro_main.cpp -- the unit tests' entry: the library runs without a display (memory
// bitmaps, drawing and packed files work; timers, keyboard and windows do not), and every
// wait runs on the test clock, which moves on at once.
#define ALLEGRO_NO_MAGIC_MAIN
#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

// The rules alone wait for nothing: their tests link no wait clock (GM_RULES_ALONE).
#ifndef GM_RULES_ALONE
#include "display/wait_clock.h"
#endif

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return 2;
    set_color_depth(8);
#ifndef GM_RULES_ALONE
    gm_use_test_clock(nullptr);
#endif
    return RUN_ALL_TESTS();
}
