// interfaces.cpp -- the machine's IPv4 addresses through getifaddrs.
#include "net/interfaces.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstring>

namespace {

// Turns the system's interface list into address texts for the host to show. The list walk is
// separate from the system call that obtains the list, so it works on any list given to it, even
// an empty one, and the loopback address closes the result.
constexpr char loopback_text[] = "127.0.0.1";

bool listed(char out[][GM_IPV4_TEXT_SIZE], int count, const char *text)
{
    for (int i = 0; i < count; i++)
        if (std::strcmp(out[i], text) == 0)
            return true;
    return false;
}

// The address of an entry a guest could reach, written as text; false for any other entry.
bool reachable_ipv4(const ifaddrs *entry, char text[GM_IPV4_TEXT_SIZE])
{
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
        return false;
    if (!(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK))
        return false;
    const sockaddr_in *in = reinterpret_cast<const sockaddr_in *>(entry->ifa_addr);
    return inet_ntop(AF_INET, &in->sin_addr, text, GM_IPV4_TEXT_SIZE) != nullptr;
}

} // namespace

int gm_addresses_of(const ifaddrs *list, char out[][GM_IPV4_TEXT_SIZE], int most)
{
    if (most <= 0)
        return 0;
    int count = 0;
    // One place is held back for the loopback: with most = 6, at most five interface addresses are
    // taken. A duplicate uses no place.
    for (const ifaddrs *e = list; e && count < most - 1; e = e->ifa_next) {
        char text[GM_IPV4_TEXT_SIZE];
        if (reachable_ipv4(e, text) && !listed(out, count, text))
            std::snprintf(out[count++], GM_IPV4_TEXT_SIZE, "%s", text);
    }
    std::snprintf(out[count++], GM_IPV4_TEXT_SIZE, "%s", loopback_text);
    return count;
}

int gm_local_addresses(char out[][GM_IPV4_TEXT_SIZE], int most)
{
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        list = nullptr;
    const int count = gm_addresses_of(list, out, most);
    if (list)
        freeifaddrs(list);
    return count;
}
