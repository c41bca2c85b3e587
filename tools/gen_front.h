// gen_front.h -- the front end's pictures, fonts and selection marker, and the maker's logo,
// all drawn in one palette: the menu palette.
#pragma once

#include <allegro.h>

#include "bitmap/animation.h"
#include "bitmap/font.h"

// Fills the menu palette. Entries 217/220 frame a volume bar (dim/selected), 219/222 fill
// it, 234 and 238 are the dialog foreground and background of the file selector.
void build_front_palette(PALETTE pal);

BITMAP *make_menu_background();                 // 320 x 240
BITMAP *make_title(BITMAP *background);         // drawn at (0, 15) over the background
BITMAP *make_score_heading(BITMAP *background); // likewise, above the score table
BITMAP *make_cursor();
void make_selector(ANIMATION *a);
// The logo screen (320 x 240) and its two overlays (320 x 100, copied at (0, 70)):
// [0] the lit mark that stays, [1] the white flash shown in between.
void make_logo(BITMAP **screen, BITMAP **lit, BITMAP **flash);

// The seven menu fonts in the data file's order: menu_font, menu_font_big, menu_ufont_big,
// menu_rfont_big, menu_gfont_big, menu_urfont_big, menu_ugfont_big.
void make_menu_fonts(ZELFONT fonts[7]);
extern const char *const menu_font_names[7];
