// test_files.cpp -- the tests' scratch folder and whole-file helpers.
#include "test_files.h"

#include <dirent.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {
// Empty until the first call of test_temp_path, which makes the folder; the empty string is what
// tells that call to make it.
std::string scratch_dir;

void remove_scratch_dir() { std::system(("rm -rf '" + scratch_dir + "'").c_str()); }
} // namespace

std::string test_temp_path(const char *name)
{
    if (scratch_dir.empty()) {
        // mkdtemp writes the chosen letters over the six X in place, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/gemlorn-test-XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        scratch_dir = pattern;
        // Registered once, since this branch runs only for the first path asked for.
        std::atexit(remove_scratch_dir);
    }
    return scratch_dir + "/" + name;
}

BYTES read_file_bytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    // The empty braces make the end iterator. A file that did not open is at its end at once,
    // which gives the empty result.
    return BYTES(std::istreambuf_iterator<char>(in), {});
}

void write_file_bytes(const std::string &path, const BYTES &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::string write_temp_file(const char *name, const BYTES &bytes)
{
    const std::string path = test_temp_path(name);
    write_file_bytes(path, bytes);
    return path;
}

std::vector<std::string> leftover_temporaries(const std::string &path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    // For "/tmp/d/a.gtz" the folder is "/tmp/d" and the prefix "a.gtz.tmp". A path without a slash
    // is looked for in the current folder.
    const std::string prefix = path.substr(slash == std::string::npos ? 0 : slash + 1) + ".tmp";
    std::vector<std::string> found;
    if (DIR *d = opendir(folder.c_str())) {
        while (const dirent *e = readdir(d))
            if (std::string(e->d_name).rfind(prefix, 0) == 0)
                found.push_back(folder + "/" + e->d_name);
        closedir(d);
    }
    return found;
}

void with_file_size_limit(long bytes, const std::function<void()> &run)
{
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // Past the limit the system sends SIGXFSZ, which would end the program; ignored, the
    // write fails instead.
    void (*old_handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    // Only the soft limit moves. The hard limit stays as it was, so the old soft limit can be set
    // again without special rights.
    limited.rlim_cur = bytes < 0 ? old.rlim_cur : static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &limited);
    run();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, old_handler);
}
