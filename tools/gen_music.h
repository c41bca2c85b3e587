// gen_music.h -- the composer of the game's songs: the menu song, the score-table song and
// one per shipped theme, each a short loopable XM module in a light puzzle-game style.
#pragma once

#include <cstdint>
#include <vector>

// The song by its name: "menu_music", "highs_music" or a shipped theme's folder name
// ("gm", "cavern", "aurora"); empty for an unknown name.
std::vector<uint8_t> compose_song(const char *name);

// Every name compose_song knows, front-end songs first.
extern const char *const song_names[5];
