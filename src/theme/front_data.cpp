// front_data.cpp -- the front end's fixed resources from gm.dat: loading them at start-up, releasing them at shutdown.
#include "theme/front_data.h"

#include "display/display.h"
#include "sound/sound.h"
#include "sound/wav.h"
#include "store/saved_file.h"

SAMPLE *gm_sound[GM_SOUND_COUNT]{};
BITMAP *gm_menu_bg_image{};
PALETTE screen_palette{};
BITMAP *gm_logo_image{};
BITMAP *gm_high_score_image{};
ANIMATION gm_select_animation{};
GM_SPRITE gm_select_sprite{};
ZELFONT gm_menu_font{};
ZELFONT gm_big_menu_font{};
ZELFONT gm_big_menu_font_un{};
ZELFONT gm_big_menu_font_red{};
ZELFONT gm_big_menu_font_green{};
ZELFONT gm_big_menu_font_red_un{};
ZELFONT gm_big_menu_font_green_un{};
BITMAP *screen_buffer{};

namespace {

// Slot order of gm_sound; slots 1 and 2 are two copies of the same sound.
constexpr const char *sound_objects[GM_SOUND_COUNT] = {
    "gm.dat#menu_sound",          "gm.dat#menu_change_sound", "gm.dat#menu_change_sound",
    "gm.dat#menu_swoosh_sound",   "gm.dat#menu_back_sound",   "gm.dat#menu_type_sound",
    "gm.dat#game_stop_sound",     "gm.dat#game_go_sound",     "gm.dat#game_fade_in_sound",
    "gm.dat#game_fade_out_sound", "gm.dat#menu_enter_sound"};

struct FONT_OBJECT {
    ZELFONT *font;
    const char *name;
};

const FONT_OBJECT font_objects[7] = {
    {&gm_menu_font, "gm.dat#menu_font"},
    {&gm_big_menu_font, "gm.dat#menu_font_big"},
    {&gm_big_menu_font_un, "gm.dat#menu_ufont_big"},
    {&gm_big_menu_font_red, "gm.dat#menu_rfont_big"},
    {&gm_big_menu_font_green, "gm.dat#menu_gfont_big"},
    {&gm_big_menu_font_red_un, "gm.dat#menu_urfont_big"},
    {&gm_big_menu_font_green_un, "gm.dat#menu_ugfont_big"},
};

void drop_picture(BITMAP *&b)
{
    if (b)
        destroy_bitmap(b);
    b = nullptr;
}

// gm.dat's own layout, as the build writes it: "slh." (not packed), "ALL.", the number of
// objects, and for each a few properties ("prop", its kind, its length, its bytes), its kind
// ("DATA"; the library's own tool adds one "info"; never a nested data file), its size twice
// (stored, unpacked) and its bytes; nothing after the last. The library trusts every size
// and count it finds there and reads wherever they point (a damaged file crashes it), so the
// file is walked here first and refused unless every size keeps within the file and within
// reason.
constexpr int32_t MOST_OBJECTS = 1024;
constexpr int MOST_PROPERTIES = 16;
constexpr int32_t LONGEST_PROPERTY = 255;

struct DATA_WALK {
    PACKFILE *f;
    long left; // bytes of the file not yet walked
};

bool take_number(DATA_WALK &w, int32_t &n)
{
    if (w.left < 4)
        return false;
    n = pack_mgetl(w.f);
    w.left -= 4;
    return true;
}

bool skip_bytes(DATA_WALK &w, int32_t n)
{
    if (n < 0 || n > w.left || (n > 0 && pack_fseek(w.f, n) != 0))
        return false;
    w.left -= n;
    return true;
}

bool object_laid_out(DATA_WALK &w)
{
    int32_t id = 0, kind = 0, length = 0;
    for (int properties = 0;; properties++) {
        if (!take_number(w, id))
            return false;
        if (id != DAT_PROPERTY)
            break;
        if (properties == MOST_PROPERTIES || !take_number(w, kind) || !take_number(w, length) ||
            length > LONGEST_PROPERTY || !skip_bytes(w, length))
            return false;
    }
    int32_t stored = 0, unpacked = 0;
    return id != DAT_FILE && take_number(w, stored) && take_number(w, unpacked) &&
           stored == unpacked && skip_bytes(w, stored);
}

bool data_file_laid_out(const char *path)
{
    PACKFILE *f = gm_open_player_file(path);
    if (!f)
        return false;
    DATA_WALK w{f, static_cast<long>(file_size_ex(path))};
    int32_t magic = 0, container = 0, objects = 0;
    bool ok = take_number(w, magic) && magic == F_NOPACK_MAGIC && take_number(w, container) &&
              container == DAT_MAGIC && take_number(w, objects) && objects > 0 &&
              objects <= MOST_OBJECTS;
    for (int32_t i = 0; ok && i < objects; i++)
        ok = object_laid_out(w);
    pack_fclose(f);
    return ok && w.left == 0;
}

// The library makes a picture at whatever size its header gives, a negative one too (a
// request for most of the address space); the front end's pictures are never larger than
// this, so any other header is refused before the library sees it.
constexpr int LARGEST_PICTURE = 1024;
constexpr int PCX_HEADER = 12, PCX_MAKER = 10;

int little_word(const unsigned char *b) { return b[0] | b[1] << 8; }

} // namespace

