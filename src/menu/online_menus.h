// online_menus.h -- the Online menus' own handlers: hosting the game chosen in them, and
// the entry where the player types the address of a game to join.
#pragma once

#include <allegro.h>

#include "modes/online.h"
#include "net/address.h"

// The longest text the entry takes: a whole host name, a colon and a port.
constexpr int JOIN_TEXT_MAX = GM_HOST_NAME_MAX + 6;

extern char gm_join_text[JOIN_TEXT_MAX + 1]; // what the player has typed, kept for the run
extern int gm_join_refused; // 1 while the text last tried was not an address, until it is edited

// What the menus call to play online; tests put their own in their place.
extern void (*gm_host_online_game)(const GM_ONLINE_GAME &game, int port); // gm_online_host
extern void (*gm_join_online_game)(const char *host, int port);           // gm_online_join

enum GM_JOIN_KEY {
    JOIN_EDITED,  // a character was added or taken away
    JOIN_IGNORED, // no character of an address, no room, or nothing to take away
    JOIN_SUBMIT,  // Enter: join the address typed
    JOIN_LEAVE,   // Escape: back to the Online menu
};

// Whether a typed character may stand in an address: letters, digits, '.', '-' and ':'.
bool gm_address_character(int code);
// One character typed at the entry (the character code of readkey): added while there is
// room, Backspace (8) takes the last one away; Enter (13) and Escape (27) are told back.
GM_JOIN_KEY gm_join_type(int code);

// "Join a Game": the entry on screen, its keys read through readkey until Escape. Enter
// joins an address (and brings the entry back afterwards, the text kept) or, when the text
// is none, says so and stays.
void online_menu_join();
// "Host": offers the game chosen in the Host menus (its mode, start level and blocks) on the
// default port, then brings back the menu it was chosen in.
void menu_host_proc();

// The entry's panel: the text typed, its cursor, and the word when it was refused.
void join_menu_update(BITMAP *bp);
