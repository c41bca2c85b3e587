// online.cpp -- a stand-in for online play until its loop is built: the host waits for
// Escape on its waiting screen, a guest is told there is no online play yet.
#include "modes/online.h"

#include <allegro.h>

#include "bitmap/font.h"
#include "display/display.h"
#include "modes/waiting_screen.h"
#include "theme/front_data.h"

namespace {

void forget_keys()
{
    clear_keybuf();
    key[KEY_ESC] = 0;
    key[KEY_ENTER] = 0;
}

} // namespace

void gm_online_host(const GM_ONLINE_GAME &, int port)
{
    forget_keys();
    while (!key[KEY_ESC] && !gm_close_pending()) {
        gm_draw_waiting_for_guest(port);
        gm_wait_retrace();
        gm_screen_blit(screen_buffer);
    }
    forget_keys();
}

// Two seconds, or until Enter or Escape.
void gm_online_join(const char *host, int port)
{
    forget_keys();
    for (int frame = 0;
         frame < 2 * gm_frame_rate() && !key[KEY_ESC] && !key[KEY_ENTER] && !gm_close_pending();
         frame++) {
        blit(gm_menu_bg_image, screen_buffer, 0, 0, 0, 0, 320, 240);
        zel_textout_center(screen_buffer, &gm_big_menu_font, 0, 112, "No online play yet");
        zel_printf_center(screen_buffer, &gm_menu_font, 0, 130, "%s:%d", host, port);
        gm_wait_retrace();
        gm_screen_blit(screen_buffer);
    }
    forget_keys();
}
