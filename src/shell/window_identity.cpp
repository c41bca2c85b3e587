// window_identity.cpp -- the window's class and icon, handed to the library's X driver.
#include "shell/window_identity.h"

#include <allegro.h>
#include <xalleg.h>

// The X driver's icon: XPM rows it gives each window it makes. The library defines it but
// declares it in no header.
extern "C" void *allegro_icon;

const char **gm_window_icon = nullptr;

void gm_name_window()
{
    xwin_set_window_name("gemlorn", "Gemlorn");
    if (gm_window_icon)
        allegro_icon = static_cast<void *>(gm_window_icon);
}
