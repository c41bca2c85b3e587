// joystick.h -- the small joystick layer: player 1 uses joystick 0, player 2 joystick 1;
// a missing joystick, or the layer switched off, reads as never pressed.
#pragma once

#include <cstdint>

extern uint8_t zel_joy_enabled; // 1 while the library's joystick service is installed

void zel_joy_install();
void zel_joy_remove();
void zel_joy_poll();
int zel_joy_left(int n);
int zel_joy_right(int n);
int zel_joy_up(int n);
int zel_joy_down(int n);
int zel_joy_button(int n, int b);
