// fuzz_support.h -- what every reader's fuzz target shares: starting the library without a
// display, handing the fuzzer's bytes to a reader as a packed file, and writing a seed.
#pragma once

#include <allegro.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace fuzz {

struct MEMORY_STREAM {
    const uint8_t *data;
    size_t size;
    size_t at;
};

int mem_fclose(void *) { return 0; }
int mem_getc(void *u)
{
    MEMORY_STREAM *m = static_cast<MEMORY_STREAM *>(u);
    return m->at < m->size ? m->data[m->at++] : EOF;
}
int mem_ungetc(int c, void *u)
{
    MEMORY_STREAM *m = static_cast<MEMORY_STREAM *>(u);
    if (m->at == 0)
        return EOF;
    m->at--;
    return c;
}
long mem_fread(void *p, long n, void *u)
{
    MEMORY_STREAM *m = static_cast<MEMORY_STREAM *>(u);
    size_t left = m->size - m->at;
    size_t take = n < 0 ? 0 : (static_cast<size_t>(n) < left ? static_cast<size_t>(n) : left);
    if (take)
        memcpy(p, m->data + m->at, take);
    m->at += take;
    return static_cast<long>(take);
}
int mem_putc(int, void *) { return EOF; }
long mem_fwrite(const void *, long, void *) { return 0; }
int mem_fseek(void *u, int offset)
{
    MEMORY_STREAM *m = static_cast<MEMORY_STREAM *>(u);
    if (offset < 0 || static_cast<size_t>(offset) > m->size - m->at)
        return -1;
    m->at += offset;
    return 0;
}
int mem_feof(void *u)
{
    MEMORY_STREAM *m = static_cast<MEMORY_STREAM *>(u);
    return m->at >= m->size;
}
int mem_ferror(void *) { return 0; }

PACKFILE_VTABLE memory_vtable = {mem_fclose, mem_getc,  mem_ungetc, mem_fread, mem_putc,
                                 mem_fwrite, mem_fseek, mem_feof,   mem_ferror};

// Starts the library once, without a display: memory bitmaps and packed files only.
inline void start_library()
{
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        abort();
    set_color_depth(8);
}

// With GM_FUZZ_WRITE_SEED=DIR in the environment a target writes one valid input of its
// reader there (named NAME) with the game's own writer and ends, so a fuzz run has a seed
// even before the game's data files exist.
template <typename WRITE> void write_seed_if_asked(const char *name, WRITE write)
{
    const char *dir = getenv("GM_FUZZ_WRITE_SEED");
    if (!dir)
        return;
    std::string path = std::string(dir) + "/" + name;
    write(path.c_str());
    exit(0);
}

// Runs READ on a packed file over the bytes; READ must release whatever it loaded.
template <typename READ> void with_stream(const uint8_t *data, size_t size, READ read)
{
    MEMORY_STREAM m{data, size, 0};
    PACKFILE *f = pack_fopen_vtable(&memory_vtable, &m);
    if (!f)
        return;
    read(f);
    pack_fclose(f);
}

} // namespace fuzz
