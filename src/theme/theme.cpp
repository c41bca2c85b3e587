// theme.cpp -- reading, writing and releasing GTZ theme files, and settling the theme and music names.
#include "theme/theme.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bitmap/sprites.h"
#include "display/display.h"
#include "sound/sound.h"
#include "store/config.h"
#include "store/saved_file.h"

GM_THEME gm_theme{};
char music_name[256]{};

namespace {

// Byte reader that remembers running past the end instead of inventing values.
struct READER {
    PACKFILE *f;
    bool bad;
};

int get8(READER &r)
{
    int c = pack_getc(r.f);
    if (c == EOF) {
        r.bad = true;
        return 0;
    }
    return c;
}

int16_t get16(READER &r)
{
    int lo = get8(r);
    int hi = get8(r);
    return static_cast<int16_t>(lo | (hi << 8));
}

bool get_bytes(READER &r, void *out, long n)
{
    if (n > 0 && pack_fread(out, n, r.f) != n)
        r.bad = true;
    return !r.bad;
}

void put16(PACKFILE *f, int value)
{
    pack_putc(value & 0xff, f);
    pack_putc((value >> 8) & 0xff, f);
}

// The per-player positions in file order: twelve words for player 0, then for player 1.
int16_t *player_field(GM_THEME *t, int p, int i)
{
    int16_t *fields[12] = {&t->well_x[p],    &t->well_y[p],    &t->score_x[p],   &t->score_y[p],
                           &t->preview_x[p], &t->preview_y[p], &t->level_x[p],   &t->level_y[p],
                           &t->counter_x[p], &t->counter_y[p], &t->message_x[p], &t->message_y[p]};
    return fields[i];
}

int16_t *single_field(GM_THEME *t, int i)
{
    int16_t *fields[8] = {&t->clock_x,     &t->clock_y,     &t->high_score_x, &t->high_score_y,
                          &t->best_time_x, &t->best_time_y, &t->banner_x,     &t->banner_y};
    return fields[i];
}

void destroy_tiles(GM_THEME *t)
{
    for (BITMAP *&tile : t->tile) {
        if (tile)
            destroy_bitmap(tile);
        tile = nullptr;
    }
}

// A well that leaves the canvas would make every drawing of it write outside the picture.
bool wells_fit(const GM_THEME *t)
{
    long w = static_cast<long>(t->well_w) * t->block_w;
    long h = static_cast<long>(t->well_h) * t->block_h;
    for (int p = 0; p < 2; p++) {
        if (t->well_x[p] < 0 || t->well_y[p] < 0)
            return false;
        if (t->well_x[p] + w > t->screen_w || t->well_y[p] + h > t->screen_h)
            return false;
    }
    return true;
}

bool read_header(READER &r, GM_THEME *t)
{
    t->header_byte = static_cast<uint8_t>(get8(r));
    t->screen_w = static_cast<uint16_t>(get16(r));
    t->screen_h = static_cast<uint16_t>(get16(r));
    // The library looks colours up in 64-entry tables, so a component above 63 in a damaged
    // file is held at 63 instead of reaching past them.
    for (int c = 0; c < 256; c++) {
        t->palette[c].r = static_cast<unsigned char>(std::min(get8(r), 63));
        t->palette[c].g = static_cast<unsigned char>(std::min(get8(r), 63));
        t->palette[c].b = static_cast<unsigned char>(std::min(get8(r), 63));
        t->palette[c].filler = 0;
    }
    t->well_w = get8(r);
    t->well_h = get8(r);
    for (int p = 0; p < 2; p++)
        for (int i = 0; i < 12; i++)
            *player_field(t, p, i) = get16(r);
    for (int i = 0; i < 8; i++)
        *single_field(t, i) = get16(r);
    t->block_w = get8(r);
    t->block_h = get8(r);
    if (r.bad || t->screen_w == 0 || t->screen_h == 0)
        return false;
    // No display this game runs on needs more, and refusing larger sides keeps a hostile
    // file from asking for gigabytes.
    if (t->screen_w > GM_THEME_MAX_SIDE || t->screen_h > GM_THEME_MAX_SIDE)
        return false;
    if (t->well_w == 0 || t->well_h == 0 || t->block_w == 0 || t->block_h == 0)
        return false;
    return wells_fit(t);
}

bool read_blocks(READER &r, GM_THEME *t)
{
    unsigned char row[2 * 255];
    for (int i = 0; i < GM_THEME_BLOCKS; i++) {
        t->block_image[i] = create_bitmap(t->block_w, t->block_h);
        t->flash_image[i] = create_bitmap(t->block_w, t->block_h);
        if (!t->block_image[i] || !t->flash_image[i])
            return false;
        for (int y = 0; y < t->block_h; y++) {
            if (!get_bytes(r, row, 2L * t->block_w))
                return false;
            for (int x = 0; x < t->block_w; x++) {
                t->block_image[i]->line[y][x] = row[2 * x];
                t->flash_image[i]->line[y][x] = row[2 * x + 1];
            }
        }
    }
    return true;
}

bool make_pictures(GM_THEME *t)
{
    t->canvas = create_bitmap(t->screen_w, t->screen_h);
    t->background = create_bitmap(t->screen_w, t->screen_h);
    t->empty_well = create_bitmap(t->well_w * t->block_w, t->well_h * t->block_h);
    if (!t->canvas || !t->background || !t->empty_well)
        return false;
    clear_to_color(t->canvas, 0);
    // Parts of the screen no map cell covers are black rather than whatever memory held.
    clear_to_color(t->background, 0);
    for (int row = 0; row < t->well_h; row++)
        for (int col = 0; col < t->well_w; col++)
            blit(t->block_image[0], t->empty_well, 0, 0, col * t->block_w, row * t->block_h,
                 t->block_w, t->block_h);
    return true;
}

bool read_rows(READER &r, BITMAP *b)
{
    for (int y = 0; y < b->h; y++)
        if (!get_bytes(r, b->line[y], b->w))
            return false;
    return true;
}

bool read_background(READER &r, GM_THEME *t)
{
    t->tile_w = get8(r);
    t->tile_h = get8(r);
    if (r.bad)
        return false;
    if (t->tile_w > 0 && t->tile_h > 0) {
        for (BITMAP *&tile : t->tile) {
            tile = create_bitmap(t->tile_w, t->tile_h);
            if (!tile || !read_rows(r, tile))
                return false;
        }
        return true;
    }
    return read_rows(r, t->background);
}

// A map needs tiles, and every cell must name one of the forty.
bool read_map(READER &r, GM_THEME *t)
{
    t->map_w = get8(r);
    t->map_h = get8(r);
    if (r.bad)
        return false;
    if (t->map_w == 0 || t->map_h == 0)
        return true;
    if (!t->tile[0])
        return false;
    t->map = gm_allocate_theme_map(t);
    if (!t->map || !get_bytes(r, t->map, static_cast<long>(t->map_w) * t->map_h))
        return false;
    for (int row = 0; row < t->map_h; row++)
        for (int col = 0; col < t->map_w; col++) {
            int k = t->map[row * t->map_w + col];
            if (k < 0 || k >= GM_THEME_TILES)
                return false;
            blit(t->tile[k], t->background, 0, 0, col * t->tile_w, row * t->tile_h, t->tile_w,
                 t->tile_h);
        }
    return true;
}

// With the sound layer stopped nothing of the WAV data is read and every sound stays null.
// A sound that cannot be read (outside the WAV subset, or cut short) is simply not heard:
// the sounds are the last items, so the rest of the theme is whole either way.
// A sound that is not read stays null and is simply not heard, so nothing here fails.
void read_sounds(READER &r, GM_THEME *t)
{
    for (int i = 0; i < GM_THEME_SOUNDS; i++) {
        SAMPLE **slot = gm_theme_sound(t, i);
        *slot = nullptr;
        int present = pack_getc(r.f);
        if (present != 1)
            continue;
        *slot = k7ss_load_wav_fp(r.f);
    }
}

bool read_theme(READER &r, GM_THEME *t)
{
    if (!(read_header(r, t) && read_blocks(r, t) && make_pictures(t) && read_background(r, t) &&
          load_zelfont_fp(&t->font, r.f) && read_map(r, t)))
        return false;
    read_sounds(r, t);
    return true;
}

void write_bitmap_rows(PACKFILE *f, BITMAP *b, int w, int h)
{
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            pack_putc(b ? getpixel(b, x, y) & 0xff : 0, f);
}

bool write_header(PACKFILE *f, GM_THEME *t)
{
    pack_fwrite(t->magic, 4, f);
    pack_putc(t->header_byte, f);
    put16(f, t->screen_w);
    put16(f, t->screen_h);
    for (int c = 0; c < 256; c++) {
        pack_putc(t->palette[c].r, f);
        pack_putc(t->palette[c].g, f);
        pack_putc(t->palette[c].b, f);
    }
    pack_putc(t->well_w, f);
    pack_putc(t->well_h, f);
    for (int p = 0; p < 2; p++)
        for (int i = 0; i < 12; i++)
            put16(f, *player_field(t, p, i));
    for (int i = 0; i < 8; i++)
        put16(f, *single_field(t, i));
    pack_putc(t->block_w, f);
    pack_putc(t->block_h, f);
    return pack_ferror(f) == 0;
}

// Each pixel gives two bytes: the block image's, then the flash image's.
bool write_blocks(PACKFILE *f, GM_THEME *t)
{
    for (int i = 0; i < GM_THEME_BLOCKS; i++)
        for (int y = 0; y < t->block_h; y++)
            for (int x = 0; x < t->block_w; x++) {
                BITMAP *b = t->block_image[i], *fl = t->flash_image[i];
                pack_putc(b ? getpixel(b, x, y) & 0xff : 0, f);
                pack_putc(fl ? getpixel(fl, x, y) & 0xff : 0, f);
            }
    return pack_ferror(f) == 0;
}

bool write_background(PACKFILE *f, GM_THEME *t)
{
    pack_putc(t->tile_w, f);
    pack_putc(t->tile_h, f);
    if (t->tile_w > 0 && t->tile_h > 0)
        for (BITMAP *tile : t->tile)
            write_bitmap_rows(f, tile, t->tile_w, t->tile_h);
    else
        write_bitmap_rows(f, t->background, t->screen_w, t->screen_h);
    return pack_ferror(f) == 0;
}

bool write_map(PACKFILE *f, GM_THEME *t)
{
    pack_putc(t->map_w, f);
    pack_putc(t->map_h, f);
    if (t->map_w > 0 && t->map_h > 0)
        for (int i = 0; i < t->map_w * t->map_h; i++)
            pack_putc(t->map ? t->map[i] & 0xff : 0, f);
    return pack_ferror(f) == 0;
}

bool write_sounds(PACKFILE *f, GM_THEME *t)
{
    for (int i = 0; i < GM_THEME_SOUNDS; i++) {
        SAMPLE *s = *gm_theme_sound(t, i);
        pack_putc(s ? 1 : 0, f);
        k7ss_save_wav_fp(s, f);
    }
    return pack_ferror(f) == 0;
}

} // namespace

