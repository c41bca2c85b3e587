// transitions.cpp -- split and pixelize screen changes drawn into gef_screen and presented
// frame by frame; every frame covers the work bitmap's W x H, whatever the source's size.
#include "gfx/transitions.h"

#include "bitmap/sprites.h"
#include "display/display.h"

BITMAP *gef_screen = nullptr;

namespace {

// Where the two halves of the source go at offset s, as top-left corners in gef_screen.
struct SPLIT_PLACES {
    int first_x, first_y, second_x, second_y;
};

using PLACE_FN = SPLIT_PLACES (*)(int s, int w, int h);

// Horizontal splits cut the source into a top and a bottom half, vertical ones into a left
// and a right half; the halves are blitted and the library clips what leaves the bitmap.
void draw_halves(BITMAP *source, bool horizontal, const SPLIT_PLACES &at)
{
    const int w = gef_screen->w, h = gef_screen->h;
    if (horizontal) {
        blit(source, gef_screen, 0, 0, at.first_x, at.first_y, w, h / 2);
        blit(source, gef_screen, 0, h / 2, at.second_x, at.second_y, w, h - h / 2);
    } else {
        blit(source, gef_screen, 0, 0, at.first_x, at.first_y, w / 2, h);
        blit(source, gef_screen, w / 2, 0, at.second_x, at.second_y, w - w / 2, h);
    }
}

// The in variants slide over the current display: its top-left W x H, or black without one.
void take_display()
{
    clear_to_color(gef_screen, 0);
    if (screen)
        blit(screen, gef_screen, 0, 0, 0, 0, gef_screen->w, gef_screen->h);
}

void run_split(BITMAP *source, int distance, bool horizontal, bool out, PLACE_FN place)
{
    if (!gef_screen || !source)
        return;
    const int w = gef_screen->w, h = gef_screen->h;
    if (!out)
        take_display();
    for (int s : gef_split_offsets(distance)) {
        if (out)
            clear_to_color(gef_screen, 0);
        draw_halves(source, horizontal, place(s, w, h));
        gm_vsync();
        gm_screen_blit(gef_screen);
    }
    if (out && screen)
        clear_to_color(screen, 0);
}

// One pixelize step: the source in squares of n, held for four retraces.
void pixelize_step(BITMAP *source, int n)
{
    const int w = gef_screen->w, h = gef_screen->h;
    // A source smaller than the work bitmap leaves black, not the last frame, around it.
    clear_to_color(gef_screen, 0);
    copy_frame(gef_screen, source, w, h);
    for (int y = 0; y < h; y += n)
        for (int x = 0; x < w; x += n)
            gef_stretch_pixel(gef_screen, x, y, n);
    for (int i = 0; i < 4; ++i)
        gm_vsync();
    gm_screen_blit(gef_screen);
}

} // namespace

void gef_init(int w, int h)
{
    gef_exit();
    if (w <= 0 || h <= 0)
        return;
    gef_screen = create_bitmap_ex(8, w, h);
    if (gef_screen)
        clear_to_color(gef_screen, 0);
}

void gef_exit()
{
    if (gef_screen)
        destroy_bitmap(gef_screen);
    gef_screen = nullptr;
}

// The halves speed up by a quarter pixel a frame until they would have covered d, then
// mirror that: each frame's step is a quarter of a falling speed. The descent adds up the
// same quarters as the climb in reverse, so it reaches d before the speed runs out.
std::vector<int> gef_split_offsets(int d)
{
    std::vector<int> offsets;
    int a = 1, s = 0;
    while (s < d) {
        a = a + 1;
        s = s + a / 4;
    }
    a = a + 1;
    s = 0;
    while (s < d) {
        offsets.push_back(s);
        a = a - 1;
        s = s + a / 4;
    }
    return offsets;
}

void gef_split_out_horizontal(BITMAP *source)
{
    const int d = gef_screen ? gef_screen->h / 2 : 0;
    run_split(source, d, true, true, [](int s, int, int h) {
        return SPLIT_PLACES{0, -s, 0, h / 2 + s};
    });
}

void gef_split_out_horizontal_b(BITMAP *source)
{
    const int d = gef_screen ? gef_screen->w : 0;
    run_split(source, d, true, true, [](int s, int, int h) {
        return SPLIT_PLACES{-s, 0, s, h / 2};
    });
}

void gef_split_in_horizontal(BITMAP *source)
{
    const int d = gef_screen ? gef_screen->h / 2 : 0;
    run_split(source, d, true, false, [](int s, int, int h) {
        return SPLIT_PLACES{0, s - h / 2, 0, h - s};
    });
}

void gef_split_out_vertical(BITMAP *source)
{
    const int d = gef_screen ? gef_screen->w / 2 : 0;
    run_split(source, d, false, true, [](int s, int w, int) {
        return SPLIT_PLACES{-s, 0, w / 2 + s, 0};
    });
}

void gef_split_in_vertical(BITMAP *source)
{
    const int d = gef_screen ? gef_screen->w / 2 : 0;
    run_split(source, d, false, false, [](int s, int w, int) {
        return SPLIT_PLACES{s - w / 2, 0, w - s, 0};
    });
}

void gef_pixelize_out(BITMAP *source)
{
    if (!gef_screen || !source)
        return;
    for (int n = 2; n < gef_screen->w; n += n / 2)
        pixelize_step(source, n);
}

// The sharp picture is not shown here: the caller presents it next.
void gef_pixelize_in(BITMAP *source)
{
    if (!gef_screen || !source)
        return;
    for (int n = gef_screen->w; n > 1; n -= n / 2)
        pixelize_step(source, n);
}

// The square takes the colour of its own top-left pixel; a corner outside the bitmap has
// no colour to spread, so nothing is drawn.
void gef_stretch_pixel(BITMAP *bitmap, int x, int y, int n)
{
    if (!bitmap || n < 1)
        return;
    const int colour = getpixel(bitmap, x, y);
    if (colour < 0)
        return;
    const long long x2 = static_cast<long long>(x) + n - 1;
    const long long y2 = static_cast<long long>(y) + n - 1;
    rectfill(bitmap, x, y, x2 < bitmap->w ? static_cast<int>(x2) : bitmap->w - 1,
             y2 < bitmap->h ? static_cast<int>(y2) : bitmap->h - 1, colour);
}
