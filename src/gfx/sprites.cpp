// sprites.cpp -- a fast masked copy for 8-bit memory bitmaps, and ready-made scaled copies.
#include "gfx/sprites.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Scaled copies are made for sides up to this; larger ones are stretched as they come.
constexpr int max_cached_side = 256;
// Pictures larger than this are stretched as they come (flying blocks are block images).
constexpr int max_source_side = 64;
constexpr int source_slots = 16;

// The scaled copies of one source picture. They are released whenever the pictures they
// were made from may go (a theme released, a game started), so a pointer names its picture.
struct CACHED_SOURCE {
    BITMAP *source;
    BITMAP *scaled[max_cached_side + 1];
};

CACHED_SOURCE cache[source_slots];
int next_victim = 0;

void release_slot(CACHED_SOURCE &slot)
{
    for (BITMAP *&b : slot.scaled)
        if (b) {
            destroy_bitmap(b);
            b = nullptr;
        }
    slot.source = nullptr;
}

CACHED_SOURCE *slot_for(BITMAP *image)
{
    CACHED_SOURCE *free_slot = nullptr;
    for (CACHED_SOURCE &slot : cache) {
        if (slot.source == image)
            return &slot;
        if (!slot.source && !free_slot)
            free_slot = &slot;
    }
    if (!free_slot) {
        free_slot = &cache[next_victim];
        next_victim = (next_victim + 1) % source_slots;
        release_slot(*free_slot);
    }
    free_slot->source = image;
    return free_slot;
}

BITMAP *scaled_copy(BITMAP *image, int size)
{
    BITMAP *&copy = slot_for(image)->scaled[size];
    if (!copy) {
        copy = create_bitmap_ex(8, size, size);
        if (!copy)
            return nullptr;
        clear_to_color(copy, 0);
        stretch_sprite(copy, image, 0, 0, size, size);
    }
    return copy;
}

// Colour 0 of the source row leaves the target as it was.
void masked_row(uint8_t *d, const uint8_t *s, int n)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d + i));
        const __m128i keep = _mm_cmpeq_epi8(sv, zero);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d + i),
                         _mm_or_si128(_mm_and_si128(keep, dv), sv));
    }
#endif
    for (; i < n; i++)
        if (s[i])
            d[i] = s[i];
}

// A masked copy of the whole picture at (x, y), clipped to the target's clipping rectangle.
void masked_copy(BITMAP *target, BITMAP *picture, int x, int y)
{
    const int x0 = x > target->cl ? x : target->cl;
    const int y0 = y > target->ct ? y : target->ct;
    const int x1 = x + picture->w < target->cr ? x + picture->w : target->cr;
    const int y1 = y + picture->h < target->cb ? y + picture->h : target->cb;
    for (int ty = y0; ty < y1; ty++)
        masked_row(target->line[ty] + x0, picture->line[ty - y] + (x0 - x), x1 - x0);
}

bool plain_8bit_memory(BITMAP *b) { return is_memory_bitmap(b) && bitmap_color_depth(b) == 8; }

} // namespace

void draw_masked(BITMAP *target, BITMAP *picture, int x, int y)
{
    if (plain_8bit_memory(target) && plain_8bit_memory(picture))
        masked_copy(target, picture, x, y);
    else
        draw_sprite(target, picture, x, y);
}

void draw_masked_scaled(BITMAP *target, BITMAP *image, int x, int y, int size)
{
    if (size <= 0)
        return;
    BITMAP *copy = nullptr;
    if (size <= max_cached_side && image->w <= max_source_side && image->h <= max_source_side &&
        plain_8bit_memory(target) && plain_8bit_memory(image))
        copy = scaled_copy(image, size);
    if (copy)
        masked_copy(target, copy, x, y);
    else
        stretch_sprite(target, image, x, y, size, size);
}

void release_scaled_sprites()
{
    for (CACHED_SOURCE &slot : cache)
        release_slot(slot);
    next_victim = 0;
}
