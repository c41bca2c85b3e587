// sprites_test.cpp -- the fast masked drawing must put down exactly what the library's own
// masked sprite calls would, wherever the picture lands, whether its rows are single runs
// (copied as spans) or have holes (copied masked), and forget released pictures.
#include <allegro.h>
#include <gtest/gtest.h>

#include "bitmap/sprites.h"

namespace {

// A picture with a transparent frame, a hole and a diagonal, so sampling errors show.
BITMAP *make_picture(int w, int h)
{
    BITMAP *b = create_bitmap(w, h);
    clear_to_color(b, 0);
    rectfill(b, 1, 1, w - 2, h - 2, 40);
    putpixel(b, w / 2 + 1, h / 2, 0); // beside the diagonal, which would fill it
    for (int i = 0; i < w && i < h; i++)
        putpixel(b, i, i, 50 + i);
    return b;
}

// A gem: every row one run of its own width and colours that change along the row, with
// empty rows above and below, as block pictures are drawn; the scaled copies are spans.
BITMAP *make_gem(int w, int h)
{
    BITMAP *b = create_bitmap(w, h);
    clear_to_color(b, 0);
    for (int y = 1; y < h - 1; y++) {
        const int inset = y < h / 2 ? (h / 2 - y) / 2 : (y - h / 2) / 2;
        for (int x = inset; x < w - inset; x++)
            putpixel(b, x, y, 60 + (x * 5 + y) % 90);
    }
    return b;
}

struct PICTURE {
    const char *kind;
    BITMAP *(*make)(int w, int h);
};

const PICTURE pictures[] = {{"rows of single runs", make_gem}, {"a hole in a row", make_picture}};

BITMAP *make_canvas(int w, int h)
{
    BITMAP *b = create_bitmap(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            putpixel(b, x, y, 1 + (x * 7 + y * 3) % 30);
    return b;
}

int differing_pixels(BITMAP *a, BITMAP *b)
{
    int n = 0;
    for (int y = 0; y < a->h; y++)
        for (int x = 0; x < a->w; x++)
            n += getpixel(a, x, y) != getpixel(b, x, y);
    return n;
}

struct PLACE {
    const char *where;
    int x, y;
};

const PLACE places[] = {
    {"inside", 30, 20},          {"over the left edge", -7, 20},
    {"over the top", 30, -9},    {"over the right edge", 70, 20},
    {"over the bottom", 30, 52}, {"over a corner", -5, -6},
    {"wholly outside", 200, 20},
};

TEST(SpritesTest, MaskedCopyMatchesTheLibrarysSprite)
{
    for (const PICTURE &kind : pictures) {
        BITMAP *picture = kind.make(16, 16);
        for (const PLACE &p : places) {
            BITMAP *mine = make_canvas(80, 60), *kept = make_canvas(80, 60);
            BITMAP *library = make_canvas(80, 60);
            draw_masked(mine, picture, p.x, p.y);
            draw_kept(kept, picture, p.x, p.y);
            draw_sprite(library, picture, p.x, p.y);
            EXPECT_EQ(differing_pixels(mine, library), 0) << kind.kind << ", " << p.where;
            EXPECT_EQ(differing_pixels(kept, library), 0) << kind.kind << ", kept, " << p.where;
            for (BITMAP *b : {mine, kept, library})
                destroy_bitmap(b);
        }
        release_scaled_sprites();
        destroy_bitmap(picture);
    }
}

TEST(SpritesTest, ScaledCopyMatchesTheLibrarysStretchAtEverySize)
{
    for (const PICTURE &kind : pictures) {
        BITMAP *picture = kind.make(16, 16);
        for (int size : {1, 5, 16, 17, 23, 42, 95, 256, 300}) {
            for (const PLACE &p : places) {
                BITMAP *mine = make_canvas(80, 60), *library = make_canvas(80, 60);
                draw_masked_scaled(mine, picture, p.x, p.y, size);
                stretch_sprite(library, picture, p.x, p.y, size, size);
                EXPECT_EQ(differing_pixels(mine, library), 0)
                    << kind.kind << ", size " << size << ", " << p.where;
                destroy_bitmap(mine);
                destroy_bitmap(library);
            }
        }
        release_scaled_sprites();
        destroy_bitmap(picture);
    }
}

// Flying blocks: many scaled copies of a few pictures drawn over each other in turn, some
// spans and some with holes, some larger than the kept sizes, some off the canvas.
TEST(SpritesTest, ManyOverlappingScaledCopiesMatchTheLibrary)
{
    BITMAP *gem = make_gem(16, 16), *holed = make_picture(16, 16), *tall = make_gem(12, 20);
    BITMAP *mine = make_canvas(160, 120), *library = make_canvas(160, 120);
    unsigned seed = 7;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
    };
    for (int i = 0; i < 300; i++) {
        BITMAP *picture = i % 7 == 0 ? holed : i % 3 == 0 ? tall : gem;
        const int size = i % 50 == 0 ? 260 + next(40) : 1 + next(120);
        const int x = next(200) - 40, y = next(160) - 40;
        draw_masked_scaled(mine, picture, x, y, size);
        stretch_sprite(library, picture, x, y, size, size);
    }
    EXPECT_EQ(differing_pixels(mine, library), 0);
    for (BITMAP *b : {gem, holed, tall, mine, library})
        destroy_bitmap(b);
    release_scaled_sprites();
}

TEST(SpritesTest, DrawsIntoTheClippedPartOfASubBitmap)
{
    for (const PICTURE &kind : pictures) {
        BITMAP *picture = kind.make(16, 16);
        BITMAP *mine = make_canvas(80, 60), *library = make_canvas(80, 60);
        BITMAP *mine_well = create_sub_bitmap(mine, 10, 10, 30, 30);
        BITMAP *library_well = create_sub_bitmap(library, 10, 10, 30, 30);
        draw_masked(mine_well, picture, 20, -4);
        draw_sprite(library_well, picture, 20, -4);
        draw_kept(mine_well, picture, -5, 22);
        draw_sprite(library_well, picture, -5, 22);
        draw_masked_scaled(mine_well, picture, -6, 12, 24);
        stretch_sprite(library_well, picture, -6, 12, 24, 24);
        EXPECT_EQ(differing_pixels(mine, library), 0) << kind.kind;
        for (BITMAP *b : {mine_well, library_well, mine, library, picture})
            destroy_bitmap(b);
        release_scaled_sprites();
    }
}

TEST(SpritesTest, FrameCopyMatchesTheLibrarysBlit)
{
    struct Case {
        const char *name;
        int w, h;    // the size asked for
        int clip[4]; // the target's clipping rectangle, or all 0 for none
    };
    const Case cases[] = {
        {"the whole frame", 80, 60, {0, 0, 0, 0}},
        {"more than the source holds", 200, 150, {0, 0, 0, 0}},
        {"a corner", 33, 21, {0, 0, 0, 0}},
        {"nothing", 0, 0, {0, 0, 0, 0}},
        {"within a clipping rectangle", 80, 60, {5, 7, 50, 40}},
        {"more than the target holds, clipping off", 200, 150, {-1, -1, -1, -1}},
    };
    BITMAP *source = make_canvas(90, 70);
    for (const Case &c : cases) {
        BITMAP *mine = create_bitmap(80, 60), *library = create_bitmap(80, 60);
        for (BITMAP *b : {mine, library}) {
            clear_to_color(b, 3);
            if (c.clip[0] > 0)
                set_clip_rect(b, c.clip[0], c.clip[1], c.clip[2], c.clip[3]);
            if (c.clip[0] < 0)
                set_clip_state(b, 0);
        }
        copy_frame(mine, source, c.w, c.h);
        // With clipping off the library writes past the target's edge, so it is shown the
        // target's own size, which is what the copy keeps to.
        blit(source, library, 0, 0, 0, 0, c.clip[0] < 0 ? 80 : c.w, c.clip[0] < 0 ? 60 : c.h);
        EXPECT_EQ(differing_pixels(mine, library), 0) << c.name;
        destroy_bitmap(mine);
        destroy_bitmap(library);
    }
    destroy_bitmap(source);
}

TEST(SpritesTest, ReleasedPicturesAreScaledAfresh)
{
    BITMAP *picture = make_picture(16, 16);
    BITMAP *canvas = make_canvas(80, 60);
    draw_masked_scaled(canvas, picture, 0, 0, 32);
    // The same picture drawn in another colour, as a new theme at the same address would be.
    release_scaled_sprites();
    rectfill(picture, 1, 1, 14, 14, 77);
    draw_masked_scaled(canvas, picture, 0, 0, 32);
    EXPECT_EQ(getpixel(canvas, 6, 3), 77);
    // A kept picture likewise.
    draw_kept(canvas, picture, 40, 0);
    release_scaled_sprites();
    rectfill(picture, 1, 1, 14, 14, 88);
    draw_kept(canvas, picture, 40, 0);
    EXPECT_EQ(getpixel(canvas, 43, 3), 88);
    release_scaled_sprites();
    destroy_bitmap(canvas);
    destroy_bitmap(picture);
}

} // namespace
