// joystick.cpp -- (being written) TEMPORARY STUBS: replace this whole file.
#include "modes/joystick.h"

uint8_t zel_joy_enabled{};
void zel_joy_install() { }
void zel_joy_remove() { }
void zel_joy_poll() { }
int zel_joy_left(int n) { return {}; }
int zel_joy_right(int n) { return {}; }
int zel_joy_up(int n) { return {}; }
int zel_joy_down(int n) { return {}; }
int zel_joy_button(int n, int b) { return {}; }
