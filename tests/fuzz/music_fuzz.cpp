// music_fuzz.cpp -- fuzz target of the music player's own handling around libxmp: a module
// past the size limit is refused unread, one that fails to load leaves nothing loaded and
// renders silence, one that loads renders whole frames at the music volume through any jump
// of position, and a module read from a file loads exactly as its bytes do.
#include "fuzz_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include "sound/music.h"

namespace {

constexpr long largest_module = 4L << 20; // the player's limit
constexpr int frames = 512;
std::string folder;
std::string song_path;

// Nothing loaded: no module, no patterns, no length, and the render is silence.
void check_unloaded()
{
    if (k7ss_mod_file || k7ss_num_patterns || k7ss_music_length_ms())
        abort();
    int16_t out[2 * frames];
    memset(out, 0x55, sizeof out);
    if (k7ss_render_music(out, frames) != 0)
        abort();
    for (int16_t s : out)
        if (s)
            abort();
}

void write_file(const std::string &path, const uint8_t *data, size_t size)
{
    FILE *f = fopen(path.c_str(), "wb");
    if (!f)
        abort();
    if (size)
        fwrite(data, 1, size, f);
    fclose(f);
}

// Once a run: a file past the limit and a pipe in a song's place are refused, unread and
// without waiting.
void check_files_refused()
{
    const std::string big = folder + "/big.xm";
    write_file(big, nullptr, 0);
    if (truncate(big.c_str(), largest_module + 1) != 0)
        abort();
    if (k7ss_load_music(big.c_str()))
        abort();
    check_unloaded();
    remove(big.c_str());
    const std::string pipe = folder + "/pipe.xm";
    if (mkfifo(pipe.c_str(), 0600) != 0)
        abort();
    if (k7ss_load_music(pipe.c_str()))
        abort();
    check_unloaded();
    remove(pipe.c_str());
    if (k7ss_load_music((folder + "/absent.xm").c_str()) || k7ss_load_music(nullptr))
        abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start_library();
    // The shipped songs are the seeds; with none to hand, an empty file stands in.
    fuzz::write_seed_if_asked("seed_song.xm",
                              [](const char *path) { write_file(path, nullptr, 0); });
    char pattern[] = "/tmp/gm_music_fuzz_XXXXXX";
    if (!mkdtemp(pattern))
        abort();
    folder = pattern;
    song_path = folder + "/song.xm";
    atexit([] {
        remove(song_path.c_str());
        rmdir(folder.c_str());
    });
    check_files_refused();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A size claimed past the limit is refused before a byte is read: read, it would run
    // past the input.
    if (k7ss_load_music_bytes(data, largest_module + 1 + static_cast<long>(size)))
        abort();
    check_unloaded();

    write_file(song_path, data, size);
    const int by_file = k7ss_load_music(song_path.c_str());
    k7ss_stop_mod();
    check_unloaded();

    // The volume and the jump come from the module's own bytes, so the seeds stay songs.
    const int volume = size ? data[size - 1] % 101 : 100;
    const int position = size ? static_cast<int8_t>(data[size / 3]) : 0;
    k7ss_set_music_volume(volume);
    const int loaded = k7ss_load_music_bytes(data, static_cast<long>(size));
    if (loaded != by_file)
        abort();
    if (!loaded) {
        check_unloaded();
        return 0;
    }
    if (!k7ss_mod_file || k7ss_music_length_ms() < 0)
        abort();
    int16_t out[2 * frames];
    for (int i = 0; i < 3; i++) {
        if (k7ss_render_music(out, frames) != frames)
            abort();
        if (volume == 0)
            for (int16_t s : out)
                if (s)
                    abort();
        k7ss_set_music_pattern(position + i);
    }
    k7ss_stop_mod();
    check_unloaded();
    k7ss_set_music_volume(100);
    return 0;
}
