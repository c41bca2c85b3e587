// animation.cpp -- frame loops: the ANI stream format, frame editing, and drawing by tick.
#include "bitmap/animation.h"

#include <cstring>

#include "store/saved_file.h"

namespace {

// Saving writes these four bytes first and loading compares all four, so a change to any of them
// makes streams saved earlier unreadable.
constexpr unsigned char animation_magic[4] = {'A', 'N', 'I', 21};
// frame_count is one byte, so a loop holds at most 255 frames.
constexpr int max_frames = 255;

bool usable(const ANIMATION *a) { return a && a->loaded && a->frame_count > 0; }

// Callers check usable() first: with a frame_count of 0 the modulo would divide by zero.
BITMAP *frame_for_tick(ANIMATION *a, uint32_t tick)
{
    // A delay of 0 moves on one frame per tick. With delay 4 and 3 frames, tick 14 gives step 3,
    // which wraps to frame 0.
    uint32_t step = a->delay ? tick / a->delay : tick;
    return a->frame[step % a->frame_count];
}

BITMAP *frame_at(ANIMATION *a, uint8_t index)
{
    return a && a->loaded && index < a->frame_count ? a->frame[index] : nullptr;
}

void copy_into(BITMAP *frame, BITMAP *source)
{
    // A new bitmap's memory is not cleared and blit clips to the source, so this leaves colour 0
    // around a smaller source, and a blank frame when there is none.
    clear_to_color(frame, 0);
    if (source)
        blit(source, frame, 0, 0, 0, 0, frame->w, frame->h);
}

} // namespace

// Frees nothing, so it is for a fresh record; it must run before the first load or create, since
// destroy_animation trusts `loaded` and the handles.
void initialize_animation(ANIMATION *a) { memset(a, 0, sizeof *a); }

// The handles are cleared too, so nothing points at a destroyed frame afterwards.
void destroy_animation(ANIMATION *a)
{
    if (!a || !a->loaded)
        return;
    for (int i = 0; i < a->frame_count; i++) {
        if (a->frame[i])
            destroy_bitmap(a->frame[i]);
        a->frame[i] = nullptr;
    }
    a->w = a->h = a->frame_count = a->delay = a->loaded = 0;
}

// The record changes only when the whole stream was read: a wrong magic, frames of zero
// size or a stream ending early leave it as it was, with nothing allocated.
int load_animation_fp(ANIMATION *a, PACKFILE *f)
{
    if (!a || !f)
        return 0;
    unsigned char head[8];
    if (pack_fread(head, 4, f) != 4 || memcmp(head, animation_magic, 4) != 0)
        return 0;
    if (pack_fread(head + 4, 4, f) != 4)
        return 0;
    int w = head[4], h = head[5], count = head[6];
    // A stream of no frames may have zero size; it loads as an empty record, which usable() keeps
    // from being drawn.
    if (count > 0 && (w == 0 || h == 0))
        return 0;

    BITMAP *frames[256] = {};
    for (int i = 0; i < count; i++) {
        frames[i] = create_bitmap(w, h);
        bool ok = frames[i] != nullptr;
        // Each row goes straight into bitmap memory as w bytes, so the bitmaps must be 8 bits
        // deep.
        for (int y = 0; ok && y < h; y++)
            ok = pack_fread(frames[i]->line[y], w, f) == w;
        if (!ok) {
            // Frame i is included: it may exist with only part of its rows read, or be null if it
            // could not be created.
            for (int j = 0; j <= i; j++)
                if (frames[j])
                    destroy_bitmap(frames[j]);
            return 0;
        }
    }
    destroy_animation(a);
    // All 256 handles are copied, so the slots past the count become null.
    memcpy(a->frame, frames, sizeof frames);
    a->w = static_cast<uint8_t>(w);
    a->h = static_cast<uint8_t>(h);
    a->frame_count = static_cast<uint8_t>(count);
    a->delay = head[7];
    a->loaded = 1;
    return 1;
}

int load_animation(ANIMATION *a, const char *filename)
{
    PACKFILE *f = pack_fopen(filename, "r");
    if (!f)
        return 0;
    int result = load_animation_fp(a, f);
    pack_fclose(f);
    return result;
}

// Writes the fields in the order load_animation_fp reads them. A missing frame is written as
// zeros, which keeps the stream's length in step with its header.
int save_animation_fp(ANIMATION *a, PACKFILE *f)
{
    pack_fwrite(animation_magic, 4, f);
    pack_putc(a->w, f);
    pack_putc(a->h, f);
    pack_putc(a->frame_count, f);
    pack_putc(a->delay, f);
    for (int i = 0; i < a->frame_count; i++)
        for (int y = 0; y < a->h; y++)
            for (int x = 0; x < a->w; x++)
                pack_putc(a->frame[i] ? getpixel(a->frame[i], x, y) & 0xff : 0, f);
    return pack_ferror(f) == 0 ? 1 : 0;
}

// 1 only when the whole animation reached the file.
int save_animation(ANIMATION *a, const char *filename)
{
    PACKFILE *f = pack_fopen(filename, "w");
    if (!f)
        return 0;
    const int streamed = save_animation_fp(a, f);
    // Eight header bytes and one byte per pixel: 3 frames of 16 by 16 make 8 + 768 = 776.
    const long length = 8 + static_cast<long>(a->frame_count) * a->w * a->h;
    // The close stands first in the condition so that it runs even when streaming failed.
    return gm_close_saved_file(f, filename, length) && streamed ? 1 : 0;
}

