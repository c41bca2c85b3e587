// sprites_test.cpp -- the fast masked drawing must put down exactly what the library's own
// masked sprite calls would, wherever the picture lands, and forget released pictures.
#include <allegro.h>
#include <gtest/gtest.h>

#include "gfx/sprites.h"

namespace {

// A picture with a transparent frame, a hole and a diagonal, so sampling errors show.
BITMAP *make_picture(int w, int h)
{
    BITMAP *b = create_bitmap(w, h);
    clear_to_color(b, 0);
    rectfill(b, 1, 1, w - 2, h - 2, 40);
    putpixel(b, w / 2, h / 2, 0);
    // Each diagonal pixel has a colour of its own, 50 to 65 in a 16-pixel picture, so sampling one
    // row or column off changes the result.
    for (int i = 0; i < w && i < h; i++)
        putpixel(b, i, i, 50 + i);
    return b;
}

// The pattern uses colours 1 to 30. It never holds 0, so a transparent pixel copied by mistake
// shows, and it shares no colour with the pictures.
BITMAP *make_canvas(int w, int h)
{
    BITMAP *b = create_bitmap(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            putpixel(b, x, y, 1 + (x * 7 + y * 3) % 30);
    return b;
}

// Both bitmaps must have the same size, as only the first one's is used.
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

// The places suit an 80 by 60 canvas. A 16-pixel picture at x = 70 would end at 85, so its last
// six columns are cut off.
const PLACE places[] = {
    {"inside", 30, 20},       {"over the left edge", -7, 20},  {"over the top", 30, -9},
    {"over the right edge", 70, 20}, {"over the bottom", 30, 52}, {"over a corner", -5, -6},
    {"wholly outside", 200, 20},
};

TEST(SpritesTest, MaskedCopyMatchesTheLibrarysSprite)
{
    BITMAP *picture = make_picture(16, 16);
    for (const PLACE &p : places) {
        BITMAP *mine = make_canvas(80, 60), *library = make_canvas(80, 60);
        draw_masked(mine, picture, p.x, p.y);
        draw_sprite(library, picture, p.x, p.y);
        EXPECT_EQ(differing_pixels(mine, library), 0) << p.where;
        destroy_bitmap(mine);
        destroy_bitmap(library);
    }
    destroy_bitmap(picture);
}

TEST(SpritesTest, ScaledCopyMatchesTheLibrarysStretchAtEverySize)
{
    BITMAP *picture = make_picture(16, 16);
    // The sizes shrink, keep and enlarge the picture, and 300 exceeds the canvas both ways. Each
    // size is drawn at every place, so scaled copies already kept are used again under different
    // clipping.
    for (int size : {1, 5, 16, 17, 23, 42, 95, 256, 300}) {
        for (const PLACE &p : places) {
            BITMAP *mine = make_canvas(80, 60), *library = make_canvas(80, 60);
            draw_masked_scaled(mine, picture, p.x, p.y, size);
            stretch_sprite(library, picture, p.x, p.y, size, size);
            EXPECT_EQ(differing_pixels(mine, library), 0) << "size " << size << ", " << p.where;
            destroy_bitmap(mine);
            destroy_bitmap(library);
        }
    }
    // Scaled copies are kept per picture, so they are released before it is destroyed; a later
    // picture at the same address could otherwise be drawn from them.
    release_scaled_sprites();
    destroy_bitmap(picture);
}

TEST(SpritesTest, DrawsIntoTheClippedPartOfASubBitmap)
{
    BITMAP *picture = make_picture(16, 16);
    BITMAP *mine = make_canvas(80, 60), *library = make_canvas(80, 60);
    BITMAP *mine_well = create_sub_bitmap(mine, 10, 10, 30, 30);
    BITMAP *library_well = create_sub_bitmap(library, 10, 10, 30, 30);
    // In the 30-pixel well this is cut at the top and right, and the scaled one below at the left
    // and bottom.
    draw_masked(mine_well, picture, 20, -4);
    draw_sprite(library_well, picture, 20, -4);
    draw_masked_scaled(mine_well, picture, -6, 12, 24);
    stretch_sprite(library_well, picture, -6, 12, 24, 24);
    // The parents are compared, so pixels spilled outside the sub-bitmap count too.
    EXPECT_EQ(differing_pixels(mine, library), 0);
    // Sub-bitmaps are listed before the bitmaps whose pixels they share.
    for (BITMAP *b : {mine_well, library_well, mine, library, picture})
        destroy_bitmap(b);
    release_scaled_sprites();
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
    // At double size (6, 3) samples source pixel (3, 1), which was 40 before the repaint, so a
    // stale copy would show 40.
    EXPECT_EQ(getpixel(canvas, 6, 3), 77);
    release_scaled_sprites();
    destroy_bitmap(canvas);
    destroy_bitmap(picture);
}

} // namespace
