// field.cpp -- the field of the game being played.
#include "core/field.h"

GM_FIELD gm_field{};
