// animation.h -- short loops of equally sized 8-bit frames with a playback delay, their
// ANI stream format, frame editing, and drawing the frame that belongs to a tick.
#pragma once

#include <allegro.h>
#include <cstdint>

// Read by load_animation_fp, written by save_animation_fp.
struct ANIMATION {
    BITMAP *frame[256]; // frames 0..frame_count-1, each w x h
    uint8_t w;
    uint8_t h;
    uint8_t frame_count;
    uint8_t delay;  // ticks per frame; 0 and 1 both mean one
    uint8_t loaded; // 1 while the record holds frames
};

void initialize_animation(ANIMATION *a);
void destroy_animation(ANIMATION *a);
int load_animation_fp(ANIMATION *a, PACKFILE *f);
int load_animation(ANIMATION *a, const char *filename);
int save_animation_fp(ANIMATION *a, PACKFILE *f);
int save_animation(ANIMATION *a, const char *filename);
void create_animation(ANIMATION *a, int w, int h);
int animation_add_frame(ANIMATION *a, BITMAP *source);
int animation_insert_frame(ANIMATION *a, uint8_t index, BITMAP *source);
int animation_replace_frame(ANIMATION *a, uint8_t index, BITMAP *source);
int animation_delete_frame(ANIMATION *a, uint8_t index);
// A new bitmap holding a copy of frame index, owned by the caller; null when refused.
BITMAP *animation_copy_frame(ANIMATION *a, uint8_t index);
BITMAP *get_animation(ANIMATION *a, uint8_t tick);
// The frame draw_animation draws at this tick; null for an animation it draws nothing of.
BITMAP *animation_frame_for_tick(ANIMATION *a, uint32_t tick);
BITMAP *get_animation_frame(ANIMATION *a, uint8_t index);
int draw_animation(ANIMATION *a, uint32_t tick, BITMAP *target, int x, int y);
int draw_animation_trans(ANIMATION *a, uint32_t tick, BITMAP *target, int x, int y);
int draw_animation_solid(ANIMATION *a, uint32_t tick, BITMAP *target, int x, int y, int colour);
int draw_animation_frame(ANIMATION *a, uint8_t index, BITMAP *target, int x, int y);
int draw_animation_frame_solid(ANIMATION *a, uint8_t index, BITMAP *target, int x, int y,
                               int colour);
