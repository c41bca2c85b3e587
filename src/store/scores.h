// scores.h -- the one-player high-score tables: Classic, ten Frenzy time limits and ten
// Destroyer block counts, ten places each.
#pragma once

#include <cstdint>

// Read and written by the score file's loader and saver (gm.hs).
struct GM_SCORES {
    char *classic_name[10];
    int32_t classic_score[10];
    char *frenzy_name[10][10];      // [time index][place]
    int32_t frenzy_score[10][10];   // [time index][place], highest first
    char *destroyer_name[10][10];   // [block index][place]
    uint8_t destroyer_minutes[10][10];
    uint8_t destroyer_seconds[10][10]; // times shortest first
};

extern GM_SCORES gm_scores; // the tables in force
