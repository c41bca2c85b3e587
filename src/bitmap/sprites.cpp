// sprites.cpp -- masked drawing for 8-bit memory bitmaps: ready-made scaled copies whose rows
// are kept as opaque spans, copied without reading the target, a fast masked copy for
// pictures whose rows have holes, and whole-frame copies by rows.
#include "bitmap/sprites.h"

#include <cstdint>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Scaled copies are made for sides up to this; larger ones are stretched as they come.
constexpr int max_cached_side = 256;
// Pictures larger than this are stretched as they come (flying blocks are block images).
constexpr int max_source_side = 64;
constexpr int source_slots = 16;

// A band of equal rows of a kept picture: rows [first, first + count), where their pixels
// lie in the picture's store, and their opaque pixels. Rows whose opaque pixels are one run
// [begin, end) are copied as they stand; begin == end are rows with none; begin < 0 marks
// rows with a hole, copied masked.
struct KEPT_BAND {
    int32_t offset;
    int16_t first, count;
    int16_t begin, end;
};

// A picture kept between frames as bands of equal rows, each stored once. A scaled copy
// repeats every source row over several rows, so the copies of many sizes fit in the
// processor's caches, and a band is clipped once for all its rows.
struct KEPT {
    int w, h;
    int band_count;
    KEPT_BAND *bands;
    uint8_t *pixels; // one row of w bytes per band
    // The bands from the first to the last with opaque pixels, and whether any has a hole:
    // a picture without holes drawn whole across is copied without clipping each band.
    int first_drawn, end_drawn;
    bool holes;
};

// The kept forms of one source picture: itself, and its scaled copies by side. They are
// released whenever the pictures they were made from may go (a theme released, a game
// started), so a pointer names its picture.
struct CACHED_SOURCE {
    KEPT itself;
    KEPT scaled[max_cached_side + 1];
};

// The pictures are listed apart from their kept forms, so that finding one reads a single
// cache line rather than one line of every slot.
BITMAP *cached_picture[source_slots];
CACHED_SOURCE cache[source_slots];
int next_victim = 0;
long releases = 0;

void release_kept(KEPT &k)
{
    delete[] k.bands;
    delete[] k.pixels;
    k = KEPT{};
}

void release_slot(int i)
{
    release_kept(cache[i].itself);
    for (KEPT &k : cache[i].scaled)
        release_kept(k);
    cached_picture[i] = nullptr;
}

CACHED_SOURCE *slot_for(BITMAP *image)
{
    int free_slot = -1;
    for (int i = 0; i < source_slots; i++) {
        if (cached_picture[i] == image)
            return &cache[i];
        if (!cached_picture[i] && free_slot < 0)
            free_slot = i;
    }
    if (free_slot < 0) {
        free_slot = next_victim;
        next_victim = (next_victim + 1) % source_slots;
        release_slot(free_slot);
    }
    cached_picture[free_slot] = image;
    return &cache[free_slot];
}

void find_span(KEPT_BAND &band, const uint8_t *p, int w)
{
    int begin = 0, end = w;
    while (begin < w && !p[begin])
        begin++;
    while (end > begin && !p[end - 1])
        end--;
    band.begin = static_cast<int16_t>(begin);
    band.end = static_cast<int16_t>(end);
    for (int i = begin; i < end; i++)
        if (!p[i])
            band.begin = band.end = -1;
}

bool starts_band(const BITMAP *b, int y)
{
    return y == 0 || std::memcmp(b->line[y], b->line[y - 1], b->w) != 0;
}

// Keeps an 8-bit picture as its bands of equal rows.
bool keep(KEPT &k, const BITMAP *b)
{
    if (b->w > INT16_MAX || b->h > INT16_MAX)
        return false;
    int bands = 0;
    for (int y = 0; y < b->h; y++)
        bands += starts_band(b, y);
    k.w = b->w;
    k.h = b->h;
    k.bands = new (std::nothrow) KEPT_BAND[bands];
    k.pixels = new (std::nothrow) uint8_t[static_cast<size_t>(bands) * b->w];
    if (!k.bands || !k.pixels) {
        release_kept(k);
        return false;
    }
    for (int y = 0; y < b->h; y++) {
        if (starts_band(b, y)) {
            KEPT_BAND &band = k.bands[k.band_count];
            band.offset = k.band_count++ * b->w;
            band.first = static_cast<int16_t>(y);
            band.count = 0;
            std::memcpy(k.pixels + band.offset, b->line[y], b->w);
            find_span(band, b->line[y], b->w);
        }
        k.bands[k.band_count - 1].count++;
    }
    k.first_drawn = k.band_count;
    for (int i = 0; i < k.band_count; i++) {
        const KEPT_BAND &band = k.bands[i];
        k.holes |= band.begin < 0;
        if (band.begin != band.end) {
            k.first_drawn = i < k.first_drawn ? i : k.first_drawn;
            k.end_drawn = i + 1;
        }
    }
    return true;
}

