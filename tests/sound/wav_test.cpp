// wav_test.cpp -- the WAV subset: blocks written and read back byte for byte, the fmt chunk
// lengths accepted, and the files refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "sound/wav.h"
#include "support/test_files.h"

namespace {

void put32(BYTES &b, unsigned long v)
{
    for (int i = 0; i < 4; i++)
        b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void put16(BYTES &b, unsigned v)
{
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}

void put_id(BYTES &b, const char *id) { b.insert(b.end(), id, id + 4); }

constexpr unsigned char shape_data[5] = {128, 200, 50, 128, 7};

// A WAV file as a hand would write it; each knob breaks or stretches one rule.
struct WAV_SHAPE {
    const char *riff = "RIFF";
    const char *wave = "WAVE";
    unsigned long fmt_length = 16;
    unsigned long fmt_field = 0; // written in place of fmt_length when non-zero
    unsigned channels = 1;
    unsigned long rate = 11025;
    unsigned align = 1;
    bool chunk_between = false;
    long claimed_length = -1; // -1: the real length of data
    BYTES data = BYTES(std::begin(shape_data), std::end(shape_data));
};

BYTES wav_bytes(const WAV_SHAPE &s)
{
    BYTES b;
    put_id(b, s.riff);
    put32(b, 36 + s.data.size());
    put_id(b, s.wave);
    put_id(b, "fmt ");
    put32(b, s.fmt_field ? s.fmt_field : s.fmt_length);
    put16(b, 1);
    put16(b, s.channels);
    put32(b, s.rate);
    put32(b, s.rate);
    put16(b, s.align);
    put16(b, 8 * s.align);
    for (unsigned long i = 16; i < s.fmt_length; i++)
        b.push_back(0xEE);
    if (s.chunk_between) {
        put_id(b, "LIST");
        put32(b, 0);
    }
    put_id(b, "data");
    put32(b, s.claimed_length < 0 ? s.data.size() : static_cast<unsigned long>(s.claimed_length));
    b.insert(b.end(), s.data.begin(), s.data.end());
    return b;
}

BYTES sample_bytes(SAMPLE *s)
{
    const unsigned char *d = static_cast<const unsigned char *>(s->data);
    return BYTES(d, d + s->len);
}

TEST(WavFileTest, WrittenBlockReadsBackByteForByte)
{
    SAMPLE *s = create_sample(8, 0, 22050, 5);
    const unsigned char data[5] = {0, 128, 255, 1, 64};
    memcpy(s->data, data, 5);
    const std::string first = test_temp_path("first.wav");
    ASSERT_EQ(wz_save_wav(first.c_str(), s), 1);
    BYTES written = read_file_bytes(first);
    WAV_SHAPE expected;
    expected.rate = 22050;
    expected.data = BYTES(data, data + 5);
    EXPECT_EQ(written, wav_bytes(expected));
    EXPECT_EQ(written.size(), 44u + 5u);

    SAMPLE *back = wz_load_wav(first.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->freq, 22050);
    EXPECT_EQ(back->bits, 8);
    EXPECT_EQ(back->stereo, 0);
    EXPECT_EQ(sample_bytes(back), expected.data);
    const std::string second = test_temp_path("second.wav");
    wz_save_wav(second.c_str(), back);
    EXPECT_EQ(read_file_bytes(second), written);
    destroy_sample(s);
    destroy_sample(back);
}

TEST(WavFileTest, FmtChunkLengthsAndSixteenBitData)
{
    struct CASE {
        const char *name;
        WAV_SHAPE shape;
        BYTES expected;
    };
    WAV_SHAPE longer, shorter, negative, wide;
    longer.fmt_length = 18;          // two extra bytes to skip
    shorter.fmt_length = 14;         // read as 16, nothing skipped
    negative.fmt_field = 0xfffffff0; // -16 as a signed field: below 16, nothing skipped
    wide.align = 2;
    wide.data = {0x00, 0x80, 0xff, 0x7f, 0x34, 0x12}; // -32768, 32767, 0x1234
    const CASE cases[] = {
        {"18-byte fmt", longer, longer.data},
        {"fmt length below 16", shorter, shorter.data},
        {"negative fmt length", negative, negative.data},
        {"16-bit samples keep their high byte", wide, {0x00, 0xff, 0x92}},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        // A second block right behind the first shows the stream is left just after it.
        BYTES two = wav_bytes(c.shape);
        BYTES next = wav_bytes(WAV_SHAPE{});
        two.insert(two.end(), next.begin(), next.end());
        PACKFILE *f = pack_fopen(write_temp_file("variant.wav", two).c_str(), "r");
        ASSERT_NE(f, nullptr);
        SAMPLE *s = wz_load_wav_fp(f);
        SAMPLE *after = wz_load_wav_fp(f);
        pack_fclose(f);
        ASSERT_NE(s, nullptr);
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(s->freq, 11025);
        EXPECT_EQ(sample_bytes(s), c.expected);
        EXPECT_EQ(sample_bytes(after), WAV_SHAPE{}.data);
        destroy_sample(s);
        destroy_sample(after);
    }
}

TEST(WavFileTest, FilesOutsideTheSubsetAreRefused)
{
    struct CASE {
        const char *name;
        BYTES bytes;
    };
    WAV_SHAPE stereo, extra, not_riff, not_wave, huge, empty, no_rate;
    stereo.channels = 2;
    extra.chunk_between = true;
    not_riff.riff = "RIFX";
    not_wave.wave = "AVI ";
    huge.claimed_length = 0x7fffffff; // far more than the five bytes there
    empty.data.clear();
    no_rate.rate = 0;
    BYTES truncated = wav_bytes(WAV_SHAPE{});
    truncated.pop_back();
    BYTES header_only = wav_bytes(WAV_SHAPE{});
    header_only.resize(30);
    const CASE cases[] = {
        {"stereo", wav_bytes(stereo)},
        {"chunk between fmt and data", wav_bytes(extra)},
        {"not RIFF", wav_bytes(not_riff)},
        {"not WAVE", wav_bytes(not_wave)},
        {"length beyond the stream", wav_bytes(huge)},
        {"no samples", wav_bytes(empty)},
        {"rate zero", wav_bytes(no_rate)},
        {"data cut short", truncated},
        {"header cut short", header_only},
        {"empty file", {}},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wz_load_wav(write_temp_file("refused.wav", c.bytes).c_str()), nullptr);
    }
    EXPECT_EQ(wz_load_wav(test_temp_path("missing.wav").c_str()), nullptr);
    EXPECT_EQ(wz_save_wav("/nonexistent-dir/x.wav", nullptr), 0);
}

TEST(WavFileTest, RefusedBlockIsReadUpToItsDataChunk)
{
    // The fmt chunk's extra bytes are skipped before the ids are judged, so a block with a
    // wrong form type leaves the stream at its "data" id.
    WAV_SHAPE not_wave;
    not_wave.wave = "AVI ";
    not_wave.fmt_length = 20;
    PACKFILE *f = pack_fopen(write_temp_file("not_wave.wav", wav_bytes(not_wave)).c_str(), "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(wz_load_wav_fp(f), nullptr);
    char id[5] = {};
    EXPECT_EQ(pack_fread(id, 4, f), 4);
    EXPECT_STREQ(id, "data");
    pack_fclose(f);
}

} // namespace
