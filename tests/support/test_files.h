// test_files.h -- files for tests of the readers and writers: a scratch folder of the test
// program's own (removed when the program ends) and whole files as bytes.
#pragma once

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