// The scaled copies are made by the library's own stretch, so they hold exactly its pixels.
const KEPT *scaled_copy(BITMAP *image, int size)
{
    KEPT &k = slot_for(image)->scaled[size];
    if (!k.bands) {
        BITMAP *work = create_bitmap_ex(8, size, size);
        if (!work)
            return nullptr;
        clear_to_color(work, 0);
        stretch_sprite(work, image, 0, 0, size, size);
        const bool kept = keep(k, work);
        destroy_bitmap(work);
        if (!kept)
            return nullptr;
    }
    return &k;
}

const KEPT *kept_picture(BITMAP *picture)
{
    KEPT &k = slot_for(picture)->itself;
    if (!k.bands && !keep(k, picture))
        return nullptr;
    return &k;
}

// Copies n bytes between bitmaps that do not overlap, in a few wide moves however short the
// run (the moves at both ends may overlap each other, which is harmless here). Always
// inlined: most runs are a few dozen bytes, and a call would cost as much as the copy.
[[gnu::always_inline]] inline void copy_run(uint8_t *d, const uint8_t *s, int n)
{
#if defined(__SSE2__)
    if (n >= 16) {
        int i = 0;
        for (; i + 16 < n; i += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i *>(d + i),
                             _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d + n - 16),
                         _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + n - 16)));
        return;
    }
#endif
    if (n >= 8) {
        uint64_t a, b;
        std::memcpy(&a, s, 8);
        std::memcpy(&b, s + n - 8, 8);
        std::memcpy(d, &a, 8);
        std::memcpy(d + n - 8, &b, 8);
    } else if (n >= 4) {
        uint32_t a, b;
        std::memcpy(&a, s, 4);
        std::memcpy(&b, s + n - 4, 4);
        std::memcpy(d, &a, 4);
        std::memcpy(d + n - 4, &b, 4);
    } else {
        for (int i = 0; i < n; i++)
            d[i] = s[i];
    }
}

// Colour 0 of the source row leaves the target as it was.
[[gnu::always_inline]] inline void masked_row(uint8_t *d, const uint8_t *s, int n)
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

// Copies the same run of n bytes to the column `at` of the rows [y0, y1): the run is read
// once and its moves worked out once for all the rows, which then take a few stores each.
// Most runs of the flying blocks are 16 to 64 bytes.
[[gnu::always_inline]] inline void copy_band(uint8_t *const *line, int y0, int y1, int at,
                                             const uint8_t *s, int n)
{
#if defined(__SSE2__)
    if (n >= 16 && n <= 64) {
        const int last = n - 16;
        const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s));
        const __m128i v3 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + last));
        if (n <= 32) {
            for (int ty = y0; ty < y1; ty++) {
                uint8_t *d = line[ty] + at;
                _mm_storeu_si128(reinterpret_cast<__m128i *>(d), v0);
                _mm_storeu_si128(reinterpret_cast<__m128i *>(d + last), v3);
            }
            return;
        }
        const int o2 = last < 32 ? last : 32;
        const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + 16));
        const __m128i v2 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + o2));
        for (int ty = y0; ty < y1; ty++) {
            uint8_t *d = line[ty] + at;
            _mm_storeu_si128(reinterpret_cast<__m128i *>(d), v0);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(d + 16), v1);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(d + o2), v2);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(d + last), v3);
        }
        return;
    }
    if (n > 64 && n <= 128) {
        // Eight moves: seven at every 16 bytes as far as they go, and the last 16 bytes.
        __m128i v[8];
        int at_[8];
        for (int j = 0; j < 8; j++) {
            at_[j] = j < 7 && 16 * j < n - 16 ? 16 * j : n - 16;
            v[j] = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + at_[j]));
        }
        for (int ty = y0; ty < y1; ty++) {
            uint8_t *d = line[ty] + at;
            for (int j = 0; j < 8; j++)
                _mm_storeu_si128(reinterpret_cast<__m128i *>(d + at_[j]), v[j]);
        }
        return;
    }
#endif
    for (int ty = y0; ty < y1; ty++)
        copy_run(line[ty] + at, s, n);
}

// The part of the target a picture of w x h at (x, y) covers, within the clipping rectangle.
struct CLIP {
    int x0, y0, x1, y1;
};

CLIP clip_to(const BITMAP *target, int x, int y, int w, int h)
{
    CLIP c;
    c.x0 = x > target->cl ? x : target->cl;
    c.y0 = y > target->ct ? y : target->ct;
    c.x1 = x + w < target->cr ? x + w : target->cr;
    c.y1 = y + h < target->cb ? y + h : target->cb;
    return c;
}

