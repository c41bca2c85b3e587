// gen_music.cpp -- composes the game's songs: chords from a table per song, a melody walked
// over them by a seeded rule, arpeggio, bass, pad and drums, written as an XM module.
#include "gen_music.h"

#include <cmath>
#include <cstring>
#include <string>

#include "xm_writer.h"

const char *const song_names[5] = {"menu_music", "highs_music", "gm", "cavern", "aurora"};

namespace {

constexpr int rows_per_bar = 16; // sixteenth notes
constexpr int bars_per_pattern = 4;
constexpr int pattern_rows = rows_per_bar * bars_per_pattern;
// Nine channels: libxmp, which plays them, and the common trackers read an odd count.
constexpr int channels = 9;
enum CHANNEL { LEAD, ECHO, ARP, BASS, PAD_LOW, PAD_HIGH, DRUMS, HATS, SUB };
enum INSTRUMENT { I_LEAD = 1, I_ARP, I_BASS, I_PAD, I_KICK, I_SNARE, I_HAT, I_SUB };
constexpr int channel_pan[channels] = {128, 176, 84, 128, 64, 192, 128, 150, 128};

// Single-cycle waves of this many samples, played two octaves and more above their stored
// rate: note C-4 sounds at 261 Hz.
constexpr int cycle = 256;
constexpr int cycle_relative_note = 36;
// Drums are stored at four times the base rate and played at C-4.
constexpr double drum_rate = 8363.0 * 4;
constexpr int drum_relative_note = 24;
constexpr uint8_t drum_note = 49;

constexpr int major_scale[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int minor_scale[7] = {0, 2, 3, 5, 7, 8, 10};
constexpr int dorian_scale[7] = {0, 2, 3, 5, 7, 9, 10};

// Harmonic amplitudes (1st to 12th) of the single-cycle timbres.
struct TIMBRE {
    double harmonic[12];
};
constexpr TIMBRE soft_square = {{1, 0, 0.30, 0, 0.16, 0, 0.09, 0, 0.05, 0, 0.03, 0}};
constexpr TIMBRE hollow_pulse = {{1, 0.55, 0.25, 0, 0.14, 0.12, 0.06, 0, 0.04, 0, 0, 0}};
constexpr TIMBRE flute = {{1, 0.35, 0.12, 0.05, 0.02, 0, 0, 0, 0, 0, 0, 0}};
constexpr TIMBRE glass = {{1, 0, 0.38, 0, 0, 0.12, 0, 0.1, 0, 0, 0, 0}};
constexpr TIMBRE reed = {{1, 0.7, 0.5, 0.38, 0.28, 0.2, 0.14, 0.1, 0.07, 0.05, 0.03, 0.02}};
constexpr TIMBRE warm_saw = {{1, 0.45, 0.28, 0.18, 0.12, 0.08, 0.05, 0.03, 0, 0, 0, 0}};
// The bass keeps most of its energy in its fundamental, below 150 Hz; the sub under it is
// all fundamental, with a touch of the octave so small speakers still hint at it.
constexpr TIMBRE round_bass = {{1, 0.4, 0.18, 0.08, 0.03, 0, 0, 0, 0, 0, 0, 0}};
constexpr TIMBRE sub_bass = {{1, 0.12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};

struct SONG_STYLE {
    const char *name;
    const char *title;
    int bpm, tempo;
    int key; // note of the tonic at middle octave (C-4 = 49)
    const int *scale;
    int chords_a[8]; // scale degree of each bar's chord, first section
    int chords_b[8]; // second section
    const TIMBRE *lead, *arp, *pad;
    const char *bass_rhythm; // x: root, o: octave above, f: fifth, '.': nothing
    bool echo;               // a quiet copy of the melody three sixteenths later
    bool busy_drums;         // kick on every beat and sixteenth hats in the second section
    bool soft_drums;         // no kick: brushes and a shaker only
    uint32_t seed;
};

constexpr SONG_STYLE styles[] = {
    {"menu_music",
     "gemlorn menu",
     125,
     6,
     49,
     major_scale,
     {0, 5, 3, 4, 0, 5, 1, 4},
     {3, 4, 2, 5, 1, 4, 0, 4},
     &soft_square,
     &glass,
     &warm_saw,
     "x.o.x.o.x.o.x.o.",
     false,
     false,
     false,
     0x1234u},
    {"highs_music",
     "gemlorn scores",
     96,
     6,
     54,
     major_scale,
     {0, 2, 3, 4, 0, 2, 3, 4},
     {5, 3, 0, 4, 5, 3, 1, 4},
     &flute,
     &glass,
     &warm_saw,
     "x.......f.......",
     true,
     false,
     true,
     0x2468u},
    {"gm",
     "gemlorn night",
     132,
     6,
     46,
     minor_scale,
     {0, 5, 2, 6, 0, 5, 2, 6},
     {3, 0, 4, 4, 3, 0, 6, 4},
     &hollow_pulse,
     &glass,
     &warm_saw,
     "x.xox.xox.xox.xo",
     false,
     true,
     false,
     0x9e37u},
    {"cavern",
     "gemlorn cavern",
     112,
     6,
     51,
     dorian_scale,
     {0, 6, 0, 6, 0, 6, 5, 6},
     {5, 6, 0, 0, 5, 6, 3, 4},
     &reed,
     &flute,
     &warm_saw,
     "x..x..x.x..x..f.",
     true,
     false,
     false,
     0x5151u},
    {"aurora",
     "gemlorn aurora",
     120,
     6,
     53,
     major_scale,
     {0, 5, 3, 4, 0, 5, 3, 3},
     {5, 4, 3, 0, 5, 4, 1, 4},
     &flute,
     &glass,
     &warm_saw,
     "x.....x.....x.o.",
     true,
     false,
     false,
     0x7777u},
};

uint32_t rng;
int roll(int n)
{
    rng = rng * 1664525u + 1013904223u;
    return static_cast<int>((rng >> 16) % static_cast<uint32_t>(n));
}

// ---- instruments ----

// Every wave's peak, in 16-bit units: with the bass and sub as full as they are, this keeps
// a song's loudness where the effects stand 10 dB and more above it.
constexpr double tone_peak = 13000, drum_peak = 14300;

std::vector<int16_t> cycle_wave(const TIMBRE &t)
{
    std::vector<double> v(cycle);
    double peak = 0;
    for (int i = 0; i < cycle; i++) {
        for (int h = 0; h < 12; h++)
            v[i] += t.harmonic[h] * std::sin(2 * M_PI * (h + 1) * i / cycle);
        peak = std::fmax(peak, std::fabs(v[i]));
    }
    std::vector<int16_t> w(cycle);
    for (int i = 0; i < cycle; i++)
        w[i] = static_cast<int16_t>(std::lround(v[i] / peak * tone_peak));
    return w;
}

XM_INSTRUMENT tone_instrument(const char *name, const TIMBRE &t, int volume,
                              std::vector<XM_ENVELOPE_POINT> envelope, int fadeout)
{
    return {name, cycle_wave(t),       true, 0,      volume, cycle_relative_note,
            128,  std::move(envelope), -1,   fadeout};
}

uint32_t noise_state = 22222;
double noise()
{
    noise_state = noise_state * 1103515245u + 12345u;
    return ((noise_state >> 8) & 0xFFFF) / 32768.0 - 1.0;
}

// A drum of `seconds`, made sample by sample by `voice` (time in seconds).
template <typename VOICE> XM_INSTRUMENT drum(const char *name, double seconds, VOICE voice)
{
    std::vector<int16_t> w(static_cast<size_t>(seconds * drum_rate));
    for (size_t i = 0; i < w.size(); i++) {
        const double t = i / drum_rate;
        const double fade = std::fmin(1.0, (seconds - t) / 0.005); // no click at the end
        w[i] = static_cast<int16_t>(
            std::lround(std::fmax(-1, std::fmin(1, voice(t))) * fade * drum_peak));
    }
    return {name, w, false, 0, 64, drum_relative_note, 128, {}, -1, 0};
}

// A kick with a long low body under its click.
XM_INSTRUMENT kick()
{
    double phase = 0;
    return drum("kick", 0.3, [phase](double t) mutable {
        phase += 2 * M_PI * (48 + 80 * std::exp(-t / 0.025)) / drum_rate;
        return std::sin(phase) * std::exp(-t / 0.13);
    });
}

XM_INSTRUMENT snare(bool brush)
{
    double low = 0;
    return drum(brush ? "brush" : "snare", brush ? 0.16 : 0.2, [low, brush](double t) mutable {
        low += 0.35 * (noise() - low); // softened noise
        const double body = std::sin(2 * M_PI * 185 * t) * std::exp(-t / 0.03);
        const double hiss = low * std::exp(-t / (brush ? 0.06 : 0.045));
        return brush ? 0.9 * hiss : 0.55 * body + 0.9 * hiss;
    });
}

XM_INSTRUMENT hat()
{
    double last = 0;
    return drum("hat", 0.06, [last](double t) mutable {
        const double n = noise();
        const double high = n - last; // only the top of the noise
        last = n;
        return 0.5 * high * std::exp(-t / 0.015);
    });
}

std::vector<XM_INSTRUMENT> instruments(const SONG_STYLE &s)
{
    return {
        tone_instrument("lead", *s.lead, 64, {{0, 64}, {10, 46}, {80, 34}}, 0x0C00),
        tone_instrument("pluck", *s.arp, 64, {{0, 64}, {5, 30}, {20, 10}, {40, 0}}, 0x0400),
        tone_instrument("bass", round_bass, 64, {{0, 64}, {8, 56}, {40, 44}}, 0x1000),
        tone_instrument("pad", *s.pad, 64, {{0, 0}, {30, 48}, {60, 40}}, 0x0300),
        kick(),
        snare(s.soft_drums),
        hat(),
        tone_instrument("sub", sub_bass, 64, {{0, 0}, {3, 64}, {60, 52}}, 0x0800),
    };
}

// ---- notes ----

// The note of scale degree `degree` (0 is the tonic at the key's octave; 7 an octave up).
int note_of(const SONG_STYLE &s, int degree)
{
    const int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    return s.key + 12 * octave + s.scale[degree - 7 * octave];
}

bool in_chord(int degree, int root)
{
    const int above_root = ((degree - root) % 7 + 7) % 7;
    return above_root == 0 || above_root == 2 || above_root == 4;
}

// Melody rhythms of one bar: x starts a note, - holds it, . rests.
constexpr const char *rhythms[] = {
    "x-x-x---x-x-x---", "x---x-x-x---x---", "x-xx-x--x-x-x---", "x---x---x-x-x-x-",
    "x-----x-x-----x-", "x-x-x-x-x-------", "x-------x---x---", "--x-x-x-x---x-x-",
};
constexpr const char *phrase_end = "x---x---x-------";
constexpr const char *final_end = "x---x---x-------";

struct SONG {
    const SONG_STYLE *style;
    std::vector<XM_PATTERN> patterns;
    int melody_degree; // where the melody walk stands
};

XM_CELL &cell(XM_PATTERN &p, int row, int channel) { return p.cells[row * channels + channel]; }

void put_note(XM_PATTERN &p, int row, int channel, int note, int instrument, int volume)
{
    XM_CELL &c = cell(p, row, channel);
    c.note = static_cast<uint8_t>(note);
    c.instrument = static_cast<uint8_t>(instrument);
    c.volume = static_cast<uint8_t>(volume + 1);
    c.effect = 0x08; // set the channel's pan with every note: the instrument resets it
    c.param = static_cast<uint8_t>(channel_pan[channel]);
}

void put_off(XM_PATTERN &p, int row, int channel)
{
    if (!cell(p, row, channel).note)
        cell(p, row, channel).note = xm_key_off;
}

// The next melody degree: a different chord tone near by on the beat, a step or two
// between beats, inside the melody's range.
int next_degree(int from, int root, bool strong)
{
    for (int tries = 0; tries < 20; tries++) {
        const int step = strong ? roll(9) - 4 : (roll(2) ? 1 : -1) * (1 + roll(4) / 3);
        const int d = from + step;
        if (d < 3 || d > 13 || d == from)
            continue;
        if (strong && !in_chord(d, root))
            continue;
        return d;
    }
    return root + 7;
}

void write_melody_bar(SONG &song, XM_PATTERN &p, int bar, int root, const char *rhythm,
                      bool cadence, bool tonic_end)
{
    const SONG_STYLE &s = *song.style;
    int last_onset = -1;
    for (int r = 0; r < rows_per_bar; r++)
        if (rhythm[r] == 'x')
            last_onset = r;
    for (int r = 0; r < rows_per_bar; r++) {
        const int row = bar * rows_per_bar + r;
        if (rhythm[r] == 'x') {
            int d = next_degree(song.melody_degree, root, r % 4 == 0);
            if (cadence && r == last_onset)
                d = tonic_end ? 7 : root + 7 + (root + 7 > 11 ? -7 : 0);
            song.melody_degree = d;
            put_note(p, row, LEAD, note_of(s, d), I_LEAD, r % 4 == 0 ? 36 : 31);
            if (s.echo && row + 3 < pattern_rows)
                put_note(p, row + 3, ECHO, note_of(s, d), I_LEAD, 11);
        } else if (rhythm[r] == '.' && r > 0 && rhythm[r - 1] != '.') {
            put_off(p, row, LEAD);
        }
    }
}

void write_accompaniment_bar(const SONG_STYLE &s, XM_PATTERN &p, int bar, int root, bool second)
{
    const int base = bar * rows_per_bar;
    // Pad: the chord's third and fifth, held through the bar.
    put_note(p, base, PAD_LOW, note_of(s, root + 2 - 7), I_PAD, 15);
    put_note(p, base, PAD_HIGH, note_of(s, root + 4 - 7), I_PAD, 15);
    // Arpeggio: up and down the chord in eighths, sixteenths in the second section.
    const int arp_steps[4] = {0, 2, 4, 7};
    const int every = second ? 1 : 2;
    for (int r = 0, k = 0; r < rows_per_bar; r += every, k++) {
        const int idx = (k / 4) % 2 ? 3 - k % 4 : k % 4;
        put_note(p, base + r, ARP, note_of(s, root + arp_steps[idx]), I_ARP, r % 4 ? 13 : 18);
    }
    // Bass after the song's rhythm, over the chord's root held through the bar.
    for (int r = 0; r < rows_per_bar; r++) {
        const char b = s.bass_rhythm[r];
        if (b == '.')
            continue;
        const int degree = root - 14 + (b == 'o' ? 7 : 0) + (b == 'f' ? 4 : 0);
        put_note(p, base + r, BASS, note_of(s, degree), I_BASS, b == 'x' ? 60 : 52);
    }
    int sub = note_of(s, root - 14);
    while (sub > 33)
        sub -= 12; // G#2, 104 Hz, at the highest
    put_note(p, base, SUB, sub, I_SUB, 63);
}

void write_drum_bar(const SONG_STYLE &s, XM_PATTERN &p, int bar, bool second, bool fill)
{
    const int base = bar * rows_per_bar;
    for (int r = 0; r < rows_per_bar; r++) {
        const int row = base + r;
        const bool beat = r % 4 == 0;
        if (!s.soft_drums && (r == 0 || r == 8 || (s.busy_drums && beat) || (second && r == 10)))
            put_note(p, row, DRUMS, drum_note, I_KICK, 56);
        else if (r == 4 || r == 12)
            put_note(p, row, DRUMS, drum_note, I_SNARE, s.soft_drums ? 30 : 40);
        else if (fill && r >= 13)
            put_note(p, row, DRUMS, drum_note, I_SNARE, 22 + 6 * (r - 13));
        const bool hat_row = second && (s.busy_drums || s.soft_drums) ? true : r % 2 == 0;
        if (hat_row)
            put_note(p, row, HATS, drum_note, I_HAT, r % 4 == 2 ? 21 : (beat ? 11 : 14));
    }
}

// One pattern: four bars of a section. `part` says which: 0 and 1 the first section,
// 2 and 3 the second, 4 the first section's second half ending on the tonic.
XM_PATTERN write_pattern(SONG &song, int part)
{
    const SONG_STYLE &s = *song.style;
    XM_PATTERN p{pattern_rows, std::vector<XM_CELL>(pattern_rows * channels)};
    const bool second = part == 2 || part == 3;
    const int *chords = second ? s.chords_b : s.chords_a;
    const int half = part == 1 || part == 3 || part == 4 ? 4 : 0;
    // One rhythm per section half, so bars answer each other.
    const char *motif = rhythms[roll(8)];
    const char *answer = rhythms[roll(8)];
    for (int bar = 0; bar < bars_per_pattern; bar++) {
        const int root = chords[half + bar];
        const bool last = bar == bars_per_pattern - 1;
        const char *rhythm = last ? (part == 4 ? final_end : phrase_end)
                                  : (bar % 2 ? answer : motif);
        write_melody_bar(song, p, bar, root, rhythm, last, part == 4 || part == 3);
        write_accompaniment_bar(s, p, bar, root, second);
        write_drum_bar(s, p, bar, second, last && (part == 3 || part == 4));
    }
    return p;
}

} // namespace

std::vector<uint8_t> compose_song(const char *name)
{
    for (const SONG_STYLE &s : styles) {
        if (std::strcmp(s.name, name) != 0)
            continue;
        rng = s.seed;
        noise_state = s.seed ^ 0xABCDu;
        SONG song{&s, {}, 7};
        // The closing half repeats the first section's answer, only its last note goes home.
        uint32_t answer_rng = 0;
        int answer_degree = 0;
        for (int part = 0; part < 5; part++) {
            if (part == 1)
                answer_rng = rng, answer_degree = song.melody_degree;
            if (part == 4)
                rng = answer_rng, song.melody_degree = answer_degree;
            song.patterns.push_back(write_pattern(song, part));
        }
        XM_SONG xm{s.title,       channels,      s.tempo, s.bpm, {0, 1, 2, 3, 0, 4},
                   song.patterns, instruments(s)};
        return xm_module_bytes(xm);
    }
    return {};
}
