// gen_sounds.cpp -- the synthesiser of every sound the game ships: enveloped tones, sweeps,
// filtered noise and bell partials mixed into 8-bit unsigned mono samples.
#include "gen_sounds.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

const char *const front_sound_names[12] = {
    "menu_sound",          "menu_change_sound", "menu_swoosh_sound", "menu_back_sound",
    "menu_type_sound",     "game_stop_sound",   "game_go_sound",     "game_fade_in_sound",
    "game_fade_out_sound", "menu_enter_sound",  "logo_sound",        nullptr};

namespace {

enum WAVE { SINE, SQUARE, TRIANGLE, NOISE };

using BUFFER = std::vector<float>;

// A tone from f0 to f1 Hz (exponential glide) starting at `at` seconds, `len` seconds long,
// with a linear attack and an exponential decay of rate `decay` per second.
struct TONE {
    float f0, f1;
    float at, len;
    WAVE wave;
    float volume;
    float attack = 0.004f;
    float decay = 6.0f;
};

uint32_t noise_state = 0x1234567u;
float white()
{
    noise_state = noise_state * 1664525u + 1013904223u;
    return ((noise_state >> 8) & 0xFFFF) / 32767.5f - 1.0f;
}

// A square wave built from its odd harmonics below the Nyquist frequency, so a high or
// gliding square does not fold its overtones back into the audible band.
float band_limited_square(float phase, float f)
{
    float v = 0.0f;
    for (int k = 1; k * f < 0.45f * GEN_SOUND_RATE; k += 2)
        v += std::sin(2.0f * float(M_PI) * k * phase) / k;
    return v * 4.0f / float(M_PI);
}

void add_tone(BUFFER &buf, const TONE &t)
{
    const int start = static_cast<int>(t.at * GEN_SOUND_RATE);
    const int n = static_cast<int>(t.len * GEN_SOUND_RATE);
    if (buf.size() < static_cast<size_t>(start + n))
        buf.resize(start + n, 0.0f);
    float phase = 0.0f, low = 0.0f;
    for (int i = 0; i < n; i++) {
        const float s = static_cast<float>(i) / GEN_SOUND_RATE;
        const float f = t.f0 * std::pow(t.f1 / t.f0, static_cast<float>(i) / n);
        phase += f / GEN_SOUND_RATE;
        phase -= std::floor(phase);
        float v = 0.0f;
        switch (t.wave) {
        case SINE: v = std::sin(2.0f * float(M_PI) * phase); break;
        case SQUARE: v = 0.7f * band_limited_square(phase, f); break;
        case TRIANGLE: v = 4.0f * std::fabs(phase - 0.5f) - 1.0f; break;
        case NOISE: {
            // Noise coloured by a one-pole low-pass whose corner follows the glide.
            const float k = std::min(1.0f, 2.0f * float(M_PI) * f / GEN_SOUND_RATE);
            low += k * (white() - low);
            v = low * 1.8f;
            break;
        }
        }
        float env = std::exp(-t.decay * s);
        if (s < t.attack)
            env *= s / t.attack;
        const float tail = (n - i) / (0.01f * GEN_SOUND_RATE); // no click at the end
        env *= std::min(1.0f, tail);
        buf[start + i] += v * env * t.volume;
    }
}

// A bell: a few inharmonic partials that die away at different rates.
void add_bell(BUFFER &buf, float f, float at, float len, float volume)
{
    const float ratio[4] = {1.0f, 2.0f, 2.76f, 5.4f};
    const float level[4] = {1.0f, 0.5f, 0.3f, 0.12f};
    for (int k = 0; k < 4; k++)
        add_tone(buf, {f * ratio[k], f * ratio[k], at, len, SINE, volume * level[k], 0.002f,
                       3.0f + 2.5f * k});
}

// Loudest level of the buffer in dB below full scale: the RMS of its loudest 50 ms, the
// span over which a short sound is heard as one.
float loudest_level(const BUFFER &buf)
{
    const size_t window = GEN_SOUND_RATE / 20, step = GEN_SOUND_RATE / 200;
    float best = 0.0f;
    for (size_t at = 0; at < buf.size(); at += step) {
        float sum = 0.0f;
        for (size_t i = at; i < at + window && i < buf.size(); i++)
            sum += buf[i] * buf[i];
        best = std::max(best, sum / window);
    }
    return 10.0f * std::log10(best + 1e-12f);
}

// Scales the buffer to the given loudest level, never past a peak of 0.9.
void level_to(BUFFER &buf, float db)
{
    float peak = 0.0f;
    for (float v : buf)
        peak = std::max(peak, std::fabs(v));
    float gain = std::pow(10.0f, (db - loudest_level(buf)) / 20.0f);
    if (peak * gain > 0.9f)
        gain = 0.9f / peak;
    for (float &v : buf)
        v *= gain;
}

// The menus' sounds stand as loud as the playfield's main effects (a stack landing, a run
// found or cleared, about 10 dB below full scale), so the music does not cover them.
constexpr float menu_level_db = -10.0f;

SAMPLE *to_sample(const BUFFER &buf)
{
    float peak = 0.0f;
    for (float v : buf)
        peak = std::max(peak, std::fabs(v));
    const float gain = peak > 0.9f ? 0.9f / peak : 1.0f;
    SAMPLE *s = create_sample(8, 0, GEN_SOUND_RATE, static_cast<int>(buf.size()));
    if (!s)
        return nullptr;
    auto *data = static_cast<unsigned char *>(s->data);
    for (size_t i = 0; i < buf.size(); i++)
        data[i] = static_cast<unsigned char>(
            std::clamp(static_cast<int>(std::lround(128.0f + 127.0f * buf[i] * gain)), 1, 255));
    return s;
}

} // namespace

