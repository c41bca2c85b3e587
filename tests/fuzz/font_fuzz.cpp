// font_fuzz.cpp -- fuzz target of the MFT font reader.
#include "fuzz_support.h"

#include "bitmap/font.h"

// Loads a font from the input bytes and, when that succeeds, draws a short text with it.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start_library();
    fuzz::write_seed_if_asked("seed_font.mft", [](const char *path) {
        ZELFONT f{};
        create_zelfont(&f, 6, 7);
        save_zelfont(&f, path);
        destroy_zelfont(&f);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::with_stream(data, size, [](PACKFILE *f) {
        ZELFONT font{};
        if (load_zelfont_fp(&font, f)) {
            BITMAP *b = create_bitmap(64, 32);
            // The literal is split because "\xff9" would read the 9 as part of the hex escape; the
            // text starts outside the bitmap's top left corner.
            zel_show_text(b, &font, -3, -3,
                          "Ab\n\xff"
                          "9");
            destroy_bitmap(b);
            destroy_zelfont(&font);
        }
    });
    return 0;
}
