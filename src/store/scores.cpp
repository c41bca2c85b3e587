// scores.cpp -- the high-score tables.
#include "store/scores.h"

GM_SCORES gm_scores;
