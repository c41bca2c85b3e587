// frame.h -- what every game shares around its play loop: the quit flag, preparing the
// players, the count-down before play, the quit prompt (the only pause), the game's timers,
// and the opening and closing of the game screen.
#pragma once

#include <allegro.h>
#include <cstdint>

#include "modes/controls.h"

extern uint8_t game_quit; // 1 once the player has confirmed the quit prompt
// Frames a second of game time in the game being played: the display's frame rate, set as
// the game starts, or the rate a replay was recorded at.
extern int gm_game_rate;

struct GM_FIELD;
struct GM_THEME;

// What the rules take from the theme: the well's size and the game sounds.
void gm_field_from_theme(GM_FIELD *field, const GM_THEME *theme);

// Players of a mode: 1 for modes 0..2, 2 for the others.
int gm_player_count(int mode);

// Prepares the records of the mode's players at level start_level + 1, sets the
// Destroyer target when the mode has one, the flying blocks, the clock and game_quit, on
// the rules' field taken from the theme. 1 when every record has its well and its well
// bitmap; 0 otherwise, with every record released again.
int gm_start_players(int mode, int clock_minutes, int clock_seconds);
// The same for the rules alone, on the field gm_field already holds: no theme, no wells'
// bitmaps, no flying blocks (the rules' list of removed blocks is emptied).
int gm_start_rules(int mode, int clock_minutes, int clock_seconds);
// Releases every player's record of the game, player 1 first.
void gm_release_players(int mode);

// The clock of the mode (counting down in Frenzy) and each player's gravity, player 1
// first, with the interval of the player's level.
void gm_start_timers(int mode);
void gm_stop_timers(int mode);

void game_count_down();
// Called at the start of a loop iteration in which Escape is down. Returns the frames the
// prompt stayed (each advances the messages); game_quit tells whether it ended the game.
uint32_t try_quit();
// The quit prompt as a replay recorded it: the timers stopped and started again, the
// messages advanced `frames` times, game_quit set when it ended the game; drawn and paced
// as the prompt was when `shown`, else at once.
void gm_replay_prompt(uint32_t frames, bool quit, bool shown);

// The background and the paused view (empty wells, counters) of every player of the game.
void draw_paused_screen();
// The opening: the paused screen, then either `transition` with its sound from gm_sound,
// or the picture faded in.
void gm_open_game_screen(int sound, void (*transition)(BITMAP *));
// The closing after the end screen: the music stops, then `transition` with its sound,
// or a fade to black.
void gm_close_game_screen(int sound, void (*transition)(BITMAP *));
// The rest of a frame of play once the quit prompt has had its turn: one frame of game time
// for the timers, the controls, each player's game step (player 1 first), the flying
// blocks, the drawing, then the frame wait and the present. The controls are the inputs
// `given` (a replay's, the network's) or, when it is null, those sampled from the keys, the
// joysticks and the computer; the inputs played are returned.
GM_FRAME_INPUT gm_play_frame(int mode, const GM_FRAME_INPUT *given);
// The same frame drawn into the canvas but neither waited for nor presented: the frames a
// replay's fast play skips on screen.
void gm_play_frame_unshown(int mode, const GM_FRAME_INPUT &in);
// The rules' part of a frame: one frame of game time for the timers, the inputs, each
// player's game step, player 1 first.
void gm_step_frame(int mode, const GM_FRAME_INPUT &in);
// A whole frame of play for the rules alone, nothing drawn: gm_step_frame, then the frame of
// clearing of each player with marked runs, player 1 first, as drawing the players runs it.
// The rules come out of it exactly as out of gm_play_frame.
void gm_play_rules_frame(int mode, const GM_FRAME_INPUT &in);
// A frame of the end screen for the rules alone: each player's wild cards turn and a
// flashing combo goes on, player 1 first, as the end screen's frame runs them.
void gm_end_rules_frame(int mode);
// Drawn over each frame of play just before it is presented (the demo's label), or null.
extern void (*gm_play_frame_overlay)();
