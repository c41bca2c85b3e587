// waiting_screen.cpp -- drawing the host's wait for a guest.
#include "modes/waiting_screen.h"

#include <allegro.h>

#include "bitmap/font.h"
#include "net/interfaces.h"
#include "theme/front_data.h"

namespace {

// Draws the host's waiting screen into screen_buffer from the top down: background, logo, port,
// address list and help line. The address list is kept between calls, because drawing happens
// every frame while reading the interfaces is needed only now and then.
constexpr int LOGO_Y = 15;
constexpr int TITLE_Y = 112; // where a menu's first item stands
constexpr int PORT_Y = 126;
constexpr int ADDRESSES_LABEL_Y = 144;
constexpr int ADDRESSES_Y = 156;
constexpr int ADDRESS_LINES = 6; // the rows between the label and the help line
constexpr int HELP_Y = 231;
constexpr int REFRESH_CALLS = 60;

char addresses[GM_LOCAL_ADDRESSES_MAX][GM_IPV4_TEXT_SIZE];
int address_count = 0;
int calls_since_read = 0;

void read_addresses_now_and_then()
{
    // An empty list forces a read on the first call. That resets the counter, so calls 2 to 60
    // reuse the list and call 61 reads again.
    if (address_count == 0 || ++calls_since_read >= REFRESH_CALLS) {
        // Asking for six keeps the list above the help line and within the array of eight.
        address_count = gm_local_addresses(addresses, ADDRESS_LINES);
        calls_since_read = 0;
    }
}

} // namespace

void gm_draw_waiting_for_guest(int port)
{
    if (!screen_buffer)
        return;
    read_addresses_now_and_then();
    BITMAP *bp = screen_buffer;
    if (gm_menu_bg_image)
        blit(gm_menu_bg_image, bp, 0, 0, 0, 0, gm_menu_bg_image->w, gm_menu_bg_image->h);
    else
        clear_bitmap(bp);
    if (gm_logo_image)
        draw_sprite(bp, gm_logo_image, 0, LOGO_Y);
    zel_textout_center(bp, &gm_big_menu_font, 0, TITLE_Y, "Waiting for a player");
    zel_printf_center(bp, &gm_big_menu_font, 0, PORT_Y, "on port %d", port);
    zel_textout_center(bp, &gm_menu_font, 0, ADDRESSES_LABEL_Y, "Join this machine at");
    for (int i = 0; i < address_count; i++)
        zel_textout_center(bp, &gm_big_menu_font_green, 0, ADDRESSES_Y + i * gm_big_menu_font.h,
                           addresses[i]);
    zel_textout_center(bp, &gm_menu_font, 0, HELP_Y, "Escape cancels");
}
