// address.h -- what a player types to name a game on another machine: "HOST" or
// "HOST:PORT", checked before anything is looked up or sent.
#pragma once

constexpr int GM_DEFAULT_PORT = 7625;
constexpr int GM_HOST_NAME_MAX = 255;

// Parses "HOST" or "HOST:PORT" (HOST a name or an IPv4 address, PORT 1..65535, default
// GM_DEFAULT_PORT). 1 and fills host (NUL-terminated, at most GM_HOST_NAME_MAX chars) and
// *port on success; 0 on anything else (empty, too long, bad characters, bad port), and then
// host and *port are left as they were.
//
// A name is labels of letters, digits and '-' parted by single dots, each label 1 to 63
// characters that neither starts nor ends with '-', and its last label does not start with
// a digit; anything whose last label is all digits must be an IPv4 address of four numbers
// 0..255 without leading zeros. So no text reaches the resolver that it could read as a
// number some other way ("010.1", "0x7f000001", "2130706433"). IPv6 addresses are refused:
// they hold colons, and the games are played over IPv4.
int gm_parse_address(const char *text, char host[GM_HOST_NAME_MAX + 1], int *port);
