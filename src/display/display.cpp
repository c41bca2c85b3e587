// display.cpp -- display modes for a logical screen size, the full-screen key's switch,
// presenting finished frames, and the frame wait with the palette fades paced by it.
#include "display/display.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <X11/keysym.h>
#include <xalleg.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "display/present32.h"
#include "display/screen_key.h"
#include "display/wait_clock.h"
#include "store/config.h"

void (*gm_present_hook)(BITMAP *bitmap) = nullptr;
BITMAP *mouse_image = nullptr;
long gm_changed_frames = 0;
long gm_unchanged_frames = 0;

namespace {

// A desktop this size or smaller in either direction has no room for the doubled window.
constexpr int small_desktop_w = 640;
constexpr int small_desktop_h = 480;

// Frames handed to the display (gm_screen_blit) and display modes set, counted together:
// a frame kept by gm_present_changed is on the display only while this stands still.
long display_changes = 0;

// The last frame gm_present_changed presented, the palette in force then, the screen mode
// and display_changes just after it was presented.
struct LAST_FRAME {
    BITMAP *copy = nullptr;
    PALETTE palette;
    int screen_mode = 0;
    long changes = -1;
};
LAST_FRAME last_frame;

// The rate the frames are paced at: the one last requested for the display.
int frame_rate = 60;
// The size of the screen the display was last set for, 0 x 0 before the first.
int mode_w = 0, mode_h = 0;
// The window mode the full-screen key goes back to: the last window in force, 0 before
// there was one.
int8_t window_mode = 0;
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

// Where the borders around a full-screen picture were last painted, and in which colour
// index; a new display mode clears the screen and forgets them.
struct BORDERS {
    int dw, dh, x, y, w, h, colour;
};
BORDERS painted = {0, 0, 0, 0, 0, 0, -1};

// Whether the window was made bare for full screen: the library keeps its window across
// mode changes, so a window after it gets its frame back.
bool bare = false;

void set_decorations(bool on);

bool set_window(int w, int h)
{
    painted.colour = -1;
    display_changes++;
    const bool ok = set_gfx_mode(GFX_AUTODETECT_WINDOWED, w, h, 0, 0) == 0;
    if (ok && bare)
        set_decorations(true);
    return ok;
}

// The desktop's size, or 0 x 0 when it cannot be measured.
void desktop_size(int &w, int &h)
{
    if (get_desktop_resolution(&w, &h) != 0)
        w = h = 0;
}

// Asks the window manager to leave the window bare, without frame or title, so a window the
// size of the desktop covers it all; or to give it its frame back.
void set_decorations(bool on)
{
    // The library draws into a window inside the one the window manager looks after.
    const Window managed = _xwin.wm_window ? _xwin.wm_window : _xwin.window;
    if (!gfx_driver || gfx_driver->id != GFX_XWINDOWS || !_xwin.display || !managed)
        return;
    XLOCK();
    const Atom hints = XInternAtom(_xwin.display, "_MOTIF_WM_HINTS", False);
    if (on) {
        XDeleteProperty(_xwin.display, managed, hints);
    } else {
        // flags (decorations given), functions, decorations (none), input mode, status
        const long value[5] = {2, 0, 0, 0, 0};
        XChangeProperty(_xwin.display, managed, hints, hints, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(value), 5);
        XMoveWindow(_xwin.display, managed, 0, 0);
        XRaiseWindow(_xwin.display, managed);
    }
    XSync(_xwin.display, False);
    XUNLOCK();
    bare = !on;
}

// Full screen is a bare window the size of the desktop, the picture centred in it; a
// desktop that cannot be measured gets the plain window.
void set_full_screen(int w, int h)
{
    int dw, dh;
    desktop_size(dw, dh);
    if (dw >= w && dh >= h && set_window(dw, dh)) {
        set_decorations(false);
        return;
    }
    set_window(w, h);
}

// The size of the display a w x h screen wants in the current mode (0 x 0 for none).
void wanted_display(int w, int h, int &dw, int &dh)
{
    dw = w;
    dh = h;
    if (gm_screen_mode == GM_SCREEN_FULL) {
        int desk_w, desk_h;
        desktop_size(desk_w, desk_h);
        if (desk_w >= w && desk_h >= h) {
            dw = desk_w;
            dh = desk_h;
        }
    } else if (gm_screen_mode >= 3) {
        int desk_w, desk_h;
        desktop_size(desk_w, desk_h);
        const int fit = gm_window_scale_fit(desk_w, desk_h, w, h);
        const int k = gm_screen_mode < fit ? gm_screen_mode : fit;
        dw = k * w;
        dh = k * h;
    } else if (gm_screen_mode == 2) {
        // The doubled window, or the largest that fits when a big screen's does not.
        int desk_w, desk_h;
        desktop_size(desk_w, desk_h);
        const int k = gm_window_scale_fit(desk_w, desk_h, w, h) >= 2 ? 2 : 1;
        dw = k * w;
        dh = k * h;
    }
}

// The window of the larger multiples, or the largest that fits the desktop.
void set_scaled_window(int w, int h)
{
    int dw, dh;
    wanted_display(w, h, dw, dh);
    if (!set_window(dw, dh))
        set_window(w, h);
}

// The doubled window (the plain one for a screen whose doubled window the desktop cannot
// hold), or the plain one when the doubled one cannot be had.
void set_double_window(int w, int h)
{
    int dw, dh;
    wanted_display(w, h, dw, dh);
    if (!set_window(dw, dh)) {
        gm_screen_mode = 1;
        set_window(w, h);
    }
}

// What the full-screen key needs to know of a display mode just set.
void note_mode(int w, int h)
{
    mode_w = w;
    mode_h = h;
    if (gm_screen_mode != GM_SCREEN_FULL)
        window_mode = gm_screen_mode;
}

void set_palette_and_gui(PALETTE palette)
{
    gm_set_palette(palette);
    gui_fg_color = 234;
    gui_bg_color = 238;
}

// The enlarged picture of the last frame presented in mode 2 and up.
BITMAP *doubled = nullptr;

BITMAP *doubled_for(BITMAP *bitmap, int scale)
{
    if (doubled && (doubled->w != scale * bitmap->w || doubled->h != scale * bitmap->h)) {
        destroy_bitmap(doubled);
        doubled = nullptr;
    }
    if (!doubled)
        doubled = create_bitmap_ex(8, scale * bitmap->w, scale * bitmap->h);
    return doubled;
}

// The multiple a w x h frame is presented at: the mode's own (the largest that fits the
// desktop in full screen), lowered until the picture fits the display.
int present_scale(int w, int h)
{
    int cap = gm_screen_mode == GM_SCREEN_FULL ? GM_SCREEN_MAX_SCALE
                                               : (gm_screen_mode >= 2 ? gm_screen_mode : 1);
    while (cap > 1 && (cap * w > SCREEN_W || cap * h > SCREEN_H))
        cap--;
    return cap;
}

// Where a picture starts on the display, along one side: centred, at 0 when it is as long
// as the display.
int picture_origin(int display, int picture)
{
    return display != picture ? (display - picture) >> 1 : 0;
}

// Every pixel of an 8-bit memory source a scale x scale square of the target's top-left.
void scale_bitmap(BITMAP *source, BITMAP *target, int scale)
{
    if (!is_memory_bitmap(source) || !is_memory_bitmap(target) || bitmap_color_depth(source) != 8 ||
        bitmap_color_depth(target) != 8) {
        stretch_blit(source, target, 0, 0, source->w, source->h, 0, 0, scale * source->w,
                     scale * source->h);
        return;
    }
    const int w = source->w < target->w / scale ? source->w : target->w / scale;
    const int h = source->h < target->h / scale ? source->h : target->h / scale;
    for (int y = 0; y < h; y++) {
        uint8_t *first = target->line[scale * y];
        const uint8_t *s = source->line[y];
        for (int x = 0; x < w; x++)
            std::memset(first + scale * x, s[x], static_cast<size_t>(scale));
        for (int r = 1; r < scale; r++)
            std::memcpy(target->line[scale * y + r], first, static_cast<size_t>(scale * w));
    }
}

// Full screen shows the picture on black: the colour nearest black in the palette in force,
// painted around the picture when the placement or that colour changes.
void paint_borders(int x, int y, int w, int h)
{
    PALETTE now;
    get_palette(now);
    // The library's nearest-colour search passes over index 0, the usual black.
    const int colour =
        now[0].r == 0 && now[0].g == 0 && now[0].b == 0 ? 0 : bestfit_color(now, 0, 0, 0);
    const BORDERS want = {SCREEN_W, SCREEN_H, x, y, w, h, colour};
    if (std::memcmp(&want, &painted, sizeof want) == 0)
        return;
    painted = want;
    if (y > 0)
        rectfill(screen, 0, 0, SCREEN_W - 1, y - 1, colour);
    if (y + h < SCREEN_H)
        rectfill(screen, 0, y + h, SCREEN_W - 1, SCREEN_H - 1, colour);
    if (x > 0)
        rectfill(screen, 0, y, x - 1, y + h - 1, colour);
    if (x + w < SCREEN_W)
        rectfill(screen, x + w, y, SCREEN_W - 1, y + h - 1, colour);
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

int gm_window_scale_fit(int desk_w, int desk_h, int w, int h)
{
    int k = 1;
    while (k < GM_SCREEN_MAX_SCALE && (k + 1) * w < desk_w && (k + 1) * h < desk_h)
        k++;
    return k;
}

int gm_full_scale_fit(int desk_w, int desk_h, int w, int h)
{
    int k = 1;
    while (k < GM_SCREEN_MAX_SCALE && (k + 1) * w <= desk_w && (k + 1) * h <= desk_h)
        k++;
    return k;
}

int gm_step_screen_mode(int mode, int step, int desk_w, int desk_h)
{
    const int largest = gm_window_scale_fit(desk_w, desk_h, 320, 240);
    const int full = largest + 1; // full screen's place after the windows
    int place = mode == GM_SCREEN_FULL ? full : mode;
    if (place > full)
        place = full;
    const int next = place + step;
    if (next < 1 || next > full)
        return mode;
    return next == full ? GM_SCREEN_FULL : next;
}

const char *gm_screen_mode_name(int mode)
{
    static char name[32];
    if (mode == GM_SCREEN_FULL)
        return "Full Screen";
    if (mode <= 1)
        return "Windowed";
    std::snprintf(name, sizeof name, "Windowed (%dx)", mode);
    return name;
}

void gm_gfx_mode(int w, int h, PALETTE palette)
{
    request_refresh(h);
    int dw, dh;
    wanted_display(w, h, dw, dh);
    const bool change = SCREEN_W != dw || SCREEN_H != dh;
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
        } else if (gm_screen_mode >= 3) {
            set_scaled_window(w, h);
        } else if (gm_screen_mode == GM_SCREEN_FULL) {
            set_full_screen(w, h);
        }
    }
    note_mode(w, h);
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
    } else if (gm_screen_mode >= 3) {
        set_scaled_window(w, h);
    } else if (gm_screen_mode == GM_SCREEN_FULL) {
        set_full_screen(w, h);
    }
    note_mode(w, h);
    set_palette_and_gui(palette);
}