SAMPLE **gm_theme_sound(GM_THEME *theme, int index)
{
    SAMPLE **slots[GM_THEME_SOUNDS] = {
        &theme->drop_sound,  &theme->rotate_up_sound, &theme->rotate_down_sound,
        &theme->move_sound,  &theme->blocked_sound,   &theme->land_sound,
        &theme->run_sound,   &theme->clear_sound,     &theme->level_up_sound,
        &theme->pause_sound, &theme->attack_sound};
    return slots[index];
}

// Nothing is kept from a file that is refused: the record is left all zero. The player names
// the file, so a pipe or a device there is refused unopened rather than waited on.
static int load_theme(GM_THEME *theme, const char *filename, bool keep_tiles)
{
    PACKFILE *f = gm_open_player_file(filename);
    if (!f) {
        memset(theme, 0, sizeof *theme);
        return 0;
    }
    GM_THEME t;
    memset(&t, 0, sizeof t);
    READER r{f, false};
    bool ok = get_bytes(r, t.magic, 4) && memcmp(t.magic, GM_THEME_MAGIC, 4) == 0 &&
              read_theme(r, &t);
    pack_fclose(f);
    if (!ok) {
        gm_destroy_theme(&t);
        memset(theme, 0, sizeof *theme);
        return 0;
    }
    if (!keep_tiles)
        destroy_tiles(&t);
    *theme = t;
    return 1;
}

