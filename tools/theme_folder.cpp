// theme_folder.cpp -- a theme as an editable folder of a manifest, PCX pictures and WAVs.
#include "theme_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <vector>

#include "pcx_reader.h"
#include "sound/wav.h"

const char *const theme_sound_names[GM_THEME_SOUNDS] = {
    "drop", "rotate_up", "rotate_down", "move",  "blocked", "land",
    "run",  "clear",     "level_up",    "pause", "attack"};

namespace {

constexpr int TILE_COLUMNS = 8; // the tile sheet holds the 40 tiles in 8 columns, 5 rows
constexpr int TILE_ROWS = GM_THEME_TILES / TILE_COLUMNS;
constexpr int BLOCK_CELLS = 2 * GM_THEME_BLOCKS; // the block sheet: images over flash images

// A manifest line: key and how many numbers follow, with the fields they fill.
struct POSITION_KEY {
    const char *key;
    int16_t GM_THEME::*x;
    int16_t GM_THEME::*y;
};
struct PAIR_KEY {
    const char *key;
    int16_t (GM_THEME::*x)[2];
    int16_t (GM_THEME::*y)[2];
};
constexpr PAIR_KEY player_keys[] = {
    {"well", &GM_THEME::well_x, &GM_THEME::well_y},
    {"score", &GM_THEME::score_x, &GM_THEME::score_y},
    {"preview", &GM_THEME::preview_x, &GM_THEME::preview_y},
    {"level", &GM_THEME::level_x, &GM_THEME::level_y},
    {"counter", &GM_THEME::counter_x, &GM_THEME::counter_y},
    {"message", &GM_THEME::message_x, &GM_THEME::message_y},
};
constexpr POSITION_KEY single_keys[] = {
    {"clock", &GM_THEME::clock_x, &GM_THEME::clock_y},
    {"high_score", &GM_THEME::high_score_x, &GM_THEME::high_score_y},
    {"best_time", &GM_THEME::best_time_x, &GM_THEME::best_time_y},
    {"banner", &GM_THEME::banner_x, &GM_THEME::banner_y},
};

std::string path_in(const char *dir, const char *name) { return std::string(dir) + "/" + name; }

bool file_exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Whether the two 8-bit pictures hold the same pixels.
bool same_pixels(BITMAP *a, BITMAP *b)
{
    if (a->w != b->w || a->h != b->h)
        return false;
    for (int y = 0; y < a->h; y++)
        if (std::memcmp(a->line[y], b->line[y], static_cast<size_t>(a->w)) != 0)
            return false;
    return true;
}

// The library's PCX writer reports success when the end of a small picture could not be
// written (a full disk), so the picture is read back before it counts as saved.
std::string save_picture(const std::string &path, BITMAP *b, const PALETTE pal)
{
    if (save_pcx(path.c_str(), b, pal) != 0)
        return "cannot write " + path;
    BITMAP *back = load_pcx(path.c_str(), nullptr);
    const bool whole = back && same_pixels(back, b);
    if (back)
        destroy_bitmap(back);
    return whole ? "" : "cannot write " + path + " whole";
}

// A sheet of `columns` cells of w x h holding the given bitmaps in order (null cells empty).
BITMAP *make_sheet(BITMAP *const *cells, int count, int columns, int w, int h)
{
    const int rows = (count + columns - 1) / columns;
    BITMAP *sheet = create_bitmap(columns * w, rows * h);
    clear_to_color(sheet, 0);
    for (int i = 0; i < count; i++)
        if (cells[i])
            blit(cells[i], sheet, 0, 0, (i % columns) * w, (i / columns) * h, w, h);
    return sheet;
}

// Cuts a sheet into `count` new bitmaps of w x h.
void cut_sheet(BITMAP *sheet, BITMAP **cells, int count, int columns, int w, int h)
{
    for (int i = 0; i < count; i++) {
        cells[i] = create_bitmap(w, h);
        blit(sheet, cells[i], (i % columns) * w, (i / columns) * h, 0, 0, w, h);
    }
}

// Loads an 8-bit PCX of exactly w x h; null with the reason in `error` otherwise.
BITMAP *load_picture(const char *dir, const char *name, int w, int h, RGB *pal, std::string &error)
{
    const std::string path = path_in(dir, name);
    if (!file_exists(path)) {
        error = "missing " + path;
        return nullptr;
    }
    return read_pcx8(path, w, h, pal, error);
}

using MANIFEST = std::map<std::string, std::vector<long>>;

// The manifest's size lines: how many numbers, their range, and where they go.
struct SIZE_KEY {
    const char *key;
    int count;
    long lo, hi;
    void (*set)(GM_THEME *t, const long *v);
};
const SIZE_KEY size_keys[] = {
    {"header_byte", 1, 0, 255,
     [](GM_THEME *t, const long *v) { t->header_byte = static_cast<uint8_t>(v[0]); }},
    {"screen", 2, 1, GM_THEME_MAX_SIDE,
     [](GM_THEME *t, const long *v) {
         t->screen_w = static_cast<uint16_t>(v[0]);
         t->screen_h = static_cast<uint16_t>(v[1]);
     }},
    {"well_size", 2, 1, 255,
     [](GM_THEME *t, const long *v) {
         t->well_w = static_cast<int>(v[0]);
         t->well_h = static_cast<int>(v[1]);
     }},
    {"block", 2, 1, 255,
     [](GM_THEME *t, const long *v) {
         t->block_w = static_cast<int>(v[0]);
         t->block_h = static_cast<int>(v[1]);
     }},
    {"tiles", 2, 0, 255,
     [](GM_THEME *t, const long *v) {
         t->tile_w = static_cast<int>(v[0]);
         t->tile_h = static_cast<int>(v[1]);
     }},
    {"map", 2, 0, 255,
     [](GM_THEME *t, const long *v) {
         t->map_w = static_cast<int>(v[0]);
         t->map_h = static_cast<int>(v[1]);
     }},
    {"font", 2, 1, 255,
     [](GM_THEME *t, const long *v) {
         t->font.w = static_cast<uint8_t>(v[0]);
         t->font.h = static_cast<uint8_t>(v[1]);
     }},
};

bool known_key(const std::string &key)
{
    for (const SIZE_KEY &k : size_keys)
        if (key == k.key)
            return true;
    for (const PAIR_KEY &k : player_keys)
        if (key == k.key)
            return true;
    for (const POSITION_KEY &k : single_keys)
        if (key == k.key)
            return true;
    return false;
}

// One whole decimal number that fits a long: no sign-only words, no trailing letters.
bool parse_number(const std::string &word, long &value)
{
    char *end = nullptr;
    errno = 0;
    value = std::strtol(word.c_str(), &end, 10);
    return end != word.c_str() && !*end && !errno;
}

// A misspelt or repeated key would otherwise be ignored or win silently, so both are
// refused along with words that are not numbers and lines too long to read whole.
std::string read_manifest(const char *dir, MANIFEST &m)
{
    const std::string path = path_in(dir, "theme.txt");
    if (!file_exists(path))
        return "missing " + path;
    FILE *f = std::fopen(path.c_str(), "r");
    if (!f)
        return "cannot read " + path;
    char line[512];
    int number = 0;
    std::string error;
    while (error.empty() && std::fgets(line, sizeof line, f)) {
        number++;
        const std::string where = path + " line " + std::to_string(number);
        if (!std::strchr(line, '\n') && !std::feof(f)) {
            error = where + " is too long";
            break;
        }
        std::istringstream in(line);
        std::string key;
        if (!(in >> key) || key[0] == '#')
            continue;
        if (!known_key(key)) {
            error = where + ": unknown key \"" + key + "\"";
            break;
        }
        if (m.count(key)) {
            error = where + ": \"" + key + "\" is given twice";
            break;
        }
        std::vector<long> values;
        std::string word;
        while (in >> word) {
            long v;
            if (!parse_number(word, v)) {
                error = where + ": \"" + word + "\" is not a number";
                break;
            }
            values.push_back(v);
        }
        m[key] = values;
    }
    std::fclose(f);
    return error;
}

// The numbers of `key`, which must be `count` values within lo..hi.
std::string take(const MANIFEST &m, const char *key, int count, long lo, long hi, long *out)
{
    auto it = m.find(key);
    if (it == m.end())
        return std::string("theme.txt has no \"") + key + "\" line";
    if (static_cast<int>(it->second.size()) != count)
        return std::string("theme.txt: \"") + key + "\" needs " + std::to_string(count) +
               " numbers";
    for (int i = 0; i < count; i++) {
        if (it->second[i] < lo || it->second[i] > hi)
            return std::string("theme.txt: \"") + key + "\" value " +
                   std::to_string(it->second[i]) + " is outside " + std::to_string(lo) + ".." +
                   std::to_string(hi);
        out[i] = it->second[i];
    }
    return "";
}

std::string write_manifest(GM_THEME *t, const char *dir)
{
    const std::string path = path_in(dir, "theme.txt");
    FILE *f = std::fopen(path.c_str(), "w");
    if (!f)
        return "cannot write " + path;
    std::fprintf(f,
                 "# Gemlorn theme. Pictures are PCX files in the theme's palette (taken from\n"
                 "# blocks.pcx): blocks.pcx holds the seven block images over their seven\n"
                 "# flash images; font.pcx the 256 glyphs, 16 to a row, of which glyphs 7 and\n"
                 "# 8 (the first row's eighth and ninth) are the marks drawn at the top-right\n"
                 "# corner of a wild card and of a bomb, over the gem of the colour they show\n"
                 "# (colour 0 clear; leave them blank for plain gems). A sound whose WAV\n"
                 "# file is missing is silent. Positions are x y, for player 1 then player 2.\n");
    std::fprintf(f, "header_byte %d\n", t->header_byte);
    std::fprintf(f, "screen %d %d\n", t->screen_w, t->screen_h);
    std::fprintf(f, "well_size %d %d\n", t->well_w, t->well_h);
    std::fprintf(f, "block %d %d\n", t->block_w, t->block_h);
    std::fprintf(f, "tiles %d %d\n", t->tile_w, t->tile_h);
    std::fprintf(f, "map %d %d\n", t->map_w, t->map_h);
    std::fprintf(f, "font %d %d\n", t->font.w, t->font.h);
    for (const PAIR_KEY &k : player_keys)
        std::fprintf(f, "%s %d %d %d %d\n", k.key, (t->*k.x)[0], (t->*k.y)[0], (t->*k.x)[1],
                     (t->*k.y)[1]);
    for (const POSITION_KEY &k : single_keys)
        std::fprintf(f, "%s %d %d\n", k.key, t->*k.x, t->*k.y);
    return std::fclose(f) == 0 ? "" : "cannot write " + path;
}

std::string write_map(GM_THEME *t, const char *dir)
{
    if (t->map_w == 0 || t->map_h == 0)
        return "";
    const std::string path = path_in(dir, "map.txt");
    FILE *f = std::fopen(path.c_str(), "w");
    if (!f)
        return "cannot write " + path;
    for (int r = 0; r < t->map_h; r++)
        for (int c = 0; c < t->map_w; c++)
            std::fprintf(f, "%d%c", t->map[r * t->map_w + c], c + 1 < t->map_w ? ' ' : '\n');
    return std::fclose(f) == 0 ? "" : "cannot write " + path;
}

// Tile numbers are read as words so that garbage and numbers too large for an int are
// named as such; a file longer than any map's numbers could need is not read at all.
std::string read_map(GM_THEME *t, const char *dir)
{
    if (t->map_w == 0 || t->map_h == 0)
        return "";
    const std::string path = path_in(dir, "map.txt");
    if (!file_exists(path))
        return "missing " + path;
    const int cells = t->map_w * t->map_h;
    const long longest = 16L * cells + 4096;
    FILE *f = std::fopen(path.c_str(), "r");
    if (!f)
        return "cannot read " + path;
    std::string text(static_cast<size_t>(longest) + 1, '\0');
    text.resize(std::fread(&text[0], 1, text.size(), f));
    std::fclose(f);
    if (static_cast<long>(text.size()) > longest)
        return path + " is far longer than " + std::to_string(cells) + " tile numbers need";
    if (!gm_allocate_theme_map(t))
        return "no memory for the map of " + path;
    std::istringstream in(text);
    std::string word;
    for (int i = 0; i < cells; i++) {
        long v;
        if (!(in >> word))
            return path + " holds fewer than " + std::to_string(cells) + " tile numbers";
        if (!parse_number(word, v))
            return path + ": \"" + word + "\" is not a tile number";
        if (v < 0 || v > 39)
            return path + ": tile number " + word + " is outside 0..39";
        t->map[i] = static_cast<int8_t>(v);
    }
    if (in >> word)
        return path + " holds more than " + std::to_string(cells) + " tile numbers";
    return "";
}

// Steps of a reading or writing run one after another while each passes; the first
// failure's reason is kept in `error`.
bool passed(std::string &error, std::string result)
{
    error = std::move(result);
    return error.empty();
}

// Saves the cells (null cells empty) as one sheet of `columns` cells across.
std::string save_sheet(GM_THEME *t, const char *dir, const char *name, BITMAP *const *cells,
                       int count, int columns, int w, int h)
{
    BITMAP *sheet = make_sheet(cells, count, columns, w, h);
    std::string error = save_picture(path_in(dir, name), sheet, t->palette);
    destroy_bitmap(sheet);
    return error;
}

// The seven block images in the top row, their flash images below.
std::string write_block_sheet(GM_THEME *t, const char *dir)
{
    BITMAP *cells[BLOCK_CELLS];
    for (int i = 0; i < GM_THEME_BLOCKS; i++) {
        cells[i] = t->block_image[i];
        cells[GM_THEME_BLOCKS + i] = t->flash_image[i];
    }
    return save_sheet(t, dir, "blocks.pcx", cells, BLOCK_CELLS, GM_THEME_BLOCKS, t->block_w,
                      t->block_h);
}

std::string write_backdrop(GM_THEME *t, const char *dir)
{
    if (t->tile_w > 0 && t->tile_h > 0)
        return save_sheet(t, dir, "tiles.pcx", t->tile, GM_THEME_TILES, TILE_COLUMNS, t->tile_w,
                          t->tile_h);
    return save_picture(path_in(dir, "background.pcx"), t->background, t->palette);
}

std::string write_font_sheet(GM_THEME *t, const char *dir)
{
    return save_sheet(t, dir, "font.pcx", t->font.glyph, 256, 16, t->font.w, t->font.h);
}

std::string write_sounds(GM_THEME *t, const char *dir)
{
    for (int i = 0; i < GM_THEME_SOUNDS; i++) {
        const std::string path = path_in(dir, (std::string(theme_sound_names[i]) + ".wav").c_str());
        SAMPLE *s = *gm_theme_sound(t, i);
        if (!s)
            std::remove(path.c_str()); // a stale file would give the sound back
        else if (!wz_save_wav(path.c_str(), s))
            return "cannot write " + path;
    }
    return "";
}

// The sizes first: everything after them is measured by them.
std::string take_sizes(const MANIFEST &m, GM_THEME *t)
{
    long v[2];
    for (const SIZE_KEY &k : size_keys) {
        std::string error = take(m, k.key, k.count, k.lo, k.hi, v);
        if (!error.empty())
            return error;
        k.set(t, v);
    }
    return "";
}

std::string take_positions(const MANIFEST &m, GM_THEME *t)
{
    long v[4];
    for (const PAIR_KEY &k : player_keys) {
        std::string error = take(m, k.key, 4, -32768, 32767, v);
        if (!error.empty())
            return error;
        (t->*k.x)[0] = static_cast<int16_t>(v[0]);
        (t->*k.y)[0] = static_cast<int16_t>(v[1]);
        (t->*k.x)[1] = static_cast<int16_t>(v[2]);
        (t->*k.y)[1] = static_cast<int16_t>(v[3]);
    }
    for (const POSITION_KEY &k : single_keys) {
        std::string error = take(m, k.key, 2, -32768, 32767, v);
        if (!error.empty())
            return error;
        t->*k.x = static_cast<int16_t>(v[0]);
        t->*k.y = static_cast<int16_t>(v[1]);
    }
    return "";
}

// What the game refuses in a theme file is refused here: a map without tiles, and a well
// that leaves the screen, since drawing it would write outside the canvas.
std::string check_layout(const GM_THEME *t)
{
    if (t->map_w > 0 && t->map_h > 0 && !(t->tile_w > 0 && t->tile_h > 0))
        return "theme.txt gives a map but no tile size: a map needs tiles";
    const long well_w = static_cast<long>(t->well_w) * t->block_w,
               well_h = static_cast<long>(t->well_h) * t->block_h;
    for (int p = 0; p < 2; p++)
        if (t->well_x[p] < 0 || t->well_y[p] < 0 || t->well_x[p] + well_w > t->screen_w ||
            t->well_y[p] + well_h > t->screen_h) {
            std::ostringstream m;
            m << "theme.txt: player " << p + 1 << "'s well (" << well_w << " x " << well_h << " at "
              << t->well_x[p] << ", " << t->well_y[p] << ") does not lie on the " << t->screen_w
              << " x " << t->screen_h << " screen";
            return m.str();
        }
    return "";
}

// blocks.pcx also gives the theme its palette.
std::string read_blocks(GM_THEME *t, const char *dir)
{
    std::string error;
    BITMAP *sheet = load_picture(dir, "blocks.pcx", GM_THEME_BLOCKS * t->block_w, 2 * t->block_h,
                                 t->palette, error);
    if (!sheet)
        return error;
    BITMAP *cells[BLOCK_CELLS];
    cut_sheet(sheet, cells, BLOCK_CELLS, GM_THEME_BLOCKS, t->block_w, t->block_h);
    for (int i = 0; i < GM_THEME_BLOCKS; i++) {
        t->block_image[i] = cells[i];
        t->flash_image[i] = cells[GM_THEME_BLOCKS + i];
    }
    destroy_bitmap(sheet);
    return "";
}

// The tiles a map is built from, or the raw background.
std::string read_backdrop(GM_THEME *t, const char *dir)
{
    std::string error;
    if (!(t->tile_w > 0 && t->tile_h > 0)) {
        t->background =
            load_picture(dir, "background.pcx", t->screen_w, t->screen_h, nullptr, error);
        return error;
    }
    BITMAP *sheet = load_picture(dir, "tiles.pcx", TILE_COLUMNS * t->tile_w, TILE_ROWS * t->tile_h,
                                 nullptr, error);
    if (!sheet)
        return error;
    cut_sheet(sheet, t->tile, GM_THEME_TILES, TILE_COLUMNS, t->tile_w, t->tile_h);
    destroy_bitmap(sheet);
    return "";
}

std::string read_font(GM_THEME *t, const char *dir)
{
    std::string error;
    BITMAP *sheet = load_picture(dir, "font.pcx", 16 * t->font.w, 16 * t->font.h, nullptr, error);
    if (!sheet)
        return error;
    cut_sheet(sheet, t->font.glyph, 256, 16, t->font.w, t->font.h);
    destroy_bitmap(sheet);
    return "";
}

// A sound whose file is missing is silent; one that is there must be 8-bit mono.
std::string read_sounds(GM_THEME *t, const char *dir)
{
    for (int i = 0; i < GM_THEME_SOUNDS; i++) {
        const std::string path = path_in(dir, (std::string(theme_sound_names[i]) + ".wav").c_str());
        struct stat st;
        if (stat(path.c_str(), &st) != 0)
            continue;
        if (!S_ISREG(st.st_mode))
            return path + " is not a file";
        SAMPLE *s = wz_load_wav(path.c_str());
        *gm_theme_sound(t, i) = s;
        if (!s)
            return "cannot read " + path + " (8-bit mono WAV expected)";
        if (s->bits != 8 || s->stereo)
            return path + " is not 8-bit mono";
    }
    return "";
}

} // namespace

std::string theme_folder_write(GM_THEME *t, const char *dir)
{
    if (mkdir(dir, 0777) != 0 && errno != EEXIST)
        return std::string("cannot create folder ") + dir;
    std::string error;
    passed(error, write_manifest(t, dir)) && passed(error, write_block_sheet(t, dir)) &&
        passed(error, write_backdrop(t, dir)) && passed(error, write_map(t, dir)) &&
        passed(error, write_font_sheet(t, dir)) && passed(error, write_sounds(t, dir));
    return error;
}

std::string theme_folder_read(GM_THEME *t, const char *dir)
{
    *t = GM_THEME{};
    std::memcpy(t->magic, GM_THEME_MAGIC, 4);
    MANIFEST m;
    std::string error;
    const bool read = passed(error, read_manifest(dir, m)) && passed(error, take_sizes(m, t)) &&
                      passed(error, take_positions(m, t)) && passed(error, check_layout(t)) &&
                      passed(error, read_blocks(t, dir)) && passed(error, read_backdrop(t, dir)) &&
                      passed(error, read_map(t, dir)) && passed(error, read_font(t, dir)) &&
                      passed(error, read_sounds(t, dir));
    if (!read)
        gm_destroy_theme(t);
    return error;
}
