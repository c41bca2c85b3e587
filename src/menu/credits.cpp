// credits.cpp -- the credits: building the sections, drawing them, and playing them one at
// a time with drops, fly-ins and pauses (or plain three-second pages without transitions).
#include "menu/credits.h"

#include <cstring>

#include "display/display.h"
#include "display/wait_clock.h"
#include "menu/menu.h"
#include "modes/joystick.h"
#include "sound/sound.h"
#include "store/config.h"
#include "theme/front_data.h"

CREDIT_LIST credits;

namespace {

constexpr int CENTRE_LINE = 120; // every section is centred on this line
constexpr int TITLE_GAP = 2;     // pixels between the heading and the first name
constexpr int DROP = 120;        // the heading drops in from this far above its place
constexpr int DROP_STEP = 4;
constexpr int FLY = 320; // names fly in from this far beside their place
constexpr int FLY_STEP = 16;
constexpr int PAUSE_MS = 3000; // how long a section stays
constexpr int REST_SLICE_MS = 10;

// What the credits show: the headings and their name lines, in order. Lines stay within
// 26 characters, the width of the screen in the big menu font.
struct CREDIT_SECTION {
    const char *title;
    const char *names[CREDIT_NAMES];
};
constexpr const char *open = "Open to contributors";
constexpr const char *developers = "The Gemlorn developers";
constexpr CREDIT_SECTION credit_chart[] = {
    {"Game Idea", {developers}},
    {"Support", {developers, open}},
    {"Game Design", {developers}},
    {"Programming", {developers}},
    {"BeOS Port", {open}},
    {"Graphics", {"Drawn by gemlorn-gen"}},
    {"Music and Sound", {"Made by gemlorn-gen"}},
    {"Base Library", {"Allegro 4.4"}},
    {"Sound Engine", {"Allegro 4.4 mixer"}},
    {"Sound Tools",
     {"gemlorn-gen synthesiser", "Own WAV reader and writer", "Own XM module writer"}},
    {"Graphics Tools", {"gemlorn-theme"}},
    {"Programming Tools", {"GCC", "CMake"}},
    {"Other Tools", {"GoogleTest", "Google Benchmark"}},
    {"Testing",
     {developers, "Unit tests: GoogleTest", "Fuzzing: libFuzzer", "Display: Xvfb",
      "Key presses: xdotool", open}},
    {"Thanks", {"The Allegro community"}},
    {"Special Thanks", {"You, for playing"}},
};

bool skip_input() { return key[KEY_ESC] || zel_joy_button(0, 0) || zel_joy_button(0, 1); }

void copy_text(CREDIT_LINE *line, const char *text)
{
    std::strncpy(line->text, text, CREDIT_TEXT - 1);
    line->text[CREDIT_TEXT - 1] = 0;
}

// One presented frame of the credits; remembers in skipped whether a skip input was down.
void credits_frame(CREDIT_LIST *list, bool *skipped)
{
    zel_joy_poll();
    if (skip_input())
        *skipped = true;
    if (!screen_buffer)
        return;
    // Asked for the whole buffer and clipped to the picture, as the display's size would be.
    if (gm_menu_bg_image)
        blit(gm_menu_bg_image, screen_buffer, 0, 0, 0, 0, screen_buffer->w, screen_buffer->h);
    draw_credits(screen_buffer, list);
    // Paced whatever the vsync setting, unlike the menu slides around the credits.
    gm_wait_retrace();
    gm_screen_blit(screen_buffer);
}

int line_height(ZELFONT *font) { return font ? font->h : 0; }

int section_top(CREDIT_LIST *list, const CREDIT &c)
{
    const int block = line_height(list->title_font) + TITLE_GAP +
                      c.name_count * line_height(list->name_font);
    return CENTRE_LINE - block / 2;
}

int name_y(CREDIT_LIST *list, int top, int j)
{
    return top + line_height(list->title_font) + TITLE_GAP + j * line_height(list->name_font);
}

void hide_section(CREDIT &c)
{
    c.title.visible = 0;
    for (int j = 0; j < c.name_count; j++)
        c.name[j].visible = 0;
}

// A section with transitions: the heading drops in, the names fly in one by one from
// alternate sides, stay, fly out the other way, and the heading rises away.
void animate_section(CREDIT_LIST *list, CREDIT &c, int top, bool *skipped)
{
    c.title.visible = 1;
    c.title.x = 0;
    for (int y = top - DROP; y <= top; y += DROP_STEP) {
        c.title.y = y;
        credits_frame(list, skipped);
    }
    for (int j = 0; j < c.name_count; j++) {
        gm_play_front_sound(SOUND_SWOOSH);
        CREDIT_LINE &n = c.name[j];
        n.visible = 1;
        n.y = name_y(list, top, j);
        for (int d = 0; d <= FLY; d += FLY_STEP) {
            n.x = j % 2 == 0 ? FLY - d : d - FLY;
            credits_frame(list, skipped);
        }
    }
    if (!*skipped)
        credits_rest(PAUSE_MS);
    for (int j = 0; j < c.name_count; j++) {
        gm_play_front_sound(SOUND_SWOOSH);
        CREDIT_LINE &n = c.name[j];
        for (int d = FLY; d >= 0; d -= FLY_STEP) {
            n.x = j % 2 == 0 ? d - FLY : FLY - d;
            credits_frame(list, skipped);
        }
        n.visible = 0;
    }
    for (int y = top; y >= top - DROP; y -= DROP_STEP) {
        c.title.y = y;
        credits_frame(list, skipped);
    }
    c.title.visible = 0;
}

// A section without transitions: shown whole for the pause. True when the credits end.
bool show_section(CREDIT_LIST *list, CREDIT &c, int top, bool *skipped)
{
    c.title.x = 0;
    c.title.y = top;
    c.title.visible = 1;
    for (int j = 0; j < c.name_count; j++) {
        c.name[j].x = 0;
        c.name[j].y = name_y(list, top, j);
        c.name[j].visible = 1;
    }
    credits_frame(list, skipped);
    credits_rest(PAUSE_MS);
    zel_joy_poll();
    const bool stop = skip_input();
    hide_section(c);
    return stop;
}

// Frames of the slide between the menu and the credits: the menu shifted right by s with
// the plain background following it from the left.
void slide_frame(int s)
{
    draw_menu_screen(screen_buffer, s, 0);
    if (gm_menu_bg_image)
        blit(gm_menu_bg_image, screen_buffer, 0, 0, s - FLY, 0, gm_menu_bg_image->w,
             gm_menu_bg_image->h);
}

} // namespace

