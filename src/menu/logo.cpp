// logo.cpp -- the logo intro (stand-in until it is written: shows nothing).
#include "menu/logo.h"

void k7_logo() {}
