// mode_table.h -- the nine modes as rows of one table: who plays, under which rules,
// toward which target, with which transitions, and what the end screen says.
#pragma once

#include <allegro.h>

#include "core/game.h"
#include "gfx/transitions.h"
#include "theme/front_data.h"

// What the end screen tells the players.
enum GM_RESULT_TEXT {
    RESULT_SCORE,        // the final score and its place (Classic)
    RESULT_FRENZY_SCORE, // the same, with Frenzy's own last text
    RESULT_TIME,         // the place of the time, when the target was reached (Destroyer)
    RESULT_WINNER,       // who won, by the states and scores of the two players
};

// A mode as the play loop plays it. Who plays, under which rules, toward which target,
// is the rules' (core/game.h) and checked against them below; when the game ends is the
// rules' too (core_game_ended), as is the score to beat (gm_score_to_beat).
struct GM_MODE_ROW {
    const char *name;
    int players;      // 1 or 2
    bool battle;      // the battle rules: combos attack the other well
    bool destroyer;   // each player has a target of blocks to clear
    bool counts_down; // the clock counts down from the chosen time limit
    int open_sound;   // gm_sound slot of the opening transition
    void (*open)(BITMAP *);
    int close_sound; // gm_sound slot of the closing transition
    void (*close)(BITMAP *);
    GM_RESULT_TEXT result;
};

constexpr GM_MODE_ROW gm_modes[GM_MODE_COUNT] = {
    {"Classic", 1, false, false, false, SOUND_FADE_IN, gef_pixelize_in, SOUND_FADE_OUT,
     gef_pixelize_out, RESULT_SCORE},
    {"Destroyer", 1, false, true, false, SOUND_FADE_IN, gef_pixelize_in, SOUND_FADE_OUT,
     gef_pixelize_out, RESULT_TIME},
    {"Frenzy", 1, false, false, true, SOUND_FADE_IN, gef_pixelize_in, SOUND_FADE_OUT,
     gef_pixelize_out, RESULT_FRENZY_SCORE},
    {"Normal Top Score", 2, false, false, false, SOUND_SWOOSH, gef_split_in_vertical, SOUND_SWOOSH,
     gef_split_out_vertical, RESULT_WINNER},
    {"Normal Last Out", 2, false, false, false, SOUND_SWOOSH, gef_split_in_vertical, SOUND_SWOOSH,
     gef_split_out_vertical, RESULT_WINNER},
    {"Normal Destroyer", 2, false, true, false, SOUND_SWOOSH, gef_split_in_vertical, SOUND_SWOOSH,
     gef_split_out_vertical, RESULT_WINNER},
    {"Battle Top Score", 2, true, false, false, SOUND_SWOOSH, gef_split_in_vertical, SOUND_SWOOSH,
     gef_split_out_vertical, RESULT_WINNER},
    {"Battle Last Out", 2, true, false, false, SOUND_SWOOSH, gef_split_in_vertical, SOUND_SWOOSH,
     gef_split_out_vertical, RESULT_WINNER},
    {"Battle Destroyer", 2, true, true, false, SOUND_SWOOSH, gef_split_in_vertical, SOUND_SWOOSH,
     gef_split_out_vertical, RESULT_WINNER},
};

// The table and the rules name the same modes.
constexpr bool gm_modes_agree_with_rules()
{
    for (int m = 0; m < GM_MODE_COUNT; m++) {
        const GM_MODE_ROW &row = gm_modes[m];
        if (row.players != (mode_is_one_player(m) ? 1 : 2) || row.battle != mode_is_battle(m) ||
            row.destroyer != mode_is_destroyer(m) || row.counts_down != (m == MODE_FRENZY))
            return false;
    }
    return true;
}
static_assert(gm_modes_agree_with_rules(), "a row of gm_modes disagrees with the rules");
