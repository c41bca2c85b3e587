// how_to_play.h -- the "How to Play" page: the rules in a few lines, small pictures of a
// run, a wild card and a bomb, and both players' keys as they are bound now.
#pragma once

#include <allegro.h>

// The page into bp displaced by (x, y), for the slides and the wait.
void draw_how_to_play(BITMAP *bp, int x, int y);
// The Play menu's "How to Play": the page slides in, stays until Escape or the first
// joystick's second button, and slides out again.
void show_how_to_play();
