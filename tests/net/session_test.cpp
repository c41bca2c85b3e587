// session_test.cpp -- the online connection over 127.0.0.1: a guest joins and both sides read
// each other's packets; a second guest, a guest of another version and bad bytes are turned
// away; a join with no host gives up in its time; a guest that leaves is told.
#include <gtest/gtest.h>

#include <enet/enet.h>

#include <arpa/inet.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "net/session.h"

namespace {

constexpr int PORT = 17620; // the tests' own ports: 17620 .. 17629

struct Session : testing::Test {
    NET_SESSION host{}, guest{}, second{};
    void TearDown() override
    {
        net_close(&second);
        net_close(&guest);
        net_close(&host);
    }

    // Joins `who` to the host, the host served meanwhile on a thread of its own; the host's
    // first event is returned.
    NET_EVENT join(NET_SESSION *who, int port, bool *joined, const char *name = "127.0.0.1")
    {
        NET_EVENT first{};
        std::atomic<bool> done{false};
        std::thread serve([&] {
            // Only the first event: what follows is left for the test to read.
            while (!done && first.kind == NET_EVENT_NONE) {
                NET_EVENT e;
                net_service(&host, 5, &e);
                if (e.kind != NET_EVENT_NONE)
                    first = e;
            }
        });
        *joined = net_join(who, name, port, 2000, nullptr);
        // The host hears the connection (or turns it away) within a few waits.
        for (int i = 0; i < 100 && first.kind == NET_EVENT_NONE; i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        done = true;
        // The thread may have ended on the first event before the join saw its answer.
        serve.join();
        return first;
    }

    // The next event on `side` other than nothing, serving `other` too, within about a second.
    NET_EVENT next(NET_SESSION *side, NET_SESSION *other)
    {
        NET_EVENT e{};
        for (int i = 0; i < 100; i++) {
            if (other) {
                NET_EVENT ignored;
                net_service(other, 0, &ignored);
            }
            net_service(side, 10, &e);
            if (e.kind != NET_EVENT_NONE)
                return e;
        }
        return e;
    }
};

NET_PACKET check_packet(uint32_t frame, uint32_t value)
{
    NET_PACKET p{};
    p.type = NET_CHECK;
    p.frame = frame;
    p.value = value;
    return p;
}

void send_raw(NET_SESSION *s, const std::vector<uint8_t> &bytes)
{
    ENetPacket *p = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    enet_peer_send(s->peer, 0, p);
    enet_host_flush(s->host);
}

TEST_F(Session, AGuestJoinsAndBothSidesReadEachOther)
{
    ASSERT_EQ(net_start_host(&host, PORT), 1);
    bool joined = false;
    EXPECT_EQ(join(&guest, PORT, &joined).kind, NET_EVENT_JOINED);
    ASSERT_TRUE(joined);
    NET_EVENT e = next(&host, &guest);
    ASSERT_EQ(e.kind, NET_EVENT_PACKET);
    EXPECT_EQ(e.packet.type, NET_HELLO);
    EXPECT_EQ(e.packet.role, NET_ROLE_GUEST);
    e = next(&guest, &host);
    ASSERT_EQ(e.kind, NET_EVENT_PACKET);
    EXPECT_EQ(e.packet.type, NET_HELLO);
    EXPECT_EQ(e.packet.role, NET_ROLE_HOST);

    ASSERT_EQ(net_send(&guest, check_packet(60, 77), true), 1);
    net_flush(&guest);
    e = next(&host, &guest);
    ASSERT_EQ(e.kind, NET_EVENT_PACKET);
    EXPECT_EQ(e.packet.frame, 60u);
    EXPECT_EQ(e.packet.value, 77u);
}

TEST_F(Session, BadBytesFromTheGuestAreDropped)
{
    ASSERT_EQ(net_start_host(&host, PORT + 1), 1);
    bool joined = false;
    join(&guest, PORT + 1, &joined);
    ASSERT_TRUE(joined);
    ASSERT_EQ(next(&host, &guest).packet.type, NET_HELLO);
    send_raw(&guest, {'G', 'N', NET_VERSION, NET_CHECK, 1, 2, 3}); // cut short
    send_raw(&guest, {1, 2, 3, 4, 5, 6, 7, 8, 9});                 // no packet of ours
    send_raw(&guest, {'G', 'N', NET_VERSION, NET_QUIT});           // the one good packet
    const NET_EVENT e = next(&host, &guest);
    ASSERT_EQ(e.kind, NET_EVENT_PACKET);
    EXPECT_EQ(e.packet.type, NET_QUIT);
}

TEST_F(Session, ASecondGuestIsToldTheHostIsBusy)
{
    ASSERT_EQ(net_start_host(&host, PORT + 2), 1);
    bool joined = false;
    join(&guest, PORT + 2, &joined);
    ASSERT_TRUE(joined);
    bool second_joined = false;
    const NET_EVENT heard = join(&second, PORT + 2, &second_joined);
    EXPECT_NE(heard.kind, NET_EVENT_JOINED) << "the host took a second guest";
    if (second_joined) {
        NET_EVENT e{};
        for (int i = 0; i < 5 && e.kind != NET_EVENT_REFUSED; i++)
            e = next(&second, &host);
        ASSERT_EQ(e.kind, NET_EVENT_REFUSED);
        EXPECT_EQ(e.packet.reason, NET_REFUSE_BUSY);
    }
    // The first guest is still the host's.
    net_send(&guest, check_packet(120, 5), true);
    net_flush(&guest);
    NET_EVENT e{};
    for (int i = 0; i < 5 && e.kind != NET_EVENT_PACKET; i++)
        e = next(&host, &guest);
    EXPECT_EQ(e.packet.type, NET_CHECK);
}

TEST_F(Session, AGuestOfAnotherVersionIsToldSoAndLetGo)
{
    ASSERT_EQ(net_start_host(&host, PORT + 3), 1);
    bool joined = false;
    join(&guest, PORT + 3, &joined);
    ASSERT_TRUE(joined);
    ASSERT_EQ(next(&host, &guest).packet.type, NET_HELLO); // this side's own hello
    send_raw(&guest, {'G', 'N', NET_VERSION + 1, NET_HELLO, NET_ROLE_GUEST});
    EXPECT_EQ(next(&host, &guest).kind, NET_EVENT_VERSION);
    EXPECT_EQ(host.peer, nullptr);
    NET_EVENT e{};
    for (int i = 0; i < 5 && e.kind != NET_EVENT_REFUSED; i++)
        e = next(&guest, &host);
    ASSERT_EQ(e.kind, NET_EVENT_REFUSED);
    EXPECT_EQ(e.packet.reason, NET_REFUSE_VERSION);
}

TEST_F(Session, AJoinWithNoHostGivesUpInItsTime)
{
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(net_join(&guest, "127.0.0.1", PORT + 4, 300, nullptr), 0);
    const auto spent = std::chrono::steady_clock::now() - start;
    EXPECT_LT(spent, std::chrono::seconds(3));
}

// Resolvers of the tests' own: no name ever leaves the machine.
std::mutex gate_lock;
std::condition_variable gate;
bool gate_open = false;
int resolve_here(const char *, uint32_t *host)
{
    *host = htonl(INADDR_LOOPBACK);
    return 1;
}
int resolve_nothing(const char *, uint32_t *) { return 0; }
int resolve_never(const char *, uint32_t *)
{
    std::unique_lock<std::mutex> hold(gate_lock);
    gate.wait(hold, [] { return gate_open; });
    return 0;
}

// A name goes to the resolver: one it answers is joined; one it fails, or never answers,
// gives up within the join's time.
TEST_F(Session, NamesAreLookedUpWithinTheJoinsTime)
{
    int (*const system)(const char *, uint32_t *) = net_resolve;
    ASSERT_EQ(net_start_host(&host, PORT + 7), 1);
    net_resolve = resolve_here;
    bool joined = false;
    join(&guest, PORT + 7, &joined, "game-host");
    EXPECT_TRUE(joined);
    for (auto resolver : {resolve_nothing, resolve_never}) {
        net_resolve = resolver;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(net_join(&second, "game-host", PORT + 7, 300, nullptr), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    }
    net_resolve = system;
    std::lock_guard<std::mutex> hold(gate_lock);
    gate_open = true;
    gate.notify_all();
}

TEST_F(Session, TheHostHearsAGuestLeave)
{
    ASSERT_EQ(net_start_host(&host, PORT + 5), 1);
    bool joined = false;
    join(&guest, PORT + 5, &joined);
    ASSERT_TRUE(joined);
    ASSERT_EQ(next(&host, &guest).packet.type, NET_HELLO);
    net_close(&guest);
    EXPECT_EQ(next(&host, nullptr).kind, NET_EVENT_LEFT);
    EXPECT_EQ(host.peer, nullptr);
}

TEST_F(Session, APortInUseOrOutOfRangeIsNoHost)
{
    ASSERT_EQ(net_start_host(&host, PORT + 6), 1);
    EXPECT_EQ(net_start_host(&second, PORT + 6), 0);
    net_close(&second);
    EXPECT_EQ(net_start_host(&second, 0), 0);
    net_close(&second);
    EXPECT_EQ(net_start_host(&second, 65536), 0);
}

} // namespace