namespace {

// The picture the display shows, read back at the size of the screen the display was set
// for, so a new display mode can show it again whichever screen drew it; null when there
// is none to read.
BITMAP *picture_shown()
{
    if (!screen || bitmap_color_depth(screen) != 8 || mode_w <= 0 || mode_h <= 0)
        return nullptr;
    BITMAP *picture = create_bitmap_ex(8, mode_w, mode_h);
    if (!picture)
        return nullptr;
    const int scale = present_scale(mode_w, mode_h);
    const int x0 = picture_origin(SCREEN_W, scale * mode_w);
    const int y0 = picture_origin(SCREEN_H, scale * mode_h);
    acquire_screen();
    for (int y = 0; y < mode_h; y++)
        for (int x = 0; x < mode_w; x++) {
            const int c = getpixel(screen, x0 + scale * x, y0 + scale * y);
            picture->line[y][x] = static_cast<uint8_t>(c < 0 ? 0 : c);
        }
    release_screen();
    return picture;
}

// Whether the display has the size the screen mode in force wants.
bool display_as_wanted()
{
    int dw, dh;
    wanted_display(mode_w, mode_h, dw, dh);
    return screen && SCREEN_W == dw && SCREEN_H == dh;
}

// The switch shows the picture again through gm_screen_blit, which takes the key itself.
bool toggling = false;

// Whether an Enter key is down on the keyboard itself, whichever window has the focus. Off
// the X driver there is no asking: the key counts as up.
bool enter_key_down()
{
    if (!gfx_driver || gfx_driver->id != GFX_XWINDOWS || !_xwin.display)
        return false;
    char keys[32];
    XLOCK();
    XQueryKeymap(_xwin.display, keys);
    const KeyCode codes[2] = {XKeysymToKeycode(_xwin.display, XK_Return),
                              XKeysymToKeycode(_xwin.display, XK_KP_Enter)};
    XUNLOCK();
    for (const KeyCode c : codes)
        if (c != 0 && ((keys[c >> 3] >> (c & 7)) & 1) != 0)
            return true;
    return false;
}

} // namespace

