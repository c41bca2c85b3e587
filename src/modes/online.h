// online.h -- a two-player game with the other player on another machine: the host chooses
// the game, both machines play it in step from the same seed, each with its own keys.
#pragma once

#include <cstdint>

// The game a host offers.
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

// The input delay in frames for a measured round trip at a frame rate: the inputs of a frame
// are sent this many frames before it is played, long enough for them to cross.
int gm_online_input_delay(uint32_t round_trip_ms, int frame_rate);

// The input delay (frames) and the round trip (milliseconds) of the last online game, as the
// host measured and chose them.
extern int gm_online_last_delay;
extern uint32_t gm_online_last_round_trip;
