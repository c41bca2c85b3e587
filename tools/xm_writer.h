// xm_writer.h -- writes a small but complete extended-module (XM) song: one instrument with
// a looped wave and one pattern of notes. Nothing in the game plays it; it is there so the
// music names the program hands out point at valid modules.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A melody of `rows` steps in one channel; note 0 is a rest, 1..96 are semitones from C-0.
struct XM_SONG {
    std::string title;      // at most 20 characters are kept
    int tempo;              // ticks per row
    int bpm;
    std::vector<uint8_t> notes;
    std::vector<uint8_t> bass; // second channel, same length as notes (or empty)
};

std::vector<uint8_t> xm_module_bytes(const XM_SONG &song);
