// scores.h -- the one-player high-score tables (Classic, ten Frenzy time limits, ten
// Destroyer block counts, ten places each), their defaults, ranking, and the file gm.hs.
#pragma once

#include <allegro.h>
#include <cstdint>

constexpr int SCORE_PLACES = 10;      // rows of a table, place 0 the best
constexpr int SCORE_NO_PLACE = 10;    // the place of a result that enters no table
constexpr int SCORE_NAME_SIZE = 21;   // bytes of a name buffer: 20 characters and a terminator
constexpr int SCORE_NAME_LENGTH = 20; // characters a name can hold
constexpr int GM_SCORES_FILE_SIZE = 5054;

// Table numbers: 0 Classic, 1..10 Destroyer by block index, 11..20 Frenzy by time index;
// higher numbers name no table.
constexpr int TABLE_CLASSIC = 0;
constexpr int TABLE_DESTROYER = 1;
constexpr int TABLE_FRENZY = 11;
constexpr int TABLE_COUNT = 21;

// Read by gm_load_scores, written by gm_save_scores: a new field must be added to both.
// The 210 name buffers belong to the record: gm_load_scores or gm_clear_scores allocates
// them, gm_destroy_scores releases them.
struct GM_SCORES {
    char *classic_name[10];
    int32_t classic_score[10];
    char *frenzy_name[10][10];    // [time index][place]
    int32_t frenzy_score[10][10]; // [time index][place], highest first
    char *destroyer_name[10][10]; // [block index][place]
    uint8_t destroyer_minutes[10][10];
    uint8_t destroyer_seconds[10][10]; // 0..59; times shortest first
};

// The one-player modes by the numbers the rules give them (core/result.cpp checks that the
// two agree); every other mode enters no table.
enum {
    SCORED_CLASSIC = 0,
    SCORED_DESTROYER = 1,
    SCORED_FRENZY = 2,
};

// What the tables need of a finished one-player game.
struct GM_RESULT {
    int mode;       // game mode: SCORED_CLASSIC, SCORED_DESTROYER or SCORED_FRENZY
    uint32_t score; // Classic and Frenzy
    int minutes;    // Destroyer: the game clock at the end
    int seconds;
};

extern GM_SCORES gm_scores; // the tables in force
extern int32_t gm_place;    // place of the last one-player game's new entry, 0..9, or 10 for none

constexpr int score_chart[10] = {4000, 3000, 2500, 1800, 1400, 1000, 800, 600, 400, 200};
constexpr int frenzy_score_chart[10] = {300, 250, 200, 180, 160, 140, 100, 80, 60, 40};
constexpr int destroyer_seconds_chart[10] = {40, 50, 70, 90, 120, 150, 190, 230, 280, 330};

// The table a game of the mode is ranked in, by the block count or time limit chosen in
// the menus; TABLE_COUNT for a mode without a table.
int gm_score_table(int mode);
// The ten name buffers of a table, or null for a number that names none.
char **gm_table_names(GM_SCORES *sp, int table);

// Reads the tables; 1 when read, 0 when the file cannot be opened or has the wrong magic
// (the record is then untouched and nothing is allocated). A file that ends early or holds
// a bad time keeps the defaults for what is missing or bad; every name ends up terminated.
// A file that is there but cannot be read (a pipe, no permission) is never saved over.
int gm_load_scores(GM_SCORES *sp, const char *filename);
int gm_load_scores_fp(GM_SCORES *sp, PACKFILE *f); // the same from the current position
// Writes the whole file through a temporary file beside it, so a failed write or a crash
// keeps the old file. 1 when the new file is in place, 0 otherwise (gm_save_failure() tells
// why).
int gm_save_scores(GM_SCORES *sp, const char *filename);
int gm_exit_scores(GM_SCORES *sp); // saves to gm.hs where gm_save_path puts it
void gm_clear_scores();            // allocates gm_scores' names, zero-filled
void gm_reset_scores();            // gm_clear_scores, then the default tables
void gm_destroy_scores(GM_SCORES *sp);

// The score a game of the mode has to beat: the best of the table it is ranked in by score
// (Classic; Frenzy by its time limit), unsigned, as scores are compared. False for a mode
// ranked by time or in no table, leaving *best as it was.
bool gm_score_to_beat(int mode, const GM_SCORES *sp, uint32_t *best);
// The place 0..9 the result earns in its table (an equal result ranks above the stored
// one), or SCORE_NO_PLACE.
int gm_place_score(const GM_RESULT &result, GM_SCORES *sp);
// Moves the rows from the place down by one (the last is lost) and puts the result, with an
// empty name, at the place.
void gm_make_room(const GM_RESULT &result, GM_SCORES *sp, int place);
