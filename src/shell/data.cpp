// data.cpp -- (being written) TEMPORARY STUBS: replace this whole file.
#include "shell/data.h"

// The empty braces zero every object here, so each pointer starts null.
SAMPLE *gm_sound[GM_SOUND_COUNT]{};
int gm_panning[6]{};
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
// gm_gfx_mode tests this for null and leaves the mouse sprite alone until a picture is set.
BITMAP *mouse_image{};
BITMAP *screen_buffer{};
void gm_load_data() { }
void gm_free_data() { }
