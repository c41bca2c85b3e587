// datafile_writer.h -- writes an uncompressed library data file of plain binary objects,
// each named, so "file.dat#name" opens it through the packed-file layer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DATA_OBJECT {
    std::string name;
    std::vector<uint8_t> bytes;
};

// 1 on success, 0 when the file cannot be written.
int write_datafile(const char *path, const std::vector<DATA_OBJECT> &objects);
