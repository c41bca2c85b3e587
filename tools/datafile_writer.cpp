// datafile_writer.cpp -- writes an uncompressed library data file of plain binary objects.
#include "datafile_writer.h"

#include <cstdio>

namespace {
// The data file's numbers are big-endian, its identifiers four ASCII letters.
void put32(std::vector<uint8_t> &o, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        o.push_back((v >> shift) & 0xFF);
}
void put_id(std::vector<uint8_t> &o, const char *id)
{
    for (int i = 0; i < 4; i++)
        o.push_back(static_cast<uint8_t>(id[i]));
}
} // namespace

int write_datafile(const char *path, const std::vector<DATA_OBJECT> &objects)
{
    std::vector<uint8_t> o;
    put_id(o, "slh."); // not packed
    put_id(o, "ALL.");
    put32(o, static_cast<uint32_t>(objects.size()));
    for (const DATA_OBJECT &obj : objects) {
        put_id(o, "prop");
        put_id(o, "NAME");
        put32(o, static_cast<uint32_t>(obj.name.size()));
        o.insert(o.end(), obj.name.begin(), obj.name.end());
        put_id(o, "DATA");
        put32(o, static_cast<uint32_t>(obj.bytes.size()));
        put32(o, static_cast<uint32_t>(obj.bytes.size()));
        o.insert(o.end(), obj.bytes.begin(), obj.bytes.end());
    }
    FILE *f = std::fopen(path, "wb");
    if (!f)
        return 0;
    const bool ok = std::fwrite(o.data(), 1, o.size(), f) == o.size();
    return std::fclose(f) == 0 && ok;
}
