// wav.cpp -- reader and writer of the game's WAV subset: mono, "fmt " then "data" at once.
#include "sound/wav.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The reader fills memory only as fast as the stream delivers bytes, so a length field of
// gigabytes in a short stream costs one chunk, not a huge allocation.
constexpr long read_chunk = 65536;

bool read_id(PACKFILE *f, const char *id)
{
    char got[4];
    return pack_fread(got, 4, f) == 4 && memcmp(got, id, 4) == 0;
}

bool read_bytes(PACKFILE *f, std::vector<unsigned char> &out, long n)
{
    out.clear();
    while (static_cast<long>(out.size()) < n) {
        long step = n - static_cast<long>(out.size());
        if (step > read_chunk)
            step = read_chunk;
        size_t at = out.size();
        out.resize(at + step);
        if (pack_fread(out.data() + at, step, f) != step)
            return false;
    }
    return true;
}

bool skip_bytes(PACKFILE *f, long n)
{
    std::vector<unsigned char> scratch;
    return read_bytes(f, scratch, n);
}

// The library hands 32-bit fields back in a long that may be wider; they are signed.
int32_t get_int32(PACKFILE *f)
{
    return static_cast<int32_t>(static_cast<uint32_t>(pack_igetl(f)));
}

} // namespace

// Header fields are read in file order and the fmt chunk's extra bytes skipped before the
// chunk ids are judged; any short read, a second channel, a chunk between "fmt " and
// "data", a zero rate or an empty data chunk refuses the block. 16-bit data (block align 2)
// keeps the high byte of each sample, made unsigned, so the whole chunk is consumed and the
// stream stays in step with what follows it.
SAMPLE *wz_load_wav_fp(PACKFILE *f)
{
    if (!f)
        return nullptr;
    bool riff = read_id(f, "RIFF");
    pack_igetl(f);
    bool wave = read_id(f, "WAVE");
    bool fmt = read_id(f, "fmt ");
    int32_t fmt_length = get_int32(f);
    pack_igetw(f);
    int channels = pack_igetw(f);
    int32_t rate = get_int32(f);
    pack_igetl(f);
    int block_align = pack_igetw(f);
    pack_igetw(f);
    if (pack_feof(f))
        return nullptr;
    if (fmt_length > 16 && !skip_bytes(f, fmt_length - 16))
        return nullptr;
    if (!riff || !wave || !fmt)
        return nullptr;
    if (!read_id(f, "data") || channels > 1)
        return nullptr;
    int32_t length = get_int32(f);
    if (pack_feof(f) || length <= 0 || rate <= 0)
        return nullptr;

    std::vector<unsigned char> bytes;
    if (!read_bytes(f, bytes, length))
        return nullptr;
    long count = block_align == 2 ? length >> 1 : length;
    if (count <= 0)
        return nullptr;
    SAMPLE *s = create_sample(8, 0, static_cast<int>(rate), static_cast<int>(count));
    if (!s)
        return nullptr;
    unsigned char *data = static_cast<unsigned char *>(s->data);
    if (block_align == 2)
        for (long i = 0; i < count; i++)
            data[i] = bytes[2 * i + 1] ^ 0x80;
    else
        memcpy(data, bytes.data(), count);
    return s;
}

SAMPLE *wz_load_wav(const char *filename)
{
    PACKFILE *f = pack_fopen(filename, "r");
    if (!f)
        return nullptr;
    SAMPLE *s = wz_load_wav_fp(f);
    pack_fclose(f);
    return s;
}

// Every sample is written as 8-bit mono: its length and bytes as they stand.
int wz_save_wav_fp(PACKFILE *f, SAMPLE *s)
{
    long n = static_cast<long>(s->len);
    pack_fwrite("RIFF", 4, f);
    pack_iputl(n + 36, f);
    pack_fwrite("WAVE", 4, f);
    pack_fwrite("fmt ", 4, f);
    pack_iputl(16, f);
    pack_iputw(1, f);
    pack_iputw(1, f);
    pack_iputl(s->freq, f);
    pack_iputl(s->freq, f);
    pack_iputw(1, f);
    pack_iputw(8, f);
    pack_fwrite("data", 4, f);
    pack_iputl(n, f);
    if (n > 0)
        pack_fwrite(s->data, n, f);
    return pack_ferror(f) == 0 ? 1 : 0;
}

// The library's close does not report that its last buffer could not be written (a full
// disk), so a short file is caught by its length. The sound layer is a leaf: this is its
// own copy of what the other savers share.
int wz_save_wav(const char *filename, SAMPLE *s)
{
    PACKFILE *f = pack_fopen(filename, "w");
    if (!f)
        return 0;
    const int streamed = wz_save_wav_fp(f, s);
    const bool written = pack_ferror(f) == 0;
    const bool closed = pack_fclose(f) == 0;
    const long length = 44 + static_cast<long>(s->len);
    return streamed && written && closed && static_cast<long>(file_size_ex(filename)) == length;
}