// Tiles left over after the background is built (or never used by a map) are released.
int gm_load_theme(GM_THEME *theme, const char *filename)
{
    return load_theme(theme, filename, false);
}

int gm_load_theme_keeping_tiles(GM_THEME *theme, const char *filename)
{
    return load_theme(theme, filename, true);
}

// The items in file order, each writer returning whether its stream is still sound.
int gm_save_theme(GM_THEME *theme, const char *filename)
{
    PACKFILE *f = pack_fopen(filename, "w");
    if (!f)
        return 0;
    const bool streams_whole = write_header(f, theme) && write_blocks(f, theme) &&
                               write_background(f, theme) && save_zelfont_fp(&theme->font, f) &&
                               write_map(f, theme) && write_sounds(f, theme);
    const bool saved = gm_close_saved_file(f, filename, gm_theme_file_length(theme));
    return streams_whole && saved ? 1 : 0;
}

long gm_theme_file_length(const GM_THEME *theme)
{
    GM_THEME *t = const_cast<GM_THEME *>(theme); // gm_theme_sound only reads through it
    long n = GM_THEME_FIXED_BYTES + 2L * GM_THEME_BLOCKS * t->block_w * t->block_h + 2;
    if (t->tile_w > 0 && t->tile_h > 0)
        n += static_cast<long>(GM_THEME_TILES) * t->tile_w * t->tile_h;
    else
        n += static_cast<long>(t->screen_w) * t->screen_h;
    n += 6 + 256L * t->font.w * t->font.h + 2;
    if (t->map_w > 0 && t->map_h > 0)
        n += static_cast<long>(t->map_w) * t->map_h;
    for (int i = 0; i < GM_THEME_SOUNDS; i++) {
        const SAMPLE *s = *gm_theme_sound(t, i);
        n += 1 + (s ? 44 + static_cast<long>(s->len) : 0);
    }
    return n;
}