// A masked copy of the whole picture at (x, y), clipped to the target's clipping rectangle.
void masked_copy(BITMAP *target, BITMAP *picture, int x, int y)
{
    const CLIP c = clip_to(target, x, y, picture->w, picture->h);
    for (int ty = c.y0; ty < c.y1; ty++)
        masked_row(target->line[ty] + c.x0, picture->line[ty - y] + (c.x0 - x), c.x1 - c.x0);
}

// The same for a kept picture: each band's opaque span is clipped once and copied into
// each of its rows without looking at the target; only bands with holes are copied masked.
void span_copy(BITMAP *target, const KEPT &k, int x, int y)
{
    const CLIP c = clip_to(target, x, y, k.w, k.h);
    if (c.x0 >= c.x1)
        return;
    const int from = c.x0 - x, to = c.x1 - x;
    if (!k.holes && from == 0 && to == k.w) {
        for (int i = k.first_drawn; i < k.end_drawn; i++) {
            const KEPT_BAND &band = k.bands[i];
            const int top = y + band.first;
            if (top >= c.y1)
                break;
            const int y0 = top > c.y0 ? top : c.y0;
            const int y1 = top + band.count < c.y1 ? top + band.count : c.y1;
            copy_band(target->line, y0, y1, x + band.begin, k.pixels + band.offset + band.begin,
                      band.end - band.begin);
        }
        return;
    }
    for (int i = 0; i < k.band_count; i++) {
        const KEPT_BAND &band = k.bands[i];
        // The bands run down the picture: past the bottom edge, none is left to draw.
        if (y + band.first >= c.y1)
            break;
        const int y0 = y + band.first > c.y0 ? y + band.first : c.y0;
        const int y1 = y + band.first + band.count < c.y1 ? y + band.first + band.count : c.y1;
        const uint8_t *s = k.pixels + band.offset;
        if (band.begin < 0) {
            for (int ty = y0; ty < y1; ty++)
                masked_row(target->line[ty] + c.x0, s + from, to - from);
            continue;
        }
        const int b = band.begin > from ? band.begin : from;
        const int n = (band.end < to ? band.end : to) - b;
        if (n > 0)
            copy_band(target->line, y0, y1, x + b, s + b, n);
    }
}

bool plain_8bit_memory(BITMAP *b) { return is_memory_bitmap(b) && bitmap_color_depth(b) == 8; }

// The kept scaled copy for drawing the image at this size on the target, or null when it is
// to be stretched as it comes.
const KEPT *kept_scaled(BITMAP *target, BITMAP *image, int size)
{
    if (size > max_cached_side || image->w > max_source_side || image->h > max_source_side ||
        !plain_8bit_memory(target) || !plain_8bit_memory(image))
        return nullptr;
    return scaled_copy(image, size);
}

} // namespace

void draw_masked(BITMAP *target, BITMAP *picture, int x, int y)
{
    if (plain_8bit_memory(target) && plain_8bit_memory(picture))
        masked_copy(target, picture, x, y);
    else
        draw_sprite(target, picture, x, y);
}

void draw_kept(BITMAP *target, BITMAP *picture, int x, int y)
{
    const KEPT *k = nullptr;
    if (plain_8bit_memory(target) && plain_8bit_memory(picture))
        k = kept_picture(picture);
    if (k)
        span_copy(target, *k, x, y);
    else
        draw_masked(target, picture, x, y);
}

void draw_masked_scaled(BITMAP *target, BITMAP *image, int x, int y, int size)
{
    if (size <= 0)
        return;
    const KEPT *copy = kept_scaled(target, image, size);
    if (copy)
        span_copy(target, *copy, x, y);
    else
        stretch_sprite(target, image, x, y, size, size);
}

void copy_frame(BITMAP *target, BITMAP *source, int w, int h)
{
    if (!plain_8bit_memory(target) || !plain_8bit_memory(source)) {
        blit(source, target, 0, 0, 0, 0, w, h);
        return;
    }
    // The library clips to the source's size and to the target's clipping rectangle, or to
    // the target's size when clipping is off (it would write outside the target otherwise).
    int x0 = 0, y0 = 0;
    int x1 = w < source->w ? w : source->w, y1 = h < source->h ? h : source->h;
    const int cl = target->clip ? target->cl : 0, ct = target->clip ? target->ct : 0;
    const int cr = target->clip ? target->cr : target->w,
              cb = target->clip ? target->cb : target->h;
    if (x0 < cl)
        x0 = cl;
    if (y0 < ct)
        y0 = ct;
    if (x1 > cr)
        x1 = cr;
    if (y1 > cb)
        y1 = cb;
    if (x0 >= x1)
        return;
    for (int y = y0; y < y1; y++)
        std::memmove(target->line[y] + x0, source->line[y] + x0, static_cast<size_t>(x1 - x0));
}

void release_scaled_sprites()
{
    for (int i = 0; i < source_slots; i++)
        release_slot(i);
    next_victim = 0;
    releases++;
}

long kept_pictures_released() { return releases; }
