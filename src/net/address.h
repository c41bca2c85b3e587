// address.h -- what a player types to join a game: a host's name or address and a port.
#pragma once

constexpr int GM_DEFAULT_PORT = 7625;
constexpr int GM_HOST_NAME_MAX = 255;
// Parses "HOST" or "HOST:PORT" (HOST a name or an IPv4 address, PORT 1..65535, default
// GM_DEFAULT_PORT). 1 and fills host (NUL-terminated, at most GM_HOST_NAME_MAX chars) and
// *port on success; 0 on anything else (empty, too long, bad characters, bad port).
int gm_parse_address(const char *text, char host[GM_HOST_NAME_MAX + 1], int *port);
