// random.h -- the only source of chance in the rules, so a seeded test replays a game.
#pragma once

void zel_randomize(); // seeds from the current time
long zel_random();    // 0 .. 2^31 - 1