void gm_toggle_full_screen()
{
    if (toggling || !screen || mode_w <= 0 || mode_h <= 0)
        return;
    toggling = true;
    BITMAP *picture = picture_shown();
    PALETTE palette;
    get_palette(palette);
    const int8_t before = gm_screen_mode;
    // Full screen from the start has shown no window yet: the doubled one, or the plain one
    // where the desktop has no room for it.
    const int8_t first_window = desktop_too_small() ? 1 : 2;
    if (before != GM_SCREEN_FULL)
        gm_screen_mode = GM_SCREEN_FULL;
    else
        gm_screen_mode = window_mode != 0 ? window_mode : first_window;
    gm_gfx_mode_force(mode_w, mode_h, palette);
    if (!display_as_wanted()) {
        gm_screen_mode = before;
        gm_gfx_mode_force(mode_w, mode_h, palette);
    }
    if (picture) {
        gm_screen_blit(picture);
        destroy_bitmap(picture);
    }
    toggling = false;
}

void gm_take_screen_key()
{
    // A new display mode may take the focus from the window while the key is held, and
    // its Enter's release then goes elsewhere: the keyboard itself says when it is up.
    const unsigned hold = gm_screen_key_hold();
    if (hold != 0 && !enter_key_down())
        gm_screen_key_end_hold(hold);
    if (gm_screen_key_pressed())
        gm_toggle_full_screen();
}

