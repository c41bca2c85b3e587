// heartbeat.cpp -- linked only into the soak build of the game: counts every presented frame
// and writes the counts to the file named by GEMLORN_HEARTBEAT, so the soak driver can tell
// a hang (no new frame) from a quiet screen, and report what it covered: frames, games,
// menu screens, then the games of each mode 0 to 8.
#include <allegro.h>
#include <cstdio>
#include <cstdlib>

#include "core/game.h"
#include "display/display.h"
#include "menu/menu.h"
#include "theme/front_data.h"
#include "theme/theme.h"

namespace {

const char *beat_file = nullptr;
long frames = 0;
long games = 0;          // times a game screen followed a front-end screen
long menu_screens = 0;   // times the menu on screen changed
long mode_games[9] = {}; // games by mode number
bool in_game = false;
int last_menu = -1;

void write_counts()
{
    FILE *f = fopen(beat_file, "w");
    if (!f)
        return;
    fprintf(f, "%ld %ld %ld", frames, games, menu_screens);
    for (long n : mode_games)
        fprintf(f, " %ld", n);
    fprintf(f, "\n");
    fclose(f);
}

void count_frame(BITMAP *bitmap)
{
    ++frames;
    const bool game_screen = bitmap != screen_buffer && bitmap == gm_theme.canvas;
    if (game_screen && !in_game) {
        ++games;
        const int mode = gm_game[0].mode;
        if (mode >= 0 && mode < 9)
            ++mode_games[mode];
    }
    in_game = game_screen;
    if (!game_screen && current_menu != last_menu) {
        ++menu_screens;
        last_menu = current_menu;
    }
    write_counts(); // every frame: the driver counts its pauses in frames
    // Present as the game always does: the hook only watches.
    gm_present_hook = nullptr;
    gm_screen_blit(bitmap);
    gm_present_hook = count_frame;
}

struct INSTALL_HEARTBEAT {
    INSTALL_HEARTBEAT()
    {
        beat_file = getenv("GEMLORN_HEARTBEAT");
        if (beat_file && *beat_file)
            gm_present_hook = count_frame;
    }
} install_heartbeat;

} // namespace
