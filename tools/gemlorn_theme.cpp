// gemlorn_theme.cpp -- the theme tool: "unpack THEME.gtz DIR" turns a theme file into an
// editable folder, "pack DIR THEME.gtz" builds a theme file from one.
#define ALLEGRO_NO_MAGIC_MAIN
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "sound/sound.h"
#include "theme_folder.h"

namespace {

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

std::vector<char> bytes_of(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// The loader holds damaged values back (a palette component above 63) and passes over
// bytes it has no field for (a sound it cannot read, a presence byte other than 0 and 1,
// WAV header fields it ignores); packing the folder would then give other bytes. Such a
// file is refused, naming the first byte that would change. Empty when the theme writes
// back as the file is.
std::string differs_from_file(GM_THEME *t, const char *theme_path)
{
    char scratch[] = "/tmp/gemlorn-theme-XXXXXX";
    const int fd = mkstemp(scratch);
    if (fd < 0)
        return std::string("cannot make a scratch file to check ") + theme_path;
    close(fd);
    const bool saved = gm_save_theme(t, scratch);
    const std::vector<char> again = bytes_of(scratch), original = bytes_of(theme_path);
    std::remove(scratch);
    if (!saved)
        return std::string("cannot make a scratch file to check ") + theme_path;
    if (again == original)
        return "";
    size_t at = 0;
    while (at < again.size() && at < original.size() && again[at] == original[at])
        at++;
    return std::string(theme_path) + " is damaged: byte " + std::to_string(at) +
           " holds a value a theme folder cannot keep";
}

int unpack(const char *theme_path, const char *dir)
{
    if (!exists(theme_path))
        return fail(std::string("no theme file ") + theme_path);
    const long size = file_size_ex(theme_path);
    if (size < GM_THEME_FIXED_BYTES)
        return fail(std::string(theme_path) + " is too short to be a theme file");
    // The sounds are read only while the sound layer counts as running; the tool needs
    // their bytes, not a sound card.
    k7ss_initialized = 1;
    GM_THEME t{};
    if (!gm_load_theme_keeping_tiles(&t, theme_path))
        return fail(std::string(theme_path) + " is not a theme file (or is damaged)");
    std::string error;
    if (t.block_w <= 0 || t.block_h <= 0 || t.screen_w == 0 || t.screen_h == 0 || t.font.w == 0 ||
        t.font.h == 0 || t.well_w <= 0 || t.well_h <= 0)
        error = std::string(theme_path) + " is damaged: a size is zero";
    else if (gm_theme_file_length(&t) != size)
        error = std::string(theme_path) + " is damaged: it holds " + std::to_string(size) +
                " bytes where its sizes call for " + std::to_string(gm_theme_file_length(&t));
    if (error.empty())
        error = differs_from_file(&t, theme_path);
    if (error.empty())
        error = theme_folder_write(&t, dir);
    gm_destroy_theme(&t);
    return error.empty() ? 0 : fail(error);
}

// Write beside the target and rename, so a failed pack never leaves half a theme; before
// the rename the file is read back as the game reads it, so a folder the game would
// refuse, or a write cut short, never becomes a theme file.
int pack(const char *dir, const char *theme_path)
{
    k7ss_initialized = 1; // the read-back check takes in the sounds too
    GM_THEME t{};
    std::string error = theme_folder_read(&t, dir);
    if (!error.empty())
        return fail(error);
    const std::string temporary = std::string(theme_path) + ".part";
    if (!gm_save_theme(&t, temporary.c_str())) {
        error = "cannot write " + temporary;
    } else {
        GM_THEME check{};
        if (static_cast<long>(file_size_ex(temporary.c_str())) != gm_theme_file_length(&t) ||
            !gm_load_theme_keeping_tiles(&check, temporary.c_str()))
            error = "cannot write " + temporary + " whole";
        gm_destroy_theme(&check);
    }
    if (error.empty() && std::rename(temporary.c_str(), theme_path) != 0)
        error = std::string("cannot write ") + theme_path + ": " + std::strerror(errno);
    gm_destroy_theme(&t);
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
