// game.cpp -- the two player records and the shared counters.
#include "core/game.h"

GM_GAME gm_game[2]{};
int32_t drop_amount[2]{};
int8_t type_chart[5]{};
int8_t chart_size{};
uint8_t gm_game_mode{};
