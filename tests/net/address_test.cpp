// address_test.cpp -- what a player may type to name a game's host: names and IPv4
// addresses with and without a port, and everything refused.
#include <gtest/gtest.h>

#include <string>

#include "net/address.h"

namespace {

// One row of the table. The text is an owned std::string because some rows join strings at
// start-up, while the expected host is a borrowed pointer that must outlive the table.
struct ADDRESS_CASE {
    const char *name;
    std::string text;
    bool accepted;
    // Null in the refused rows, so it may be read only after checking accepted.
    const char *host; // when accepted
    int port;         // when accepted
};

// Four labels of 63 characters and three dots: 4 * 63 + 3 = 255. Both limits are met exactly, so
// one more character at the end is too many.
const std::string longest_name = std::string(63, 'a') + "." + std::string(63, 'b') + "." +
                                 std::string(63, 'c') + "." + std::string(63, 'd'); // 255
// 64 + 8 = 72 characters, well within the limit for a whole name, so only the length of its first
// label can get it refused.
const std::string long_label = std::string(64, 'a') + ".example";

// The rows keep pointers from longest_name.c_str(), so that string must be defined above the
// table: objects in one source file are initialised from top to bottom. A refused row gives
// nullptr and 0, which the test does not compare.
const ADDRESS_CASE address_cases[] = {
    // Accepted.
    {"a name alone takes the default port", "localhost", true, "localhost", GM_DEFAULT_PORT},
    {"a name and a port", "game-box.example.org:9000", true, "game-box.example.org", 9000},
    {"capitals are kept", "GameBox.LAN", true, "GameBox.LAN", GM_DEFAULT_PORT},
    {"a name with digits in its labels", "pc2.floor-3.example", true, "pc2.floor-3.example",
     GM_DEFAULT_PORT},
    {"an IPv4 address", "127.0.0.1", true, "127.0.0.1", GM_DEFAULT_PORT},
    {"an IPv4 address and a port", "192.168.1.20:7700", true, "192.168.1.20", 7700},
    {"the lowest port", "10.0.0.1:1", true, "10.0.0.1", 1},
    {"the highest port", "10.0.0.1:65535", true, "10.0.0.1", 65535},
    {"the highest numbers of an address", "255.255.255.255", true, "255.255.255.255",
     GM_DEFAULT_PORT},
    {"a name of 255 characters", longest_name, true, longest_name.c_str(), GM_DEFAULT_PORT},
    {"a name of 255 characters and a port", longest_name + ":80", true, longest_name.c_str(), 80},
    {"a one-letter name", "x", true, "x", GM_DEFAULT_PORT},

    // Refused: the text as a whole.
    {"empty", "", false, nullptr, 0},
    {"a name of 256 characters", longest_name + "e", false, nullptr, 0},
    {"a text past the longest address", longest_name + ":655350", false, nullptr, 0},
    {"a space inside", "game box", false, nullptr, 0},
    {"a space before", " localhost", false, nullptr, 0},
    {"a space after", "localhost ", false, nullptr, 0},
    {"a space before the port", "localhost: 7625", false, nullptr, 0},
    {"a slash", "example.org/x", false, nullptr, 0},
    {"an underscore", "game_box", false, nullptr, 0},
    {"a control character", "game\tbox", false, nullptr, 0},
    {"a byte above 127", "caf\xc3\xa9", false, nullptr, 0},
    {"a URL", "udp://localhost:7625", false, nullptr, 0},

    // Refused: the host.
    {"no host before the port", ":7625", false, nullptr, 0},
    {"a leading dot", ".example.org", false, nullptr, 0},
    {"a trailing dot", "example.org.", false, nullptr, 0},
    {"two dots in a row", "example..org", false, nullptr, 0},
    {"a label of 64 characters", long_label, false, nullptr, 0},
    {"a label starting with a hyphen", "-box.example", false, nullptr, 0},
    {"a label ending with a hyphen", "box-.example", false, nullptr, 0},
    {"a last label starting with a digit", "3com", false, nullptr, 0},
    {"a number the resolver reads in hex", "0x7f000001", false, nullptr, 0},
    {"a number the resolver reads whole", "2130706433", false, nullptr, 0},
    {"three numbers", "127.0.1", false, nullptr, 0},
    {"five numbers", "1.2.3.4.5", false, nullptr, 0},
    {"a number above 255", "192.168.1.256", false, nullptr, 0},
    {"a leading zero the resolver reads as octal", "010.0.0.1", false, nullptr, 0},
    {"a name ending in a number", "box.12", false, nullptr, 0},
    {"an IPv6 address", "::1", false, nullptr, 0},
    {"an IPv6 address in brackets", "[::1]:7625", false, nullptr, 0},
    {"a full IPv6 address", "fe80:0:0:0:0:0:0:1", false, nullptr, 0},

    // Refused: the port.
    {"a trailing colon", "localhost:", false, nullptr, 0},
    {"port 0", "localhost:0", false, nullptr, 0},
    {"port 65536", "localhost:65536", false, nullptr, 0},
    {"a port of six digits", "localhost:100000", false, nullptr, 0},
    {"a port with a leading zero", "localhost:07625", false, nullptr, 0},
    {"a negative port", "localhost:-1", false, nullptr, 0},
    {"a port with a plus sign", "localhost:+80", false, nullptr, 0},
    {"a port that is not a number", "localhost:game", false, nullptr, 0},
    {"a port with letters after it", "localhost:80a", false, nullptr, 0},
    {"two ports", "localhost:80:81", false, nullptr, 0},
};

// Runs the table through gm_parse_address and checks both halves of its contract: 1 with host and
// port filled in, or 0 with both outputs untouched.
TEST(Address, NamesAndAddressesWithAndWithoutPorts)
{
    for (const ADDRESS_CASE &c : address_cases) {
        // Adds the row's name to a failure message, since the checks below are the same lines for
        // the whole table.
        SCOPED_TRACE(c.name);
        // Refilled for each row, so a host left by an accepted row cannot pass for an untouched
        // one. No row expects the host "unchanged".
        char host[GM_HOST_NAME_MAX + 1] = "unchanged";
        // Outside the range of ports, 1 to 65535, so it cannot be mistaken for a port that was
        // read.
        int port = -5;
        const int parsed = gm_parse_address(c.text.c_str(), host, &port);
        // Compares with exactly 1 or 0, so another non-zero result fails too. EXPECT rather than
        // ASSERT lets the remaining rows run after a failure.
        EXPECT_EQ(parsed, c.accepted ? 1 : 0);
        if (c.accepted) {
            EXPECT_STREQ(host, c.host);
            EXPECT_EQ(port, c.port);
        } else {
            EXPECT_STREQ(host, "unchanged") << "a refused text leaves the host as it was";
            EXPECT_EQ(port, -5) << "a refused text leaves the port as it was";
        }
    }
}

// The reader stops at the longest address there can be: a text without its end is refused
// without reading past the characters an address could hold.
TEST(Address, AnUnendedTextIsReadOnlyAsFarAsAnAddressReaches)
{
    // The longest host, a colon and the five digits of a port such as 65535.
    constexpr int most = GM_HOST_NAME_MAX + 1 + 5;
    // One character more than the longest address, the place where its terminator would stand. The
    // block is exactly that size, so a read past it leaves the allocation, which a memory checker
    // can report.
    char *text = new char[most + 1];
    // The bound is inclusive so that the last character is filled as well; a zero byte there would
    // end the text and defeat the test.
    for (int i = 0; i <= most; i++)
        text[i] = 'a';
    char host[GM_HOST_NAME_MAX + 1];
    int port = 0;
    // The text has no colon either, so the reader must give up by counting characters, not by
    // finding an end or a port.
    EXPECT_EQ(gm_parse_address(text, host, &port), 0);
    delete[] text;
}

// Each call passes one null pointer and is otherwise good: "localhost" is accepted in the table
// above, so the null alone must cause the refusal.
TEST(Address, NothingToReadOrNowhereToWrite)
{
    char host[GM_HOST_NAME_MAX + 1];
    int port = 0;
    EXPECT_EQ(gm_parse_address(nullptr, host, &port), 0);
    EXPECT_EQ(gm_parse_address("localhost", nullptr, &port), 0);
    EXPECT_EQ(gm_parse_address("localhost", host, nullptr), 0);
}

} // namespace
