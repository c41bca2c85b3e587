// joystick.cpp -- the joystick layer over the library's joystick table: every query is
// bounded by what the library reports, so a missing stick, axis or button reads as released.
#include "modes/joystick.h"

#include <allegro.h>

uint8_t zel_joy_enabled = 0;

namespace {

// The joystick's record when the layer is on and the library reports joystick n, else null.
const JOYSTICK_INFO *joystick(int n)
{
    if (!zel_joy_enabled || n < 0 || n >= num_joysticks || n >= MAX_JOYSTICKS)
        return nullptr;
    return &joy[n];
}

// The main stick's axis a, or null when the joystick has no such axis.
const JOYSTICK_AXIS_INFO *main_axis(int n, int a)
{
    const JOYSTICK_INFO *j = joystick(n);
    if (!j || j->num_sticks < 1)
        return nullptr;
    const JOYSTICK_STICK_INFO &stick = j->stick[0];
    if (a >= stick.num_axis || a >= MAX_JOYSTICK_AXIS)
        return nullptr;
    return &stick.axis[a];
}

} // namespace

void zel_joy_install()
{
    if (zel_joy_enabled)
        return;
    zel_joy_enabled = install_joystick(JOY_TYPE_AUTODETECT) >= 0 ? 1 : 0;
}

void zel_joy_remove()
{
    if (!zel_joy_enabled)
        return;
    remove_joystick();
    zel_joy_enabled = 0;
}

// The library's poll only reports failure when no driver is installed, and leaves the table
// as it was; so polling is safe whenever the flag is set.
void zel_joy_poll()
{
    if (zel_joy_enabled)
        poll_joystick();
}

int zel_joy_left(int n)
{
    const JOYSTICK_AXIS_INFO *a = main_axis(n, 0);
    return a ? a->d1 : 0;
}

int zel_joy_right(int n)
{
    const JOYSTICK_AXIS_INFO *a = main_axis(n, 0);
    return a ? a->d2 : 0;
}

int zel_joy_up(int n)
{
    const JOYSTICK_AXIS_INFO *a = main_axis(n, 1);
    return a ? a->d1 : 0;
}

int zel_joy_down(int n)
{
    const JOYSTICK_AXIS_INFO *a = main_axis(n, 1);
    return a ? a->d2 : 0;
}

int zel_joy_button(int n, int b)
{
    const JOYSTICK_INFO *j = joystick(n);
    if (!j || b < 0 || b >= j->num_buttons || b >= MAX_JOYSTICK_BUTTONS)
        return 0;
    return j->button[b].b;
}
