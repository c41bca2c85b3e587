// theme_fuzz.cpp -- fuzz target of the GTZ theme reader, with the sound layer marked running
// so its embedded WAV blocks are read too.
#include "fuzz_support.h"

#include <unistd.h>

#include "sound/sound.h"
#include "theme/theme.h"

namespace {

// The theme reader opens a file by name, so each input goes through one temporary file.
std::string input_path;

void write_seed_theme(const char *path)
{
    GM_THEME t{};
    memcpy(t.magic, GM_THEME_MAGIC, 4);
    t.screen_w = 64;
    t.screen_h = 48;
    t.well_w = 3;
    t.well_h = 4;
    t.block_w = t.block_h = 4;
    t.well_x[1] = 40;
    t.background = create_bitmap(64, 48);
    clear_to_color(t.background, 3);
    for (int i = 0; i < 7; i++) {
        t.block_image[i] = create_bitmap(4, 4);
        t.flash_image[i] = create_bitmap(4, 4);
        clear_to_color(t.block_image[i], 20 + i);
        clear_to_color(t.flash_image[i], 30 + i);
    }
    create_zelfont(&t.font, 4, 4);
    t.drop_sound = create_sample(8, 0, 11025, 8);
    gm_save_theme(&t, path);
    destroy_sample(t.drop_sound);
    t.drop_sound = nullptr;
    destroy_bitmap(t.background);
    for (int i = 0; i < 7; i++) {
        destroy_bitmap(t.block_image[i]);
        destroy_bitmap(t.flash_image[i]);
    }
    destroy_zelfont(&t.font);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start_library();
    fuzz::write_seed_if_asked("seed_theme.gtz", write_seed_theme);
    k7ss_initialized = 1;
    char pattern[] = "/tmp/gm_theme_fuzz_XXXXXX";
    int fd = mkstemp(pattern);
    if (fd < 0)
        abort();
    close(fd);
    input_path = pattern;
    atexit([] { remove(input_path.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FILE *f = fopen(input_path.c_str(), "wb");
    if (!f)
        return 0;
    fwrite(data, 1, size, f);
    fclose(f);
    GM_THEME theme;
    memset(&theme, 0, sizeof theme);
    if (gm_load_theme(&theme, input_path.c_str())) {
        // Draw what the playfield draws: the wells and a text, each into the canvas.
        for (int p = 0; p < 2; p++) {
            blit(theme.background, theme.canvas, 0, 0, 0, 0, theme.screen_w, theme.screen_h);
            BITMAP *well = create_sub_bitmap(theme.canvas, theme.well_x[p], theme.well_y[p],
                                             theme.empty_well->w, theme.empty_well->h);
            blit(theme.empty_well, well, 0, 0, 0, 0, well->w, well->h);
            destroy_bitmap(well);
            zel_draw_number(theme.canvas, &theme.font, theme.score_x[p], theme.score_y[p], 123, 5);
        }
        gm_destroy_theme(&theme);
    }
    return 0;
}
