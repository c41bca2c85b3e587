// animation_fuzz.cpp -- fuzz target of the ANI animation reader.
#include "fuzz_support.h"

#include "bitmap/animation.h"

// Loads an animation from the input bytes and, when that succeeds, draws it at four ticks, deletes
// its first frame and destroys it, so playing, editing and freeing all run on what was read.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start_library();
    fuzz::write_seed_if_asked("seed_animation.ani", [](const char *path) {
        ANIMATION a{};
        create_animation(&a, 5, 3);
        BITMAP *b = create_bitmap(5, 3);
        for (int i = 0; i < 3; i++) {
            clear_to_color(b, 10 + i);
            animation_add_frame(&a, b);
        }
        a.delay = 2;
        destroy_bitmap(b);
        save_animation(&a, path);
        destroy_animation(&a);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::with_stream(data, size, [](PACKFILE *f) {
        ANIMATION a{};
        if (load_animation_fp(&a, f)) {
            BITMAP *b = create_bitmap(32, 32);
            // The ticks are 0, 97, 194 and 291, and x = -2 starts the picture left of the bitmap's
            // edge.
            for (uint32_t tick = 0; tick < 4; tick++)
                draw_animation(&a, tick * 97, b, -2, 3);
            animation_delete_frame(&a, 0);
            destroy_bitmap(b);
            destroy_animation(&a);
        }
    });
    return 0;
}