void gm_set_palette(const RGB *palette) { set_palette_range(palette, 0, PAL_SIZE - 1, FALSE); }

namespace {
constexpr int timer_wake_ms = 2;
void keep_timer_awake() {}
} // namespace

// Left installed until the timer goes: removed earlier, the thread could fall back into its
// long sleep just before the shutdown waits for it.
// Without the library's timer (the tests run with none) there is nothing to wake; asked
// for a callback, the library would start one.
void gm_wake_library_timer()
{
    if (_timer_installed)
        install_int(keep_timer_awake, timer_wake_ms);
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
        gm_take_screen_key();
        return;
    }
    gm_sleep_until(next_frame_ns);
    next_frame_ns += period;
    gm_take_screen_key();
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
// line, and the kept bitmap goes in one. The larger multiples go the same way.
void gm_screen_blit(BITMAP *bitmap)
{
    display_changes++;
    if (gm_present_hook) {
        gm_present_hook(bitmap);
        return;
    }
    if (!screen || !bitmap)
        return;
    gm_take_screen_key();
    if (!screen)
        return;
    const int scale = present_scale(bitmap->w, bitmap->h);
    const int pw = scale * bitmap->w;
    const int ph = scale * bitmap->h;
    const int x = picture_origin(SCREEN_W, pw);
    const int y = picture_origin(SCREEN_H, ph);
    if (gm_screen_mode == GM_SCREEN_FULL)
        paint_borders(x, y, pw, ph);
    if (scale == 2) {
        if (gm_present_doubled_32(bitmap, x, y))
            return;
        BITMAP *d = doubled_for(bitmap, 2);
        if (d) {
            gm_double_bitmap(bitmap, d);
            blit(d, screen, 0, 0, x, y, pw, ph);
        } else {
            stretch_blit(bitmap, screen, 0, 0, bitmap->w, bitmap->h, x, y, pw, ph);
        }
    } else if (scale > 2) {
        BITMAP *d = doubled_for(bitmap, scale);
        if (d) {
            scale_bitmap(bitmap, d, scale);
            blit(d, screen, 0, 0, x, y, pw, ph);
        } else {
            stretch_blit(bitmap, screen, 0, 0, bitmap->w, bitmap->h, x, y, pw, ph);
        }
    } else {
        blit(bitmap, screen, 0, 0, x, y, SCREEN_W, SCREEN_H);
    }
}

