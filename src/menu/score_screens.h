// score_screens.h -- the screens of the high-score tables: the sequence after a one-player
// game (rank, name entry, table, save) and the tables shown from the Scores menus.
#pragma once

#include <allegro.h>
#include <cstdint>

struct GM_GAME;
struct GM_SCORES;

extern int32_t gm_place; // place of the last one-player game, 0..9, or 10 for none

void high_scores(BITMAP *bp, GM_GAME *gp, GM_SCORES *sp);
void show_scores();
void show_scores_immediate(int table);
