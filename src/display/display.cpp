// display.cpp -- display modes for a logical screen size, presenting finished frames, and
// the frame wait with the palette fades paced by it.
#include "display/display.h"

#include <atomic>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "display/present32.h"
#include "display/wait_clock.h"
#include "store/config.h"

void (*gm_present_hook)(BITMAP *bitmap) = nullptr;
BITMAP *mouse_image = nullptr;

namespace {

// A desktop this size or smaller in either direction has no room for the doubled window.
constexpr int small_desktop_w = 640;
constexpr int small_desktop_h = 480;

// The rate the frames are paced at: the one last requested for the display.
int frame_rate = 60;
// When the frame being drawn is due, on the wait clock; 0 before the first wait.
int64_t next_frame_ns = 0;

void request_refresh(int h)
{
    frame_rate = h == 240 ? 60 : 70;
    request_refresh_rate(frame_rate);
}

// The library's palette fades step from one palette to another every retrace; these run
// the same steps on the program's own frame wait.
void fade_between(const RGB *from, const RGB *to, int speed)
{
    if (speed < 1)
        speed = 1;
    PALETTE step;
    for (int c = 0; c < 64; c += speed) {
        fade_interpolate(from, to, step, c, 0, PAL_SIZE - 1);
        gm_wait_retrace();
        set_palette_range(step, 0, PAL_SIZE - 1, FALSE);
    }
    set_palette_range(to, 0, PAL_SIZE - 1, FALSE);
}

bool desktop_too_small()
{
    int w = 0, h = 0;
    // A desktop that cannot be measured is taken as small: the plain window always fits.
    if (get_desktop_resolution(&w, &h) != 0)
        return true;
    return w <= small_desktop_w || h <= small_desktop_h;
}

bool set_window(int w, int h) { return set_gfx_mode(GFX_AUTODETECT_WINDOWED, w, h, 0, 0) == 0; }

// The doubled window, or the plain one when the doubled one cannot be had.
void set_double_window(int w, int h)
{
    if (!set_window(2 * w, 2 * h)) {
        gm_screen_mode = 1;
        set_window(w, h);
    }
}

void set_palette_and_gui(PALETTE palette)
{
    set_palette(palette);
    gui_fg_color = 234;
    gui_bg_color = 238;
}

// The doubled picture of the last frame presented in mode 2.
BITMAP *doubled = nullptr;

BITMAP *doubled_for(BITMAP *bitmap)
{
    if (doubled && (doubled->w != 2 * bitmap->w || doubled->h != 2 * bitmap->h))
        gm_release_present_buffer();
    if (!doubled)
        doubled = create_bitmap_ex(8, 2 * bitmap->w, 2 * bitmap->h);
    return doubled;
}

// Every pixel of the source row twice, into both target rows.
void double_row(uint8_t *d0, uint8_t *d1, const uint8_t *s, int w)
{
    int i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= w; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        const __m128i lo = _mm_unpacklo_epi8(v, v), hi = _mm_unpackhi_epi8(v, v);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d0 + 2 * i), lo);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d0 + 2 * i + 16), hi);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d1 + 2 * i), lo);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d1 + 2 * i + 16), hi);
    }
#endif
    for (; i < w; i++)
        d0[2 * i] = d0[2 * i + 1] = d1[2 * i] = d1[2 * i + 1] = s[i];
}

} // namespace

namespace {
std::atomic<int> close_pressed{0};
void on_close_button() { close_pressed = 1; }
} // namespace

void gm_watch_close_button() { set_close_button_callback(on_close_button); }

bool gm_close_requested() { return close_pressed.exchange(0) != 0; }

bool gm_close_pending() { return close_pressed.load() != 0; }

