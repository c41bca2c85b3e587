// how_to_play.cpp -- the "How to Play" page: what the game asks of a new player, with small
// pictures of the things that clear gems and the keys each player has now.
#include "menu/how_to_play.h"

#include <cstdio>

#include "bitmap/font.h"
#include "display/display.h"
#include "menu/key_binding.h"
#include "menu/menu.h"
#include "modes/joystick.h"
#include "sound/sound.h"
#include "store/config.h"
#include "theme/front_data.h"

namespace {

constexpr const char *rules[] = {
    "Move the falling stack of three gems", "and cycle them. Three or more of one",
    "colour in a row, a column or on a",    "diagonal vanish; the gems above fall",
    "and new runs score more. Big combos",  "in Battle push rows at the other well.",
};
constexpr int RULES_Y = 34;
constexpr int LINE = 10;
constexpr int PICTURES_Y = 112; // centre line of the pictures
constexpr int KEYS_Y = 140;
constexpr int GEM = 5; // half the size of a pictured gem

// Colours picked from the front end's palette (six bits a channel).
int colour(int r, int g, int b) { return bestfit_color(screen_palette, r, g, b); }

constexpr int gem_rgb[5][3] = {{58, 10, 10}, {12, 50, 14}, {14, 22, 60}, {60, 52, 8}, {54, 14, 54}};

// A cut gem: a diamond with a light facet.
void draw_gem(BITMAP *bp, int cx, int cy, int c, int light)
{
    const int points[8] = {cx, cy - GEM, cx + GEM, cy, cx, cy + GEM, cx - GEM, cy};
    polygon(bp, 4, points, c);
    line(bp, cx - GEM / 2, cy - 1, cx, cy - GEM + 1, light);
}

// Three gems of a colour in a row, struck through.
void draw_run_picture(BITMAP *bp, int cx, int cy)
{
    const int c = colour(gem_rgb[0][0], gem_rgb[0][1], gem_rgb[0][2]);
    for (int i = -1; i <= 1; i++)
        draw_gem(bp, cx + i * (2 * GEM + 2), cy, c, colour(63, 50, 50));
    hline(bp, cx - 3 * GEM - 2, cy, cx + 3 * GEM + 2, colour(63, 63, 63));
}

// A gem cut in bands of all five colours: it joins any of them.
void draw_wild_picture(BITMAP *bp, int cx, int cy)
{
    for (int y = -GEM; y <= GEM; y++) {
        const int half = GEM - (y < 0 ? -y : y);
        const int *rgb = gem_rgb[(y + GEM) * 5 / (2 * GEM + 1)];
        hline(bp, cx - half, cy + y, cx + half, colour(rgb[0], rgb[1], rgb[2]));
    }
}

// A round bomb with a lit fuse.
void draw_bomb_picture(BITMAP *bp, int cx, int cy)
{
    circlefill(bp, cx, cy + 1, GEM, colour(18, 18, 24));
    circle(bp, cx, cy + 1, GEM, colour(52, 52, 60));
    line(bp, cx + 2, cy - GEM + 1, cx + 5, cy - GEM - 2, colour(50, 40, 20));
    putpixel(bp, cx + 6, cy - GEM - 3, colour(63, 60, 10));
    putpixel(bp, cx + 5, cy - GEM - 4, colour(63, 30, 0));
}

struct KEY_ROW {
    const char *action;
    int32_t GM_CONTROLS::*key;
};
constexpr KEY_ROW key_rows[] = {
    {"Left", &GM_CONTROLS::left},
    {"Right", &GM_CONTROLS::right},
    {"Drop (hold)", &GM_CONTROLS::drop},
    {"Cycle up", &GM_CONTROLS::rotate_up},
    {"Cycle down", &GM_CONTROLS::rotate_down},
};

void draw_keys(BITMAP *bp, int x, int y)
{
    ZELFONT *font = &gm_menu_font;
    zel_textout(bp, font, x + 16, y, "Keys");
    zel_textout(bp, font, x + 136, y, "Player 1");
    zel_textout(bp, font, x + 224, y, "Player 2");
    int row = 1;
    for (const KEY_ROW &k : key_rows) {
        const int top = y + row++ * LINE;
        zel_textout(bp, font, x + 16, top, k.action);
        for (int p = 0; p < 2; p++)
            zel_textout(bp, font, x + 136 + p * 88, top, key_name(gm_controls[p].*k.key));
    }
}

void draw_slide_frame(int o)
{
    draw_menu_screen(screen_buffer, -o, 0);
    draw_how_to_play(screen_buffer, 320 - o, 0);
}

} // namespace

void draw_how_to_play(BITMAP *bp, int x, int y)
{
    if (gm_menu_bg_image)
        blit(gm_menu_bg_image, bp, 0, 0, x, y, gm_menu_bg_image->w, gm_menu_bg_image->h);
    zel_printf_center(bp, &gm_big_menu_font_green, x, y + 10, "How to Play");
    for (int i = 0; i < static_cast<int>(sizeof rules / sizeof rules[0]); i++)
        zel_textout(bp, &gm_menu_font, x + 12, y + RULES_Y + i * LINE, rules[i]);
    const int cy = y + PICTURES_Y;
    ZELFONT *font = &gm_menu_font;
    draw_run_picture(bp, x + 24, cy);
    zel_textout(bp, font, x + 46, cy - 9, "Run");
    zel_textout(bp, font, x + 46, cy + 1, "clears");
    draw_wild_picture(bp, x + 112, cy);
    zel_textout(bp, font, x + 122, cy - 9, "Wild card");
    zel_textout(bp, font, x + 122, cy + 1, "any colour");
    draw_bomb_picture(bp, x + 216, cy);
    zel_textout(bp, font, x + 226, cy - 9, "Bomb");
    zel_textout(bp, font, x + 226, cy + 1, "one colour");
    draw_keys(bp, x, y + KEYS_Y);
    zel_printf_center(bp, &gm_menu_font, x, y + 222, "Escape: back   Alt+Enter: full screen");
}

void show_how_to_play()
{
    if (gm_options.transitions) {
        gm_play_front_sound(SOUND_SWOOSH);
        gm_run_slide(forward_slide, draw_slide_frame);
    }
    // The page stands still: drawn once, presented once, and then only waited on.
    bool drawn = false;
    while (!key[KEY_ESC] && !zel_joy_button(0, 1) && !gm_close_pending()) {
        zel_joy_poll();
        if (!drawn) {
            draw_how_to_play(screen_buffer, 0, 0);
            drawn = true;
        }
        gm_wait_retrace();
        gm_present_changed(screen_buffer);
    }
    if (gm_options.transitions) {
        gm_play_front_sound(SOUND_SWOOSH);
        gm_run_slide(backward_slide, draw_slide_frame);
    }
    clear_keybuf();
    key[KEY_ESC] = 0;
}
