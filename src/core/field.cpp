// field.cpp -- the field of the game being played, and the rules' sounds played at the
// player's pan.
#include "core/field.h"

#include "core/game.h"
#include "sound/sound.h"
#include "store/config.h"

GM_FIELD gm_field{};

void core_play_sound(const GM_GAME *game, SAMPLE *sample)
{
    int stereo = gm_options.stereo_mode;
    if (stereo < 0 || stereo > 2)
        stereo = 0;
    k7ss_play_sound(sample, gm_panning[(game->player & 1) + 2 * stereo], -1);
}
