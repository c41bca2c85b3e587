// gemlorn_icon.cpp -- the icon generator run by the build: draws the game's icon in every size
// a desktop asks for, laid out as a hicolor icon theme.
// usage: gemlorn-icon ICONS_DIR   (writes ICONS_DIR/NxN/apps/gemlorn.png)
#define ALLEGRO_NO_MAGIC_MAIN
#include <allegro.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gen_icon.h"
#include "png_writer.h"

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: gemlorn-icon ICONS_DIR\n");
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0)
        return 1;
    mkdir(argv[1], 0777);
    for (int size : icon_sizes) {
        std::string path = std::string(argv[1]) + "/" + std::to_string(size) + "x" +
                           std::to_string(size);
        for (const char *part : {"", "/apps"}) {
            path += part;
            mkdir(path.c_str(), 0777);
        }
        path += "/gemlorn.png";
        if (!write_png(path.c_str(), size, size, draw_icon(size))) {
            std::fprintf(stderr, "gemlorn-icon: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
