// test_theme.h -- a small theme built in memory for tests of the rules and of drawing:
// a 320 x 240 canvas, a 6 x 13 well of 16 x 16 blocks for each player, and images whose
// colours tell at a glance what was drawn where.
#pragma once

#include "theme/theme.h"

// Colours of the test theme's pictures: block_image[i] is filled with TEST_BLOCK_COLOUR + i
// and flash_image[i] with TEST_FLASH_COLOUR + i; the background is TEST_BG_COLOUR. Glyph c
// of its font is an 8 x 8 square of colour c (glyph 0 is empty), so the colour of a pixel
// names the character drawn there.
constexpr int TEST_BG_COLOUR = 1;
constexpr int TEST_BLOCK_COLOUR = 200;
constexpr int TEST_FLASH_COLOUR = 210;

// Builds the theme: well 6 x 13, wells at (16, 16) and (208, 16), counters between them,
// and eleven distinct (silent) sound samples. Every field the loader would set is set.
void build_test_theme(GM_THEME *theme, int well_w = 6, int well_h = 13);
// Releases what build_test_theme made: gm_destroy_theme, the release of every theme.
void destroy_test_theme(GM_THEME *theme);
