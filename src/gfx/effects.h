// effects.h -- flying blocks: every block removed from a well leaves it as a growing,
// falling copy of itself, kept in one fixed ring of 256 slots shared by both players.
#pragma once

#include <cstdint>

struct GM_THEME;

struct EFFECT_BLOCK {
    float x, y;
    float vx, vy;
    float size;
    float growth;
    float gravity;
    float x_unit;
    float growth_step;
    float gravity_step;
    int draw_x, draw_y;
    int draw_size;
    int colour; // index into the theme's block_image, 1..6
    uint8_t active;
};

constexpr int EFFECT_BLOCK_COUNT = 256;

struct EFFECT_POOL {
    EFFECT_BLOCK block[EFFECT_BLOCK_COUNT];
    int next; // the slot the next launch takes; the ring is walked downward
};

extern EFFECT_POOL gm_effects_blocks;

// Every slot inactive and the rules' list of removed blocks emptied: a new game.
void initialize_effect_blocks(EFFECT_POOL *pool);
// Launches one block from canvas position x, y (the removed cell's corner) out of well
// column `column`, drawing its flight's chance (extra, then lift) from zel_random.
void generate_effect_block(GM_THEME *theme, EFFECT_POOL *pool, int x, int y, int column,
                           int colour);
// The same with the chance already drawn: extra 0 or 1, lift 0..2.
void launch_effect_block(GM_THEME *theme, EFFECT_POOL *pool, int x, int y, int column, int colour,
                         int extra, int lift);
// Launches, in the order they were removed, the blocks the rules removed since the last
// call (gm_removed_blocks), and empties that list. Moving and drawing the blocks call it
// first, so a block is launched before anything sees the ring.
void launch_removed_blocks(GM_THEME *theme, EFFECT_POOL *pool);
void move_effect_block(GM_THEME *theme, EFFECT_BLOCK *block);
void move_effect_blocks(GM_THEME *theme, EFFECT_POOL *pool);
void draw_effect_block(GM_THEME *theme, EFFECT_BLOCK *block);
void draw_effect_blocks(GM_THEME *theme, EFFECT_POOL *pool);
