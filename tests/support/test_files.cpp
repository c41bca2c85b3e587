// test_files.cpp -- the tests' scratch folder and whole-file helpers.
#include "test_files.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {
std::string scratch_dir;

void remove_scratch_dir() { std::system(("rm -rf '" + scratch_dir + "'").c_str()); }
} // namespace

std::string test_temp_path(const char *name)
{
    if (scratch_dir.empty()) {
        char pattern[] = "/tmp/gemlorn-test-XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        scratch_dir = pattern;
        std::atexit(remove_scratch_dir);
    }
    return scratch_dir + "/" + name;
}

BYTES read_file_bytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return BYTES(std::istreambuf_iterator<char>(in), {});
}

void write_file_bytes(const std::string &path, const BYTES &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string write_temp_file(const char *name, const BYTES &bytes)
{
    const std::string path = test_temp_path(name);
    write_file_bytes(path, bytes);
    return path;
}
