// address.cpp -- checking and parsing "HOST" and "HOST:PORT".
#include "net/address.h"

#include <cstring>

namespace {

constexpr int LABEL_MAX = 63;
constexpr int PORT_DIGITS_MAX = 5; // "65535"
constexpr int PORT_MAX = 65535;
// The longest text that can be an address: a whole host name, a colon and a port.
constexpr int TEXT_MAX = GM_HOST_NAME_MAX + 1 + PORT_DIGITS_MAX;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The length of a NUL-terminated text, read no further than most + 1 characters: -1 when it
// is longer than most.
int bounded_length(const char *text, int most)
{
    for (int n = 0; n <= most; n++)
        if (text[n] == '\0')
            return n;
    return -1;
}

// A decimal number of 1..digits_max digits without a leading zero (except "0" itself)
// and at most `most`; -1 for anything else.
long decimal(const char *s, int length, int digits_max, long most)
{
    if (length < 1 || length > digits_max || (length > 1 && s[0] == '0'))
        return -1;
    long value = 0;
    for (int i = 0; i < length; i++) {
        if (!is_digit(s[i]))
            return -1;
        value = value * 10 + (s[i] - '0');
    }
    return value <= most ? value : -1;
}

// Four numbers 0..255 parted by dots.
bool is_ipv4(const char *s, int length)
{
    int parts = 0, start = 0;
    for (int i = 0; i <= length; i++) {
        if (i < length && s[i] != '.')
            continue;
        if (++parts > 4 || decimal(s + start, i - start, 3, 255) < 0)
            return false;
        start = i + 1;
    }
    return parts == 4;
}

bool is_label(const char *s, int length)
{
    if (length < 1 || length > LABEL_MAX || s[0] == '-' || s[length - 1] == '-')
        return false;
    for (int i = 0; i < length; i++)
        if (!is_letter(s[i]) && !is_digit(s[i]) && s[i] != '-')
            return false;
    return true;
}

bool all_digits(const char *s, int length)
{
    for (int i = 0; i < length; i++)
        if (!is_digit(s[i]))
            return false;
    return length > 0;
}

bool is_host(const char *s, int length)
{
    if (length < 1 || length > GM_HOST_NAME_MAX)
        return false;
    int start = 0, last = 0;
    for (int i = 0; i <= length; i++) {
        if (i < length && s[i] != '.')
            continue;
        if (!is_label(s + start, i - start))
            return false;
        last = start;
        start = i + 1;
    }
    const char *top = s + last;
    const int top_length = length - last;
    if (all_digits(top, top_length))
        return is_ipv4(s, length);
    return !is_digit(top[0]);
}

} // namespace

int gm_parse_address(const char *text, char host[GM_HOST_NAME_MAX + 1], int *port)
{
    if (!text || !host || !port)
        return 0;
    const int length = bounded_length(text, TEXT_MAX);
    if (length <= 0)
        return 0;
    const char *colon = static_cast<const char *>(std::memchr(text, ':', length));
    const int host_length = colon ? static_cast<int>(colon - text) : length;
    long number = GM_DEFAULT_PORT;
    if (colon) {
        const char *digits = colon + 1;
        number = decimal(digits, length - host_length - 1, PORT_DIGITS_MAX, PORT_MAX);
        if (number < 1)
            return 0;
    }
    if (!is_host(text, host_length))
        return 0;
    std::memcpy(host, text, static_cast<size_t>(host_length));
    host[host_length] = '\0';
    *port = static_cast<int>(number);
    return 1;
}
