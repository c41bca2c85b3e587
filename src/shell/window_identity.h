// window_identity.h -- what the desktop knows the game's window by: its class and its icon.
#pragma once

// The window's icon as XPM rows, set by the program's entry before start-up; null leaves
// the window without one (the tests' programs).
extern const char **gm_window_icon;

// Names the window's class "gemlorn" / "Gemlorn", as the desktop entry's StartupWMClass says,
// and gives it gm_window_icon. The library makes its window when it starts, so this comes
// before install_allegro.
void gm_name_window();
