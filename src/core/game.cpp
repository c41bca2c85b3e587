// game.cpp -- (being written) TEMPORARY STUBS: replace this whole file.
#include "core/game.h"

GM_GAME gm_game[2]{};
std::atomic<int32_t> drop_amount[2]{};
int8_t type_chart[5]{};
int8_t chart_size{};
uint8_t gm_game_mode{};
int initialize_game(GM_GAME *game, GM_THEME *theme, int player, int mode, int level) { return {}; }
void destroy_game(GM_GAME *game) { }
