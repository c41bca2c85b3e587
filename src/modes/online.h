// online.h -- a game of two players on two machines: hosting one and joining one.
#pragma once

#include <cstdint>

struct GM_ONLINE_GAME {
    int32_t
        mode; // one of the six two-player modes (MODE_NORMAL_TOP_SCORE .. MODE_BATTLE_DESTROYER)
    int32_t start_level;      // as gm_options.start_level (0-based)
    int32_t destroyer_blocks; // as gm_options.destroyer_blocks
    int32_t
        time_limit; // as gm_options.frenzy_time (the local menus' time choice), when the mode has one
};
// Hosts `game` on `port`: the screen "Waiting for a player on port N" with the machine's
// addresses until a guest joins (then the game is played) or Escape. Returns when it is over;
// the caller brings its menu back. Never leaves the program unable to go on.
void gm_online_host(const GM_ONLINE_GAME &game, int port);
// Joins the game at host:port ("No game found at HOST:PORT" after the connect time limit),
// shows the host's settings, plays, returns when it is over.
void gm_online_join(const char *host, int port);
