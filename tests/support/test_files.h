// test_files.h -- files for tests of the readers and writers: a scratch folder of the test
// program's own (removed when the program ends) and whole files as bytes.
#pragma once

#include <functional>
#include <string>
#include <vector>

using BYTES = std::vector<unsigned char>;

// A path in the scratch folder.
std::string test_temp_path(const char *name);
// The whole file, or nothing when it cannot be read.
BYTES read_file_bytes(const std::string &path);
void write_file_bytes(const std::string &path, const BYTES &bytes);
// Writes the bytes to a file of the scratch folder and returns its path.
std::string write_temp_file(const char *name, const BYTES &bytes);

// The temporaries a save of the file left beside it (names beginning with its own and ".tmp").
std::vector<std::string> leftover_temporaries(const std::string &path);
// Runs `run` while no file may grow past `bytes` (as on a disk with that much room left: a
// write beyond it fails with "File too large"; -1 for no limit); lifted afterwards.
void with_file_size_limit(long bytes, const std::function<void()> &run);
