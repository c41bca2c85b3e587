// png_writer.cpp -- PNG chunks, their CRCs and a zlib stream of stored blocks.
#include "png_writer.h"

#include <algorithm>
#include <cstdio>

namespace {

using BYTES = std::vector<uint8_t>;

// Passing an earlier result as crc continues it over more data, because the complement on entry
// undoes the one on return.
uint32_t crc32_of(const uint8_t *data, size_t n, uint32_t crc = 0)
{
    static uint32_t table[256];
    // Entry 1 tells whether the table is built: it is nonzero once filled, whereas entry 0 stays
    // zero even then.
    if (table[1] == 0)
        for (uint32_t i = 0; i < 256; i++) {
            uint32_t c = i;
            for (int k = 0; k < 8; k++)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
    crc = ~crc;
    for (size_t i = 0; i < n; i++)
        crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return ~crc;
}

// a is one plus the sum of the bytes and b the sum of the successive a values, both modulo 65521.
// The single byte 5 gives 6 and 6, or 0x00060006; empty data gives 1.
uint32_t adler32_of(const BYTES &data)
{
    uint32_t a = 1, b = 0;
    for (uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// PNG integers and the Adler sum go high byte first: 300 is written as 0, 0, 1, 44.
void put_be32(BYTES &out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

void put_chunk(BYTES &out, const char type[4], const BYTES &body)
{
    put_be32(out, static_cast<uint32_t>(body.size()));
    // Taken after the length is written, because the CRC covers the type and body but not the
    // length. The length in turn counts the body alone.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    put_be32(out, crc32_of(out.data() + start, out.size() - start));
}

// A zlib stream holding the data in stored (uncompressed) blocks of at most 65535 bytes.
BYTES stored_zlib(const BYTES &data)
{
    BYTES z = {0x78, 0x01};
    size_t at = 0;
    // The loop body runs at least once, so empty data still gets the final block a stream must
    // have. 70000 bytes make blocks of 65535 and 4465, and only the second is marked last.
    do {
        const size_t n = std::min<size_t>(65535, data.size() - at);
        const bool last = at + n == data.size();
        z.push_back(last ? 1 : 0);
        // The length and then its complement go low byte first, unlike the checksum at the end.
        z.push_back(static_cast<uint8_t>(n & 0xff));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n & 0xff));
        z.push_back(static_cast<uint8_t>((~n >> 8) & 0xff));
        z.insert(z.end(), data.begin() + static_cast<long>(at),
                 data.begin() + static_cast<long>(at + n));
        at += n;
    } while (at < data.size());
    // The checksum is of the data itself, without the block headers.
    put_be32(z, adler32_of(data));
    return z;
}

} // namespace

bool write_png(const char *path, int w, int h, const std::vector<uint8_t> &rgba)
{
    if (w <= 0 || h <= 0 || rgba.size() != static_cast<size_t>(w) * h * 4)
        return false;
    BYTES header;
    put_be32(header, static_cast<uint32_t>(w));
    put_be32(header, static_cast<uint32_t>(h));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter, no interlace
    BYTES rows;
    for (int y = 0; y < h; y++) {
        // This byte names the row's filter and is part of the compressed data, so a 48-pixel row
        // takes 193 bytes.
        rows.push_back(0); // each row unfiltered
        const auto row = rgba.begin() + static_cast<long>(y) * w * 4;
        rows.insert(rows.end(), row, row + w * 4);
    }
    BYTES file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    put_chunk(file, "IHDR", header);
    put_chunk(file, "IDAT", stored_zlib(rows));
    put_chunk(file, "IEND", {});
    // The file was assembled in memory first, so refused input does not touch an existing file.
    // Binary mode keeps line-end bytes in the data unchanged.
    FILE *f = std::fopen(path, "wb");
    if (!f)
        return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    return std::fclose(f) == 0 && written;
}