namespace {

bool plain_8bit(BITMAP *b) { return is_memory_bitmap(b) && bitmap_color_depth(b) == 8; }

bool shows_last_frame(BITMAP *bitmap, const RGB *palette)
{
    const BITMAP *copy = last_frame.copy;
    if (!copy || last_frame.changes != display_changes ||
        last_frame.screen_mode != gm_screen_mode || copy->w != bitmap->w || copy->h != bitmap->h ||
        !plain_8bit(bitmap) || std::memcmp(last_frame.palette, palette, sizeof(PALETTE)) != 0)
        return false;
    for (int y = 0; y < bitmap->h; y++)
        if (std::memcmp(copy->line[y], bitmap->line[y], static_cast<size_t>(bitmap->w)) != 0)
            return false;
    return true;
}

void keep_last_frame(BITMAP *bitmap, const RGB *palette)
{
    BITMAP *&copy = last_frame.copy;
    if (copy && (copy->w != bitmap->w || copy->h != bitmap->h)) {
        destroy_bitmap(copy);
        copy = nullptr;
    }
    if (!copy && plain_8bit(bitmap))
        copy = create_bitmap_ex(8, bitmap->w, bitmap->h);
    if (!copy || !plain_8bit(bitmap)) {
        last_frame.changes = -1;
        return;
    }
    for (int y = 0; y < bitmap->h; y++)
        std::memcpy(copy->line[y], bitmap->line[y], static_cast<size_t>(bitmap->w));
    std::memcpy(last_frame.palette, palette, sizeof(PALETTE));
    last_frame.screen_mode = gm_screen_mode;
    last_frame.changes = display_changes;
}

} // namespace

void gm_present_changed(BITMAP *bitmap)
{
    if (!bitmap)
        return;
    PALETTE now;
    get_palette(now);
    if (shows_last_frame(bitmap, now)) {
        gm_unchanged_frames++;
        if (gm_present_hook)
            gm_present_hook(bitmap);
        return;
    }
    gm_changed_frames++;
    gm_screen_blit(bitmap);
    keep_last_frame(bitmap, now);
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
    if (last_frame.copy)
        destroy_bitmap(last_frame.copy);
    last_frame.copy = nullptr;
    last_frame.changes = -1;
}
