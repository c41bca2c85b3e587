// replay_file.cpp -- the .gmr file: writing a replay's bytes and reading them back, trusting
// nothing in them.
#include "replay/replay_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint8_t MAGIC[4] = {'G', 'M', 'R', 21};
// Tags of the course. A byte below TAG_FIRST is the first player's held inputs of a run.
constexpr uint8_t HELD_LIMIT = 32;
// All of these lie above HELD_LIMIT, so one byte tells a run from any other entry; a new tag must
// stay clear of 0 to 31.
constexpr uint8_t TAG_CHECK = 0x40, TAG_PROMPT = 0x41, TAG_END = 0x7f;
// Bounds the total of frames, a prompt's length and the end screen. As a run adds at most 60
// frames before this is tested, the 32-bit total cannot wrap unnoticed.
constexpr uint32_t MAX_FRAMES = 1u << 30;

// Indexed by the header's mode, so the order is fixed by the files: the three one-player modes
// first, as gm_replay_players expects.
constexpr const char *mode_names[9] = {
    "Classic",          "Destroyer",       "Frenzy",
    "Normal Top Score", "Normal Last Out", "Normal Destroyer",
    "Battle Top Score", "Battle Last Out", "Battle Destroyer",
};
// Indexed by the header's destroyer_blocks: index 2 stands for 150 blocks.
constexpr int block_counts[10] = {50, 100, 150, 200, 250, 300, 350, 400, 450, 500};

// The 32-bit FNV-1a hash: each byte is mixed in before the multiplication. It finds accidental
// damage; anyone can compute it, so it proves nothing about who wrote the file.
uint32_t fnv(const uint8_t *p, size_t n)
{
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; i++) {
        h ^= p[i];
        h *= 16777619u;
    }
    return h;
}

struct WRITER {
    std::vector<uint8_t> out;
    void byte(uint8_t b) { out.push_back(b); }
    // Lowest byte first, whatever the machine's own order: 0x01020304 is written as 04 03 02 01.
    void word(uint32_t w)
    {
        for (int i = 0; i < 4; i++)
            byte(static_cast<uint8_t>(w >> (8 * i)));
    }
    // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes AC 02.
    // The loop runs at least once, so 0 still takes one byte.
    void count(uint32_t v)
    {
        do {
            const uint8_t low = v & 0x7f;
            v >>= 7;
            byte(static_cast<uint8_t>(low | (v ? 0x80 : 0)));
        } while (v);
    }
    // One length byte, then the characters without a terminator. A text over the limit is cut,
    // since READER::text refuses a longer one.
    void text(const std::string &s, size_t limit)
    {
        const size_t n = s.size() < limit ? s.size() : limit;
        byte(static_cast<uint8_t>(n));
        out.insert(out.end(), s.begin(), s.begin() + static_cast<long>(n));
    }
};

// Reads within [p, end) only; the first failure is kept and every later read gives 0.
struct READER {
    const uint8_t *p, *end;
    const char *error = nullptr;
    void fail(const char *why)
    {
        // Keeping the first reason matters because later reads give 0, which can trip further
        // tests; the player should be told the cause and not its after-effects.
        if (!error)
            error = why;
    }
    bool more() const { return !error && p < end; }
    uint8_t byte()
    {
        if (error)
            return 0;
        if (p >= end) {
            fail("it is cut short");
            return 0;
        }
        return *p++;
    }
    // Needs no test of its own: after a failure byte() gives 0, and the caller finds the error
    // set.
    uint32_t word()
    {
        uint32_t w = 0;
        for (int i = 0; i < 4; i++)
            w |= static_cast<uint32_t>(byte()) << (8 * i);
        return w;
    }
    // The inverse of WRITER::count, over at most five bytes. The largest value, 4294967295, is FF
    // FF FF FF 0F.
    uint32_t count()
    {
        uint32_t v = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            const uint8_t b = byte();
            // The fifth byte has room for only the top four bits of 32; any of the bits 0x70 would
            // be shifted out and lost. A fifth byte that asks for a sixth ends the loop and fails
            // in the same way.
            if (shift == 28 && (b & 0x70))
                break;
            v |= static_cast<uint32_t>(b & 0x7f) << shift;
            // The last byte has its top bit clear. A last byte of 0 after others adds nothing, so
            // 80 00 is refused where 00 is the proper form of zero.
            if (!(b & 0x80)) {
                // Written in as few bytes as it takes, so a file reads one way only.
                if (b == 0 && shift > 0)
                    fail("it holds a count not written as the game writes one");
                return v;
            }
        }
        fail("it holds a count too large for any game");
        return 0;
    }
    // Printable text only: it is shown to the player as it is.
    std::string text(size_t limit)
    {
        // The length is a single byte, so even a false one costs at most 255 turns before the
        // limit is tested below.
        const size_t n = byte();
        std::string s;
        for (size_t i = 0; i < n; i++) {
            const uint8_t c = byte();
            if (c < 32 || c == 127)
                fail("it holds a text with control characters");
            s.push_back(static_cast<char>(c));
        }
        if (n > limit)
            fail("it holds a text too long");
        return s;
    }
    // Both ends are allowed. It only records the failure and does not stop the caller, so code
    // after it must not rely on the value until `error` has been checked.
    void range(uint32_t value, uint32_t low, uint32_t high, const char *why)
    {
        if (value < low || value > high)
            fail(why);
    }
};

