// key_binding.h -- the key-binding screen: the ten items of the players' five keys, the
// names of the library's key codes, and rebinding one key at a prompt.
#pragma once

#include <allegro.h>
#include <cstdint>

#include "store/config.h"

struct GM_MENU;

extern int32_t cc_flag;   // the item whose new key is awaited, or -1
extern char cc_temp[128]; // the help text the prompt replaces meanwhile

// The display name of a library key code (KEY_A .. KEY_CAPSLOCK); " " for no key or a code
// outside the library's range.
const char *key_name(int code);

// The binding item k (0..9) of the key-binding menu changes: player k / 5, its field.
int32_t *key_binding_of(int item);

// Fills the key-binding menu: player 1's five items on the left, player 2's on the right.
void build_key_binding_menu(GM_MENU *menu);

void control_menu_keyboard(); // "Keyboard": opens the key-binding menu
void customize_controls();    // rebinds the selected item's key
// The key names beside the items, the one being rebound hidden; offset for the slides.
void custom_control_menu_update(BITMAP *bp, int x, int y, int flag);
