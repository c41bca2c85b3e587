// music.cpp -- the music player: libxmp renders the loaded module into one audio stream of
// the library, refilled by a library timer so the music keeps going through loading and
// blocking waits as well as the frame loops.
#include "sound/music.h"

#include <allegro.h>
#include <xmp.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

int k7ss_initialized = 0;
int k7ss_music_volume = 100;
int k7ss_mod_file = 0;
int k7ss_num_patterns = 0;
int k7ss_music_rate = 44100;

namespace {

// A module bigger than this is refused unread: the shipped songs are a few tens of kB.
constexpr long largest_module = 4L << 20;
// Stream fragments of 2048 stereo frames (46 ms at 44.1 kHz), refilled every 10 ms: the
// timer has four chances before a fragment would repeat.
constexpr int stream_frames = 2048;
constexpr int refill_period_ms = 10;
constexpr int stream_voice_volume = 255;

xmp_context player = nullptr;  // created with the first module, kept until the layer stops
int song_length = 0;           // entries of the loaded module's order list
AUDIOSTREAM *stream = nullptr; // the library's stream while music is heard
bool refill_installed = false;
std::mutex player_lock;          // the main thread's calls against the timer's refill
std::vector<int16_t> mix_buffer; // signed frames rendered before conversion

void release_module()
{
    if (k7ss_mod_file) {
        xmp_end_player(player);
        xmp_release_module(player);
    }
    k7ss_mod_file = 0;
    k7ss_num_patterns = 0;
    song_length = 0;
}

// Renders into the scratch buffer at the music volume; false when nothing is loaded.
bool render_scaled(int frames)
{
    mix_buffer.assign(static_cast<size_t>(frames) * 2, 0);
    if (!k7ss_mod_file)
        return false;
    xmp_play_buffer(player, mix_buffer.data(), frames * 4, 0);
    for (int16_t &s : mix_buffer)
        s = static_cast<int16_t>(s * k7ss_music_volume / 100);
    return true;
}

// On the library's timer thread: fills every fragment the stream has finished with. It
// never waits for the main thread; a tick that finds the player busy is simply skipped.
void refill_stream()
{
    std::unique_lock<std::mutex> lock(player_lock, std::try_to_lock);
    if (!lock.owns_lock() || !stream)
        return;
    while (void *data = get_audio_stream_buffer(stream)) {
        render_scaled(stream_frames);
        uint16_t *out = static_cast<uint16_t *>(data);
        for (size_t i = 0; i < mix_buffer.size(); i++)
            out[i] =
                static_cast<uint16_t>(mix_buffer[i] ^ 0x8000); // the library's samples are unsigned
        free_audio_stream_buffer(stream);
    }
}

bool output_wanted()
{
    return k7ss_initialized && digi_card != DIGI_NONE && k7ss_mod_file && k7ss_music_volume > 0;
}

// Called on the main thread without the lock held: remove_int waits for a running refill.
void stop_output()
{
    if (refill_installed)
        remove_int(refill_stream);
    refill_installed = false;
    std::lock_guard<std::mutex> lock(player_lock);
    if (stream)
        stop_audio_stream(stream);
    stream = nullptr;
}

void start_output()
{
    if (stream || !output_wanted())
        return;
    {
        std::lock_guard<std::mutex> lock(player_lock);
        stream =
            play_audio_stream(stream_frames, 16, TRUE, k7ss_music_rate, stream_voice_volume, 128);
        if (!stream)
            return;
    }
    refill_stream();
    refill_installed = install_int(refill_stream, refill_period_ms) == 0;
}

// Opens a plain file for reading without ever waiting: a pipe in a song's place would hold
// a blocking open for good. -1 for anything that is not a regular file (a link to one is
// fine). The sound layer is a leaf, so it keeps this small copy of the store's check.
int open_plain_file(const std::string &path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        close(fd);
        return -1;
    }
    return fd;
}