BITMAP *gm_load_front_picture(const char *name, RGB *palette)
{
    unsigned char h[PCX_HEADER];
    PACKFILE *f = pack_fopen(name, F_READ);
    if (!f)
        return nullptr;
    const bool read = pack_fread(h, PCX_HEADER, f) == PCX_HEADER;
    pack_fclose(f);
    const int w = little_word(h + 8) - little_word(h + 4) + 1;
    const int hgt = little_word(h + 10) - little_word(h + 6) + 1;
    if (!read || h[0] != PCX_MAKER || w < 1 || hgt < 1 || w > LARGEST_PICTURE ||
        hgt > LARGEST_PICTURE)
        return nullptr;
    return load_pcx(name, palette);
}

namespace {

// A sound the front end needs. With the sound layer stopped nothing is loaded, but the
// object is still read once, so a damaged data file is found whether sound is on or off.
bool sound_object_whole(SAMPLE *loaded, const char *name)
{
    if (loaded || k7ss_initialized)
        return loaded != nullptr;
    SAMPLE *check = wz_load_wav(name);
    if (check)
        destroy_sample(check);
    return check != nullptr;
}

} // namespace

// A missing or unreadable object leaves its global empty (null, or a font without glyphs),
// and the load as a whole fails: the menus draw these pictures and fonts unchecked. A file
// whose layout is damaged is not read at all.
int gm_load_data()
{
    gm_select_sprite.animation = &gm_select_animation;
    if (!data_file_laid_out("gm.dat"))
        return 0;
    bool whole = true;
    for (int i = 0; i < GM_SOUND_COUNT; i++) {
        gm_sound[i] = k7ss_load_wav_fn(sound_objects[i]);
        whole = sound_object_whole(gm_sound[i], sound_objects[i]) && whole;
    }
    gm_menu_bg_image = gm_load_front_picture("gm.dat#menu", screen_palette);
    gm_logo_image = gm_load_front_picture("gm.dat#gmlogo", nullptr);
    gm_high_score_image = gm_load_front_picture("gm.dat#highs", nullptr);
    whole = whole && gm_menu_bg_image && gm_logo_image && gm_high_score_image;
    whole = load_animation(&gm_select_animation, "gm.dat#menu_selector") && whole;
    for (const FONT_OBJECT &f : font_objects)
        whole = load_zelfont(f.font, f.name) && whole;
    mouse_image = gm_load_front_picture("gm.dat#cursor", nullptr);
    return whole && mouse_image ? 1 : 0;
}

// Safe after a partial load and when called twice: every handle is cleared as it goes.
void gm_free_data()
{
    for (SAMPLE *&s : gm_sound) {
        k7ss_free_wav(s);
        s = nullptr;
    }
    for (const FONT_OBJECT &f : font_objects) {
        destroy_zelfont(f.font);
        for (BITMAP *&g : f.font->glyph)
            g = nullptr;
    }
    destroy_animation(&gm_select_animation);
    drop_picture(gm_menu_bg_image);
    drop_picture(gm_logo_image);
    drop_picture(gm_high_score_image);
    drop_picture(mouse_image);
}

void gm_play_front_sound(int slot)
{
    if (slot >= 0 && slot < GM_SOUND_COUNT)
        k7ss_play_sound(gm_sound[slot], FRONT_PAN, FRONT_FREQUENCY);
}
