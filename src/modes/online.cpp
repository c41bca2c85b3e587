// online.cpp -- the online game: the host's door and the guest's join, the settings both
// sides start from, and the lockstep loop that plays a frame only once both players' inputs
// for it are in.
#include "modes/online.h"

#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "ai/ai_player.h"
#include "bitmap/font.h"
#include "core/check.h"
#include "core/field.h"
#include "core/game.h"
#include "core/player.h"
#include "core/random.h"
#include "core/step.h"
#include "display/display.h"
#include "gfx/playfield.h"
#include "modes/controls.h"
#include "modes/frame.h"
#include "modes/game_modes.h"
#include "modes/results.h"
#include "modes/waiting_screen.h"
#include "net/session.h"
#include "replay/recorder.h"
#include "store/config.h"
#include "store/scores.h"
#include "theme/front_data.h"
#include "theme/theme.h"

int gm_online_last_delay = 0;
uint32_t gm_online_last_round_trip = 0;

static_assert(GM_HOLD_ALL == NET_HELD_MASK, "the packets carry every held input");
static_assert(NET_MODE_FIRST == MODE_NORMAL_TOP_SCORE && NET_MODE_LAST == MODE_BATTLE_DESTROYER,
              "the packets carry every two-player mode and no other");

namespace {

constexpr int FRONT_W = 320, FRONT_H = 240;
constexpr uint32_t RING = 256;              // frames of inputs kept; far more than can be in flight
constexpr uint32_t CHECK_EVERY = 60;        // frames between two check values
constexpr int CHECKS_KEPT = 16;             // check values of each side kept for comparing
constexpr int EVENTS_A_SERVICE = 256;       // more than a game sends in a second
constexpr int RESEND_EVERY_MS = 50;         // our newest inputs go again this often while we wait
constexpr int WAITING_SHOWN_AFTER_MS = 100; // a wait shorter than this is not worth a word
constexpr int MESSAGE_MS = 4000;            // how long an ending's message stays, at most
constexpr int SETTINGS_SHOWN_MS = 2500;     // the guest sees the host's game this long
constexpr int HANDSHAKE_LIMIT_MS = 10000;   // for the other side's hello, settings or ready
constexpr int PINGS = 5;
constexpr int HOST_TEXT_MAX = 300; // "No game found at ", a host name and a port

enum ENDING {
    PLAYING,
    ENDED,       // the game came to its end
    QUIT_HERE,   // our player quit in the prompt
    QUIT_THERE,  // the other player quit
    LEFT,        // the other player left or went silent
    OUT_OF_STEP, // the check values differ
};

const char *ending_text(ENDING e)
{
    switch (e) {
    case QUIT_THERE: return "The other player quit the game";
    case LEFT: return "The other player left";
    case OUT_OF_STEP: return "The game went out of step";
    default: return nullptr;
    }
}

struct CHECK_SEEN {
    uint32_t frame;
    uint32_t value;
    bool set;
};

// Everything the lockstep loop knows. Player 1 is the host, player 2 the guest.
struct LOCKSTEP {
    NET_SESSION *net;
    int me; // 0 on the host, 1 on the guest
    int mode;
    uint32_t delay;
    uint32_t frame;   // the next frame to play
    uint32_t sampled; // our inputs are known for the frames before this one
    uint8_t held[2][RING];
    uint32_t known[2][RING]; // frame + 1 of the input in the slot, 0 for none
    CHECK_SEEN checks[2][CHECKS_KEPT];
    ENDING ending;
    uint32_t last_sent_ms;
    uint32_t started_ms; // when the loop began
    int waits_shown;     // times "Waiting for the other player..." was shown
    uint32_t waited_ms;  // all the time spent waiting for the other side's inputs
};

LOCKSTEP step_state;

// A monotonic clock in milliseconds (the wall clock may jump).
uint32_t monotonic_ms()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<uint32_t>(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

bool escape_down() { return key[KEY_ESC] || gm_close_requested(); }

// ---- The front end's screens before and after a game ----

void front_screen()
{
    gm_gfx_mode(FRONT_W, FRONT_H, screen_palette);
    blit(gm_menu_bg_image, screen_buffer, 0, 0, 0, 0, FRONT_W, FRONT_H);
}

void front_lines(const char *const *lines, int count)
{
    front_screen();
    const int line_h = gm_menu_font.h + 4;
    int y = FRONT_H / 2 - count * line_h / 2;
    for (int i = 0; i < count; i++, y += line_h)
        if (lines[i])
            zel_textout_center(screen_buffer, &gm_menu_font, 0, y, lines[i]);
    gm_screen_blit(screen_buffer);
}

// A key that dismisses a message: Escape, Enter or space.
bool dismiss_key() { return key[KEY_ESC] || key[KEY_ENTER] || key[KEY_SPACE]; }

void wait_keys_released()
{
    for (int i = 0; i < MESSAGE_MS / 10 && dismiss_key(); i++)
        rest(10);
}

// Shown until a key or a few seconds; the wait sleeps.
void front_message(const char *text)
{
    const char *lines[1] = {text};
    front_lines(lines, 1);
    wait_keys_released();
    for (int i = 0; i < MESSAGE_MS / 10 && !dismiss_key(); i++)
        rest(10);
    wait_keys_released();
}

// ---- Network packets of the loop ----

void send_inputs(LOCKSTEP &s)
{
    NET_PACKET p{};
    p.type = NET_INPUTS;
    const uint32_t newest = s.sampled - 1;
    const uint32_t first = newest + 1 >= NET_INPUT_WINDOW ? newest + 1 - NET_INPUT_WINDOW : 0;
    p.frame = first;
    p.count = static_cast<uint8_t>(newest - first + 1);
    for (uint32_t f = first; f <= newest; f++)
        p.held[f - first] = s.held[s.me][f % RING];
    net_send(s.net, p, false);
    net_flush(s.net);
    s.last_sent_ms = monotonic_ms();
}

void send_simple(NET_SESSION *net, uint8_t type)
{
    NET_PACKET p{};
    p.type = type;
    net_send(net, p, true);
    net_flush(net);
}

bool input_known(const LOCKSTEP &s, int side, uint32_t frame)
{
    return s.known[side][frame % RING] == frame + 1;
}

// Inputs of frames not yet played and not too far ahead; the first copy of a frame counts.
void take_inputs(LOCKSTEP &s, const NET_PACKET &p)
{
    const int other = 1 - s.me;
    for (int i = 0; i < p.count; i++) {
        const uint64_t f = static_cast<uint64_t>(p.frame) + i;
        if (f < s.frame || f >= static_cast<uint64_t>(s.frame) + RING / 2)
            continue;
        const uint32_t frame = static_cast<uint32_t>(f);
        if (!input_known(s, other, frame)) {
            s.held[other][frame % RING] = p.held[i];
            s.known[other][frame % RING] = frame + 1;
        }
    }
}

// A check value of either side; the game is out of step once the two differ for a frame.
void note_check(LOCKSTEP &s, int side, uint32_t frame, uint32_t value)
{
    CHECK_SEEN &slot = s.checks[side][(frame / CHECK_EVERY) % CHECKS_KEPT];
    slot = {frame, value, true};
    for (const CHECK_SEEN &theirs : s.checks[1 - side])
        if (theirs.set && theirs.frame == frame && theirs.value != value)
            s.ending = OUT_OF_STEP;
}

bool check_seen(const LOCKSTEP &s, int side, uint32_t frame)
{
    for (const CHECK_SEEN &c : s.checks[side])
        if (c.set && c.frame == frame)
            return true;
    return false;
}

void answer_ping(NET_SESSION *net, const NET_PACKET &p)
{
    NET_PACKET pong{};
    pong.type = NET_PONG;
    pong.value = p.value;
    net_send(net, pong, true);
}

// What came in, waiting at most wait_ms for the first of it. A peer that floods packets
// gets at most EVENTS_A_SERVICE of them read a call, so the game still plays its frames.
void service(LOCKSTEP &s, int wait_ms)
{
    NET_EVENT e;
    int read = 0;
    for (net_service(s.net, wait_ms, &e); e.kind != NET_EVENT_NONE && read < EVENTS_A_SERVICE;
         net_service(s.net, 0, &e), read++) {
        if (e.kind == NET_EVENT_LEFT || e.kind == NET_EVENT_REFUSED ||
            e.kind == NET_EVENT_VERSION) {
            if (s.ending == PLAYING)
                s.ending = LEFT;
            return;
        }
        if (e.kind != NET_EVENT_PACKET)
            continue;
        const NET_PACKET &p = e.packet;
        if (p.type == NET_INPUTS)
            take_inputs(s, p);
        else if (p.type == NET_CHECK)
            note_check(s, 1 - s.me, p.frame, p.value);
        else if (p.type == NET_QUIT && s.ending == PLAYING)
            s.ending = QUIT_THERE;
        else if (p.type == NET_PING)
            answer_ping(s.net, p);
    }
    // A player in the game sends inputs every frame, and again while waiting or in the quit
    // prompt: silence this long is a player gone, whatever the library still hopes.
    // (The count-down before the loop is silent on both sides: it is not counted.)
    if (s.ending == PLAYING && net_silent_ms(s.net) >= NET_PEER_TIMEOUT_MS &&
        monotonic_ms() - s.started_ms >= NET_PEER_TIMEOUT_MS)
        s.ending = LEFT;
}

// ---- The loop ----

// Across the whole screen on a dark band, since it is longer than the banner's window.
void draw_banner_centred(const char *text)
{
    BITMAP *canvas = gm_theme.canvas;
    const int y = gm_theme.banner_y;
    rectfill(canvas, 0, y - 2, canvas->w - 1, y + gm_theme.font.h + 1, makecol(0, 0, 0));
    zel_textout_center(canvas, &gm_theme.font, 0, y, text);
}

// The last frame played, with a word over it.
void show_over_frame(const char *text)
{
    draw_banner_centred(text);
    gm_wait_retrace();
    gm_screen_blit(gm_theme.canvas);
}

int frame_ms() { return 1000 / gm_frame_rate(); }

// Why the game ended, over its last frame, until a key or a few seconds; the wait sleeps.
void show_ending(const char *text)
{
    show_over_frame(text);
    wait_keys_released();
    for (int i = 0; i < MESSAGE_MS / 10 && !dismiss_key(); i++)
        rest(10);
    wait_keys_released();
}

void report_start()
{
    if (!getenv("GEMLORN_ONLINE_REPORT"))
        return;
    // The machine's monotonic clock, so two programs on one machine can be compared.
    std::printf("online: playing delay %d round trip %u ms at %u\n", gm_online_last_delay,
                gm_online_last_round_trip, monotonic_ms());
    std::fflush(stdout);
}

// With GEMLORN_ONLINE_REPORT set, how the game ended goes to standard output, for the tests
// of two programs and the figures.
void report_game(ENDING ending)
{
    if (!getenv("GEMLORN_ONLINE_REPORT"))
        return;
    static const char *const names[] = {"playing",    "ended", "quit here",
                                        "quit there", "left",  "out of step"};
    std::printf("online: %s frame %u check %08x p1 state %d score %u p2 state %d score %u "
                "delay %d round trip %u ms waits shown %d waited %u ms\n",
                names[ending], step_state.frame, core_game_check(step_state.mode, &gm_field),
                int(gm_game[0].state), unsigned(gm_game[0].score), int(gm_game[1].state),
                unsigned(gm_game[1].score), gm_online_last_delay, gm_online_last_round_trip,
                step_state.waits_shown, step_state.waited_ms);
    std::fflush(stdout);
}

// The one frame of an online game: both players' inputs for it go to the game.
void play_online_frame(LOCKSTEP &s)
{
    const uint32_t slot = s.frame % RING;
    const GM_FRAME_INPUT in = {{s.held[0][slot], s.held[1][slot]}};
    gm_play_frame(s.mode, &in);
    gm_record_frame(in.held);
    s.frame++;
    if (s.frame % CHECK_EVERY == 0) {
        const uint32_t value = core_game_check(s.mode, &gm_field);
        NET_PACKET p{};
        p.type = NET_CHECK;
        p.frame = s.frame;
        p.value = value;
        net_send(s.net, p, true);
        note_check(s, s.me, s.frame, value);
    }
}

// Our player's inputs for the frame `delay` frames on: our own player 1 keys drive our well.
void sample_ahead(LOCKSTEP &s)
{
    while (s.sampled <= s.frame + s.delay) {
        const uint8_t held = gm_sample_controls().held[0];
        s.held[s.me][s.sampled % RING] = held;
        s.known[s.me][s.sampled % RING] = s.sampled + 1;
        s.sampled++;
        send_inputs(s);
    }
}

// One sleep of a wait: the network's packets, and our newest inputs again now and then, so
// a lost packet of them cannot leave the other side waiting for good.
void serve_while_waiting(LOCKSTEP &s)
{
    service(s, frame_ms());
    if (monotonic_ms() - s.last_sent_ms >= RESEND_EVERY_MS)
        send_inputs(s);
}

void serve_while_escape_held(LOCKSTEP &s)
{
    while (s.ending == PLAYING && key[KEY_ESC])
        serve_while_waiting(s);
}

// The quit prompt of an online game. The game cannot pause on one side alone: while the
// prompt is open this side sends no new inputs, so the other side waits for them with the
// clock stopped too. The network is served all the while (its packets, its keep-alive).
void online_prompt(LOCKSTEP &s)
{
    draw_paused_screen();
    zel_printf(gm_theme.canvas, &gm_theme.font, gm_theme.banner_x, gm_theme.banner_y, "%s",
               "Quit? (Y/N) ");
    gm_screen_blit(gm_theme.canvas);
    serve_while_escape_held(s);
    while (s.ending == PLAYING && !key[KEY_ESC]) {
        if (key[KEY_Y]) {
            s.ending = QUIT_HERE;
            send_simple(s.net, NET_QUIT);
        } else if (key[KEY_N]) {
            break;
        }
        serve_while_waiting(s);
    }
    serve_while_escape_held(s);
}

// Waits for the other side's inputs of the next frame, with the clock stopped (no frame is
// played). The wait sleeps in the network's service.
void wait_for_inputs(LOCKSTEP &s)
{
    const uint32_t start = monotonic_ms();
    bool shown = false;
    while (s.ending == PLAYING && !input_known(s, 1 - s.me, s.frame)) {
        serve_while_waiting(s);
        if (!shown && monotonic_ms() - start >= WAITING_SHOWN_AFTER_MS) {
            show_over_frame("Waiting for the other player...");
            shown = true;
            s.waits_shown++;
        }
        if (escape_down())
            online_prompt(s);
    }
    s.waited_ms += monotonic_ms() - start;
}

// The last check value, of the frame the game ended on, exchanged so that a game that went
// another way in its last second is not shown as a result.
void exchange_last_check(LOCKSTEP &s)
{
    const uint32_t value = core_game_check(s.mode, &gm_field);
    NET_PACKET p{};
    p.type = NET_CHECK;
    p.frame = s.frame;
    p.value = value;
    net_send(s.net, p, true);
    net_flush(s.net);
    note_check(s, s.me, s.frame, value);
    const uint32_t start = monotonic_ms();
    // Our last inputs go again meanwhile: should the other side still lack one of them, it
    // could reach the last frame only through a packet this side would no longer send.
    while (s.ending == ENDED && !check_seen(s, 1 - s.me, s.frame) &&
           monotonic_ms() - start < NET_PEER_TIMEOUT_MS)
        serve_while_waiting(s);
}

ENDING run_lockstep(NET_SESSION *net, int me, int mode, int delay)
{
    LOCKSTEP &s = step_state;
    std::memset(&s, 0, sizeof s);
    s.started_ms = monotonic_ms();
    s.net = net;
    s.me = me;
    s.mode = mode;
    s.delay = static_cast<uint32_t>(delay);
    // The first frames, before any input can have crossed, are played with nothing held.
    for (uint32_t f = 0; f < s.delay; f++)
        for (int side = 0; side < 2; side++)
            s.known[side][f] = f + 1;
    s.sampled = s.delay;
    while (s.ending == PLAYING) {
        if (core_game_ended(mode, &gm_game[0], &gm_game[1])) {
            s.ending = ENDED;
            break;
        }
        service(s, 0);
        if (escape_down())
            online_prompt(s);
        if (s.ending != PLAYING)
            break;
        sample_ahead(s);
        if (!input_known(s, 1 - s.me, s.frame))
            wait_for_inputs(s);
        if (s.ending == PLAYING)
            play_online_frame(s);
    }
    if (s.ending == ENDED)
        exchange_last_check(s);
    return s.ending;
}

// ---- Settings both sides start from ----

// The host's game in force for the length of the game; the player's own settings come back
// after it.
void apply_settings(const NET_SETTINGS_BODY &g)
{
    gm_options.start_level = g.start_level;
    gm_options.destroyer_blocks = g.destroyer_blocks;
    gm_options.frenzy_time = g.time_limit;
    gm_options.wild_card = g.wild_card;
    gm_options.bomb = g.bomb;
}

// The display runs a 240-line screen at 60 frames a second and any other at 70; game time
// moves by frames, so both sides must run at the same rate.
int theme_frame_rate(const GM_THEME &t) { return t.screen_h == 240 ? 60 : 70; }

bool theme_fits(const NET_SETTINGS_BODY &g)
{
    return gm_theme.well_w == g.well_w && gm_theme.well_h == g.well_h &&
           theme_frame_rate(gm_theme) == g.frame_rate;
}

bool load_theme()
{
    if (gm_load_theme(&gm_theme, gm_options.theme_file))
        return true;
    gm_destroy_theme(&gm_theme);
    return false;
}

// The game from its start to its release, on a loaded theme. `before_count_down` meets the
// other side, so the two count down together; false stops the game there.
ENDING play_game(NET_SESSION *net, int me, const NET_SETTINGS_BODY &g,
                 bool (*before_count_down)(NET_SESSION *))
{
    const int mode = g.mode;
    draw_prepare_background(&gm_theme, mode);
    zel_seed(g.seed);
    ai_set_player(0, AI_NOBODY);
    ai_set_player(1, AI_NOBODY);
    if (!gm_start_mode(mode))
        return LEFT;
    // Each side keeps the game as a replay of its own: the same seed, settings and inputs.
    gm_record_start(gm_replay_header(mode, g.seed, gm_game_rate, gm_options.theme_file));
    gm_open_mode(mode);
    ENDING ending = LEFT;
    if (before_count_down(net)) {
        game_count_down();
        gm_start_timers(mode);
        report_start();
        ending = run_lockstep(net, me, mode, g.input_delay);
        gm_stop_timers(mode);
        report_game(ending);
        if (ending == ENDED)
            gm_record_finish(gm_game_over(SCORE_NO_PLACE, nullptr), SCORE_NO_PLACE);
        else if (ending_text(ending))
            show_ending(ending_text(ending));
    }
    if (gm_recording()) // a game that did not reach its end keeps no replay
        gm_record_abandon();
    const GM_MODE_ROW &row = gm_modes[mode];
    gm_close_game_screen(row.close_sound, row.close);
    gm_release_players(mode);
    return ending;
}

// Plays the game on both sides with the player's own settings kept aside.
ENDING play_with_settings(NET_SESSION *net, int me, const NET_SETTINGS_BODY &g,
                          bool (*before_count_down)(NET_SESSION *))
{
    const GM_OPTIONS kept = gm_options;
    apply_settings(g);
    const ENDING ending = play_game(net, me, g, before_count_down);
    gm_options = kept;
    gm_destroy_theme(&gm_theme);
    return ending;
}

// Waits for one packet of `type` from the other side, answering pings; false when the other
// side leaves, refuses, sends no such packet within the limit, or the player presses Escape.
bool await_packet(NET_SESSION *net, uint8_t type, NET_PACKET *out, uint8_t *refused)
{
    const uint32_t start = monotonic_ms();
    while (monotonic_ms() - start < HANDSHAKE_LIMIT_MS && !key[KEY_ESC]) {
        NET_EVENT e;
        net_service(net, 20, &e);
        if (e.kind == NET_EVENT_LEFT || e.kind == NET_EVENT_VERSION)
            return false;
        if (e.kind == NET_EVENT_REFUSED) {
            if (refused)
                *refused = e.packet.reason;
            return false;
        }
        if (e.kind != NET_EVENT_PACKET)
            continue;
        if (e.packet.type == NET_PING)
            answer_ping(net, e.packet);
        else if (e.packet.type == type) {
            *out = e.packet;
            return true;
        }
    }
    return false;
}

// ---- The host ----

uint32_t measure_round_trip(NET_SESSION *net)
{
    uint32_t best = 0xffffffffu;
    for (int i = 0; i < PINGS; i++) {
        NET_PACKET ping{}, pong{};
        ping.type = NET_PING;
        ping.value = monotonic_ms();
        net_send(net, ping, true);
        net_flush(net);
        if (!await_packet(net, NET_PONG, &pong, nullptr))
            break;
        const uint32_t rtt = monotonic_ms() - pong.value;
        if (rtt < best)
            best = rtt;
    }
    return best == 0xffffffffu ? net_round_trip_ms(net) : best;
}

uint32_t choose_seed()
{
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<uint32_t>(t.tv_sec) * 2654435761u ^ static_cast<uint32_t>(t.tv_nsec);
}

// The door: waits for a guest of our version that says hello; false on Escape.
bool wait_for_guest(NET_SESSION *net, int port)
{
    // Drawn again about once a second: the screen reads the machine's addresses again now
    // and then, so one that comes up while the host waits is shown.
    for (int turn = 0; !key[KEY_ESC]; turn++) {
        if (turn % 33 == 0) {
            gm_draw_waiting_for_guest(port);
            gm_screen_blit(screen_buffer);
        }
        NET_EVENT e;
        net_service(net, 30, &e);
        if (e.kind == NET_EVENT_PACKET && e.packet.type == NET_HELLO &&
            e.packet.role == NET_ROLE_GUEST)
            return true;
        if (gm_close_pending()) // left for the menus, which end the program
            return false;
    }
    return false;
}

bool host_meets_guest(NET_SESSION *net)
{
    show_over_frame("Waiting for the other player...");
    NET_PACKET ready{};
    return await_packet(net, NET_READY, &ready, nullptr);
}

bool guest_meets_host(NET_SESSION *net)
{
    send_simple(net, NET_READY);
    return true;
}

const char *refusal_text(uint8_t reason)
{
    switch (reason) {
    case NET_REFUSE_VERSION: return "The other player has another version of the game";
    case NET_REFUSE_BUSY: return "That game already has a second player";
    case NET_REFUSE_FIELD: return "The other player's theme has another well";
    default: return "The other player could not start the game";
    }
}

// ---- The guest ----

void show_host_settings(NET_SESSION *net, const NET_SETTINGS_BODY &g)
{
    char level[32], target[32];
    std::snprintf(level, sizeof level, "Level %d", g.start_level + 1);
    target[0] = '\0';
    if (mode_is_destroyer(g.mode))
        std::snprintf(target, sizeof target, "%d blocks", block_chart[g.destroyer_blocks]);
    const char *lines[5] = {"The host's game", nullptr, gm_modes[g.mode].name, level,
                            target[0] ? target : nullptr};
    front_lines(lines, 5);
    const uint32_t start = monotonic_ms();
    while (monotonic_ms() - start < SETTINGS_SHOWN_MS) {
        NET_EVENT e;
        net_service(net, 20, &e);
        if (e.kind == NET_EVENT_PACKET && e.packet.type == NET_PING)
            answer_ping(net, e.packet);
    }
}

bool escape_pressed() { return key[KEY_ESC] != 0; }

} // namespace

int gm_online_input_delay(uint32_t round_trip_ms, int frame_rate)
{
    const uint64_t one_way_frames = static_cast<uint64_t>(round_trip_ms) * frame_rate / 2000;
    const uint64_t delay = 2 + one_way_frames;
    return delay > NET_MAX_DELAY ? NET_MAX_DELAY : static_cast<int>(delay);
}

namespace {

void host_game(const GM_ONLINE_GAME &game, int port)
{
    if (game.mode < MODE_NORMAL_TOP_SCORE || game.mode > MODE_BATTLE_DESTROYER)
        return;
    NET_SESSION net;
    if (!net_start_host(&net, port)) {
        char text[64];
        std::snprintf(text, sizeof text, "Port %d cannot be used", port);
        front_message(text);
        return;
    }
    if (!wait_for_guest(&net, port)) {
        net_close(&net);
        wait_keys_released();
        return;
    }
    if (!load_theme()) {
        NET_PACKET refuse{};
        refuse.type = NET_REFUSE;
        refuse.reason = NET_REFUSE_SETTINGS;
        net_send(&net, refuse, true);
        net_close(&net);
        front_message("Error loading theme!");
        return;
    }
    const uint32_t round_trip = measure_round_trip(&net);
    NET_SETTINGS_BODY g{};
    g.seed = choose_seed();
    g.mode = static_cast<uint8_t>(game.mode);
    g.start_level = static_cast<uint8_t>(game.start_level);
    g.destroyer_blocks = static_cast<uint8_t>(game.destroyer_blocks);
    g.time_limit = static_cast<uint8_t>(game.time_limit);
    g.well_w = static_cast<uint8_t>(gm_theme.well_w);
    g.well_h = static_cast<uint8_t>(gm_theme.well_h);
    g.frame_rate = static_cast<uint8_t>(theme_frame_rate(gm_theme));
    g.wild_card = static_cast<uint8_t>(gm_options.wild_card != 0);
    g.bomb = static_cast<uint8_t>(gm_options.bomb != 0);
    g.input_delay = static_cast<uint8_t>(gm_online_input_delay(round_trip, g.frame_rate));
    NET_PACKET settings{};
    settings.type = NET_SETTINGS;
    settings.settings = g;
    uint8_t bytes[NET_PACKET_MAX];
    if (!net_encode(settings, bytes)) {
        gm_destroy_theme(&gm_theme);
        net_close(&net);
        front_message("This game cannot be played online");
        return;
    }
    net_send(&net, settings, true);
    net_flush(&net);
    gm_online_last_delay = g.input_delay;
    gm_online_last_round_trip = round_trip;
    play_with_settings(&net, 0, g, host_meets_guest);
    net_close(&net);
}

void join_game(const char *host, int port)
{
    char waiting[HOST_TEXT_MAX];
    std::snprintf(waiting, sizeof waiting, "Looking for a game at %s:%d", host, port);
    const char *lines[1] = {waiting};
    front_lines(lines, 1);
    NET_SESSION net;
    if (!net_join(&net, host, port, NET_CONNECT_LIMIT_MS, escape_pressed)) {
        net_close(&net);
        char text[HOST_TEXT_MAX];
        std::snprintf(text, sizeof text, "No game found at %s:%d", host, port);
        front_message(text);
        return;
    }
    NET_PACKET settings{};
    uint8_t refused = 0;
    if (!await_packet(&net, NET_SETTINGS, &settings, &refused)) {
        net_close(&net);
        front_message(refused ? refusal_text(refused) : "The other player left");
        return;
    }
    const NET_SETTINGS_BODY &g = settings.settings;
    if (!load_theme() || !theme_fits(g)) {
        NET_PACKET refuse{};
        refuse.type = NET_REFUSE;
        refuse.reason = NET_REFUSE_FIELD;
        net_send(&net, refuse, true);
        gm_destroy_theme(&gm_theme);
        net_close(&net);
        front_message("The host's game needs a theme with the same well");
        return;
    }
    gm_online_last_delay = g.input_delay;
    gm_online_last_round_trip = net_round_trip_ms(&net);
    show_host_settings(&net, g);
    play_with_settings(&net, 1, g, guest_meets_host);
    net_close(&net);
}

// Back to the front end's screen, black, whatever the game's theme had made of the window,
// for the menus to come in on.
void leave_to_front()
{
    gm_gfx_mode(FRONT_W, FRONT_H, black_palette);
    clear_bitmap(screen_buffer);
    gm_screen_blit(screen_buffer);
}

} // namespace

void gm_online_host(const GM_ONLINE_GAME &game, int port)
{
    host_game(game, port);
    leave_to_front();
}

void gm_online_join(const char *host, int port)
{
    join_game(host, port);
    leave_to_front();
}