SAMPLE *make_front_sound(const char *name)
{
    BUFFER b;
    noise_state = 0x9E3779B9u;
    if (!std::strcmp(name, "menu_sound")) {
        // A short rising blip with a body an octave down, long enough to be heard.
        add_tone(b, {880, 1040, 0, 0.07f, SQUARE, 0.35f, 0.002f, 30});
        add_tone(b, {440, 520, 0, 0.07f, SINE, 0.3f, 0.002f, 30});
    } else if (!std::strcmp(name, "menu_change_sound")) {
        add_tone(b, {660, 660, 0, 0.06f, TRIANGLE, 0.6f, 0.002f, 20});
        add_tone(b, {990, 990, 0.05f, 0.09f, TRIANGLE, 0.6f, 0.002f, 18});
    } else if (!std::strcmp(name, "menu_swoosh_sound")) {
        // Rises, then dies away over a tail instead of stopping at its loudest.
        add_tone(b, {300, 5000, 0, 0.34f, NOISE, 1.8f, 0.14f, 7});
        add_tone(b, {5000, 1800, 0.3f, 0.28f, NOISE, 0.35f, 0.02f, 14});
    } else if (!std::strcmp(name, "menu_back_sound")) {
        add_tone(b, {880, 880, 0, 0.06f, TRIANGLE, 0.6f, 0.002f, 20});
        add_tone(b, {587, 587, 0.05f, 0.1f, TRIANGLE, 0.6f, 0.002f, 16});
    } else if (!std::strcmp(name, "menu_type_sound")) {
        add_tone(b, {4000, 2500, 0, 0.02f, NOISE, 0.3f, 0.001f, 120});
        add_tone(b, {1500, 1500, 0, 0.05f, SINE, 0.5f, 0.001f, 45});
    } else if (!std::strcmp(name, "game_stop_sound")) {
        add_tone(b, {523, 523, 0, 0.16f, SQUARE, 0.45f, 0.003f, 8});
        add_tone(b, {1046, 1046, 0, 0.16f, SINE, 0.2f, 0.003f, 12});
    } else if (!std::strcmp(name, "game_go_sound")) {
        for (float f : {784.0f, 1047.0f, 1319.0f})
            add_tone(b, {f, f, 0, 0.4f, SQUARE, 0.25f, 0.003f, 4});
    } else if (!std::strcmp(name, "game_fade_in_sound")) {
        add_tone(b, {200, 1400, 0, 0.45f, TRIANGLE, 0.5f, 0.05f, 2});
        add_tone(b, {800, 4000, 0, 0.45f, NOISE, 0.25f, 0.1f, 3});
    } else if (!std::strcmp(name, "game_fade_out_sound")) {
        add_tone(b, {1400, 200, 0, 0.45f, TRIANGLE, 0.5f, 0.01f, 3});
        add_tone(b, {4000, 600, 0, 0.45f, NOISE, 0.25f, 0.01f, 4});
    } else if (!std::strcmp(name, "menu_enter_sound")) {
        const float notes[4] = {523, 659, 784, 1047};
        for (int i = 0; i < 4; i++)
            add_bell(b, notes[i], 0.06f * i, 0.5f - 0.06f * i, 0.35f);
    } else if (!std::strcmp(name, "logo_sound")) {
        add_bell(b, 392, 0, 1.6f, 0.5f);
        add_bell(b, 587, 0.12f, 1.48f, 0.35f);
        add_bell(b, 784, 0.24f, 1.36f, 0.3f);
        add_tone(b, {3000, 9000, 0.1f, 0.8f, NOISE, 0.12f, 0.2f, 4});
    } else {
        return nullptr;
    }
    if (!std::strncmp(name, "menu_", 5))
        level_to(b, menu_level_db);
    return to_sample(b);
}