void gm_gfx_mode(int w, int h, PALETTE palette)
{
    request_refresh(h);
    const int scale = gm_screen_mode == 2 ? 2 : 1;
    const bool change = SCREEN_W != scale * w || SCREEN_H != scale * h;
    if (change) {
        if (gm_screen_mode == 1) {
            set_window(w, h);
        } else if (gm_screen_mode == 2) {
            if (desktop_too_small()) {
                gm_screen_mode = 1;
                set_window(w, h);
            } else {
                set_double_window(w, h);
            }
        }
    }
    if (mouse_image)
        set_mouse_sprite(mouse_image);
    set_palette_and_gui(palette);
}

void gm_gfx_mode_force(int w, int h, PALETTE palette)
{
    request_refresh(h);
    if (gm_screen_mode == 1) {
        set_window(w, h);
    } else if (gm_screen_mode == 2) {
        if (desktop_too_small())
            gm_screen_mode = 1;
        else
            set_double_window(w, h);
    }
    set_palette_and_gui(palette);
}

int gm_frame_rate() { return frame_rate; }

// Deadlines advance by whole periods from the first wait, so the pace does not drift; a
// frame that comes after its deadline (a stall, a slow machine) starts a new series at
// once instead of racing through the frames it missed.
void gm_wait_retrace()
{
    const int64_t period = 1000000000 / frame_rate;
    const int64_t now = gm_clock_ns();
    if (next_frame_ns == 0 || next_frame_ns - now > period) {
        // The first wait, or a rate just raised: the series starts now.
        next_frame_ns = now + period;
    } else if (now >= next_frame_ns) {
        next_frame_ns = now + period;
        return;
    }
    gm_sleep_until(next_frame_ns);
    next_frame_ns += period;
}

void gm_vsync()
{
    if (gm_options.vsync)
        gm_wait_retrace();
}

void gm_fade_in(const RGB *palette, int speed) { fade_between(black_palette, palette, speed); }

void gm_fade_out(int speed)
{
    PALETTE now;
    get_palette(now);
    fade_between(now, black_palette, speed);
}

// Mode 2 presents through a memory bitmap of twice the size, kept from frame to frame: the
// library's stretch straight onto the display would send one request to the X server per
// line, and the kept bitmap goes in one.
void gm_screen_blit(BITMAP *bitmap)
{
    if (gm_present_hook) {
        gm_present_hook(bitmap);
        return;
    }
    if (!screen || !bitmap)
        return;
    const int scale = gm_screen_mode == 2 ? 2 : 1;
    const int pw = scale * bitmap->w;
    const int ph = scale * bitmap->h;
    const int x = SCREEN_W != pw ? (SCREEN_W - pw) >> 1 : 0;
    const int y = SCREEN_H != ph ? (SCREEN_H - ph) >> 1 : 0;
    if (scale == 2) {
        if (gm_present_doubled_32(bitmap, x, y))
            return;
        BITMAP *d = doubled_for(bitmap);
        if (d) {
            gm_double_bitmap(bitmap, d);
            blit(d, screen, 0, 0, x, y, pw, ph);
        } else {
            stretch_blit(bitmap, screen, 0, 0, bitmap->w, bitmap->h, x, y, pw, ph);
        }
    } else {
        blit(bitmap, screen, 0, 0, x, y, SCREEN_W, SCREEN_H);
    }
}

void gm_double_bitmap(BITMAP *source, BITMAP *target)
{
    const int w = source->w < target->w / 2 ? source->w : target->w / 2;
    const int h = source->h < target->h / 2 ? source->h : target->h / 2;
    if (!is_memory_bitmap(source) || !is_memory_bitmap(target) || bitmap_color_depth(source) != 8 ||
        bitmap_color_depth(target) != 8) {
        stretch_blit(source, target, 0, 0, w, h, 0, 0, 2 * w, 2 * h);
        return;
    }
    for (int y = 0; y < h; y++)
        double_row(target->line[2 * y], target->line[2 * y + 1], source->line[y], w);
}

void gm_release_present_buffer()
{
    if (doubled)
        destroy_bitmap(doubled);
    doubled = nullptr;
}
