// address.cpp -- a stand-in reader of HOST[:PORT] until the menus' own arrives.
#include "net/address.h"

#include <cstdlib>
#include <cstring>

// Splits the text at its first colon, checks the host's length and characters, then the port, and
// writes the outputs only once everything has passed, so a refusal leaves them untouched. "pc:80"
// gives "pc" and 80; "pc" alone gives the default port; "pc:" and "pc:80x" are refused.
int gm_parse_address(const char *text, char host[GM_HOST_NAME_MAX + 1], int *port)
{
    if (!text || !*text)
        return 0;
    const char *colon = std::strchr(text, ':');
    const size_t length = colon ? static_cast<size_t>(colon - text) : std::strlen(text);
    if (length == 0 || length > static_cast<size_t>(GM_HOST_NAME_MAX))
        return 0;
    for (size_t i = 0; i < length; i++)
        if (!std::strchr("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-",
                         text[i]))
            return 0;
    int p = GM_DEFAULT_PORT;
    if (colon) {
        char *end = nullptr;
        const long v = std::strtol(colon + 1, &end, 10);
        if (!colon[1] || *end || v < 1 || v > 65535)
            return 0;
        p = static_cast<int>(v);
    }
    std::memcpy(host, text, length);
    host[length] = '\0';
    *port = p;
    return 1;
}