// Leaves a record that is loaded but empty: it accepts frames, yet draws nothing until it has one.
// Each size is kept in one byte, so 255 is the largest.
void create_animation(ANIMATION *a, int w, int h)
{
    destroy_animation(a);
    a->w = static_cast<uint8_t>(w);
    a->h = static_cast<uint8_t>(h);
    a->frame_count = 0;
    a->delay = 0;
    a->loaded = 1;
}

// A full loop (255 frames) refuses more.
int animation_add_frame(ANIMATION *a, BITMAP *source)
{
    if (!a || !a->loaded || a->frame_count >= max_frames)
        return 0;
    BITMAP *b = create_bitmap(a->w, a->h);
    if (!b)
        return 0;
    copy_into(b, source);
    a->frame[a->frame_count++] = b;
    return 1;
}

// Pixels move up one place, the bitmaps stay where they are, so handles keep their position.
int animation_insert_frame(ANIMATION *a, uint8_t index, BITMAP *source)
{
    if (!a || !a->loaded || index >= a->frame_count || a->frame_count >= max_frames)
        return 0;
    BITMAP *b = create_bitmap(a->w, a->h);
    if (!b)
        return 0;
    // The new bitmap goes at the end and copying runs from the back, so each frame is moved before
    // it is overwritten. Inserting S at 1 into A B C gives A S B C.
    a->frame[a->frame_count] = b;
    for (int i = a->frame_count; i > index; i--)
        blit(a->frame[i - 1], a->frame[i], 0, 0, 0, 0, a->w, a->h);
    copy_into(a->frame[index], source);
    a->frame_count++;
    return 1;
}

int animation_replace_frame(ANIMATION *a, uint8_t index, BITMAP *source)
{
    BITMAP *b = frame_at(a, index);
    if (!b)
        return 0;
    copy_into(b, source);
    return 1;
}

// Later pixels move down one place and the last bitmap is destroyed, so a handle to the last frame
// is the one that becomes invalid, whichever index was deleted.
int animation_delete_frame(ANIMATION *a, uint8_t index)
{
    if (!frame_at(a, index))
        return 0;
    int last = a->frame_count - 1;
    for (int i = index; i < last; i++)
        blit(a->frame[i + 1], a->frame[i], 0, 0, 0, 0, a->w, a->h);
    destroy_bitmap(a->frame[last]);
    a->frame[last] = nullptr;
    // Once the last frame is gone, adding is refused until create_animation or a load sets the
    // record up again.
    if (--a->frame_count == 0)
        a->loaded = 0;
    return 1;
}

// The copy belongs to the caller, who must destroy it; later edits of the loop do not touch it.
BITMAP *animation_copy_frame(ANIMATION *a, uint8_t index)
{
    BITMAP *b = frame_at(a, index);
    if (!b)
        return nullptr;
    BITMAP *copy = create_bitmap(a->w, a->h);
    if (copy)
        blit(b, copy, 0, 0, 0, 0, a->w, a->h);
    return copy;
}

// Only the low 8 bits of the tick count here, so the sequence restarts every 256 ticks.
BITMAP *get_animation(ANIMATION *a, uint8_t tick)
{
    return usable(a) ? frame_for_tick(a, tick) : nullptr;
}

// Uses the whole tick: with delay 100 and 3 frames, tick 256 gives frame 2 here, while
// get_animation sees tick 0 and gives frame 0.
BITMAP *animation_frame_for_tick(ANIMATION *a, uint32_t tick)
{
    return usable(a) ? frame_for_tick(a, tick) : nullptr;
}

// Checks nothing, unlike frame_at: the caller must pass a valid record and an index below its
// frame_count.
BITMAP *get_animation_frame(ANIMATION *a, uint8_t index) { return a->frame[index]; }

int draw_animation(ANIMATION *a, uint32_t tick, BITMAP *target, int x, int y)
{
    if (!usable(a) || !target)
        return 0;
    // draw_sprite skips colour 0, so the cleared parts of a frame let the target show through.
    draw_sprite(target, frame_for_tick(a, tick), x, y);
    return 1;
}

int draw_animation_trans(ANIMATION *a, uint32_t tick, BITMAP *target, int x, int y)
{
    if (!usable(a) || !target)
        return 0;
    // Without a colour map an 8-bit translucent draw has nothing to blend with.
    if (color_map)
        draw_trans_sprite(target, frame_for_tick(a, tick), x, y);
    else
        draw_sprite(target, frame_for_tick(a, tick), x, y);
    return 1;
}

int draw_animation_solid(ANIMATION *a, uint32_t tick, BITMAP *target, int x, int y, int colour)
{
    if (!usable(a) || !target)
        return 0;
    // Every pixel that is not 0 is painted in `colour`, giving a silhouette; the background of -1
    // leaves the rest of the target untouched.
    draw_character_ex(target, frame_for_tick(a, tick), x, y, colour, -1);
    return 1;
}

// An index past the end draws nothing and returns 0; it does not wrap round as a tick does.
int draw_animation_frame(ANIMATION *a, uint8_t index, BITMAP *target, int x, int y)
{
    BITMAP *b = frame_at(a, index);
    if (!b || !target)
        return 0;
    draw_sprite(target, b, x, y);
    return 1;
}

int draw_animation_frame_solid(ANIMATION *a, uint8_t index, BITMAP *target, int x, int y,
                               int colour)
{
    BITMAP *b = frame_at(a, index);
    if (!b || !target)
        return 0;
    draw_character_ex(target, b, x, y, colour, -1);
    return 1;
}
