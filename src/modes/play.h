// play.h -- one game of any of the nine modes, from its theme to the score entry or the
// menus.
#pragma once

void gm_play(int mode);