void clear_credit_list(CREDIT_LIST *list)
{
    for (int i = 0; i < CREDIT_SECTIONS; i++) {
        CREDIT &c = list->credit[i];
        c.title.visible = 0;
        for (CREDIT_LINE &n : c.name)
            n.visible = 0;
        if (i < list->count)
            c.name_count = 0;
    }
    list->count = 0;
}

void add_credit(CREDIT_LIST *list, const char *text)
{
    if (list->count < 0 || list->count >= CREDIT_SECTIONS)
        return;
    CREDIT &c = list->credit[list->count];
    copy_text(&c.title, text);
    c.name_count = 0;
    list->count++;
}

void add_name(CREDIT_LIST *list, const char *text)
{
    if (list->count < 1 || list->count > CREDIT_SECTIONS)
        return;
    CREDIT &c = list->credit[list->count - 1];
    if (c.name_count < 0 || c.name_count >= CREDIT_NAMES)
        return;
    copy_text(&c.name[c.name_count], text);
    c.name_count++;
}

void draw_credits(BITMAP *target, CREDIT_LIST *list)
{
    auto draw_line = [target](ZELFONT *font, const CREDIT_LINE &line) {
        if (!line.visible || !font)
            return;
        const int width = font->w * static_cast<int>(std::strlen(line.text));
        zel_textout(target, font, target->w / 2 + line.x - width / 2, line.y, line.text);
    };
    for (int i = 0; i < list->count && i < CREDIT_SECTIONS; i++) {
        const CREDIT &c = list->credit[i];
        draw_line(list->title_font, c.title);
        for (int j = 0; j < c.name_count && j < CREDIT_NAMES; j++)
            draw_line(list->name_font, c.name[j]);
    }
}

void credits_rest(int ms)
{
    for (int i = 0; i < ms / REST_SLICE_MS; i++) {
        zel_joy_poll();
        gm_take_screen_key();
        gm_rest(REST_SLICE_MS);
        if (skip_input())
            return;
    }
}

void do_credits(CREDIT_LIST *list)
{
    clear_keybuf();
    key[KEY_ESC] = 0;
    bool skipped = false;
    for (int i = 0; i < list->count && i < CREDIT_SECTIONS; i++) {
        CREDIT &c = list->credit[i];
        const int top = section_top(list, c);
        if (gm_options.transitions) {
            animate_section(list, c, top, &skipped);
            if (skipped)
                break;
        } else if (show_section(list, c, top, &skipped)) {
            break;
        }
    }
}

void build_credit_list()
{
    clear_credit_list(&credits);
    for (const CREDIT_SECTION &section : credit_chart) {
        add_credit(&credits, section.title);
        for (const char *name : section.names)
            if (name)
                add_name(&credits, name);
    }
    credits.title_font = &gm_big_menu_font;
    credits.name_font = &gm_big_menu_font_green;
}

void show_credits()
{
    if (gm_options.transitions) {
        gm_play_front_sound(SOUND_SWOOSH);
        gm_run_slide(forward_slide, slide_frame);
    }
    build_credit_list();
    do_credits(&credits);
    if (gm_options.transitions) {
        gm_play_front_sound(SOUND_SWOOSH);
        gm_run_slide(backward_slide, slide_frame);
    }
}
