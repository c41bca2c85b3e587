// gemlorn_theme.cpp -- the theme tool: "unpack THEME.gtz DIR" turns a theme file into an
// editable folder, "pack DIR THEME.gtz" builds a theme file from one.
#define ALLEGRO_NO_MAGIC_MAIN
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sound/sound.h"
#include "theme_folder.h"

namespace {

constexpr long THEME_FIXED_PART = 845; // magic to block size, before the block pixels

int fail(const std::string &message)
{
    std::fprintf(stderr, "gemlorn-theme: %s\n", message.c_str());
    return 1;
}

int usage()
{
    std::fprintf(stderr, "usage: gemlorn-theme unpack THEME.gtz DIR\n"
                         "       gemlorn-theme pack DIR THEME.gtz\n");
    return 2;
}

// Bytes the theme file must have, given the sizes the loader read.
long expected_length(const GM_THEME *t)
{
    long n = THEME_FIXED_PART + 14L * t->block_w * t->block_h + 2;
    if (t->tile_w > 0 && t->tile_h > 0)
        n += 40L * t->tile_w * t->tile_h;
    else
        n += static_cast<long>(t->screen_w) * t->screen_h;
    n += 6 + 256L * t->font.w * t->font.h + 2;
    if (t->map_w > 0 && t->map_h > 0)
        n += static_cast<long>(t->map_w) * t->map_h;
    for (int i = 0; i < 11; i++) {
        SAMPLE *s = *theme_sound_slot(const_cast<GM_THEME *>(t), i);
        n += 1 + (s ? 44 + static_cast<long>(s->len) : 0);
    }
    return n;
}

int unpack(const char *theme_path, const char *dir)
{
    if (!exists(theme_path))
        return fail(std::string("no theme file ") + theme_path);
    const long size = file_size_ex(theme_path);
    if (size < THEME_FIXED_PART)
        return fail(std::string(theme_path) + " is too short to be a theme file");
    // The sounds are read only while the sound layer counts as running; the tool needs
    // their bytes, not a sound card.
    k7ss_initialized = 1;
    GM_THEME t{};
    if (!gm_load_theme_keeping_tiles(&t, theme_path))
        return fail(std::string(theme_path) + " is not a theme file (or is damaged)");
    std::string error;
    if (t.block_w <= 0 || t.block_h <= 0 || t.screen_w == 0 || t.screen_h == 0 ||
        t.font.w == 0 || t.font.h == 0 || t.well_w <= 0 || t.well_h <= 0)
        error = std::string(theme_path) + " is damaged: a size is zero";
    else if (expected_length(&t) != size)
        error = std::string(theme_path) + " is damaged: it holds " + std::to_string(size) +
                " bytes where its sizes call for " + std::to_string(expected_length(&t));
    if (error.empty())
        error = theme_folder_write(&t, dir);
    gm_destroy_theme(&t);
    return error.empty() ? 0 : fail(error);
}

int pack(const char *dir, const char *theme_path)
{
    GM_THEME t{};
    std::string error = theme_folder_read(&t, dir);
    if (!error.empty())
        return fail(error);
    // Write beside the target and rename, so a failed pack never leaves half a theme.
    const std::string temporary = std::string(theme_path) + ".part";
    if (!gm_save_theme(&t, temporary.c_str()))
        error = "cannot write " + temporary;
    else if (std::rename(temporary.c_str(), theme_path) != 0)
        error = std::string("cannot write ") + theme_path + ": " + std::strerror(errno);
    theme_folder_release(&t);
    if (!error.empty()) {
        std::remove(temporary.c_str());
        return fail(error);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4)
        return usage();
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0)
        return fail("cannot start the library");
    set_color_depth(8);
    if (!std::strcmp(argv[1], "unpack"))
        return unpack(argv[2], argv[3]);
    if (!std::strcmp(argv[1], "pack"))
        return pack(argv[2], argv[3]);
    return usage();
}
