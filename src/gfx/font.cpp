// font.cpp -- (being written) TEMPORARY STUBS: replace this whole file.
#include "gfx/font.h"

// Accepts text and font calls and leaves fonts, files and target bitmaps as they were; the
// functions returning int give 0. The two ints start at 0 and no function here reads or writes
// them, so zel_text_mode(1) leaves text_mode_zel at 0.
int text_mode_zel{};
int text_color_zel{};
// The buffer is not written, not even a terminating zero: after my_itoa(42, buffer) it holds what
// it held before, and the result is 0.
int my_itoa(int value, char *buffer) { return {}; }
void create_zelfont(ZELFONT *font, int w, int h) { }
int load_zelfont_fp(ZELFONT *font, PACKFILE *f) { return {}; }
int load_zelfont(ZELFONT *font, const char *filename) { return {}; }
int save_zelfont_fp(ZELFONT *font, PACKFILE *f) { return {}; }
int save_zelfont(ZELFONT *font, const char *filename) { return {}; }
void destroy_zelfont(ZELFONT *font) { }
void zel_text_mode(int mode) { }
void zel_text_color(int colour) { }
void zel_textout(BITMAP *target, ZELFONT *font, int x, int y, const char *text) { }
void zel_textout_center(BITMAP *target, ZELFONT *font, int x, int y, const char *text) { }
void zel_printf(BITMAP *target, ZELFONT *font, int x, int y, const char *format, ...) { }
void zel_printf_center(BITMAP *target, ZELFONT *font, int x, int y, const char *format, ...) { }
void zel_printf_truncated(BITMAP *target, ZELFONT *font, int x, int y, int length, const char *format, ...) { }
void zel_draw_number(BITMAP *target, ZELFONT *font, int x, int y, int value, int digits) { }
void zel_draw_number_right(BITMAP *target, ZELFONT *font, int x, int y, int value, int digits) { }
void zel_draw_number_left(BITMAP *target, ZELFONT *font, int x, int y, int value, int digits) { }
void zel_show_text(BITMAP *target, ZELFONT *font, int x, int y, const char *text) { }
