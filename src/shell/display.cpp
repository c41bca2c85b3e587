// display.cpp -- display modes for a logical screen size, and presenting finished frames.
#include "shell/display.h"

#include "shell/data.h"
#include "store/config.h"

void (*gm_present_hook)(BITMAP *bitmap) = nullptr;

namespace {

// A desktop this size or smaller in either direction has no room for the doubled window.
constexpr int small_desktop_w = 640;
constexpr int small_desktop_h = 480;

void request_refresh(int h) { request_refresh_rate(h == 240 ? 60 : 70); }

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

} // namespace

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

void gm_vsync()
{
    if (gm_options.vsync)
        vsync();
}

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
    if (scale == 2)
        stretch_blit(bitmap, screen, 0, 0, bitmap->w, bitmap->h, x, y, pw, ph);
    else
        blit(bitmap, screen, 0, 0, x, y, SCREEN_W, SCREEN_H);
}
