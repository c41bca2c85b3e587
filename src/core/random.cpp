// random.cpp -- the rules' random numbers, from the platform's generator.
#include "core/random.h"

#include <cstdlib>
#include <ctime>

void zel_randomize() { srandom(static_cast<unsigned>(time(nullptr))); }

long zel_random() { return random(); }