// The song's bytes; nothing for a song that cannot be read or is bigger than a module may be.
std::vector<uint8_t> read_whole(const char *filename)
{
    std::vector<uint8_t> bytes;
    if (!filename)
        return bytes;
    const char *object = std::strchr(filename, '#');
    // An object of a data file ("gm.dat#menu_music") goes through the library, once the data
    // file itself is known to be a plain file.
    const int fd = open_plain_file(object ? std::string(filename, object) : std::string(filename));
    if (fd < 0)
        return bytes;
    PACKFILE *f = nullptr;
    if (object) {
        close(fd);
        f = pack_fopen(filename, "r");
        if (!f)
            return bytes;
    }
    uint8_t chunk[4096];
    long n;
    while ((n = f ? pack_fread(chunk, sizeof chunk, f) : read(fd, chunk, sizeof chunk)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + n);
        if (static_cast<long>(bytes.size()) > largest_module) {
            bytes.clear();
            break;
        }
    }
    if (n < 0)
        bytes.clear();
    if (f)
        pack_fclose(f);
    else
        close(fd);
    return bytes;
}

} // namespace

int k7ss_load_music_bytes(const void *data, long size)
{
    std::lock_guard<std::mutex> lock(player_lock);
    release_module();
    if (!data || size <= 0 || size > largest_module)
        return 0;
    if (!player)
        player = xmp_create_context();
    if (!player)
        return 0;
    if (xmp_load_module_from_memory(player, data, size) != 0)
        return 0;
    if (xmp_start_player(player, k7ss_music_rate, 0) != 0) {
        xmp_release_module(player);
        return 0;
    }
    xmp_set_player(player, XMP_PLAYER_INTERP, XMP_INTERP_SPLINE);
    xmp_module_info info;
    xmp_get_module_info(player, &info);
    k7ss_mod_file = 1;
    k7ss_num_patterns = info.mod->pat;
    song_length = info.mod->len;
    return 1;
}

int k7ss_load_music(const char *filename)
{
    const std::vector<uint8_t> bytes = read_whole(filename);
    return k7ss_load_music_bytes(bytes.data(), static_cast<long>(bytes.size()));
}

int k7ss_render_music(int16_t *out, int frames)
{
    if (frames <= 0)
        return 0;
    std::lock_guard<std::mutex> lock(player_lock);
    const bool loaded = render_scaled(frames);
    std::copy(mix_buffer.begin(), mix_buffer.end(), out);
    return loaded ? frames : 0;
}

int k7ss_music_length_ms()
{
    std::lock_guard<std::mutex> lock(player_lock);
    if (!k7ss_mod_file)
        return 0;
    xmp_frame_info frame;
    xmp_get_frame_info(player, &frame);
    return frame.total_time;
}

// A stopped layer (-nosound) or one without a sound card loads nothing and costs nothing.
int k7ss_play_mod(const char *filename)
{
    k7ss_stop_mod();
    if (!k7ss_initialized || digi_card == DIGI_NONE)
        return 0;
    const int rate = get_mixer_frequency();
    if (rate > 0)
        k7ss_music_rate = rate;
    if (!k7ss_load_music(filename))
        return 0;
    start_output();
    return 1;
}

void k7ss_stop_mod()
{
    stop_output();
    std::lock_guard<std::mutex> lock(player_lock);
    release_module();
}

void k7ss_set_music_volume(int volume)
{
    {
        std::lock_guard<std::mutex> lock(player_lock);
        k7ss_music_volume = volume < 0 ? 0 : (volume > 100 ? 100 : volume);
    }
    if (k7ss_music_volume == 0)
        stop_output();
    else
        start_output();
}

void k7ss_set_music_pattern(int pattern)
{
    std::lock_guard<std::mutex> lock(player_lock);
    if (k7ss_mod_file && pattern >= 0 && pattern < song_length)
        xmp_set_position(player, pattern);
}

// Called by k7ss_exit before the library's sound stops.
void k7ss_release_music()
{
    k7ss_stop_mod();
    if (player)
        xmp_free_context(player);
    player = nullptr;
}