// The order here is the file format: read_header must take the fields in the same order, and any
// change needs a new GM_REPLAY_FORMAT. The magic and format are six bytes, which gm_decode_replay
// checks itself before read_header runs.
void write_header(WRITER &w, const GM_REPLAY_HEADER &h)
{
    for (uint8_t b : MAGIC)
        w.byte(b);
    w.byte(GM_REPLAY_FORMAT & 0xff);
    w.byte(GM_REPLAY_FORMAT >> 8);
    w.text(h.game_version, GM_REPLAY_TEXT_LENGTH);
    const uint8_t settings[] = {h.mode,        h.start_level, h.destroyer_blocks,
                                h.frenzy_time, h.wild_card,   h.bomb,
                                h.well_w,      h.well_h,      h.frame_rate};
    for (uint8_t b : settings)
        w.byte(b);
    w.word(h.seed);
    w.word(h.score_to_beat);
    w.byte(h.best_minutes);
    w.byte(h.best_seconds);
    w.text(h.theme, GM_REPLAY_TEXT_LENGTH);
    w.text(h.names[0], GM_REPLAY_NAME_LENGTH);
    w.text(h.names[1], GM_REPLAY_NAME_LENGTH);
}

// Reads all the fields first and tests them afterwards. In a file cut short the fields read as 0
// and some tests fail too, but the first error, that it is cut short, is the one kept.
void read_header(READER &r, GM_REPLAY_HEADER &h)
{
    h.game_version = r.text(GM_REPLAY_TEXT_LENGTH);
    h.mode = r.byte();
    h.start_level = r.byte();
    h.destroyer_blocks = r.byte();
    h.frenzy_time = r.byte();
    h.wild_card = r.byte();
    h.bomb = r.byte();
    h.well_w = r.byte();
    h.well_h = r.byte();
    h.frame_rate = r.byte();
    h.seed = r.word();
    h.score_to_beat = r.word();
    h.best_minutes = r.byte();
    h.best_seconds = r.byte();
    h.theme = r.text(GM_REPLAY_TEXT_LENGTH);
    h.names[0] = r.text(GM_REPLAY_NAME_LENGTH);
    h.names[1] = r.text(GM_REPLAY_NAME_LENGTH);
    r.range(h.mode, 0, 8, "its game mode is none of the nine");
    r.range(h.start_level, 0, 9, "its start level is out of range");
    r.range(h.destroyer_blocks, 0, 9, "its block count is out of range");
    r.range(h.frenzy_time, 0, 9, "its time limit is out of range");
    r.range(h.wild_card, 0, 1, "its wild card setting is out of range");
    r.range(h.bomb, 0, 1, "its bomb setting is out of range");
    r.range(h.well_w, 1, 255, "its well has no width");
    r.range(h.well_h, 1, 255, "its well has no height");
    r.range(h.frame_rate, 1, 250, "its frame rate is out of range");
    r.range(h.score_to_beat, 0, 99999, "its score to beat is out of range");
    r.range(h.best_minutes, 0, 99, "its best time is out of range");
    r.range(h.best_seconds, 0, 59, "its best time is out of range");
}

