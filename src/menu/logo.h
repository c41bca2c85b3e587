// logo.h -- the logo intro that opens the program, sets the first display mode and creates
// the front end's off-screen bitmap.
#pragma once

void k7_logo();
