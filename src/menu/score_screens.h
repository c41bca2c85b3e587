// score_screens.h -- the screens of the high-score tables: the sequence after a one-player
// game (rank, name entry, table, save) and the tables shown from the Scores menus.
#pragma once

#include <allegro.h>
#include <cstdint>

#include "store/scores.h"

struct GM_GAME;

extern int32_t fdark;      // while a new entry is on screen its place + 1, otherwise 0
extern int32_t fred;       // 1 when the entry being typed is red (places 3..9), 0 green
extern int32_t gm_new_row; // the row of the entry just made while its table is shown, or -1

// Opens the row of the game's result (core_game_result) at the place.
void gm_make_room(const GM_GAME *gp, GM_SCORES *sp, int place);

// Whether a typed character is kept in a name: the entry and table fonts must draw it.
bool gm_name_character(int code);
// Lets the player type a name at (x, y) over the table, under a line that says what is
// asked; a long name is squeezed to keep off its score. Returns it in a new 256-byte
// buffer that the caller releases. Enter or Escape ends it, keeping what was typed.
char *gm_get_string(BITMAP *bp, GM_SCORES *sp, int table, int x, int y);
// Types the name of the new entry at the place into its open row.
void gm_enter_name(const GM_GAME *gp, GM_SCORES *sp, int place);

// One table at its place on the screen, with its title, never dimmed.
void draw_high_scores(BITMAP *bp, GM_SCORES *sp, int table);
// The same displaced by (x, y), with every row but the new entry's dimmed while fdark is
// above 0, and the title only when `title` is not 0.
void draw_high_scores_pos(BITMAP *bp, GM_SCORES *sp, int table, int x, int y, int title);
// The whole high-score screen of gm_scores displaced by (x, y): background, heading, table.
void draw_high_score_screen(BITMAP *bp, int table, int x, int y);

void gm_initialize_scores(); // the 320 x 240 display again
// After a one-player game: rank it, take the name if it placed, show the table, save.
void high_scores(BITMAP *bp, GM_GAME *gp, GM_SCORES *sp);
// Shows the table chosen in the Scores menus until Escape, then returns to that menu.
void show_scores();
// Plays the last game's replay (replays/last.gmr) and comes back to the menu; says so
// briefly when there is none.
void show_last_game();
// Shows a table after a game until Escape, then brings the main menu back.
void show_scores_immediate(int table);
