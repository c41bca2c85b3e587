// packet_fuzz.cpp -- fuzz target of the online packet reader: whatever bytes come, a packet
// it takes has every field within its range, and writing it back gives the same bytes.
#include "fuzz_support.h"

#include "net/protocol.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::write_seed_if_asked("settings.bin", [](const char *path) {
        NET_PACKET p{};
        p.type = NET_SETTINGS;
        p.settings = {12345, 7, 0, 0, 0, 6, 13, 60, 1, 1, 2};
        uint8_t bytes[NET_PACKET_MAX];
        const size_t n = net_encode(p, bytes);
        FILE *f = fopen(path, "wb");
        if (!f)
            abort();
        fwrite(bytes, 1, n, f);
        fclose(f);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    NET_PACKET p{};
    if (!net_decode(data, size, &p))
        return 0;
    if (p.version != NET_VERSION)
        return p.type == NET_HELLO ? 0 : (abort(), 0);
    if (p.type == NET_INPUTS && (p.count < 1 || p.count > NET_INPUT_WINDOW))
        abort();
    uint8_t back[NET_PACKET_MAX];
    const size_t n = net_encode(p, back);
    if (n != size || memcmp(back, data, size) != 0)
        abort();
    return 0;
}
