// session.h -- the connection of an online game over ENet: a host that takes one guest at a
// time, a guest that joins within a time limit, and waits that sleep in the library.
#pragma once

#include <cstdint>

#include "net/protocol.h"

struct _ENetHost;
struct _ENetPeer;

// One side of an online game: the library's host and the one other player.
struct NET_SESSION {
    _ENetHost *host;
    _ENetPeer *peer; // the other player once connected, else null
    int hosting;     // 1 on the host's side
    uint32_t heard;  // the library's clock when the other player was last heard from
};

enum NET_EVENT_KIND {
    NET_EVENT_NONE,    // the wait ended with nothing to tell
    NET_EVENT_JOINED,  // a guest connected (host side)
    NET_EVENT_LEFT,    // the other player left or went silent for NET_PEER_TIMEOUT_MS
    NET_EVENT_PACKET,  // a well-formed packet from the other player is in `packet`
    NET_EVENT_REFUSED, // the other side refused us; `packet.reason` says why
    NET_EVENT_VERSION, // the other player runs another protocol version (already refused)
};

struct NET_EVENT {
    NET_EVENT_KIND kind;
    NET_PACKET packet;
};

// A peer that acknowledges nothing for this long is gone.
constexpr uint32_t NET_PEER_TIMEOUT_MS = 10000;
// Joining gives up after this long: no game at that address.
constexpr int NET_CONNECT_LIMIT_MS = 5000;

// Turns a host's name into its IPv4 address (network order): 1, or 0 when it has none. The
// system's resolver, which may take seconds; tests put their own in its place.
extern int (*net_resolve)(const char *name, uint32_t *host);

// Listens on `port` of every address of the machine. 1, or 0 when the port cannot be had.
int net_start_host(NET_SESSION *session, int port);
// Connects to host:port, waiting at most limit_ms (sleeping in the library); `cancel`, when
// given, is asked every few milliseconds and stops the wait when it returns true. 1 once
// connected, 0 on no answer, a name that does not resolve, or a cancel (with nothing left to
// release). A name is looked up on a thread of its own within the same limit, so a resolver
// that does not answer never holds the game.
int net_join(NET_SESSION *session, const char *host, int port, int limit_ms, bool (*cancel)());
// Waits at most wait_ms for the next event and tells it. Packets that do not read, come from
// anyone but the one other player, or name another version are dropped here (a guest of
// another version is told so and let go; a second guest is told the host is busy).
void net_service(NET_SESSION *session, int wait_ms, NET_EVENT *event);
// Sends to the other player: reliably and in order, or as a datagram that may be lost (the
// inputs, whose next packet covers a lost one). 1 when it was queued.
int net_send(NET_SESSION *session, const NET_PACKET &packet, bool reliable);
// How long the other player has been silent, in milliseconds.
uint32_t net_silent_ms(const NET_SESSION *session);
// Sends what is queued now instead of at the next wait.
void net_flush(NET_SESSION *session);
// The library's smoothed round trip to the other player, in milliseconds.
uint32_t net_round_trip_ms(const NET_SESSION *session);
// Says goodbye to the other player (waiting at most a quarter of a second for it to be
// heard) and releases everything. Safe on a session that never started.
void net_close(NET_SESSION *session);
