// replay_files_test.cpp -- the replay file: what is written is read back as it was; a file
// that is damaged, cut short, of another format or of no replay is refused and says why;
// the replays of a table's rows move down with the rows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "replay/recorder.h"
#include "replay/replay_file.h"
#include "store/scores.h"
#include "support/test_files.h"

namespace {

// A short two-player game: runs, checks after frames 60 and 120, a prompt that resumes and
// one that quits, then the frame of that loop's iteration.
GM_REPLAY small_replay()
{
    GM_REPLAY r{};
    r.header.game_version = "1.35";
    r.header.mode = 7;
    r.header.start_level = 2;
    r.header.destroyer_blocks = 1;
    r.header.frenzy_time = 3;
    r.header.wild_card = 1;
    r.header.bomb = 1;
    r.header.well_w = 6;
    r.header.well_h = 13;
    r.header.frame_rate = 60;
    r.header.seed = 0xdeadbeef;
    r.header.theme = "gm.gtz";
    r.events = {
        {GM_REPLAY_FRAMES, {4, 0}, 0, 40},  {GM_REPLAY_PROMPT, {0, 0}, 0, 300},
        {GM_REPLAY_FRAMES, {1, 12}, 0, 20}, {GM_REPLAY_CHECK, {0, 0}, 0, 0x12345678},
        {GM_REPLAY_FRAMES, {0, 31}, 0, 60}, {GM_REPLAY_CHECK, {0, 0}, 0, 0x9abcdef0},
        {GM_REPLAY_FRAMES, {16, 2}, 0, 7},  {GM_REPLAY_PROMPT, {0, 0}, 1, 3},
        {GM_REPLAY_FRAMES, {16, 2}, 0, 1},
    };
    r.result = GM_REPLAY_RESULT{128, 0, {1234, 99999}, 2, 8, {-1, 0}, 1, 10, 0x0badf00d};
    return r;
}

bool same(const GM_REPLAY &a, const GM_REPLAY &b)
{
    return gm_encode_replay(a) == gm_encode_replay(b) &&
           gm_describe_replay(a) == gm_describe_replay(b);
}

TEST(ReplayFile, WhatIsWrittenIsReadBack)
{
    const GM_REPLAY r = small_replay();
    const std::vector<uint8_t> bytes = gm_encode_replay(r);
    GM_REPLAY back;
    std::string why;
    ASSERT_EQ(gm_decode_replay(bytes.data(), bytes.size(), &back, &why), 1) << why;
    EXPECT_TRUE(same(r, back));
    EXPECT_EQ(back.events.size(), r.events.size());
    EXPECT_EQ(back.result.score[1], 99999u);
    EXPECT_EQ(back.events[2].held[1], 12);
    EXPECT_NE(gm_describe_replay(back).find("scores: 1234 99999"), std::string::npos);
}

// Every way a file can be wrong is refused with the reason a player reads.
TEST(ReplayFile, WrongFilesAreRefusedAndSayWhy)
{
    const std::vector<uint8_t> good = gm_encode_replay(small_replay());
    struct CASE {
        const char *name;
        std::vector<uint8_t> (*make)(std::vector<uint8_t>);
        const char *why;
    };
    const CASE cases[] = {
        {"empty", [](std::vector<uint8_t>) { return std::vector<uint8_t>{}; }, "not a Gemlorn"},
        {"a score file",
         [](std::vector<uint8_t> b) {
             b[0] = 'H', b[1] = 'S', b[2] = 'C';
             return b;
         },
         "not a Gemlorn"},
        {"another format",
         [](std::vector<uint8_t> b) {
             b[4] = 2;
             return b;
         },
         "format 2"},
        {"cut in its header",
         [](std::vector<uint8_t> b) { return std::vector<uint8_t>(b.begin(), b.begin() + 12); },
         "cut short"},
        {"cut in its course",
         [](std::vector<uint8_t> b) { return std::vector<uint8_t>(b.begin(), b.begin() + 60); },
         "cut short"},
        {"without its check sum",
         [](std::vector<uint8_t> b) {
             b.resize(b.size() - 4);
             return b;
         },
         "cut short"},
        {"one byte changed in its results",
         [](std::vector<uint8_t> b) {
             b[b.size() - 6] ^= 1;
             return b;
         },
         "damaged"},
        {"one byte changed in its seed",
         [](std::vector<uint8_t> b) {
             b[25] ^= 0x40;
             return b;
         },
         "damaged"},
        {"a byte more",
         [](std::vector<uint8_t> b) {
             b.push_back(0);
             return b;
         },
         "goes on after its end"},
        {"a tenth mode",
         [](std::vector<uint8_t> b) {
             b[11] = 9;
             return b;
         },
         "none of the nine"},
    };
    for (const CASE &c : cases) {
        const std::vector<uint8_t> bytes = c.make(good);
        GM_REPLAY r;
        std::string why;
        EXPECT_EQ(gm_decode_replay(bytes.data(), bytes.size(), &r, &why), 0) << c.name;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
        EXPECT_TRUE(r.events.empty()) << c.name << ": nothing of it is kept";
    }
}

// A course the game could not have played is refused even with a right check sum.
TEST(ReplayFile, CoursesNoGameMakesAreRefused)
{
    struct CASE {
        const char *name;
        void (*spoil)(GM_REPLAY &);
    };
    const CASE cases[] = {
        {"a check missing after frame 60",
         [](GM_REPLAY &r) { r.events.erase(r.events.begin() + 3); }},
        {"a check after frame 40",
         [](GM_REPLAY &r) {
             r.events.insert(r.events.begin() + 1, {GM_REPLAY_CHECK, {0, 0}, 0, 1});
         }},
        {"frames that do not add up", [](GM_REPLAY &r) { r.result.frames++; }},
        {"a run of no frames", [](GM_REPLAY &r) { r.events[0].count = 0; }},
        {"a run across a check", [](GM_REPLAY &r) { r.events[2].count = 30; }},
        {"two frames after the quit", [](GM_REPLAY &r) { r.events.back().count = 2; }},
        {"a quit the result does not know", [](GM_REPLAY &r) { r.result.quit = 0; }},
        {"a name of control characters", [](GM_REPLAY &r) { r.header.names[0] = "a\nb"; }},
        {"a state no game has", [](GM_REPLAY &r) { r.result.state[1] = 3; }},
    };
    for (const CASE &c : cases) {
        GM_REPLAY r = small_replay();
        c.spoil(r);
        const std::vector<uint8_t> bytes = gm_encode_replay(r);
        GM_REPLAY back;
        std::string why;
        EXPECT_EQ(gm_decode_replay(bytes.data(), bytes.size(), &back, &why), 0) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
}

// The replays folder beside gm.hs of a game folder of the test's own.
struct RowReplays : testing::Test {
    std::string old_dir, dir;
    void SetUp() override
    {
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        old_dir = here;
        char pattern[] = "/tmp/gm_rows_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_EQ(chdir(dir.c_str()), 0);
        gm_reset_scores();
    }
    void TearDown() override
    {
        ASSERT_EQ(chdir(old_dir.c_str()), 0);
        const std::string rm = "rm -rf " + dir;
        ASSERT_EQ(std::system(rm.c_str()), 0);
    }
    // A finished Classic game of the score, entered at the place as a score entry does.
    void enter(uint32_t score, const char *name)
    {
        gm_last_replay = small_replay();
        gm_last_replay.header.mode = 0;
        gm_last_replay.events = {{GM_REPLAY_FRAMES, {4, 0}, 0, 10}};
        gm_last_replay.result = GM_REPLAY_RESULT{10, 0, {score, 0}, 0, 10, {-1, 0}, 0, 0, 0};
        const int place = gm_place_score(GM_RESULT{0, score, 0, 10}, &gm_scores);
        gm_make_room(GM_RESULT{0, score, 0, 10}, &gm_scores, place);
        std::strcpy(gm_scores.classic_name[place], name);
        ASSERT_EQ(gm_keep_row_replay(&gm_scores, TABLE_CLASSIC, place), 1) << name;
    }
    // The score of each row whose replay is its own, 0 for a row without one.
    std::vector<uint32_t> rows_with_replays()
    {
        std::vector<uint32_t> out;
        for (int place = 0; place < SCORE_PLACES; place++) {
            GM_REPLAY r;
            std::string why;
            out.push_back(gm_read_row_replay(&gm_scores, TABLE_CLASSIC, place, &r, &why)
                              ? r.result.score[0]
                              : 0);
        }
        return out;
    }
};

TEST_F(RowReplays, MoveDownWithTheirRows)
{
    enter(3500, "second"); // place 1 of the default table (4000 3000 ...)
    enter(5000, "first");  // place 0: the 3500 goes to place 2
    enter(2700, "fourth"); // place 3 (5000 4000 3500 3000 ...)
    EXPECT_EQ(rows_with_replays(), (std::vector<uint32_t>{5000, 0, 3500, 0, 2700, 0, 0, 0, 0, 0}));
    EXPECT_EQ(gm_row_replay_name(TABLE_CLASSIC, 0), "classic-1.gmr");
    GM_REPLAY last;
    std::string why;
    ASSERT_EQ(gm_read_last_replay(&last, &why), 1) << why;
    EXPECT_EQ(last.header.names[0], "fourth");
    EXPECT_EQ(last.result.score[0], 2700u);
}

TEST_F(RowReplays, TheTenthRowsReplayIsDroppedAndNoneIsTakenForAnothersRow)
{
    for (int i = 0; i < 10; i++)
        enter(10000 + 100 * i, "x");
    EXPECT_EQ(rows_with_replays()[9], 10000u);
    enter(20000, "top");
    const std::vector<uint32_t> rows = rows_with_replays();
    EXPECT_EQ(rows[0], 20000u);
    EXPECT_EQ(rows[9], 10100u) << "the old tenth row's replay is gone with it";
    // A row whose file is of another result (the table was reset) has no replay.
    gm_reset_scores();
    EXPECT_EQ(rows_with_replays(), std::vector<uint32_t>(10, 0));
}

} // namespace
