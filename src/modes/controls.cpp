// controls.cpp -- (being written) TEMPORARY STUBS: replace this whole file.
#include "modes/controls.h"

void gm_read_controls() { }
