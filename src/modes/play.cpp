// play.cpp -- one game of a mode (stand-in until the play loops are written).
#include "modes/play.h"

void gm_play(int) {}
