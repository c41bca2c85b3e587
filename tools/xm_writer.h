// xm_writer.h -- writes an extended-module (XM) song: several channels, patterns played in
// the order of an order list, and instruments that each hold one 16-bit sample with its
// loop and volume envelope.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr uint8_t xm_key_off = 97; // the note that releases a held note

// One cell of a pattern; zero fields are left out of the file.
struct XM_CELL {
    uint8_t note;       // 1..96 semitones from C-0, xm_key_off, or 0 for none
    uint8_t instrument; // 1-based, 0 for none
    uint8_t volume;     // 1..65 is volume 0..64 (stored as 0x10 + volume - 1); 0 for none
    uint8_t effect, param;
};

struct XM_PATTERN {
    int rows;
    std::vector<XM_CELL> cells; // rows x channels, row by row
};

struct XM_ENVELOPE_POINT {
    uint16_t tick;
    uint16_t value; // 0..64
};

struct XM_INSTRUMENT {
    std::string name;          // at most 22 characters are kept
    std::vector<int16_t> wave; // the sample, 16-bit signed
    bool looped;               // loops from loop_start to the end of the wave
    int loop_start;
    int volume;                              // 0..64
    int relative_note;                       // semitones added to every note
    int panning;                             // 0..255
    std::vector<XM_ENVELOPE_POINT> envelope; // at most 12 points; empty for none
    int sustain_point;                       // index into envelope, or -1 for none
    int fadeout;                             // volume lost per tick after a key-off, of 65536
};

struct XM_SONG {
    std::string title; // at most 20 characters are kept
    int channels;
    int tempo; // ticks per row
    int bpm;
    std::vector<uint8_t> orders; // pattern numbers in playing order; loops to the start
    std::vector<XM_PATTERN> patterns;
    std::vector<XM_INSTRUMENT> instruments;
};

std::vector<uint8_t> xm_module_bytes(const XM_SONG &song);
