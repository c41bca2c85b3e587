// controls.h -- turns each player's five keys and joystick into one frame's step requests:
// sideways moves repeat after a delay, cycling acts once per press, drop stops at a landing.
#pragma once

void gm_read_controls();
