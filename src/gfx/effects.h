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
    int colour;      // index into the theme's block_image, 1..6
    uint8_t active;
};

constexpr int EFFECT_BLOCK_COUNT = 256;

struct EFFECT_POOL {
    EFFECT_BLOCK block[EFFECT_BLOCK_COUNT];
    int next; // the slot the next launch takes; the ring is walked downward
};

extern EFFECT_POOL gm_effects_blocks;

void initialize_effect_blocks(EFFECT_POOL *pool);
void generate_effect_block(GM_THEME *theme, EFFECT_POOL *pool, int x, int y, int column,
                           int colour);
void move_effect_block(GM_THEME *theme, EFFECT_BLOCK *block);
void move_effect_blocks(GM_THEME *theme, EFFECT_POOL *pool);
void draw_effect_block(GM_THEME *theme, EFFECT_BLOCK *block);
void draw_effect_blocks(GM_THEME *theme, EFFECT_POOL *pool);
