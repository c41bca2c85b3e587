// gemlorn_icon.cpp -- the icon generator run by the build: draws the game's icon in every size
// a desktop asks for and as a scalable picture, laid out as a hicolor icon theme, and the
// window's icon as source for the program.
// usage: gemlorn-icon ICONS_DIR WINDOW_ICON
//   writes ICONS_DIR/NxN/apps/gemlorn.png, ICONS_DIR/scalable/apps/gemlorn.svg and the
//   XPM array gm_icon_xpm into the file WINDOW_ICON
#define ALLEGRO_NO_MAGIC_MAIN
#include <allegro.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gen_icon.h"
#include "icon_files.h"

namespace {

// Makes ICONS_DIR/FOLDER/apps and returns the path of the icon NAME in it.
std::string icon_path(const char *icons_dir, const std::string &folder, const char *name)
{
    std::string path = icons_dir;
    mkdir(path.c_str(), 0777);
    for (const std::string &part : {"/" + folder, std::string("/apps")}) {
        path += part;
        mkdir(path.c_str(), 0777);
    }
    return path + "/" + name;
}

int cannot_write(const std::string &path)
{
    std::fprintf(stderr, "gemlorn-icon: cannot write %s\n", path.c_str());
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: gemlorn-icon ICONS_DIR WINDOW_ICON\n");
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0)
        return 1;
    for (int size : icon_sizes) {
        const std::string path =
            icon_path(argv[1], std::to_string(size) + "x" + std::to_string(size), "gemlorn.png");
        if (!write_icon_png(path.c_str(), size, size, draw_icon(size)))
            return cannot_write(path);
    }
    const std::string svg = icon_path(argv[1], "scalable", "gemlorn.svg");
    if (!write_text_file(svg.c_str(), draw_icon_svg()))
        return cannot_write(svg);
    if (!write_icon_xpm(argv[2], "gm_icon_xpm", window_icon_size, window_icon_size,
                        draw_icon(window_icon_size)))
        return cannot_write(argv[2]);
    return 0;
}
