// interfaces_test.cpp -- which of the machine's addresses a host shows: a planted list of
// interfaces, and the machine's own.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <string>
#include <vector>

#include "net/address.h"
#include "net/interfaces.h"

namespace {

// A list of interfaces as getifaddrs gives it, built from (address, flags) pairs; an
// address with a colon is an IPv6 one, an empty one an entry without an address.
struct PLANTED_INTERFACES {
    // The entries point into these two vectors, so they have to live as long as the list is in use
    // and must not grow once it is built.
    std::vector<sockaddr_in> v4;
    std::vector<sockaddr_in6> v6;
    std::vector<ifaddrs> entries;

    // Builds one entry per row, in the order of the rows, and links them as it goes.
    PLANTED_INTERFACES(std::vector<std::pair<std::string, unsigned>> rows)
    {
        // Room for the worst case, where the rows are all of one family. Without it a push_back
        // could move the elements and leave earlier ifa_addr pointers dangling.
        v4.reserve(rows.size());
        v6.reserve(rows.size());
        // Sized in full before the loop, because an entry is linked to the next one before that
        // one is filled in.
        entries.resize(rows.size());
        for (size_t i = 0; i < rows.size(); i++) {
            ifaddrs &e = entries[i];
            // Clears ifa_addr, which then stays null for a row with an empty address.
            e = ifaddrs{};
            e.ifa_name = const_cast<char *>("planted");
            e.ifa_flags = rows[i].second;
            const std::string &a = rows[i].first;
            if (a.find(':') != std::string::npos) {
                v6.push_back(sockaddr_in6{});
                v6.back().sin6_family = AF_INET6;
                inet_pton(AF_INET6, a.c_str(), &v6.back().sin6_addr);
                e.ifa_addr = reinterpret_cast<sockaddr *>(&v6.back());
            } else if (!a.empty()) {
                v4.push_back(sockaddr_in{});
                v4.back().sin_family = AF_INET;
                inet_pton(AF_INET, a.c_str(), &v4.back().sin_addr);
                e.ifa_addr = reinterpret_cast<sockaddr *>(&v4.back());
            }
            e.ifa_next = i + 1 < rows.size() ? &entries[i + 1] : nullptr;
        }
    }
    // The first entry, or null for no rows, which is how an empty list looks. The pointer is good
    // only while this object lives.
    const ifaddrs *list() const { return entries.empty() ? nullptr : &entries[0]; }
};

// Runs gm_addresses_of and copies its lines into strings that can be compared as a whole, order
// included. The buffer has GM_LOCAL_ADDRESSES_MAX lines, so `most` must not exceed that.
std::vector<std::string> shown(const ifaddrs *list, int most)
{
    char out[GM_LOCAL_ADDRESSES_MAX][GM_IPV4_TEXT_SIZE];
    const int n = gm_addresses_of(list, out, most);
    // Each line becomes a string up to its terminator; with n = 0 the result is an empty vector.
    return std::vector<std::string>(out, out + n);
}

constexpr unsigned UP = IFF_UP;
// Marked up as well, so that a loopback row is not passed over merely for being down.
constexpr unsigned LOOP = IFF_UP | IFF_LOOPBACK;

struct INTERFACES_CASE {
    const char *name;
    std::vector<std::pair<std::string, unsigned>> rows;
    int most;
    std::vector<std::string> expected;
};

TEST(Interfaces, TheAddressesAGuestCouldReachThenTheLoopback)
{
    const INTERFACES_CASE cases[] = {
        {"no interfaces at all", {}, 8, {"127.0.0.1"}},
        {"the loopback alone", {{"127.0.0.1", LOOP}}, 8, {"127.0.0.1"}},
        {"two networks in their order",
         {{"127.0.0.1", LOOP}, {"192.168.1.20", UP}, {"10.0.0.5", UP}},
         8,
         {"192.168.1.20", "10.0.0.5", "127.0.0.1"}},
        {"an interface that is down",
         {{"192.168.1.20", 0}, {"10.0.0.5", UP}},
         8,
         {"10.0.0.5", "127.0.0.1"}},
        {"IPv6 and entries without an address",
         {{"fe80::1", UP}, {"", UP}, {"10.0.0.5", UP}},
         8,
         {"10.0.0.5", "127.0.0.1"}},
        {"one address on two interfaces",
         {{"10.0.0.5", UP}, {"10.0.0.5", UP}},
         8,
         {"10.0.0.5", "127.0.0.1"}},
        {"more than fit: the loopback still shows",
         {{"10.0.0.1", UP}, {"10.0.0.2", UP}, {"10.0.0.3", UP}},
         3,
         {"10.0.0.1", "10.0.0.2", "127.0.0.1"}},
        {"room for one", {{"10.0.0.1", UP}}, 1, {"127.0.0.1"}},
        {"no room", {{"10.0.0.1", UP}}, 0, {}},
    };
    for (const INTERFACES_CASE &c : cases) {
        SCOPED_TRACE(c.name);
        // A named object, since the list handed to shown() points into it.
        const PLANTED_INTERFACES planted(c.rows);
        EXPECT_EQ(shown(planted.list(), c.most), c.expected);
    }
}

// Whatever this machine has, what is shown ends with the loopback, holds nothing twice, and
// every line is an address a guest could type.
TEST(Interfaces, TheMachinesOwnAddressesCanBeTyped)
{
    char out[GM_LOCAL_ADDRESSES_MAX][GM_IPV4_TEXT_SIZE];
    const int n = gm_local_addresses(out, GM_LOCAL_ADDRESSES_MAX);
    // Fatal checks, because n is used as an index next: with n = 0, out[n - 1] would lie before
    // the array.
    ASSERT_GE(n, 1);
    ASSERT_LE(n, GM_LOCAL_ADDRESSES_MAX);
    EXPECT_STREQ(out[n - 1], "127.0.0.1");
    for (int i = 0; i < n; i++) {
        char host[GM_HOST_NAME_MAX + 1];
        int port = 0;
        EXPECT_EQ(gm_parse_address(out[i], host, &port), 1) << out[i];
        // Looks only at earlier lines, so a pair is compared once and a line never with itself.
        for (int j = 0; j < i; j++)
            EXPECT_STRNE(out[i], out[j]);
    }
}

} // namespace
