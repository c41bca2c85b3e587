// front_data.cpp -- the front end's fixed resources from gm.dat: loading them at start-up, releasing them at shutdown.
#include "theme/front_data.h"

#include "display/display.h"
#include "sound/sound.h"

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
    "gm.dat#menu_sound",         "gm.dat#menu_change_sound",   "gm.dat#menu_change_sound",
    "gm.dat#menu_swoosh_sound",  "gm.dat#menu_back_sound",     "gm.dat#menu_type_sound",
    "gm.dat#game_stop_sound",    "gm.dat#game_go_sound",       "gm.dat#game_fade_in_sound",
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
    if (b) destroy_bitmap(b);
    b = nullptr;
}

} // namespace

// A missing or unreadable object leaves its global empty (null, or a font without glyphs);
// the screens that use it then draw or play nothing for it.
void gm_load_data()
{
    for (int i = 0; i < GM_SOUND_COUNT; i++) gm_sound[i] = k7ss_load_wav_fn(sound_objects[i]);
    gm_menu_bg_image = load_pcx("gm.dat#menu", screen_palette);
    gm_logo_image = load_pcx("gm.dat#gmlogo", nullptr);
    gm_high_score_image = load_pcx("gm.dat#highs", nullptr);
    load_animation(&gm_select_animation, "gm.dat#menu_selector");
    for (const FONT_OBJECT &f : font_objects) load_zelfont(f.font, f.name);
    mouse_image = load_pcx("gm.dat#cursor", nullptr);
    gm_select_sprite.animation = &gm_select_animation;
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
        for (BITMAP *&g : f.font->glyph) g = nullptr;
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
