// protocol_test.cpp -- the online packets: each kind written and read back the same, and a
// table of bad packets the reader must drop.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "net/protocol.h"

namespace {

// A settings packet the writer accepts, which the bad-packet table then spoils one byte at a time.
NET_PACKET settings_packet()
{
    NET_PACKET p{};
    p.type = NET_SETTINGS;
    // The first value fills four bytes of the body, B + 0 to B + 3, and the other ten take one
    // byte each, from the mode at B + 4 to the input delay at B + 13. Those ten all differ, so two
    // fields swapped on one side would show.
    p.settings = {0xdeadbeef, 7, 9, 3, 4, 6, 13, 60, 1, 0, 2};
    return p;
}

// An inputs packet for `count` frames. A count past the window is kept as given, so a test can ask
// for a packet that must be refused.
NET_PACKET inputs_packet(int count)
{
    NET_PACKET p{};
    p.type = NET_INPUTS;
    // Too big for 16 bits: cut to two bytes it would read back as 4464.
    p.frame = 70000;
    p.count = static_cast<uint8_t>(count);
    // Stops at the window even when count is larger, so count 17 does not write past the held
    // keys. The remainder by 32 keeps a value within the five bits that keys use.
    for (int i = 0; i < count && i < NET_INPUT_WINDOW; i++)
        p.held[i] = static_cast<uint8_t>(i % 32);
    return p;
}

// Only the bytes net_encode wrote. A refused packet gives 0 and so an empty vector.
std::vector<uint8_t> encoded(const NET_PACKET &p)
{
    uint8_t bytes[NET_PACKET_MAX];
    const size_t n = net_encode(p, bytes);
    return std::vector<uint8_t>(bytes, bytes + n);
}

TEST(Protocol, EveryKindReadsBackAsWritten)
{
    // Starting from zero matters: fields that a kind does not carry are compared below too, and
    // must be 0 on both sides.
    NET_PACKET hello{}, refuse{}, quit{}, check{}, ping{}, ready{};
    ready.type = NET_READY;
    hello.type = NET_HELLO;
    hello.role = NET_ROLE_GUEST;
    refuse.type = NET_REFUSE;
    refuse.reason = NET_REFUSE_BUSY;
    quit.type = NET_QUIT;
    check.type = NET_CHECK;
    check.frame = 600;
    check.value = 0x01020304;
    ping.type = NET_PING;
    ping.value = 123456;
    // The two inputs packets are the ends of the allowed range, one frame and a full window of 16.
    for (const NET_PACKET &sent : {hello, refuse, quit, check, ping, ready, settings_packet(),
                                   inputs_packet(1), inputs_packet(16)}) {
        const std::vector<uint8_t> bytes = encoded(sent);
        // Stops here if the writer refused the packet, so the failure is not blamed on the reader.
        ASSERT_FALSE(bytes.empty()) << "type " << int(sent.type);
        NET_PACKET got{};
        ASSERT_EQ(net_decode(bytes.data(), bytes.size(), &got), 1) << "type " << int(sent.type);
        EXPECT_EQ(got.version, NET_VERSION);
        EXPECT_EQ(got.type, sent.type);
        EXPECT_EQ(got.role, sent.role);
        EXPECT_EQ(got.reason, sent.reason);
        EXPECT_EQ(got.frame, sent.frame);
        EXPECT_EQ(got.value, sent.value);
        EXPECT_EQ(got.count, sent.count);
        // Compares just the held keys that count covers; for kinds without inputs count is 0 and
        // nothing is compared.
        EXPECT_EQ(std::memcmp(got.held, sent.held, sent.count), 0);
        EXPECT_EQ(std::memcmp(&got.settings, &sent.settings, sizeof got.settings), 0);
    }
}

TEST(Protocol, TheWriterRefusesWhatTheReaderWouldDrop)
{
    // One frame more than the window holds.
    NET_PACKET p = inputs_packet(17);
    uint8_t bytes[NET_PACKET_MAX];
    EXPECT_EQ(net_encode(p, bytes), 0u);
    p = inputs_packet(3);
    // The lowest bit that no key has. It sits at index 1 of 3, among the keys that would be sent.
    p.held[1] = 32;
    EXPECT_EQ(net_encode(p, bytes), 0u);
    p = settings_packet();
    p.settings.mode = 2;
    EXPECT_EQ(net_encode(p, bytes), 0u);
    p.type = 99;
    EXPECT_EQ(net_encode(p, bytes), 0u);
}

// Byte offsets of the body, after the four bytes of the header.
constexpr size_t B = NET_HEADER_SIZE;

struct BAD_PACKET {
    const char *name;
    // A plain function pointer, which a lambda without captures converts to. The bytes are thus
    // made when the test runs, not while the table is initialised.
    std::vector<uint8_t> (*make)();
};

// Takes the vector by value and changes that copy. `at` must lie inside it, so the packet passed
// in has to be one the writer accepts; a refused one would be empty.
std::vector<uint8_t> with(std::vector<uint8_t> v, size_t at, uint8_t value)
{
    v[at] = value;
    return v;
}

// Rows built by with() start from a good packet and change one byte, so the changed byte is what
// the reader must object to. Offsets 0 to 3 are the header: two magic letters, version, type. In
// an inputs packet the frame fills B to B + 3, the count is at B + 4 and the held keys start at B
// + 5, so B + 6 is the second frame's keys.
const BAD_PACKET bad_packets[] = {
    {"empty", [] { return std::vector<uint8_t>{}; }},
    {"header cut short",
     [] {
         // Three bytes, one short of the header, so there is no type to read.
         return std::vector<uint8_t>{'G', 'N', NET_VERSION};
     }},
    {"wrong magic", [] { return with(encoded(settings_packet()), 0, 'X'); }},
    {"unknown type", [] { return with(encoded(settings_packet()), 3, 42); }},
    {"type zero",
     [] {
         return std::vector<uint8_t>{'G', 'N', NET_VERSION, 0};
     }},
    {"settings one byte short",
     [] {
         std::vector<uint8_t> v = encoded(settings_packet());
         v.pop_back();
         return v;
     }},
    {"settings one byte long",
     [] {
         std::vector<uint8_t> v = encoded(settings_packet());
         v.push_back(0);
         return v;
     }},
    {"one-player mode", [] { return with(encoded(settings_packet()), B + 4, 2); }},
    {"mode past the last", [] { return with(encoded(settings_packet()), B + 4, 9); }},
    {"level 11", [] { return with(encoded(settings_packet()), B + 5, 10); }},
    {"blocks past the chart", [] { return with(encoded(settings_packet()), B + 6, 10); }},
    {"time past the chart", [] { return with(encoded(settings_packet()), B + 7, 255); }},
    {"well too narrow", [] { return with(encoded(settings_packet()), B + 8, 2); }},
    {"well too deep", [] { return with(encoded(settings_packet()), B + 9, 65); }},
    {"frame rate zero", [] { return with(encoded(settings_packet()), B + 10, 0); }},
    {"wild card 2", [] { return with(encoded(settings_packet()), B + 11, 2); }},
    {"bomb 255", [] { return with(encoded(settings_packet()), B + 12, 255); }},
    {"no input delay", [] { return with(encoded(settings_packet()), B + 13, 0); }},
    {"input delay too long", [] { return with(encoded(settings_packet()), B + 13, 31); }},
    {"inputs of no frame", [] { return with(encoded(inputs_packet(1)), B + 4, 0); }},
    {"inputs counting more frames than they hold",
     [] { return with(encoded(inputs_packet(4)), B + 4, 5); }},
    {"inputs counting fewer frames than they hold",
     [] { return with(encoded(inputs_packet(4)), B + 4, 3); }},
    {"inputs counting past the window",
     [] {
         std::vector<uint8_t> v = encoded(inputs_packet(16));
         // The count says 17 and the byte added next makes the length agree with it. Only the
         // limit of the window is left to refuse the packet.
         v[B + 4] = 17;
         v.push_back(0);
         return v;
     }},
    {"inputs cut before the count",
     [] { return std::vector<uint8_t>{'G', 'N', NET_VERSION, NET_INPUTS, 1, 2}; }},
    {"a held bit no key has", [] { return with(encoded(inputs_packet(4)), B + 6, 0x20); }},
    {"hello of an unknown role",
     [] {
         return std::vector<uint8_t>{'G', 'N', NET_VERSION, NET_HELLO, 2};
     }},
    {"refuse for no reason",
     [] {
         return std::vector<uint8_t>{'G', 'N', NET_VERSION, NET_REFUSE, 0};
     }},
    {"refuse for an unknown reason",
     [] {
         return std::vector<uint8_t>{'G', 'N', NET_VERSION, NET_REFUSE, 5};
     }},
    {"quit with a body",
     [] {
         // A quit is the header alone, so even a single zero byte after it must be refused.
         return std::vector<uint8_t>{'G', 'N', NET_VERSION, NET_QUIT, 0};
     }},
    {"ready with a body",
     [] {
         return std::vector<uint8_t>{'G', 'N', NET_VERSION, NET_READY, 1};
     }},
    {"check cut short",
     [] { return std::vector<uint8_t>{'G', 'N', NET_VERSION, NET_CHECK, 1, 2, 3, 4, 5, 6, 7}; }},
    {"another version's settings",
     [] { return with(encoded(settings_packet()), 2, NET_VERSION + 1); }},
    {"longer than any packet", [] { return std::vector<uint8_t>(NET_PACKET_MAX + 1, 'G'); }},
};

TEST(Protocol, BadPacketsAreDropped)
{
    for (const BAD_PACKET &bad : bad_packets) {
        const std::vector<uint8_t> bytes = bad.make();
        NET_PACKET p;
        // Fills the packet with a known pattern, so a reader that sets the type before it has
        // checked the bytes is caught below.
        std::memset(&p, 0x5a, sizeof p);
        EXPECT_EQ(net_decode(bytes.data(), bytes.size(), &p), 0) << bad.name;
        EXPECT_EQ(p.type, 0x5a) << bad.name << ": the packet was written to";
    }
}

// Another version's hello is read, without its body, so the host can tell it why it is
// refused.
TEST(Protocol, AnotherVersionsHelloIsReadForItsVersion)
{
    // A later version with a one-byte body, then version 0 with seven bytes that would not do as a
    // hello of this version. Both must be read, whereas settings of another version are in the
    // table of dropped packets.
    for (const std::vector<uint8_t> &bytes :
         {std::vector<uint8_t>{'G', 'N', NET_VERSION + 1, NET_HELLO, 1},
          std::vector<uint8_t>{'G', 'N', 0, NET_HELLO, 9, 9, 9, 9, 9, 9, 9}}) {
        NET_PACKET p{};
        ASSERT_EQ(net_decode(bytes.data(), bytes.size(), &p), 1);
        EXPECT_EQ(p.type, NET_HELLO);
        // The version comes back as sent, not replaced by this side's own; it is what lets a
        // caller tell the two apart.
        EXPECT_EQ(p.version, bytes[2]);
    }
}

} // namespace
