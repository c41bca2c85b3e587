// waiting_screen.h -- the host's screen while it waits for a guest: the port, the machine's
// addresses a guest can type, and how to stop waiting.
#pragma once

// Draws the screen into screen_buffer in the menus' look: "Waiting for a player" "on port N",
// the machine's IPv4 addresses (127.0.0.1 last) and "Escape cancels" on the help line. The
// caller presents it. The addresses are read at the first call and again every 60th, about
// once a second, so one that comes up while the host waits is shown.
void gm_draw_waiting_for_guest(int port);
