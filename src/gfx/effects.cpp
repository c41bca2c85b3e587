// effects.cpp -- the flying blocks: launched for every block the rules removed from a
// well, moved and drawn once per frame by the play loops while effects are on.
#include "gfx/effects.h"

#include <allegro.h>

#include "bitmap/sprites.h"
#include "core/game.h"
#include "core/random.h"
#include "core/runs.h"
#include "theme/theme.h"

EFFECT_POOL gm_effects_blocks{};

static_assert(REMOVED_BLOCK_SLOTS >= EFFECT_BLOCK_COUNT,
              "the rules keep at least as many removed blocks as the ring has slots");

namespace {

// A block that has grown past this side length, or wandered this far off the canvas, is
// retired. A theme canvas narrower than 320 or lower than 240 pixels gives no sideways speed
// and no gravity, so such blocks would hover and grow for ever; the bound keeps the float
// values finite and the scaled drawing within what the library's stretching can handle.
constexpr float MAX_SIZE = 8192.0f;
constexpr float MAX_DISTANCE = 1.0e6f;

bool out_of_bounds(const EFFECT_BLOCK *b)
{
    // Written so that a value that is not a number counts as out of bounds.
    return !(b->size <= MAX_SIZE && b->size >= -MAX_SIZE && b->x <= MAX_DISTANCE &&
             b->x >= -MAX_DISTANCE && b->y <= MAX_DISTANCE && b->y >= -MAX_DISTANCE);
}

// Cut toward zero, as the drawing position of a block 0.5 pixels left of the canvas is 0.
int cut(float value)
{
    if (!(value < MAX_DISTANCE))
        return static_cast<int>(MAX_DISTANCE);
    if (!(value > -MAX_DISTANCE))
        return -static_cast<int>(MAX_DISTANCE);
    return static_cast<int>(value);
}

} // namespace

void initialize_effect_blocks(EFFECT_POOL *pool)
{
    // A new game may bring a new theme: its scaled block pictures are made afresh.
    release_scaled_sprites();
    for (EFFECT_BLOCK &b : pool->block)
        b = EFFECT_BLOCK{};
    pool->next = 0;
    gm_removed_blocks.count = 0;
}

void generate_effect_block(GM_THEME *theme, EFFECT_POOL *pool, int x, int y, int column, int colour)
{
    const int extra = static_cast<int>(zel_random() % 2);
    const int lift = static_cast<int>(zel_random() % 3);
    launch_effect_block(theme, pool, x, y, column, colour, extra, lift);
}

// Thrown up and away from the well's middle, faster the farther out the column, with an
// extra unit to the right (extra 1) and an upward speed of 4, 3 or 2 units (lift 0..2).
void launch_effect_block(GM_THEME *theme, EFFECT_POOL *pool, int x, int y, int column, int colour,
                         int extra, int lift)
{
    if (pool->next < 0 || pool->next >= EFFECT_BLOCK_COUNT)
        pool->next = 0;
    EFFECT_BLOCK *b = &pool->block[pool->next];

    b->colour = colour;
    b->x = static_cast<float>(x);
    b->draw_x = x;
    b->y = static_cast<float>(y);
    b->draw_y = y;
    b->growth = static_cast<float>(theme->block_w / 8);
    b->growth_step = b->growth / 8;
    b->x_unit = static_cast<float>(theme->screen_w / 320);
    b->gravity = static_cast<float>(theme->screen_h / 240);
    b->gravity_step = b->gravity / 4;
    b->vx = static_cast<float>(column - theme->well_w / 2 + extra) * b->x_unit;
    b->vy = static_cast<float>(lift - 4) * b->gravity;
    b->size = static_cast<float>(theme->block_w);
    b->draw_size = theme->block_w;
    b->active = 1;

    pool->next -= 1;
    if (pool->next < 0)
        pool->next = EFFECT_BLOCK_COUNT - 1;
}

// One step of flight. A block that leaves the canvas sideways or below finishes its step and
// is then neither moved nor drawn again; nothing stops it at the top.
void move_effect_block(GM_THEME *theme, EFFECT_BLOCK *b)
{
    if (!b->active)
        return;
    b->x += b->vx;
    if (b->x < -b->size || b->x > theme->screen_w)
        b->active = 0;
    b->y += b->vy;
    b->gravity += b->gravity_step;
    b->gravity_step = b->gravity / 8;
    if (b->y > theme->screen_h)
        b->active = 0;
    // Grow about the centre.
    b->x -= b->growth / 2;
    b->y -= b->growth / 2;
    b->draw_x = cut(b->x);
    b->draw_y = cut(b->y);
    b->vy += b->gravity;
    b->size += b->growth;
    b->growth += b->growth_step;
    b->growth_step = b->growth / 8;
    b->draw_size = cut(b->size);
    if (out_of_bounds(b))
        b->active = 0;
}

// A launch writes every field of its slot, so of more launches than the ring has slots only
// the last EFFECT_BLOCK_COUNT leave a trace: the older ones only move the next slot on.
void launch_removed_blocks(GM_THEME *theme, EFFECT_POOL *pool)
{
    const long count = gm_removed_blocks.count;
    gm_removed_blocks.count = 0;
    if (count <= 0)
        return;
    if (pool->next < 0 || pool->next >= EFFECT_BLOCK_COUNT)
        pool->next = 0;
    const long first = count > EFFECT_BLOCK_COUNT ? count - EFFECT_BLOCK_COUNT : 0;
    pool->next = static_cast<int>(((pool->next - first) % EFFECT_BLOCK_COUNT + EFFECT_BLOCK_COUNT) %
                                  EFFECT_BLOCK_COUNT);
    for (long i = first; i < count; i++) {
        const GM_REMOVED_BLOCK &r = gm_removed_blocks.block[i % REMOVED_BLOCK_SLOTS];
        const int p = r.player & 1;
        launch_effect_block(theme, pool, theme->well_x[p] + r.column * theme->block_w,
                            theme->well_y[p] + (r.row - HIDDEN_ROWS) * theme->block_h, r.column,
                            r.colour, r.extra, r.lift);
    }
}

void move_effect_blocks(GM_THEME *theme, EFFECT_POOL *pool)
{
    launch_removed_blocks(theme, pool);
    for (EFFECT_BLOCK &b : pool->block)
        move_effect_block(theme, &b);
}

void draw_effect_block(GM_THEME *theme, EFFECT_BLOCK *b)
{
    if (!b->active || b->colour < 0 || b->colour >= 7 || b->draw_size <= 0)
        return;
    BITMAP *image = theme->block_image[b->colour];
    if (!image || !theme->canvas)
        return;
    // Up to 256 blocks of up to a few hundred pixels a side fly at once; a scaled picture
    // kept from frame to frame makes each a masked copy instead of a fresh stretch.
    draw_masked_scaled(theme->canvas, image, b->draw_x, b->draw_y, b->draw_size);
}

void draw_effect_blocks(GM_THEME *theme, EFFECT_POOL *pool)
{
    launch_removed_blocks(theme, pool);
    for (EFFECT_BLOCK &b : pool->block)
        draw_effect_block(theme, &b);
}
