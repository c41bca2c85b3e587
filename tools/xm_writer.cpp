// xm_writer.cpp -- writes a small but complete extended-module (XM) song.
#include "xm_writer.h"

#include <cmath>

namespace {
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
void put_text(std::vector<uint8_t> &o, const std::string &s, size_t n)
{
    for (size_t i = 0; i < n; i++)
        o.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
}
} // namespace

std::vector<uint8_t> xm_module_bytes(const XM_SONG &song)
{
    const int channels = 2;
    const size_t rows = song.notes.empty() ? 1 : song.notes.size();
    std::vector<uint8_t> o;
    put_text(o, "Extended Module: ", 17);
    put_text(o, song.title, 20);
    o.push_back(0x1A);
    put_text(o, "gemlorn-gen", 20);
    put16(o, 0x0104);
    put32(o, 276); // header size, counted from this field
    put16(o, 1);   // song length in orders
    put16(o, 0);   // restart position
    put16(o, channels);
    put16(o, 1); // patterns
    put16(o, 1); // instruments
    put16(o, 1); // linear frequency table
    put16(o, song.tempo);
    put16(o, song.bpm);
    for (int i = 0; i < 256; i++)
        o.push_back(0); // order table: pattern 0

    // The pattern, packed: a lone note byte for each note, 0x80 for an empty cell.
    std::vector<uint8_t> cells;
    for (size_t r = 0; r < rows; r++) {
        const uint8_t lead = r < song.notes.size() ? song.notes[r] : 0;
        const uint8_t low = r < song.bass.size() ? song.bass[r] : 0;
        for (uint8_t n : {lead, low}) {
            if (n) {
                cells.push_back(0x80 | 0x01 | 0x02); // note and instrument follow
                cells.push_back(n);
                cells.push_back(1);
            } else {
                cells.push_back(0x80);
            }
        }
    }
    put32(o, 9); // pattern header length
    o.push_back(0);
    put16(o, static_cast<unsigned>(rows));
    put16(o, static_cast<unsigned>(cells.size()));
    o.insert(o.end(), cells.begin(), cells.end());

    // One instrument with one sample: a soft looped wave, stored as deltas.
    const int wave_len = 64;
    const size_t inst_start = o.size();
    put32(o, 263);
    put_text(o, "soft lead", 22);
    o.push_back(0);
    put16(o, 1);
    put32(o, 40);                // sample header size
    for (int i = 0; i < 96; i++) // every note plays sample 0
        o.push_back(0);
    const unsigned envelope[4] = {0, 64, 40, 48}; // volume: (0,64) then (40,48)
    for (int i = 0; i < 24; i++)
        put16(o, i < 4 ? envelope[i] : 0);
    for (int i = 0; i < 24; i++)
        put16(o, 0); // panning envelope
    o.push_back(2);  // volume points
    o.push_back(0);  // panning points
    o.push_back(1);  // volume sustain point
    o.push_back(0);
    o.push_back(0);
    o.push_back(0);
    o.push_back(0);
    o.push_back(0);
    o.push_back(1 | 2); // volume envelope on, with sustain
    o.push_back(0);
    for (int i = 0; i < 4; i++)
        o.push_back(0); // vibrato
    put16(o, 0x200);    // fade-out
    while (o.size() < inst_start + 263)
        o.push_back(0);
    put32(o, wave_len);
    put32(o, 0);
    put32(o, wave_len);
    o.push_back(48); // volume
    o.push_back(0);  // fine tune
    o.push_back(1);  // forward loop, 8-bit
    o.push_back(128);
    o.push_back(0);   // relative note
    o.push_back(0);
    put_text(o, "wave", 22);
    int last = 0;
    for (int i = 0; i < wave_len; i++) {
        const double a = 2.0 * M_PI * i / wave_len;
        const int v = static_cast<int>(std::lround(60.0 * std::sin(a) + 25.0 * std::sin(2 * a)));
        o.push_back(static_cast<uint8_t>((v - last) & 0xFF));
        last = v;
    }
    return o;
}
