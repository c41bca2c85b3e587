// effects.cpp -- (being written) TEMPORARY STUBS: replace this whole file.
#include "gfx/effects.h"

EFFECT_POOL gm_effects_blocks{};
void initialize_effect_blocks(EFFECT_POOL *pool) { }
void generate_effect_block(GM_THEME *theme, EFFECT_POOL *pool, int x, int y, int column, int colour) { }
void move_effect_block(GM_THEME *theme, EFFECT_BLOCK *block) { }
void move_effect_blocks(GM_THEME *theme, EFFECT_POOL *pool) { }
void draw_effect_block(GM_THEME *theme, EFFECT_BLOCK *block) { }
void draw_effect_blocks(GM_THEME *theme, EFFECT_POOL *pool) { }
