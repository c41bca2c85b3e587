// session.cpp -- the ENet host and peer of an online game, and the checks at its door.
#include "net/session.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <netdb.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

constexpr int SERVICE_SLICE_MS = 20;

int system_resolve(const char *name, uint32_t *host)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo *found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0 || !found)
        return 0;
    *host = reinterpret_cast<const sockaddr_in *>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return 1;
}

} // namespace

int (*net_resolve)(const char *name, uint32_t *host) = system_resolve;

namespace {

// A lookup's answer, shared with its thread, which may outlive the wait for it.
struct LOOKUP {
    std::mutex lock;
    std::condition_variable answered;
    bool done = false;
    int found = 0;
    uint32_t host = 0;
};

// An address in figures needs no resolver; a name is looked up on a thread of its own while
// this waits, sleeping, until the answer, the limit or a cancel.
bool look_up(const char *name, int limit_ms, bool (*cancel)(), uint32_t *host)
{
    in_addr figures{};
    if (inet_pton(AF_INET, name, &figures) == 1) {
        *host = figures.s_addr;
        return true;
    }
    auto lookup = std::make_shared<LOOKUP>();
    std::thread([lookup, resolve = net_resolve, copy = std::string(name)] {
        uint32_t h = 0;
        const int found = resolve(copy.c_str(), &h);
        std::lock_guard<std::mutex> hold(lookup->lock);
        lookup->found = found;
        lookup->host = h;
        lookup->done = true;
        lookup->answered.notify_one();
    }).detach();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    std::unique_lock<std::mutex> hold(lookup->lock);
    while (!lookup->done) {
        if ((cancel && cancel()) || std::chrono::steady_clock::now() >= deadline)
            return false;
        lookup->answered.wait_for(hold, std::chrono::milliseconds(SERVICE_SLICE_MS));
    }
    *host = lookup->host;
    return lookup->found != 0;
}

constexpr int CHANNELS = 2; // 0 reliable and in order, 1 the inputs' datagrams
constexpr int GOODBYE_MS = 250;
constexpr int DROPPED_A_SERVICE = 256;

bool library_started = false;

bool start_library()
{
    if (!library_started && enet_initialize() == 0)
        library_started = true;
    return library_started;
}

void send_to(ENetPeer *peer, const NET_PACKET &packet, bool reliable)
{
    uint8_t bytes[NET_PACKET_MAX];
    const size_t size = net_encode(packet, bytes);
    if (!size)
        return;
    ENetPacket *p = enet_packet_create(bytes, size, reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (p && enet_peer_send(peer, reliable ? 0 : 1, p) != 0)
        enet_packet_destroy(p);
}

void refuse(ENetPeer *peer, uint8_t reason)
{
    NET_PACKET p{};
    p.type = NET_REFUSE;
    p.reason = reason;
    send_to(peer, p, true);
    enet_peer_disconnect_later(peer, 0);
}

void say_hello(ENetPeer *peer, uint8_t role)
{
    NET_PACKET p{};
    p.type = NET_HELLO;
    p.role = role;
    send_to(peer, p, true);
}

// The library drops a peer once a reliable packet has gone unanswered for its maximum; as
// it waits twice as long before each new try, a few tries lost in a row on a lossy link
// reach 10 s while the link still works. The game's own count of silence (every packet,
// the inputs of each frame among them) ends the game after 10 s; the library's limit is
// left well beyond it, for a peer that answers nothing at all.
void set_timeouts(ENetPeer *peer)
{
    enet_peer_timeout(peer, 0, NET_PEER_TIMEOUT_MS, 3 * NET_PEER_TIMEOUT_MS);
}

// One event of the library becomes ours; false when it is nothing to tell.
bool take(NET_SESSION *s, const ENetEvent &e, NET_EVENT *out)
{
    switch (e.type) {
    case ENET_EVENT_TYPE_CONNECT:
        if (!s->hosting || (s->peer && s->peer != e.peer)) {
            refuse(e.peer, NET_REFUSE_BUSY);
            return false;
        }
        s->peer = e.peer;
        s->heard = enet_time_get();
        set_timeouts(e.peer);
        say_hello(e.peer, NET_ROLE_HOST);
        out->kind = NET_EVENT_JOINED;
        return true;
    case ENET_EVENT_TYPE_DISCONNECT:
        if (e.peer != s->peer)
            return false;
        s->peer = nullptr;
        out->kind = NET_EVENT_LEFT;
        return true;
    case ENET_EVENT_TYPE_RECEIVE: {
        NET_PACKET p;
        const bool ours = e.peer == s->peer;
        if (ours)
            s->heard = enet_time_get();
        const bool read = ours && net_decode(e.packet->data, e.packet->dataLength, &p);
        enet_packet_destroy(e.packet);
        if (!read)
            return false;
        if (p.version != NET_VERSION) {
            refuse(s->peer, NET_REFUSE_VERSION);
            if (s->hosting)
                s->peer = nullptr; // let go: the host waits on for a guest it can play
            out->kind = NET_EVENT_VERSION;
            return true;
        }
        out->kind = p.type == NET_REFUSE ? NET_EVENT_REFUSED : NET_EVENT_PACKET;
        out->packet = p;
        return true;
    }
    default: return false;
    }
}

} // namespace

int net_start_host(NET_SESSION *s, int port)
{
    *s = NET_SESSION{};
    s->hosting = 1;
    if (!start_library() || port < 1 || port > 65535)
        return 0;
    ENetAddress address;
    address.host = ENET_HOST_ANY;
    address.port = static_cast<enet_uint16>(port);
    // Two peers: the guest, and room to tell a second one that the host is busy.
    s->host = enet_host_create(&address, 2, CHANNELS, 0, 0);
    return s->host != nullptr;
}

int net_join(NET_SESSION *s, const char *name, int port, int limit_ms, bool (*cancel)())
{
    *s = NET_SESSION{};
    if (!start_library() || port < 1 || port > 65535)
        return 0;
    const enet_uint32 asked = enet_time_get();
    ENetAddress address;
    if (!look_up(name, limit_ms, cancel, &address.host))
        return 0;
    limit_ms -= static_cast<int>(enet_time_get() - asked);
    address.port = static_cast<enet_uint16>(port);
    s->host = enet_host_create(nullptr, 1, CHANNELS, 0, 0);
    if (!s->host)
        return 0;
    ENetPeer *peer = enet_host_connect(s->host, &address, CHANNELS, 0);
    if (!peer) {
        net_close(s);
        return 0;
    }
    const enet_uint32 start = enet_time_get();
    ENetEvent e;
    while (static_cast<int>(enet_time_get() - start) < limit_ms && !(cancel && cancel())) {
        if (enet_host_service(s->host, &e, SERVICE_SLICE_MS) <= 0)
            continue;
        if (e.type == ENET_EVENT_TYPE_CONNECT) {
            s->peer = peer;
            s->heard = enet_time_get();
            set_timeouts(peer);
            say_hello(peer, NET_ROLE_GUEST);
            // The host counts the guest in only once it hears the guest's answer.
            enet_host_flush(s->host);
            return 1;
        }
        if (e.type == ENET_EVENT_TYPE_RECEIVE)
            enet_packet_destroy(e.packet);
        if (e.type == ENET_EVENT_TYPE_DISCONNECT)
            break;
    }
    enet_peer_reset(peer);
    net_close(s);
    return 0;
}

void net_service(NET_SESSION *s, int wait_ms, NET_EVENT *out)
{
    out->kind = NET_EVENT_NONE;
    if (!s->host)
        return;
    const enet_uint32 start = enet_time_get();
    ENetEvent e;
    // Events dropped here are bounded a call too, so a stream of bad packets cannot keep
    // the caller from its frame.
    for (int dropped = 0; dropped < DROPPED_A_SERVICE; dropped++) {
        const int spent = static_cast<int>(enet_time_get() - start);
        const int left = wait_ms > spent ? wait_ms - spent : 0;
        if (enet_host_service(s->host, &e, static_cast<enet_uint32>(left)) <= 0)
            return;
        if (take(s, e, out))
            return;
    }
}

int net_send(NET_SESSION *s, const NET_PACKET &packet, bool reliable)
{
    if (!s->host || !s->peer)
        return 0;
    send_to(s->peer, packet, reliable);
    return 1;
}

uint32_t net_silent_ms(const NET_SESSION *s) { return s->peer ? enet_time_get() - s->heard : 0; }

void net_flush(NET_SESSION *s)
{
    if (s->host)
        enet_host_flush(s->host);
}

uint32_t net_round_trip_ms(const NET_SESSION *s) { return s->peer ? s->peer->roundTripTime : 0; }

void net_close(NET_SESSION *s)
{
    if (!s->host)
        return;
    if (s->peer) {
        enet_peer_disconnect_later(s->peer, 0);
        const enet_uint32 start = enet_time_get();
        ENetEvent e;
        bool heard = false;
        while (!heard && static_cast<int>(enet_time_get() - start) < GOODBYE_MS) {
            const int got = enet_host_service(s->host, &e, SERVICE_SLICE_MS);
            if (got < 0)
                break;
            heard = got > 0 && e.type == ENET_EVENT_TYPE_DISCONNECT && e.peer == s->peer;
            if (got > 0 && e.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(e.packet);
        }
        // Not heard in time (the other side is busy, or the way is bad): a last word that
        // needs no answer, so the other side does not have to wait for its time limit.
        if (!heard)
            enet_peer_disconnect_now(s->peer, 0);
    }
    enet_host_destroy(s->host);
    *s = NET_SESSION{};
}
