// menu_tree.h -- the contents of the menu table: every menu, item, help line, position and
// handler, and the handlers that move between menus and choose a game mode.
#pragma once

// Builds every menu of the table; also sets the library's dialog colours and resets the
// per-run selections (start level, block count, time limit).
void initialize_menus();
// Hands the engine the tree: initialize_menus to build it, the value panels to draw.
void gm_register_menu_tree();

// Menu entries: each makes its menu current with the first item selected.
void main_menu_play();
void main_menu_options();
void main_menu_scores();
void options_menu_audio();
void options_menu_game();
void options_menu_graphics();
void main_menu_control();
void control_menu_joystick();
void play_menu_1p();
void play_menu_2p();
void play_menu_2pn();
void play_menu_2pb();
void play_menu_online();
void online_menu_host();
void scores_menu_destroyer();
void scores_menu_frenzy();
// Mode entries: the same, and they choose the mode the menu's "Start" begins.
void play_menu_1p_classic();
void play_menu_1p_destroyer();
void play_menu_1p_frenzy();
void menu_2pn_top_score();
void menu_2pn_last_out();
void menu_2pn_destroyer();
void menu_2pb_top_score();
void menu_2pb_last_out();
void menu_2pb_destroyer();
// The games to host: the same, and they choose the mode the menu's "Host" offers.
void host_menu_2pn_top_score();
void host_menu_2pn_last_out();
void host_menu_2pn_destroyer();
void host_menu_2pb_top_score();
void host_menu_2pb_last_out();
void host_menu_2pb_destroyer();
