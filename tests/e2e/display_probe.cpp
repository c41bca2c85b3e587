// display_probe.cpp -- starts the game's services in a given folder, sets the display for
// a logical screen in a given screen mode, presents a test picture and reports what the
// display shows; then shuts down as the game does (which writes gm.cfg).
// Usage: display_probe DIR SCREEN_MODE W H [GAME_W GAME_H | force NEW_MODE]
// SCREEN_MODE "saved" keeps the mode the settings files gave at start-up.
// With GAME_W GAME_H it goes on as a game does: the front end's size asked for again, a
// game screen of the given size, and the front end's size once more, reporting each.
// With "force NEW_MODE" it changes the screen mode as the Graphics menu does and sets the
// front end's display again with gm_gfx_mode_force, reporting it and the mode kept.
// Before shutting down it waits for a file "probe.go" in DIR, so the window can be
// inspected for as long as that takes.
#include <allegro.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "display/display.h"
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
                while (x + scale < SCREEN_W &&
                       getpixel(screen, x + scale, y) == getpixel(screen, x, y))
                    scale++;
                std::printf("picture %d %d at %d %d scale %d\n", w, h, x, y, scale);
                return;
            }
    std::printf("picture %d %d missing\n", w, h);
}

// Asks for a logical size with a palette of its own and reports the display, whether the
// mark left on the old display survived (it does only when the mode was not set again),
// whether the palette was taken and the GUI's colours.
void report_request(int w, int h, int shade, void (*set_mode)(int, int, PALETTE) = gm_gfx_mode,
                    const char *what = "request")
{
    putpixel(screen, 0, 0, 7);
    PALETTE wanted, got;
    for (int i = 0; i < PAL_SIZE; i++)
        wanted[i] = RGB{static_cast<unsigned char>(shade), static_cast<unsigned char>(i % 64),
                        static_cast<unsigned char>((i * 7) % 64), 0};
    gui_fg_color = gui_bg_color = 0;
    set_mode(w, h, wanted);
    get_palette(got);
    bool same = true;
    for (int i = 0; i < PAL_SIZE; i++)
        same = same && got[i].r == wanted[i].r && got[i].g == wanted[i].g &&
               got[i].b == wanted[i].b;
    std::printf("%s %d %d: display %d %d %s palette %s gui %d %d\n", what, w, h, SCREEN_W, SCREEN_H,
                getpixel(screen, 0, 0) == 7 ? "kept" : "set", same ? "taken" : "missed",
                gui_fg_color, gui_bg_color);
}

} // namespace

int main(int argc, char **argv)
{
    if ((argc != 5 && argc != 7) || chdir(argv[1]) != 0)
        return 2;
    nosound = 1;
    gm_init();
    if (std::strcmp(argv[2], "saved") != 0)
        gm_screen_mode = static_cast<int8_t>(std::atoi(argv[2]));
    const int w = std::atoi(argv[3]), h = std::atoi(argv[4]);
    gm_options.vsync = 0;
    gm_gfx_mode(320, 240, default_palette);
    std::printf("display %d %d mode %d\n", SCREEN_W, SCREEN_H, gm_screen_mode);
    clear_to_color(screen, 0);
    BITMAP *picture = make_picture(w, h);
    gm_screen_blit(picture);
    report_picture(w, h);
    if (argc == 7 && !std::strcmp(argv[5], "force")) {
        gm_screen_mode = static_cast<int8_t>(std::atoi(argv[6]));
        report_request(320, 240, 40, gm_gfx_mode_force, "force");
        std::printf("mode %d\n", gm_screen_mode);
    } else if (argc == 7) {
        report_request(320, 240, 10);
        report_request(std::atoi(argv[5]), std::atoi(argv[6]), 20);
        report_request(320, 240, 30);
    }
    std::printf("ready\n");
    std::fflush(stdout);
    while (!exists("probe.go"))
        rest(10);
    destroy_bitmap(picture);
    gm_exit();
    return 0;
}
END_OF_MAIN()
