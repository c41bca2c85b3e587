// logo.cpp -- the logo intro: a picture fading in, two overlays flashing in turn while the
// logo sound plays, and a split or a fade to leave.
#include "menu/logo.h"

#include "display/display.h"
#include "gfx/transitions.h"
#include "modes/joystick.h"
#include "sound/sound.h"
#include "store/config.h"
#include "theme/front_data.h"

BITMAP *k7_logo_bg_image = nullptr;
PALETTE k7_logo_palette;
BITMAP *k7_logo_flash_image[2] = {nullptr, nullptr};
SAMPLE *k7_logo_sound = nullptr;
int logo_frame = 0;
uint8_t logo_done = 0;

namespace {

constexpr int FRONT_W = 320, FRONT_H = 240;
constexpr int OVERLAY_Y = 70;
constexpr int FADE_IN_SPEED = 5, FADE_OUT_SPEED = 3;

// Which overlay a frame copies: the flash and the lit mark in turn, five frames each.
struct OVERLAY_SPAN {
    int first, last, image;
};
constexpr OVERLAY_SPAN overlay_chart[] = {
    {161, 165, 1},
    {166, 170, 0},
    {171, 175, 1},
    {176, 180, 0},
};

int overlay_for(int f)
{
    for (const OVERLAY_SPAN &span : overlay_chart)
        if (f >= span.first && f <= span.last)
            return span.image;
    return -1;
}

bool skip_pressed()
{
    return key[KEY_ESC] || key[KEY_ENTER] || key[KEY_SPACE] || zel_joy_button(0, 0);
}

// A missing picture draws nothing: the intro still runs, over black.
void copy_picture(BITMAP *picture, int x, int y)
{
    if (picture && screen_buffer)
        blit(picture, screen_buffer, 0, 0, x, y, picture->w, picture->h);
}

void destroy_picture(BITMAP *&picture)
{
    if (picture)
        destroy_bitmap(picture);
    picture = nullptr;
}

void leave_logo()
{
    if (gm_options.transitions) {
        gm_play_front_sound(SOUND_SWOOSH);
        gef_split_out_horizontal(screen_buffer);
    } else {
        gm_fade_out(FADE_OUT_SPEED);
    }
}

} // namespace

void initialize_logo()
{
    gm_gfx_mode(FRONT_W, FRONT_H, black_palette);
    if (!screen_buffer)
        screen_buffer = create_bitmap_ex(8, FRONT_W, FRONT_H);
    if (screen_buffer)
        clear_bitmap(screen_buffer);
    if (screen)
        clear_bitmap(screen);
    // An unreadable picture leaves its palette untouched: black, so nothing shows.
    for (RGB &c : k7_logo_palette)
        c = RGB{0, 0, 0, 0};
    k7_logo_bg_image = gm_load_front_picture("gm.dat#k7logo", k7_logo_palette);
    k7_logo_flash_image[0] = gm_load_front_picture("gm.dat#k7logoa", nullptr);
    k7_logo_flash_image[1] = gm_load_front_picture("gm.dat#k7logob", nullptr);
    k7_logo_sound = k7ss_load_wav_fn("gm.dat#logo_sound");
}

void exit_logo()
{
    destroy_picture(k7_logo_bg_image);
    destroy_picture(k7_logo_flash_image[0]);
    destroy_picture(k7_logo_flash_image[1]);
    k7ss_free_wav(k7_logo_sound);
    k7_logo_sound = nullptr;
}

void logo_step()
{
    logo_frame++;
    if (logo_frame >= LOGO_FRAMES)
        logo_done = 1;
}

void update_logo_screen()
{
    const int f = logo_frame;
    // Paced whatever the vsync setting: the intro's length is counted in frames.
    gm_wait_retrace();
    if (f == LOGO_SOUND_FRAME)
        k7ss_play_sound(k7_logo_sound, FRONT_PAN, FRONT_FREQUENCY);
    const int overlay = overlay_for(f);
    if (overlay >= 0)
        copy_picture(k7_logo_flash_image[overlay], 0, OVERLAY_Y);
    gm_present_changed(screen_buffer); // most frames put nothing new on it
}

void k7_logo()
{
    initialize_logo();
    copy_picture(k7_logo_bg_image, 0, 0);
    gm_screen_blit(screen_buffer);
    gm_fade_in(k7_logo_palette, FADE_IN_SPEED);
    while (!skip_pressed() && !logo_done) {
        zel_joy_poll();
        logo_step();
        update_logo_screen();
    }
    leave_logo();
    exit_logo();
}