int8_t *gm_allocate_theme_map(GM_THEME *theme)
{
    free(theme->map);
    theme->map = nullptr;
    if (theme->map_w <= 0 || theme->map_h <= 0)
        return nullptr;
    theme->map = static_cast<int8_t *>(calloc(static_cast<size_t>(theme->map_w) * theme->map_h, 1));
    return theme->map;
}

// Leaves the record all zero, so a second call, or a call on a theme that never loaded,
// does nothing. Whatever made the theme (a load cut short, the theme tool, the generator, a
// test) leaves null where it made nothing, so one release serves them all: the tiles a map
// was built from, a map whose sizes were never completed, a missing picture.
void gm_destroy_theme(GM_THEME *theme)
{
    release_scaled_sprites();
    destroy_tiles(theme);
    for (int i = GM_THEME_SOUNDS - 1; i >= 0; i--)
        k7ss_free_wav(*gm_theme_sound(theme, i));
    destroy_zelfont(&theme->font);
    for (int i = 0; i < GM_THEME_BLOCKS; i++) {
        if (theme->block_image[i])
            destroy_bitmap(theme->block_image[i]);
        if (theme->flash_image[i])
            destroy_bitmap(theme->flash_image[i]);
    }
    free(theme->map);
    if (theme->empty_well)
        destroy_bitmap(theme->empty_well);
    if (theme->background)
        destroy_bitmap(theme->background);
    if (theme->canvas)
        destroy_bitmap(theme->canvas);
    memset(theme, 0, sizeof *theme);
}

void gm_initialize_theme(GM_THEME *theme)
{
    gm_gfx_mode(theme->screen_w, theme->screen_h, black_palette);
}

// Worked in the setting's own size: a name that would not fit is refused whole rather than
// cut short, since a cut name would quietly name another file (or none). The new extension
// is never longer than ".gtz", so a buffer four bytes past the path holds any result.
int update_theme_filenames(const char *path)
{
    if (!path)
        path = "";
    std::vector<char> work(std::strlen(path) + 8);
    replace_extension(work.data(), path, "gtz", static_cast<int>(work.size()));
    if (std::strlen(work.data()) >= sizeof gm_options.theme_file)
        return 0;
    char music[sizeof music_name];
    replace_extension(music, work.data(), "xm", sizeof music);
    if (exists(work.data()))
        ustrzcpy(gm_options.theme_file, sizeof gm_options.theme_file, work.data());
    else
        ustrzcpy(gm_options.theme_file, sizeof gm_options.theme_file, GM_FALLBACK_THEME);
    if (exists(music))
        ustrzcpy(music_name, sizeof music_name, music);
    else
        ustrzcpy(music_name, sizeof music_name, "gm.xm");
    return 1;
}