// Opens with TAG_END, which read_events uses up before it calls read_result, so the two functions
// differ by that one byte.
void write_result(WRITER &w, const GM_REPLAY_RESULT &res)
{
    w.byte(TAG_END);
    w.count(res.frames);
    w.count(res.end_frames);
    w.word(res.score[0]);
    w.word(res.score[1]);
    w.byte(res.minutes);
    w.byte(res.seconds);
    // States are negative or 0 and travel as one byte: -1 is written as FF, and the reader's cast
    // to int8_t turns it back.
    w.byte(static_cast<uint8_t>(res.state[0]));
    w.byte(static_cast<uint8_t>(res.state[1]));
    w.byte(res.quit);
    w.byte(res.place);
    w.word(res.check);
}

void read_result(READER &r, GM_REPLAY_RESULT &res)
{
    res.frames = r.count();
    res.end_frames = r.count();
    res.score[0] = r.word();
    res.score[1] = r.word();
    res.minutes = r.byte();
    res.seconds = r.byte();
    res.state[0] = static_cast<int8_t>(r.byte());
    res.state[1] = static_cast<int8_t>(r.byte());
    res.quit = r.byte();
    res.place = r.byte();
    res.check = r.word();
    r.range(res.score[0], 0, 99999, "its final score is out of range");
    r.range(res.score[1], 0, 99999, "its final score is out of range");
    r.range(res.minutes, 0, 99, "its final time is out of range");
    r.range(res.seconds, 0, 59, "its final time is out of range");
    // Only 0, -1 and -2 pass, which are the three values state_name tells apart.
    for (int8_t s : res.state)
        if (s != 0 && s != -1 && s != -2)
            r.fail("its final state is none the game has");
    r.range(res.quit, 0, 1, "its quit flag is out of range");
    r.range(res.place, 0, 10, "its place is out of range");
    r.range(res.end_frames, 0, MAX_FRAMES, "its end screen is longer than any game");
}

// The course, checked as it is read: runs that never cross a check, a check after every
// 60th frame and nowhere else, no prompt after one that quits, and after it only the one
// frame of the loop's iteration it ended.
void read_events(READER &r, GM_REPLAY &replay)
{
    // Decides whether a run has a second input byte. The header has to be read before this; if it
    // failed, the loop below does not run at all.
    const bool two = gm_replay_players(replay.header) == 2;
    uint32_t frames = 0;
    bool check_due = false, quit_seen = false;
    uint32_t after_quit = 0; // the loop's iteration that quit still plays its one frame
    while (!r.error) {
        const uint8_t tag = r.byte();
        if (r.error)
            return;
        // The end tag is the only way out without an error; a course that lacks it runs on until a
        // read fails. The totals are compared only if the result itself was read well.
        if (tag == TAG_END) {
            if (check_due)
                r.fail("it misses a check value");
            read_result(r, replay.result);
            if (!r.error && replay.result.frames != frames)
                r.fail("its frames do not add up");
            if (!r.error && replay.result.quit != (quit_seen ? 1 : 0))
                r.fail("its quit prompt and its result disagree");
            return;
        }
        GM_REPLAY_EVENT e{};
        if (tag < HELD_LIMIT) {
            e.kind = GM_REPLAY_FRAMES;
            e.held[0] = tag;
            // In a one-player file no byte is there for the second player, so reading one would
            // take the first byte of the count.
            e.held[1] = two ? r.byte() : 0;
            if (e.held[1] >= HELD_LIMIT)
                r.fail("it holds inputs no player has");
            e.count = r.count();
            // The frames left before the next check: after 45 frames it is 15, so a run of 15
            // passes and one of 16 is refused. Exactly at a multiple of 60 it is 60 again, which
            // is why check_due is tested as well.
            const uint32_t room = GM_REPLAY_CHECK_FRAMES -
                                  frames % static_cast<uint32_t>(GM_REPLAY_CHECK_FRAMES);
            if (check_due || e.count == 0 || e.count > room)
                r.fail("its frames and check values are out of order");
            // The sum is updated inside the test, so several runs after the quit count together:
            // one run of 1 passes, and a second run of any length fails.
            if (quit_seen && (after_quit += e.count) > 1)
                r.fail("it goes on after its quit");
            frames += e.count;
            // True once the run has filled the room before a check; from then on only a check
            // entry is accepted, not even a prompt or the end.
            check_due = frames % GM_REPLAY_CHECK_FRAMES == 0;
        } else if (tag == TAG_CHECK) {
            e.kind = GM_REPLAY_CHECK;
            e.count = r.word();
            if (!check_due)
                r.fail("its frames and check values are out of order");
            // Cleared at once, so two checks in a row are refused, as is one before the first
            // frame.
            check_due = false;
        } else if (tag == TAG_PROMPT) {
            e.kind = GM_REPLAY_PROMPT;
            e.quit = r.byte();
            e.count = r.count();
            if (check_due || quit_seen || e.quit > 1 || e.count > MAX_FRAMES)
                r.fail("its quit prompt is out of order");
            // Prompts that the player left without quitting may come any number of times; after
            // one that quits, no further prompt is accepted.
            quit_seen = e.quit != 0;
        } else {
            r.fail("it holds an entry of no kind the game writes");
        }
        if (frames > MAX_FRAMES)
            r.fail("it is longer than any game");
        // A failed entry is added too, but the loop then ends and gm_decode_replay empties the
        // whole replay.
        replay.events.push_back(e);
    }
}

