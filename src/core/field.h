// field.h -- what the rules take from the theme of the game being played: the size of the
// well and the sounds the rules play. The game's start fills it from the theme, so the
// rules run the same with or without anything to draw on.
#pragma once

#include <allegro.h>

struct GM_FIELD {
    int well_w; // cells across
    int well_h; // visible rows; the board has three more hidden above
    // The theme's game sounds the rules play, lent by the theme for one game (null: silent).
    SAMPLE *drop_sound;
    SAMPLE *rotate_up_sound;
    SAMPLE *rotate_down_sound;
    SAMPLE *move_sound;
    SAMPLE *blocked_sound;
    SAMPLE *land_sound;
    SAMPLE *run_sound;
    SAMPLE *clear_sound;
    SAMPLE *level_up_sound;
    SAMPLE *attack_sound;
};

extern GM_FIELD gm_field; // the field of the game being played

struct GM_GAME;
// Plays one of the game sounds at the player's pan.
void core_play_sound(const GM_GAME *game, SAMPLE *sample);