namespace {

// The cavern's own sounds: water and stone rather than tones. Drops of water, knocks of
// wood and stone, a marimba for runs, a rumble for attacks.
SAMPLE *make_cavern_sound(int index)
{
    BUFFER b;
    noise_state = 0xC2B2AE35u + static_cast<uint32_t>(index);
    switch (index) {
    case 0: // drop: a water drip, rising quickly
        add_tone(b, {700, 1500, 0, 0.035f, SINE, 0.35f, 0.001f, 70});
        break;
    case 1: // rotate up: a hollow wood knock
    case 2: // rotate down: a lower knock
        add_tone(b, {index == 1 ? 620.0f : 470.0f, index == 1 ? 600.0f : 450.0f, 0, 0.07f, TRIANGLE,
                     0.5f, 0.001f, 45});
        add_tone(b, {2500, 1500, 0, 0.01f, NOISE, 0.3f, 0.0005f, 200});
        break;
    case 3: // move: a pebble tick
        add_tone(b, {3500, 2500, 0, 0.018f, NOISE, 0.5f, 0.0005f, 180});
        break;
    case 4: // blocked: two stones knocking
        add_tone(b, {140, 120, 0, 0.06f, TRIANGLE, 0.6f, 0.001f, 40});
        add_tone(b, {140, 120, 0.05f, 0.06f, TRIANGLE, 0.45f, 0.001f, 40});
        break;
    case 5: // land: a stone set down, with grit
        add_tone(b, {120, 45, 0, 0.16f, SINE, 0.9f, 0.002f, 16});
        add_tone(b, {900, 300, 0, 0.08f, NOISE, 0.45f, 0.001f, 35});
        break;
    case 6:   // run found: two marimba notes
    case 8: { // level up: a marimba run up the scale
        const float notes[5] = {392, 440, 523, 587, 784};
        const int count = index == 6 ? 2 : 5;
        for (int i = 0; i < count; i++) {
            const float f = notes[index == 6 ? 2 + 2 * i : i];
            add_tone(b, {f, f, 0.08f * i, 0.3f, SINE, 0.45f, 0.001f, 14});
            add_tone(b, {f * 4, f * 4, 0.08f * i, 0.08f, SINE, 0.15f, 0.001f, 50});
        }
        break;
    }
    case 7: // run cleared: a splash and falling drips
        add_tone(b, {3000, 900, 0, 0.25f, NOISE, 0.4f, 0.005f, 10});
        for (int i = 0; i < 4; i++)
            add_tone(b, {1400.0f - 180 * i, 2400.0f - 250 * i, 0.06f * i + 0.04f, 0.04f, SINE, 0.3f,
                         0.001f, 60});
        break;
    case 9: // pause: a log drum answered by its echo
        for (int i = 0; i < 3; i++) {
            const float f = i == 1 ? 262.0f : 196.0f;
            add_tone(b, {f * 1.02f, f, 0.16f * i, 0.25f, SINE, 0.6f / (1 + i), 0.001f, 14});
            add_tone(b, {f * 2.7f, f * 2.7f, 0.16f * i, 0.06f, SINE, 0.2f / (1 + i), 0.001f, 60});
        }
        break;
    case 10: // attack arrives: a rock fall
        add_tone(b, {90, 35, 0, 0.6f, SINE, 0.7f, 0.005f, 4});
        add_tone(b, {700, 120, 0, 0.6f, NOISE, 0.7f, 0.005f, 5});
        break;
    default: return nullptr;
    }
    return to_sample(b);
}

} // namespace

