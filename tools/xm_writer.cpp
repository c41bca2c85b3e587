// xm_writer.cpp -- writes an extended-module (XM) song.
#include "xm_writer.h"

namespace {

// Counts its own 4 bytes: 4 + eight 16-bit fields + the 256-byte order table = 276. A reader adds
// it to the offset of the size field to find the first pattern.
constexpr int header_size = 276;     // from the header-size field to the patterns
constexpr int instrument_size = 263; // instrument header with its sample map and envelopes
constexpr int sample_header_size = 40;
constexpr int envelope_points = 12;

// Low byte first, as XM stores numbers: 0x0104 goes out as 04 01. Bits above the lowest 16 are
// dropped.
void put16(std::vector<uint8_t> &o, unsigned v)
{
    o.push_back(v & 0xFF);
    o.push_back((v >> 8) & 0xFF);
}
void put32(std::vector<uint8_t> &o, uint32_t v)
{
    put16(o, v & 0xFFFF);
    put16(o, v >> 16);
}
// Fills exactly n bytes, cutting longer text and padding shorter with zeros, so the fields after
// it keep their offsets. Text of n or more characters gets no terminating zero.
void put_text(std::vector<uint8_t> &o, const std::string &s, size_t n)
{
    for (size_t i = 0; i < n; i++)
        o.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
}

// Packed cells: a flag byte saying which fields follow, or 0x80 alone for an empty cell.
void put_pattern(std::vector<uint8_t> &o, const XM_PATTERN &p)
{
    // The cells are packed aside first because their byte count precedes them in the pattern
    // header.
    std::vector<uint8_t> packed;
    for (const XM_CELL &c : p.cells) {
        const uint8_t fields[5] = {c.note, c.instrument,
                                   static_cast<uint8_t>(c.volume ? 0x10 + c.volume - 1 : 0),
                                   c.effect, c.param};
        // Bit 7 marks a packed cell and bits 0 to 4 name the fields present. Note 49 with
        // instrument 1 and nothing else becomes 83 31 01 in hex; without bit 7 a reader would take
        // the first byte as a note.
        uint8_t flags = 0x80;
        for (int i = 0; i < 5; i++)
            if (fields[i])
                flags |= 1 << i;
        packed.push_back(flags);
        for (int i = 0; i < 5; i++)
            if (fields[i])
                packed.push_back(fields[i]);
    }
    // Length of the pattern header, itself included: 4 + 1 + 2 + 2.
    put32(o, 9);
    o.push_back(0); // packing type
    put16(o, static_cast<unsigned>(p.rows));
    put16(o, static_cast<unsigned>(packed.size()));
    o.insert(o.end(), packed.begin(), packed.end());
}

// Always 12 points of 4 bytes, unused ones zero, because the fields behind the envelopes sit at
// fixed offsets.
void put_envelope(std::vector<uint8_t> &o, const std::vector<XM_ENVELOPE_POINT> &e)
{
    for (int i = 0; i < envelope_points; i++) {
        put16(o, i < static_cast<int>(e.size()) ? e[i].tick : 0);
        put16(o, i < static_cast<int>(e.size()) ? e[i].value : 0);
    }
}

void put_instrument(std::vector<uint8_t> &o, const XM_INSTRUMENT &in)
{
    const size_t start = o.size();
    put32(o, instrument_size);
    put_text(o, in.name, 22);
    o.push_back(0); // type
    put16(o, 1);    // one sample
    put32(o, sample_header_size);
    for (int i = 0; i < 96; i++)
        o.push_back(0); // every note plays sample 0
    put_envelope(o, in.envelope);
    put_envelope(o, {}); // no panning envelope
    o.push_back(static_cast<uint8_t>(in.envelope.size()));
    o.push_back(0);
    o.push_back(static_cast<uint8_t>(in.sustain_point < 0 ? 0 : in.sustain_point));
    o.push_back(0); // volume loop start and end
    o.push_back(0);
    o.push_back(0); // panning sustain, loop start and end
    o.push_back(0);
    o.push_back(0);
    // Bit 0 turns the envelope on, bit 1 its sustain. A sustain_point of -1 is stored as 0 above,
    // so only bit 1 tells it from a real sustain at point 0.
    uint8_t volume_type = in.envelope.empty() ? 0 : 1;
    if (!in.envelope.empty() && in.sustain_point >= 0)
        volume_type |= 2;
    o.push_back(volume_type);
    o.push_back(0); // panning type
    for (int i = 0; i < 4; i++)
        o.push_back(0); // vibrato
    put16(o, static_cast<unsigned>(in.fadeout));
    // The fields so far take 241 bytes, so 22 zeros follow; the sample header must begin exactly
    // instrument_size bytes after start.
    while (o.size() < start + instrument_size)
        o.push_back(0);

    // Lengths of 16-bit samples are counted in bytes.
    const uint32_t bytes = static_cast<uint32_t>(in.wave.size() * 2);
    // From samples to bytes: a wave of 1000 looping from 600 gives length 2000, loop start 1200
    // and loop length 800.
    const uint32_t loop_start = in.looped ? static_cast<uint32_t>(in.loop_start * 2) : 0;
    put32(o, bytes);
    put32(o, loop_start);
    put32(o, in.looped ? bytes - loop_start : 0);
    o.push_back(static_cast<uint8_t>(in.volume));
    o.push_back(0); // fine tune
    // Bit 0 is a forward loop, 0x10 marks 16-bit data.
    o.push_back(static_cast<uint8_t>((in.looped ? 1 : 0) | 0x10));
    o.push_back(static_cast<uint8_t>(in.panning));
    o.push_back(static_cast<uint8_t>(static_cast<int8_t>(in.relative_note)));
    o.push_back(0);
    put_text(o, in.name, 22);
    // Differences wrap at 16 bits and the reader's sum wraps back: 30000 to -30000 is stored as
    // 5536, and 30000 + 5536 wraps to -30000.
    int16_t last = 0;
    for (int16_t v : in.wave) { // stored as differences
        put16(o, static_cast<uint16_t>(static_cast<int16_t>(v - last)));
        last = v;
    }
}

} // namespace

// Builds the whole module in memory without checking the song, so the limits noted in the header
// are the caller's to keep.
std::vector<uint8_t> xm_module_bytes(const XM_SONG &song)
{
    std::vector<uint8_t> o;
    put_text(o, "Extended Module: ", 17);
    put_text(o, song.title, 20);
    o.push_back(0x1A);
    put_text(o, "gemlorn-gen", 20);
    put16(o, 0x0104);
    put32(o, header_size);
    put16(o, static_cast<unsigned>(song.orders.size()));
    put16(o, 0); // restart position
    put16(o, static_cast<unsigned>(song.channels));
    put16(o, static_cast<unsigned>(song.patterns.size()));
    put16(o, static_cast<unsigned>(song.instruments.size()));
    put16(o, 1); // linear frequency table
    put16(o, static_cast<unsigned>(song.tempo));
    put16(o, static_cast<unsigned>(song.bpm));
    // The table is 256 bytes whatever the song's length; the order count written earlier says how
    // many entries play.
    for (int i = 0; i < 256; i++)
        o.push_back(i < static_cast<int>(song.orders.size()) ? song.orders[i] : 0);
    for (const XM_PATTERN &p : song.patterns)
        put_pattern(o, p);
    // Cells refer to instruments by place in this sequence, counted from 1, so reordering the
    // vector changes what the patterns play.
    for (const XM_INSTRUMENT &in : song.instruments)
        put_instrument(o, in);
    return o;
}
