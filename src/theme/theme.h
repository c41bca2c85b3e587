// theme.h -- the look and sound of a game: screen size and palette, the canvas every game
// screen is drawn into, background, block images, well geometry and positions of each
// player's things, the playfield font and eleven sounds; and the GTZ theme file.
#pragma once

#include <allegro.h>
#include <cstdint>

#include "bitmap/font.h"

// What a theme holds, each number named once.
constexpr int GM_THEME_SOUNDS = 11;     // sound fields, drop_sound .. attack_sound
constexpr int GM_THEME_BLOCKS = 7;      // block images: 0 empty cell, 1..5 gems, 6 solid block
constexpr int GM_THEME_TILES = 40;      // background tiles a map may name
constexpr int GM_THEME_MAX_SIDE = 2048; // larger screen sides are damage, not themes
constexpr char GM_THEME_MAGIC[4] = {'G', 'T', 'Z', 21};
constexpr long GM_THEME_FIXED_BYTES = 845; // magic to block size, before the block pixels

// The theme's layout is known in five places; a new field must go through every one:
//   1. gm_load_theme (read_theme in theme.cpp) reads it from a theme file,
//   2. gm_save_theme (theme.cpp) writes it,
//   3. gm_theme_file_length (theme.cpp) counts its bytes,
//   4. theme_folder_read (tools/theme_folder.cpp) takes it from a theme folder,
//   5. theme_folder_write (tools/theme_folder.cpp) puts it into one.
// A field that owns memory is released by gm_destroy_theme, the one release for a theme from
// any source (file, folder, generator, test); the map is allocated by gm_allocate_theme_map.
struct GM_THEME {
    char magic[4];
    uint8_t header_byte; // kept as read, written back, read by nothing else
    uint16_t screen_w;
    uint16_t screen_h;
    PALETTE palette;
    BITMAP *canvas;     // screen_w x screen_h; game screens are drawn here
    BITMAP *background; // screen_w x screen_h
    BITMAP *empty_well; // block_image[0] tiled well_w x well_h
    int block_w;
    int block_h;
    BITMAP *block_image[GM_THEME_BLOCKS]; // 0 empty cell, 1..5 gems, 6 solid block
    BITMAP *flash_image[GM_THEME_BLOCKS]; // the same, highlighted
    int well_w;                           // cells across
    int well_h;                           // visible rows; the board has three more hidden above
    int16_t well_x[2];
    int16_t well_y[2];
    int tile_w; // 0: the background is stored as raw pixels
    int tile_h;
    int map_w;
    int map_h;
    int8_t *map;                  // map_w x map_h tile indexes, row by row
    BITMAP *tile[GM_THEME_TILES]; // needed only while the background is built
    ZELFONT font;
    int16_t score_x[2], score_y[2];
    int16_t preview_x[2], preview_y[2];
    int16_t level_x[2], level_y[2];
    int16_t counter_x[2], counter_y[2];
    int16_t message_x[2], message_y[2];
    int16_t clock_x, clock_y;
    int16_t high_score_x, high_score_y;
    int16_t best_time_x, best_time_y;
    int16_t banner_x, banner_y;
    SAMPLE *drop_sound;
    SAMPLE *rotate_up_sound;
    SAMPLE *rotate_down_sound;
    SAMPLE *move_sound;
    SAMPLE *blocked_sound;
    SAMPLE *land_sound;
    SAMPLE *run_sound;
    SAMPLE *clear_sound;
    SAMPLE *level_up_sound;
    SAMPLE *pause_sound;
    SAMPLE *attack_sound;
};

extern GM_THEME gm_theme;    // the theme of the game being played; all zero between games
extern char music_name[256]; // music module named after the theme

// The theme's sound fields in file order: 0 is drop_sound, 10 attack_sound.
SAMPLE **gm_theme_sound(GM_THEME *theme, int index);

int gm_load_theme(GM_THEME *theme, const char *filename);
// The same, keeping the tiles a background was built from (the theme tool writes them out);
// gm_destroy_theme releases them.
int gm_load_theme_keeping_tiles(GM_THEME *theme, const char *filename);
// 1 only when every byte reached the file: a failed write (a full disk) is a failure.
int gm_save_theme(GM_THEME *theme, const char *filename);
// The bytes gm_save_theme writes for the theme: the sizes, the font and the sounds decide it.
long gm_theme_file_length(const GM_THEME *theme);
// A zeroed map of map_w x map_h cells for the theme (null when either is 0 or memory ran out).
int8_t *gm_allocate_theme_map(GM_THEME *theme);
// Releases everything the theme holds, whoever made it, and leaves the record all zero.
void gm_destroy_theme(GM_THEME *theme);
// Sets the display mode for the theme's screen, on a black palette.
void gm_initialize_theme(GM_THEME *theme);
// Settles theme_file (the path with the extension "gtz" when that file is there, else
// "gm.gtz") and music_name (likewise with "xm", else "gm.xm"). 0, changing nothing, when the
// theme's name would not fit in theme_file.
int update_theme_filenames(const char *path);
