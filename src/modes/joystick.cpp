// joystick.cpp -- (being written)
