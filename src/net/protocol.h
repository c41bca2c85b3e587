// protocol.h -- the packets two machines of an online game exchange: a fixed small format
// with a protocol version, and a reader that takes nothing from the network unchecked.
#pragma once

#include <cstddef>
#include <cstdint>

// Bumped whenever any packet changes; a peer of another version is told so and refused.
constexpr uint8_t NET_VERSION = 1;

// Every packet starts with these two bytes, the version and the packet's type.
constexpr uint8_t NET_MAGIC_0 = 'G', NET_MAGIC_1 = 'N';
constexpr size_t NET_HEADER_SIZE = 4;

enum NET_TYPE : uint8_t {
    NET_HELLO = 1,    // who is speaking: the host or the guest
    NET_SETTINGS = 2, // the host's game: both sides start it the same way
    NET_INPUTS = 3,   // held inputs of a run of frames, the newest last
    NET_CHECK = 4,    // the rules' check value after a frame
    NET_QUIT = 5,     // the player quit the game: it ends for both
    NET_REFUSE = 6,   // the other side will not play, and why
    NET_PING = 7,     // a stamp to send back, to measure the round trip
    NET_PONG = 8,     // the stamp of a ping, sent back
    NET_READY = 9,    // the guest took the settings: the count-down starts
};

enum NET_ROLE : uint8_t { NET_ROLE_HOST = 0, NET_ROLE_GUEST = 1 };

enum NET_REASON : uint8_t {
    NET_REFUSE_VERSION = 1,  // another protocol version
    NET_REFUSE_BUSY = 2,     // the host already has a guest
    NET_REFUSE_FIELD = 3,    // the guest's theme gives another well or frame rate
    NET_REFUSE_SETTINGS = 4, // the host's settings make no game here
};
constexpr uint8_t NET_REASON_LAST = NET_REFUSE_SETTINGS;

// Inputs packets carry up to this many frames, so a lost one is covered by the next.
constexpr int NET_INPUT_WINDOW = 16;
// The input delay is never longer than this many frames.
constexpr int NET_MAX_DELAY = 30;
// The held bits a frame may have (GM_HOLD_ALL of the controls).
constexpr uint8_t NET_HELD_MASK = 31;
// Ranges of the settings. The modes are the rules' two-player mode numbers (checked against
// the rules where the game meets the network).
constexpr int NET_MODE_FIRST = 3, NET_MODE_LAST = 8;
constexpr int NET_WELL_MIN = 3, NET_WELL_MAX = 64;
constexpr int NET_RATE_MIN = 30, NET_RATE_MAX = 200;
constexpr int NET_LEVELS = 10, NET_BLOCK_CHOICES = 10, NET_TIME_CHOICES = 10;

// The host's game, as the guest needs it to start the same game.
struct NET_SETTINGS_BODY {
    uint32_t seed;
    uint8_t mode;             // a two-player mode, 3 .. 8
    uint8_t start_level;      // 0 .. 9
    uint8_t destroyer_blocks; // index into the block chart
    uint8_t time_limit;       // index into the time charts
    uint8_t well_w, well_h;   // cells of the host's well
    uint8_t frame_rate;       // frames a second of the host's game
    uint8_t wild_card, bomb;  // 0 or 1
    uint8_t input_delay;      // frames, 1 .. NET_MAX_DELAY
};

// One packet, read or to be written. Only the fields of its type mean anything.
struct NET_PACKET {
    uint8_t version; // of the sender; packets of another version are read only as a hello
    uint8_t type;
    uint8_t role;   // hello
    uint8_t reason; // refuse
    NET_SETTINGS_BODY settings;
    uint32_t frame; // inputs: the first frame; check: the frame it follows
    uint8_t count;  // inputs: frames, 1 .. NET_INPUT_WINDOW
    uint8_t held[NET_INPUT_WINDOW];
    uint32_t value; // check: the value; ping and pong: the stamp
};

// The longest packet.
constexpr size_t NET_PACKET_MAX = NET_HEADER_SIZE + 4 + 1 + NET_INPUT_WINDOW;

// Writes the packet into out; returns its length, or 0 when the packet is not one the reader
// would take (a field out of range), so nothing bad is ever sent.
size_t net_encode(const NET_PACKET &packet, uint8_t out[NET_PACKET_MAX]);
// Reads a packet of exactly `size` bytes. 1 when it is well formed: the magic, a known type
// of exactly its length, every field in its range; a packet of another version is taken
// only as a hello (packet->version tells). 0 for anything else, with *packet untouched.
int net_decode(const uint8_t *data, size_t size, NET_PACKET *packet);
