// display_probe.cpp -- starts the game's services in a given folder, sets the display for
// a logical screen in a given screen mode, presents a test picture and reports what the
// display shows; then shuts down as the game does (which writes gm.cfg).
// Usage: display_probe DIR SCREEN_MODE W H
#include <allegro.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "shell/display.h"
#include "shell/startup.h"
#include "store/config.h"

namespace {

// A picture whose pixel colour encodes its position, so the display can be read back.
BITMAP *make_picture(int w, int h)
{
    BITMAP *b = create_bitmap(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            putpixel(b, x, y, 1 + (x + 3 * y) % 250);
    return b;
}

// Where the picture's top-left pixel landed and how big one picture pixel is on screen.
void report_picture(int w, int h)
{
    for (int y = 0; y < SCREEN_H; y++)
        for (int x = 0; x < SCREEN_W; x++)
            if (getpixel(screen, x, y) != 0) {
                int scale = 1;
                while (x + scale < SCREEN_W && getpixel(screen, x + scale, y) == getpixel(screen, x, y))
                    scale++;
                std::printf("picture %d %d at %d %d scale %d\n", w, h, x, y, scale);
                return;
            }
    std::printf("picture %d %d missing\n", w, h);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5 || chdir(argv[1]) != 0)
        return 2;
    nosound = 1;
    gm_init();
    gm_screen_mode = static_cast<int8_t>(std::atoi(argv[2]));
    const int w = std::atoi(argv[3]), h = std::atoi(argv[4]);
    gm_options.vsync = 0;
    gm_gfx_mode(320, 240, default_palette);
    std::printf("display %d %d mode %d\n", SCREEN_W, SCREEN_H, gm_screen_mode);
    clear_to_color(screen, 0);
    BITMAP *picture = make_picture(w, h);
    gm_screen_blit(picture);
    report_picture(w, h);
    std::fflush(stdout);
    rest(300); // long enough for a screenshot of the window
    destroy_bitmap(picture);
    gm_exit();
    return 0;
}
END_OF_MAIN()