const char *state_name(int8_t s) { return s == 0 ? "playing" : s == -1 ? "out" : "won"; }

} // namespace

// Modes 0 to 2 are for one player. The writer and the reader both use this to decide if a run
// carries a second input, so changing it changes how existing files are read.
int gm_replay_players(const GM_REPLAY_HEADER &header) { return header.mode <= 2 ? 1 : 2; }

// Ranges are not checked here: apart from the masked inputs and the cut texts, values are written
// as they are, and a bad one shows only when the file is read.
std::vector<uint8_t> gm_encode_replay(const GM_REPLAY &replay)
{
    WRITER w;
    write_header(w, replay.header);
    const bool two = gm_replay_players(replay.header) == 2;
    for (const GM_REPLAY_EVENT &e : replay.events) {
        switch (e.kind) {
        case GM_REPLAY_FRAMES:
            // The mask keeps the byte below HELD_LIMIT, as stray high bits would make the reader
            // take it for a tag.
            w.byte(e.held[0] & (HELD_LIMIT - 1));
            if (two)
                w.byte(e.held[1] & (HELD_LIMIT - 1));
            w.count(e.count);
            break;
        case GM_REPLAY_CHECK:
            w.byte(TAG_CHECK);
            w.word(e.count);
            break;
        case GM_REPLAY_PROMPT:
            w.byte(TAG_PROMPT);
            w.byte(e.quit);
            w.count(e.count);
            break;
        }
    }
    write_result(w, replay.result);
    // Covers every byte before it, the magic and format included. The sum is computed before
    // word() appends, so it does not include itself.
    w.word(fnv(w.out.data(), w.out.size()));
    return w.out;
}

int gm_decode_replay(const uint8_t *bytes, size_t size, GM_REPLAY *replay, std::string *why)
{
    *replay = GM_REPLAY{};
    // Six bytes are the magic and the format. The size is tested first, which keeps memcmp and the
    // two reads below inside the buffer, also for an empty file.
    if (size < 6 || std::memcmp(bytes, MAGIC, sizeof MAGIC) != 0) {
        *why = "it is not a Gemlorn replay";
        return 0;
    }
    const unsigned format = bytes[4] | bytes[5] << 8;
    // Tested before the size limit and the check sum, so a file of another format is reported as
    // such and not as damaged.
    if (format != GM_REPLAY_FORMAT) {
        char text[96];
        std::snprintf(text, sizeof text, "it is of replay format %u, and this game reads format %u",
                      format, unsigned{GM_REPLAY_FORMAT});
        *why = text;
        return 0;
    }
    if (size > GM_REPLAY_MAX_BYTES) {
        *why = "it is larger than any replay";
        return 0;
    }
    READER r{bytes + 6, bytes + size};
    read_header(r, replay->header);
    read_events(r, *replay);
    // The check sum covers the bytes up to here, so the position has to be taken before word()
    // moves past it.
    const size_t body = static_cast<size_t>(r.p - bytes);
    const uint32_t stored = r.word();
    if (!r.error && r.p != r.end)
        r.fail("it goes on after its end");
    // Compared last, so a damaged file that already broke a rule is reported with that more exact
    // reason. This step catches changes that still make a valid course, such as another input in a
    // run.
    if (!r.error && stored != fnv(bytes, body))
        r.fail("it is damaged: its check sum does not match");
    // Empties the replay again, so a caller that overlooks the result finds no half-read game in
    // it.
    if (r.error) {
        *why = r.error;
        *replay = GM_REPLAY{};
        return 0;
    }
    return 1;
}

