// handlers.h -- the settings handlers behind the menu items: values changed with Left and
// Right within their limits (none wraps), on/off toggles, choosing a theme file, and
// starting the chosen game.
#pragma once

void menu_sound_volume_left_proc();
void menu_sound_volume_right_proc();
void menu_music_volume_left_proc();
void menu_music_volume_right_proc();
void menu_sound_quality_left_proc();
void menu_sound_quality_right_proc();
void menu_stereo_left_proc();
void menu_stereo_right_proc();
void menu_player2_left_proc();
void menu_player2_right_proc();
void menu_level_left_proc();
void menu_level_right_proc();
void menu_blocks_left_proc();
void menu_blocks_right_proc();
void menu_time_left_proc();
void menu_time_right_proc();
void menu_screen_mode_left_proc();
void menu_screen_mode_right_proc();

void menu_wild_card_toggle();
void menu_bomb_toggle();
void menu_effects_toggle();
void menu_transitions_toggle();
void menu_vsync_toggle();
// Switches the joystick service on or off with the setting; "On" even without a joystick.
void menu_joystick_toggle();

// The library's file selector on the theme path (edited in place, never past its field),
// then the theme and music names settled; waits for the closing key to be released.
void select_theme();
// Leaves the menus with a transition or fade and plays the chosen mode.
void menu_play_proc();
