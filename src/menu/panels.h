// panels.h -- the value panels that show the current settings beside the items of the
// settings, start and score-selection menus.
#pragma once

#include <allegro.h>

// The panel of the given menu index, drawn into bp; only the panels of the menus that
// slide (the two score selectors and the key bindings) take the offset x, y.
void draw_value_panel(int menu, BITMAP *bp, int x, int y);

void audio_menu_update(BITMAP *bp);
void game_menu_update(BITMAP *bp);
void graphics_menu_update(BITMAP *bp);
void play_1p_classic_menu_update(BITMAP *bp);
void play_2pn_top_score_menu_update(BITMAP *bp);
void play_1p_destroyer_menu_update(BITMAP *bp);
void play_1p_frenzy_menu_update(BITMAP *bp);
void destroyer_scores_menu_update(BITMAP *bp, int x, int y);
void frenzy_scores_menu_update(BITMAP *bp, int x, int y);
void joystick_menu_update(BITMAP *bp);
