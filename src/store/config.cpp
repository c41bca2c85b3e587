// config.cpp -- the settings in force and the settings file gm.cfg.
#include "store/config.h"

#include <allegro.h>

#include <cstring>

#include "store/saved_file.h"

GM_OPTIONS gm_options = gm_default_options;
std::array<GM_CONTROLS, 2> gm_controls{};
int8_t gm_screen_mode = GM_DEFAULT_SCREEN_MODE;

namespace {

constexpr char config_magic[4] = {'C', 'F', 'G', 21};
constexpr GM_CONTROLS default_controls[2] = {
    {KEY_A, KEY_D, KEY_S, KEY_W, KEY_X},
    {KEY_J, KEY_L, KEY_K, KEY_I, KEY_COMMA},
};

// A stored value as it comes in: above its range it becomes the top of the range, as it
// always has; below it (which includes the end of a short file, read as -1) it takes the
// field's default, so every field ends within its range.
int32_t corrected(int value, int32_t low, int32_t high, int32_t fallback)
{
    if (value > high)
        return high;
    if (value < low)
        return fallback;
    return value;
}

// A key code must index the library's key array; anything else gives the default key.
int32_t corrected_key(int value, int32_t fallback)
{
    return (value > 0 && value < KEY_MAX) ? value : fallback;
}

int32_t *control_field(GM_CONTROLS &keys, int i)
{
    int32_t *fields[5] = {&keys.left, &keys.right, &keys.drop, &keys.rotate_up, &keys.rotate_down};
    return fields[i];
}

int32_t default_key(int player, int i)
{
    GM_CONTROLS keys = default_controls[player];
    return *control_field(keys, i);
}

// The stored path is kept only when it ends within its 256 bytes; otherwise the default.
void read_theme_file(PACKFILE *f)
{
    char block[sizeof gm_options.theme_file] = {};
    const long got = pack_fread(block, sizeof block, f);
    if (got > 0 && std::memchr(block, '\0', static_cast<size_t>(got)) != nullptr) {
        std::memcpy(gm_options.theme_file, block, sizeof block);
        return;
    }
    std::memcpy(gm_options.theme_file, gm_default_options.theme_file, sizeof gm_options.theme_file);
}

void read_fields(PACKFILE *f)
{
    GM_OPTIONS &o = gm_options;
    const GM_OPTIONS &d = gm_default_options;
    o.wild_card = corrected(pack_getc(f), 0, 1, d.wild_card);
    o.bomb = corrected(pack_getc(f), 0, 1, d.bomb);
    o.effects = corrected(pack_getc(f), 0, 1, d.effects);
    o.transitions = corrected(pack_getc(f), 0, 1, d.transitions);
    o.joystick = corrected(pack_getc(f), 0, 1, d.joystick);
    o.sound_volume = corrected(pack_igetw(f), 0, GM_VOLUME_MAX, d.sound_volume);
    o.music_volume = corrected(pack_igetw(f), 0, GM_VOLUME_MAX, d.music_volume);
    o.sound_quality = corrected(pack_getc(f), 0, GM_SOUND_QUALITY_MAX, d.sound_quality);
    o.stereo_mode = corrected(pack_getc(f), 0, GM_STEREO_MODE_MAX, d.stereo_mode);
    o.vsync = corrected(pack_getc(f), 0, 1, d.vsync);
    // The byte is signed: 0 and 0x80..0xFF mean no usable mode, and a mode above the
    // doubled window is unknown; both give the plain window.
    const int mode = pack_getc(f);
    gm_screen_mode = static_cast<int8_t>((mode == 1 || mode == 2) ? mode : GM_DEFAULT_SCREEN_MODE);
    for (int p = 0; p < 2; p++)
        for (int i = 0; i < 5; i++)
            *control_field(gm_controls[p], i) = corrected_key(pack_igetw(f), default_key(p, i));
    read_theme_file(f);
}

void write_fields(PACKFILE *f)
{
    const GM_OPTIONS &o = gm_options;
    pack_fwrite(config_magic, sizeof config_magic, f);
    pack_putc(o.wild_card, f);
    pack_putc(o.bomb, f);
    pack_putc(o.effects, f);
    pack_putc(o.transitions, f);
    pack_putc(o.joystick, f);
    pack_iputw(o.sound_volume, f);
    pack_iputw(o.music_volume, f);
    pack_putc(o.sound_quality, f);
    pack_putc(o.stereo_mode, f);
    pack_putc(o.vsync, f);
    // The larger windows and full screen are kept in gemlorn.conf; gm.cfg keeps the doubled
    // window for them, the nearest it knows.
    pack_putc(gm_screen_mode >= 3 || gm_screen_mode == GM_SCREEN_FULL ? 2 : gm_screen_mode, f);
    for (int p = 0; p < 2; p++)
        for (int i = 0; i < 5; i++)
            pack_iputw(*control_field(gm_controls[p], i), f);
    pack_fwrite(o.theme_file, sizeof o.theme_file, f);
}

} // namespace

// The per-run selections are the menus' to set, so they keep their values.
void reset_options()
{
    GM_OPTIONS defaults = gm_default_options;
    defaults.start_level = gm_options.start_level;
    defaults.destroyer_blocks = gm_options.destroyer_blocks;
    defaults.frenzy_time = gm_options.frenzy_time;
    gm_options = defaults;
    gm_controls[0] = default_controls[0];
    gm_controls[1] = default_controls[1];
}

// A file that is there but cannot be read is left alone at exit (gm_replace_file refuses
// it): the player's settings are not replaced by the defaults this run plays with.
void gm_load_config(const char *filename)
{
    PACKFILE *f = gm_open_player_file(filename);
    if (!f) {
        reset_options();
        return;
    }
    char magic[4] = {};
    if (pack_fread(magic, sizeof magic, f) != sizeof magic ||
        std::memcmp(magic, config_magic, sizeof magic) != 0) {
        pack_fclose(f);
        reset_options();
        return;
    }
    read_fields(f);
    pack_fclose(f);
}

// The new settings replace the old file only once they are whole on the disk.
int gm_save_config(const char *filename)
{
    return gm_replace_file(filename, GM_CONFIG_SIZE, write_fields);
}