SAMPLE *make_theme_sound(int index, int voice)
{
    if (voice == 1)
        return make_cavern_sound(index);
    BUFFER b;
    noise_state = 0x85EBCA6Bu + static_cast<uint32_t>(index * 31 + voice);
    const float p = voice == 2 ? 1.19f : 1.0f; // each theme's pitch
    const WAVE lead = voice == 2 ? SQUARE : TRIANGLE;
    switch (index) {
    case 0: // drop: a soft tick, heard at every gravity step
        add_tone(b, {320 * p, 240 * p, 0, 0.03f, TRIANGLE, 0.35f, 0.001f, 90});
        break;
    case 1: // rotate up
        add_tone(b, {520 * p, 820 * p, 0, 0.055f, lead, 0.45f, 0.002f, 30});
        break;
    case 2: // rotate down
        add_tone(b, {820 * p, 520 * p, 0, 0.055f, lead, 0.45f, 0.002f, 30});
        break;
    case 3: // move
        add_tone(b, {1200 * p, 1100 * p, 0, 0.025f, SQUARE, 0.25f, 0.001f, 120});
        break;
    case 4: // blocked
        add_tone(b, {110 * p, 100 * p, 0, 0.09f, SQUARE, 0.5f, 0.002f, 25});
        break;
    case 5: // land
        add_tone(b, {170 * p, 55 * p, 0, 0.14f, SINE, 0.9f, 0.002f, 18});
        add_tone(b, {1500, 500, 0, 0.04f, NOISE, 0.4f, 0.001f, 60});
        break;
    case 6: // run found
        add_bell(b, 1047 * p, 0, 0.3f, 0.4f);
        add_bell(b, 1568 * p, 0.07f, 0.25f, 0.35f);
        break;
    case 7: // run cleared
        add_tone(b, {6000, 2000, 0, 0.3f, NOISE, 0.35f, 0.01f, 8});
        for (int i = 0; i < 4; i++)
            add_bell(b, (1760 - 220 * i) * p, 0.05f * i, 0.3f, 0.25f);
        break;
    case 8: { // level up
        const float notes[5] = {523, 659, 784, 1047, 1319};
        for (int i = 0; i < 5; i++)
            add_tone(b, {notes[i] * p, notes[i] * p, 0.07f * i, i == 4 ? 0.35f : 0.09f, lead, 0.4f,
                         0.003f, i == 4 ? 5.0f : 12.0f});
        break;
    }
    case 9: // pause: a falling chime over a soft low chord, like a held breath
        add_bell(b, 880 * p, 0, 0.35f, 0.3f);
        add_bell(b, 659 * p, 0.09f, 0.35f, 0.3f);
        add_bell(b, 440 * p, 0.18f, 0.45f, 0.35f);
        add_tone(b, {220 * p, 220 * p, 0.0f, 0.6f, TRIANGLE, 0.22f, 0.08f, 4});
        add_tone(b, {330 * p, 330 * p, 0.0f, 0.6f, TRIANGLE, 0.14f, 0.08f, 4});
        break;
    case 10: // attack arrives
        add_tone(b, {220 * p, 45 * p, 0, 0.5f, SQUARE, 0.45f, 0.005f, 4});
        add_tone(b, {900, 150, 0, 0.5f, NOISE, 0.6f, 0.005f, 4});
        break;
    default: return nullptr;
    }
    return to_sample(b);
}
