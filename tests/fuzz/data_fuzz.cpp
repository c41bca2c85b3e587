// data_fuzz.cpp -- fuzz target of loading the front end's resources from gm.dat: whatever
// the data file holds, the load never reads out of bounds, and when it says it loaded, every
// picture, font and the selector are there and draw as the menus draw them.
#include "fuzz_support.h"

#include <unistd.h>

#include "bitmap/animation.h"
#include "bitmap/font.h"
#include "display/display.h"
#include "sound/sound.h"
#include "theme/front_data.h"

namespace {

std::string folder;

// What the menus do with the resources, into a screen of the front end's size.
void draw_as_the_menus_do()
{
    BITMAP *screen_copy = create_bitmap(320, 240);
    if (!screen_copy)
        abort();
    BITMAP *pictures[] = {gm_menu_bg_image, gm_logo_image, gm_high_score_image, mouse_image};
    for (BITMAP *b : pictures) {
        if (!b)
            abort();
        draw_sprite(screen_copy, b, 3, -2);
        blit(b, screen_copy, 0, 0, 0, 0, b->w, b->h);
    }
    ZELFONT *fonts[] = {&gm_menu_font,
                        &gm_big_menu_font,
                        &gm_big_menu_font_un,
                        &gm_big_menu_font_red,
                        &gm_big_menu_font_green,
                        &gm_big_menu_font_red_un,
                        &gm_big_menu_font_green_un};
    for (ZELFONT *f : fonts)
        zel_textout(screen_copy, f, 5, 200, "Play \xff 9");
    for (uint32_t tick = 0; tick < 3; tick++)
        draw_animation(gm_select_sprite.animation, tick * 13, screen_copy, 20, 30);
    destroy_bitmap(screen_copy);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start_library();
    // The shipped gm.dat is the seed; with none to hand, an empty file stands in.
    fuzz::write_seed_if_asked("seed.dat", [](const char *path) {
        FILE *f = fopen(path, "wb");
        if (f)
            fclose(f);
    });
    // The loader reads "gm.dat#..." from the working directory.
    char pattern[] = "/tmp/gm_data_fuzz_XXXXXX";
    if (!mkdtemp(pattern) || chdir(pattern) != 0)
        abort();
    folder = pattern;
    atexit([] {
        remove((folder + "/gm.dat").c_str());
        rmdir(folder.c_str());
    });
    k7ss_initialized = 1; // the sounds are read as with sound on
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FILE *f = fopen("gm.dat", "wb");
    if (!f)
        return 0;
    fwrite(data, 1, size, f);
    fclose(f);
    if (gm_load_data()) {
        for (SAMPLE *s : gm_sound)
            if (!s)
                abort();
        draw_as_the_menus_do();
    }
    gm_free_data();
    return 0;
}
