// play.h -- one game of any of the nine modes, from its theme to the score entry or the
// menus.
#pragma once

// Plays one game of mode 0..8 on the theme of the settings, then leads to the score entry
// (one-player games) or back to the menus. A theme that cannot be loaded is reported and
// replaced by the default one, and the menus come back.
void gm_play(int mode);
// The demo: a Battle Last Out game of the computer against itself with "Demo" on the
// screen, ended by any key; then the menus. It enters no score table and changes no setting.
void gm_play_demo();
