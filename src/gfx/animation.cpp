// animation.cpp -- (being written) TEMPORARY STUBS: replace this whole file.
#include "gfx/animation.h"

// Answers animation calls without touching an argument: the int functions return 0, those
// returning a BITMAP pointer return null, and the two void ones do nothing. No file is opened, no
// frame is stored and no target is drawn on, so the functions share no state and their order does
// not matter.
void initialize_animation(ANIMATION *a) { }
void destroy_animation(ANIMATION *a) { }
int load_animation_fp(ANIMATION *a, PACKFILE *f) { return {}; }
int load_animation(ANIMATION *a, const char *filename) { return {}; }
int save_animation_fp(ANIMATION *a, PACKFILE *f) { return {}; }
int save_animation(ANIMATION *a, const char *filename) { return {}; }
int create_animation(ANIMATION *a, int w, int h) { return {}; }
int animation_add_frame(ANIMATION *a, BITMAP *source) { return {}; }
int animation_insert_frame(ANIMATION *a, uint8_t index, BITMAP *source) { return {}; }
int animation_replace_frame(ANIMATION *a, uint8_t index, BITMAP *source) { return {}; }
int animation_delete_frame(ANIMATION *a, uint8_t index) { return {}; }
// The empty braces value-initialize the return type, which for a pointer means null: a caller has
// to test the result before reading through it.
BITMAP * animation_copy_frame(ANIMATION *a, uint8_t index) { return {}; }
BITMAP * get_animation(ANIMATION *a, uint8_t tick) { return {}; }
BITMAP * get_animation_frame(ANIMATION *a, uint8_t index) { return {}; }
int draw_animation(ANIMATION *a, uint32_t tick, BITMAP *target, int x, int y) { return {}; }
int draw_animation_trans(ANIMATION *a, uint32_t tick, BITMAP *target, int x, int y) { return {}; }
int draw_animation_solid(ANIMATION *a, uint32_t tick, BITMAP *target, int x, int y, int colour) { return {}; }
int draw_animation_frame(ANIMATION *a, uint8_t index, BITMAP *target, int x, int y) { return {}; }
int draw_animation_frame_solid(ANIMATION *a, uint8_t index, BITMAP *target, int x, int y, int colour) { return {}; }
