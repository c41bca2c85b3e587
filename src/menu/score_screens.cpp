// score_screens.cpp -- the high-score screens (stand-in until they are written).
#include "menu/score_screens.h"

int32_t gm_place = 10;

void high_scores(BITMAP *, GM_GAME *, GM_SCORES *) {}

void show_scores() {}

void show_scores_immediate(int) {}
