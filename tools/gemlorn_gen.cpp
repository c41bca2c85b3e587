// gemlorn_gen.cpp -- the data generator run by the build: draws and synthesises the front
// end's objects into gm.dat, writes each shipped theme as a folder for gemlorn-theme and
// composes each theme's song beside it.
// usage: gemlorn-gen GAME_DIR THEME_FOLDERS_DIR
#define ALLEGRO_NO_MAGIC_MAIN
#include <allegro.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "datafile_writer.h"
#include "gen_front.h"
#include "gen_music.h"
#include "gen_sounds.h"
#include "gen_theme.h"
#include "sound/wav.h"
#include "theme_folder.h"

namespace {

// Builds the game's data in two stages: first gm.dat with the front end's pictures, sounds, fonts
// and songs, then a folder and a song for each shipped theme. Most objects in gm.dat pass through
// a scratch file in work_dir, which add_file reads back, deletes and appends to the object list.
// main must therefore set work_dir, install the library and choose the colour depth before
// make_datafile runs. Failures travel up as false, with a message on stderr, and end in exit
// status 1.
std::string work_dir;

std::vector<uint8_t> slurp(const std::string &path)
{
    // A file that cannot be opened gives an empty vector, the same as an empty file; add_file
    // treats both as a failure.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Each object is written with the game's own writer (or the library's PCX writer) to a
// scratch file and stored byte for byte.
bool add_file(std::vector<DATA_OBJECT> &objects, const std::string &name, const std::string &path)
{
    std::vector<uint8_t> bytes = slurp(path);
    // Removed whether or not it held anything, so scratch files do not stay among the theme
    // folders.
    std::remove(path.c_str());
    if (bytes.empty()) {
        std::fprintf(stderr, "gemlorn-gen: could not make %s\n", name.c_str());
        return false;
    }
    objects.push_back({name, std::move(bytes)});
    return true;
}

bool add_picture(std::vector<DATA_OBJECT> &o, const char *name, BITMAP *b, const PALETTE pal)
{
    const std::string path = work_dir + "/" + name + ".pcx";
    save_pcx(path.c_str(), b, pal);
    // The bitmap is used up here: callers hand it over and must not touch it afterwards.
    destroy_bitmap(b);
    return add_file(o, name, path);
}

bool add_sound(std::vector<DATA_OBJECT> &o, const char *name, SAMPLE *s)
{
    const std::string path = work_dir + "/" + name + ".wav";
    // A null sample writes no file, so add_file finds nothing to read and reports the sound by
    // name.
    if (s)
        wz_save_wav(path.c_str(), s);
    destroy_sample(s);
    return add_file(o, name, path);
}

bool add_font(std::vector<DATA_OBJECT> &o, const char *name, ZELFONT *f)
{
    const std::string path = work_dir + "/" + name + ".mft";
    save_zelfont(f, path.c_str());
    // Releases what the font holds, but the ZELFONT itself belongs to the caller's array.
    destroy_zelfont(f);
    return add_file(o, name, path);
}

bool make_datafile(const std::string &game_dir)
{
    PALETTE pal;
    build_front_palette(pal);
    std::vector<DATA_OBJECT> o;
    bool ok = true;
    // `ok &=` still runs the call on its right after an earlier failure, so one run names every
    // object that could not be made.
    for (int i = 0; i < 10; i++)
        ok &= add_sound(o, front_sound_names[i], make_front_sound(front_sound_names[i]));
    BITMAP *menu = make_menu_background();
    // The title and the heading are both made from the menu background, so the background has to
    // be added last: add_picture destroys it.
    ok &= add_picture(o, "gmlogo", make_title(menu), pal);
    ok &= add_picture(o, "highs", make_score_heading(menu), pal);
    ok &= add_picture(o, "menu", menu, pal);
    ANIMATION selector;
    make_selector(&selector);
    const std::string ani = work_dir + "/menu_selector.ani";
    save_animation(&selector, ani.c_str());
    destroy_animation(&selector);
    ok &= add_file(o, "menu_selector", ani);
    ZELFONT fonts[7] = {};
    make_menu_fonts(fonts);
    for (int i = 0; i < 7; i++)
        ok &= add_font(o, menu_font_names[i], &fonts[i]);
    ok &= add_picture(o, "cursor", make_cursor(), pal);
    BITMAP *logo, *lit, *flash;
    make_logo(&logo, &lit, &flash);
    ok &= add_picture(o, "k7logo", logo, pal);
    ok &= add_picture(o, "k7logoa", lit, pal);
    ok &= add_picture(o, "k7logob", flash, pal);
    ok &= add_sound(o, "logo_sound", make_front_sound("logo_sound"));
    // Songs arrive as bytes in memory and go straight into the list, without a scratch file.
    o.push_back({"menu_music", compose_song("menu_music")});
    o.push_back({"highs_music", compose_song("highs_music")});
    // Checked before writing, so an incomplete set of objects does not replace an existing gm.dat.
    if (!ok)
        return false;
    const std::string path = game_dir + "/gm.dat";
    if (!write_datafile(path.c_str(), o)) {
        std::fprintf(stderr, "gemlorn-gen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// One name serves three purposes: the theme's folder, the song to compose and the song's file
// name.
struct SHIPPED_THEME {
    const char *folder;
    THEME_KIND kind;
};
constexpr SHIPPED_THEME shipped_themes[] = {
    {"gm", THEME_NIGHT}, {"cavern", THEME_CAVERN}, {"aurora", THEME_AURORA}};

// Each theme's song lies beside its file, named as the game derives it ("cavern.xm").
bool write_song(const std::string &game_dir, const char *theme)
{
    const std::vector<uint8_t> bytes = compose_song(theme);
    const std::string path = game_dir + "/" + theme + ".xm";
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // No bytes from compose_song counts as a failure too, and good() is also false when the file
    // could not be opened.
    if (bytes.empty() || !out.good()) {
        std::fprintf(stderr, "gemlorn-gen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool make_themes(const std::string &game_dir, const std::string &folders)
{
    for (const SHIPPED_THEME &s : shipped_themes) {
        GM_THEME t;
        if (!build_theme(&t, s.kind)) {
            std::fprintf(stderr, "gemlorn-gen: theme %s needs more than 40 tiles\n", s.folder);
            return false;
        }
        const std::string dir = folders + "/" + s.folder;
        const std::string error = theme_folder_write(&t, dir.c_str());
        // Destroyed before the error is looked at, so the theme is released whether or not the
        // folder was written. The error is a separate string and outlives it.
        gm_destroy_theme(&t);
        if (!error.empty()) {
            std::fprintf(stderr, "gemlorn-gen: %s\n", error.c_str());
            return false;
        }
        // Unlike the objects of gm.dat, themes stop at the first failure; folders and songs
        // finished before it stay on disk.
        if (!write_song(game_dir, s.folder))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: gemlorn-gen GAME_DIR THEME_FOLDERS_DIR\n");
        return 2;
    }
    // SYSTEM_NONE needs no display, so the generator can run on a build machine without one;
    // drawing goes to memory bitmaps.
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0)
        return 1;
    // Bitmaps created from here on hold one palette index per pixel, which is what the drawing
    // code writes and the palette passed to save_pcx explains.
    set_color_depth(8);
    // The result is ignored because the folder may exist from an earlier build. If it cannot be
    // made, the scratch files fail and are reported. Parent folders are not created.
    mkdir(argv[2], 0777);
    work_dir = argv[2];
    if (!make_datafile(argv[1]) || !make_themes(argv[1], argv[2]))
        return 1;
    return 0;
}
