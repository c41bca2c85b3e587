// config_fuzz.cpp -- fuzz target of the settings reader: whatever gm.cfg holds, every setting
// it gives lies within its field's range, the theme path ends within its field, and what is
// read is written back as a file of the right length.
#include "fuzz_support.h"

#include <unistd.h>

#include "store/config.h"

namespace {

// The reader opens a file by name, so each input goes through one file of a scratch folder.
std::string folder;
std::string input_path;

bool within(int value, int low, int high) { return value >= low && value <= high; }

void check_settings()
{
    const GM_OPTIONS &o = gm_options;
    for (int toggle : {o.wild_card, o.bomb, o.effects, o.transitions, o.joystick, o.vsync})
        if (!within(toggle, 0, 1))
            abort();
    if (!within(o.sound_volume, 0, 100) || !within(o.music_volume, 0, 100))
        abort();
    if (!within(o.sound_quality, 0, 4) || !within(o.stereo_mode, 0, 2))
        abort();
    if (!within(gm_screen_mode, 1, 2))
        abort();
    for (const GM_CONTROLS &keys : gm_controls)
        for (int k : {keys.left, keys.right, keys.drop, keys.rotate_up, keys.rotate_down})
            if (!within(k, 1, KEY_MAX - 1))
                abort();
    if (!memchr(o.theme_file, '\0', sizeof o.theme_file))
        abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start_library();
    fuzz::write_seed_if_asked("seed.cfg", [](const char *path) {
        reset_options();
        gm_save_config(path);
    });
    char pattern[] = "/tmp/gm_config_fuzz_XXXXXX";
    if (!mkdtemp(pattern))
        abort();
    folder = pattern;
    input_path = folder + "/gm.cfg";
    atexit([] {
        remove(input_path.c_str());
        remove((folder + "/saved.cfg").c_str());
        rmdir(folder.c_str());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FILE *f = fopen(input_path.c_str(), "wb");
    if (!f)
        return 0;
    fwrite(data, 1, size, f);
    fclose(f);
    gm_load_config(input_path.c_str());
    check_settings();
    // Every tenth input is written back too: the writer must take whatever the reader gave.
    if (size == 0 || data[0] % 10 == 0) {
        const std::string saved = folder + "/saved.cfg";
        if (!gm_save_config(saved.c_str()))
            abort();
        FILE *back = fopen(saved.c_str(), "rb");
        if (!back)
            abort();
        fseek(back, 0, SEEK_END);
        if (ftell(back) != GM_CONFIG_SIZE)
            abort();
        fclose(back);
    }
    return 0;
}
