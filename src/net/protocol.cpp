// protocol.cpp -- writing and reading the online game's packets, field by field.
#include "net/protocol.h"

#include <cstring>

namespace {

// Every type's exact length, by type; 0 for a variable or an unknown one.
constexpr size_t fixed_size(uint8_t type)
{
    switch (type) {
    case NET_HELLO: return NET_HEADER_SIZE + 1;
    // Four bytes of seed and ten single-byte settings.
    case NET_SETTINGS: return NET_HEADER_SIZE + 14;
    case NET_CHECK: return NET_HEADER_SIZE + 8;
    case NET_QUIT:
    case NET_READY: return NET_HEADER_SIZE;
    case NET_REFUSE: return NET_HEADER_SIZE + 1;
    case NET_PING:
    case NET_PONG: return NET_HEADER_SIZE + 4;
    default: return 0;
    }
}
// Four bytes of frame number and one of count; the held bytes follow, one per input.
constexpr size_t INPUTS_FIXED = NET_HEADER_SIZE + 5;

// Least significant byte first, whatever the machine's own order: 0x01020304 is sent as 04 03 02
// 01. get32 reverses it.
void put32(uint8_t *at, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        at[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t get32(const uint8_t *at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

bool in_range(int v, int low, int high) { return v >= low && v <= high; }

// Used both before sending and after receiving, so the two directions accept exactly the same
// settings.
bool settings_valid(const NET_SETTINGS_BODY &s)
{
    return in_range(s.mode, NET_MODE_FIRST, NET_MODE_LAST) && s.start_level < NET_LEVELS &&
           s.destroyer_blocks < NET_BLOCK_CHOICES && s.time_limit < NET_TIME_CHOICES &&
           in_range(s.well_w, NET_WELL_MIN, NET_WELL_MAX) &&
           in_range(s.well_h, NET_WELL_MIN, NET_WELL_MAX) &&
           in_range(s.frame_rate, NET_RATE_MIN, NET_RATE_MAX) && s.wild_card <= 1 && s.bomb <= 1 &&
           in_range(s.input_delay, 1, NET_MAX_DELAY);
}

bool inputs_valid(const NET_PACKET &p)
{
    if (!in_range(p.count, 1, NET_INPUT_WINDOW))
        return false;
    // A bit outside the mask refuses the whole packet rather than being dropped.
    for (int i = 0; i < p.count; i++)
        if (p.held[i] & ~NET_HELD_MASK)
            return false;
    return true;
}

// The body of a packet whose header is read; false when a field is out of range.
bool read_body(const uint8_t *b, NET_PACKET *p)
{
    switch (p->type) {
    case NET_HELLO: p->role = b[0]; return p->role <= NET_ROLE_GUEST;
    case NET_REFUSE: p->reason = b[0]; return in_range(p->reason, 1, NET_REASON_LAST);
    case NET_QUIT:
    case NET_READY: return true;
    case NET_PING:
    case NET_PONG: p->value = get32(b); return true;
    case NET_CHECK:
        p->frame = get32(b);
        p->value = get32(b + 4);
        return true;
    case NET_SETTINGS: {
        NET_SETTINGS_BODY &s = p->settings;
        s.seed = get32(b);
        s.mode = b[4];
        s.start_level = b[5];
        s.destroyer_blocks = b[6];
        s.time_limit = b[7];
        s.well_w = b[8];
        s.well_h = b[9];
        s.frame_rate = b[10];
        s.wild_card = b[11];
        s.bomb = b[12];
        s.input_delay = b[13];
        return settings_valid(s);
    }
    case NET_INPUTS:
        p->frame = get32(b);
        p->count = b[4];
        // The count comes from the wire and sets the length of the copy below, so it must be in
        // range before the copy; inputs_valid then checks the copied bytes too.
        if (!in_range(p->count, 1, NET_INPUT_WINDOW))
            return false;
        std::memcpy(p->held, b + 5, p->count);
        return inputs_valid(*p);
    default: return false;
    }
}

} // namespace

// Returns the packet's length in bytes, or 0 for an unknown type or a field out of range. The
// header is written before those checks, so on 0 the contents of out are not a packet to send.
size_t net_encode(const NET_PACKET &p, uint8_t out[NET_PACKET_MAX])
{
    out[0] = NET_MAGIC_0;
    out[1] = NET_MAGIC_1;
    out[2] = NET_VERSION;
    out[3] = p.type;
    uint8_t *b = out + NET_HEADER_SIZE;
    switch (p.type) {
    case NET_HELLO:
        if (p.role > NET_ROLE_GUEST)
            return 0;
        b[0] = p.role;
        break;
    case NET_REFUSE:
        if (!in_range(p.reason, 1, NET_REASON_LAST))
            return 0;
        b[0] = p.reason;
        break;
    case NET_QUIT:
    case NET_READY: break;
    case NET_PING:
    case NET_PONG: put32(b, p.value); break;
    case NET_CHECK:
        put32(b, p.frame);
        put32(b + 4, p.value);
        break;
    case NET_SETTINGS: {
        const NET_SETTINGS_BODY &s = p.settings;
        if (!settings_valid(s))
            return 0;
        put32(b, s.seed);
        // This order is the wire layout and must match the indexes b[4] to b[13] in read_body.
        const uint8_t rest[10] = {s.mode,   s.start_level, s.destroyer_blocks, s.time_limit,
                                  s.well_w, s.well_h,      s.frame_rate,       s.wild_card,
                                  s.bomb,   s.input_delay};
        std::memcpy(b + 4, rest, sizeof rest);
        break;
    }
    case NET_INPUTS:
        if (!inputs_valid(p))
            return 0;
        put32(b, p.frame);
        b[4] = p.count;
        std::memcpy(b + 5, p.held, p.count);
        return INPUTS_FIXED + p.count;
    default: return 0;
    }
    return fixed_size(p.type);
}

// Fills a local packet and copies it out only on success, so a refused datagram leaves the
// caller's packet as it was.
int net_decode(const uint8_t *data, size_t size, NET_PACKET *packet)
{
    if (!data || size < NET_HEADER_SIZE || size > NET_PACKET_MAX || data[0] != NET_MAGIC_0 ||
        data[1] != NET_MAGIC_1)
        return 0;
    NET_PACKET p{};
    p.version = data[2];
    p.type = data[3];
    // Another version may lay out every other packet differently; its hello is all we read,
    // to tell it so. Its body is not looked at.
    if (p.version != NET_VERSION) {
        // On this path only version and type are filled in; the other fields stay zero, so the
        // caller must look at the version before using the role.
        if (p.type != NET_HELLO)
            return 0;
        *packet = p;
        return 1;
    }
    // The count byte is read only when the data reaches that far. With a count of 3 the packet
    // must be INPUTS_FIXED + 3 bytes; a shorter inputs packet falls to fixed_size, which gives 0
    // and is refused.
    const size_t want = p.type == NET_INPUTS && size > INPUTS_FIXED - 1
                            ? INPUTS_FIXED + data[NET_HEADER_SIZE + 4]
                            : fixed_size(p.type);
    // The exact length is settled before read_body runs, which is why that function can index the
    // body without checking sizes itself. Trailing bytes are refused as well as missing ones.
    if (want == 0 || size != want || !read_body(data + NET_HEADER_SIZE, &p))
        return 0;
    *packet = p;
    return 1;
}