int gm_read_replay(const char *path, GM_REPLAY *replay, std::string *why)
{
    // Never waits on a pipe, and takes only a plain file.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    // Looks at the opened descriptor and not at the path, so the file tested is the one read, even
    // if the name is given to another file in between.
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *why = fd < 0 ? std::strerror(errno) : "it is not a plain file";
        if (fd >= 0)
            close(fd);
        return 0;
    }
    // Tested before the buffer is made, so a huge file cannot claim memory of its own size.
    if (static_cast<unsigned long long>(st.st_size) > GM_REPLAY_MAX_BYTES) {
        close(fd);
        *why = "it is larger than any replay";
        return 0;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
    size_t got = 0;
    // read may return less than asked, so it goes on until the buffer is full. An error or an
    // early end just leaves `got` smaller, and decoding then refuses the file as cut short.
    while (got < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    close(fd);
    return gm_decode_replay(bytes.data(), got, replay, why);
}

std::string gm_describe_replay(const GM_REPLAY &replay)
{
    const GM_REPLAY_HEADER &h = replay.header;
    const GM_REPLAY_RESULT &res = replay.result;
    const bool two = gm_replay_players(h) == 2;
    char text[2048];
    // The time limit runs in half minutes from index 0: index 0 gives 0:30, index 1 gives 1:00 and
    // index 2 gives 1:30. The start level is shown from 1, and the remainders keep the indexes
    // inside their tables for a replay that was not read from a file.
    int n = std::snprintf(
        text, sizeof text,
        "replay format: %u\ngame version: %s\nmode: %s\nstart level: %d\n"
        "destroyer blocks: %d\nfrenzy time: %d:%02d\nwild card: %s\nbomb: %s\nwell: %d x %d\n"
        "frame rate: %d\nseed: %u\nscore to beat: %u\nbest time: %02d:%02d\ntheme: %s\n",
        unsigned{GM_REPLAY_FORMAT}, h.game_version.c_str(), mode_names[h.mode % 9],
        h.start_level + 1, block_counts[h.destroyer_blocks % 10], (h.frenzy_time + 1) / 2,
        (h.frenzy_time % 2) ? 0 : 30, h.wild_card ? "on" : "off", h.bomb ? "on" : "off", h.well_w,
        h.well_h, h.frame_rate, h.seed, h.score_to_beat, h.best_minutes, h.best_seconds,
        h.theme.c_str());
    // snprintf returns the length the text would have had, so `n` may pass the end of the buffer.
    // Each append tests it first; otherwise the pointer and the remaining size would both be
    // wrong.
    for (int p = 0; p < 2; p++)
        if (!h.names[p].empty() && n < static_cast<int>(sizeof text))
            n += std::snprintf(text + n, sizeof text - n, "player %d: %s\n", p + 1,
                               h.names[p].c_str());
    if (n < static_cast<int>(sizeof text))
        n += std::snprintf(text + n, sizeof text - n,
                           "frames: %u\nend screen frames: %u\nquit: %s\n", res.frames,
                           res.end_frames, res.quit ? "yes" : "no");
    if (n < static_cast<int>(sizeof text)) {
        if (two)
            n += std::snprintf(text + n, sizeof text - n, "scores: %u %u\nstates: %s %s\n",
                               res.score[0], res.score[1], state_name(res.state[0]),
                               state_name(res.state[1]));
        else
            n += std::snprintf(text + n, sizeof text - n, "score: %u\nstate: %s\n", res.score[0],
                               state_name(res.state[0]));
    }
    if (n < static_cast<int>(sizeof text)) {
        n += std::snprintf(text + n, sizeof text - n, "clock: %02d:%02d\n", res.minutes,
                           res.seconds);
        // Two-player games enter no table, so a place is shown only for one player, counted from
        // 1.
        if (!two && n < static_cast<int>(sizeof text)) {
            if (res.place < 10)
                std::snprintf(text + n, sizeof text - n, "place: %d\n", res.place + 1);
            else
                std::snprintf(text + n, sizeof text - n, "place: none\n");
        }
    }
    return text;
}
