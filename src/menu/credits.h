// credits.h -- the credits: sections of a heading and up to ten names, shown one at a time
// over the menu background, the lines dropping and flying in when transitions are on.
#pragma once

#include <allegro.h>

#include "bitmap/font.h"

constexpr int CREDIT_TEXT = 32;     // bytes of a line's text, the terminating zero included
constexpr int CREDIT_NAMES = 10;    // names a section can hold
constexpr int CREDIT_SECTIONS = 32; // sections a list can hold

struct CREDIT_LINE {
    char text[CREDIT_TEXT];
    int x;       // offset from the centred position, in pixels (0 = centred)
    int y;       // top of the line
    int visible; // 1 = drawn
};

struct CREDIT {
    CREDIT_LINE title;
    CREDIT_LINE name[CREDIT_NAMES];
    int name_count; // 0..CREDIT_NAMES
};

struct CREDIT_LIST {
    CREDIT credit[CREDIT_SECTIONS];
    int count; // sections in use, 0..CREDIT_SECTIONS
    ZELFONT *title_font;
    ZELFONT *name_font;
};

extern CREDIT_LIST credits; // the program's credits, rebuilt at every showing

void clear_credit_list(CREDIT_LIST *list);
// Both keep within the list's limits: a text is cut to 31 characters, a heading past the
// last section or a name past the tenth (or before any heading) is left out.
void add_credit(CREDIT_LIST *list, const char *text);
void add_name(CREDIT_LIST *list, const char *text);
void draw_credits(BITMAP *target, CREDIT_LIST *list);
// Waits ms milliseconds in 10 ms sleeps, ending early while Escape or the first joystick's
// button 0 or 1 is down; the full-screen key is taken meanwhile, since nothing is presented.
void credits_rest(int ms);
void do_credits(CREDIT_LIST *list);
void build_credit_list();
// The menu's "Credits" action: slide the menu out, play the credits, slide it back.
void show_credits();
