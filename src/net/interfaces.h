// interfaces.h -- this machine's own IPv4 addresses, as a host shows them to the players who
// would join it.
#pragma once

struct ifaddrs;

constexpr int GM_IPV4_TEXT_SIZE = 16; // "255.255.255.255" and its end
constexpr int GM_LOCAL_ADDRESSES_MAX = 8;

// The IPv4 addresses of the interfaces that are up and not the loopback, each once, in the
// order of the list, then 127.0.0.1; at most `most` in all (127.0.0.1 among them). Returns
// how many were written.
int gm_addresses_of(const ifaddrs *list, char out[][GM_IPV4_TEXT_SIZE], int most);
// The same for the machine's interfaces now; 127.0.0.1 alone when they cannot be read.
int gm_local_addresses(char out[][GM_IPV4_TEXT_SIZE], int most);
