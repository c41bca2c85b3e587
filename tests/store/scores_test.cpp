// scores_test.cpp -- the high-score tables: defaults, ranking, making room, the file's
// layout, damaged files, a failed save, and saves killed part way.
#include <allegro.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "store/config.h"
#include "store/saved_file.h"
#include "store/scores.h"
#include "support/test_files.h"

namespace {

// Checks the high-score tables in memory and on disk. The tests work mostly on the global
// gm_scores, which the fixture resets to the default tables before each test and frees afterwards,
// while loads go into separate records so that old values cannot pass for loaded ones. Ranking and
// making room depend on the options chosen as well as on the result. The file tests build whole,
// cut or damaged files byte by byte, and the last one kills a saving child process again and again
// to show that a save takes effect completely or not at all.
struct TIME {
    int minutes;
    int seconds;
};

// Both selections start at 1, which picks the second destroyer table (100 blocks) and the second
// frenzy table (1:00). A test that changes them needs no clean-up, since SetUp sets them again.
class Scores : public testing::Test {
protected:
    void SetUp() override
    {
        gm_options.destroyer_blocks = 1;
        gm_options.frenzy_time = 1;
        gm_reset_scores();
    }
    void TearDown() override { gm_destroy_scores(&gm_scores); }
};

std::vector<int> classic_scores()
{
    return {std::begin(gm_scores.classic_score), std::end(gm_scores.classic_score)};
}
std::vector<int> frenzy_scores(int t)
{
    return {std::begin(gm_scores.frenzy_score[t]), std::end(gm_scores.frenzy_score[t])};
}
// Joins the separate minutes and seconds into text such as 3:00, adding a zero before seconds
// under ten, so that a failed comparison prints readable times.
std::vector<std::string> destroyer_times(int b)
{
    std::vector<std::string> out;
    for (int p = 0; p < SCORE_PLACES; p++)
        out.push_back(std::to_string(gm_scores.destroyer_minutes[b][p]) + ":" +
                      (gm_scores.destroyer_seconds[b][p] < 10 ? "0" : "") +
                      std::to_string(gm_scores.destroyer_seconds[b][p]));
    return out;
}

TEST_F(Scores, DefaultsAreTheWorkedTables)
{
    using V = std::vector<int>;
    using S = std::vector<std::string>;
    EXPECT_EQ(classic_scores(), (V{4000, 3000, 2500, 1800, 1400, 1000, 800, 600, 400, 200}));
    EXPECT_EQ(frenzy_scores(0), (V{300, 250, 200, 180, 160, 140, 100, 80, 60, 40}));
    EXPECT_EQ(frenzy_scores(1), (V{600, 500, 400, 360, 320, 280, 200, 160, 120, 80}));
    // The tables checked here grow with their index: frenzy table t is t + 1 times the first, so
    // 300 becomes 3000 at t = 9. Destroyer times grow the same way, 0:40 becoming 400 seconds, or
    // 6:40.
    EXPECT_EQ(frenzy_scores(9), (V{3000, 2500, 2000, 1800, 1600, 1400, 1000, 800, 600, 400}));
    EXPECT_EQ(destroyer_times(0),
              (S{"0:40", "0:50", "1:10", "1:30", "2:00", "2:30", "3:10", "3:50", "4:40", "5:30"}));
    EXPECT_EQ(destroyer_times(1),
              (S{"1:20", "1:40", "2:20", "3:00", "4:00", "5:00", "6:20", "7:40", "9:20", "11:00"}));
    EXPECT_EQ(destroyer_times(9).front(), "6:40");
    EXPECT_EQ(destroyer_times(9).back(), "55:00");
    EXPECT_STREQ(gm_scores.classic_name[0], "D7 Evazuder");
    EXPECT_STREQ(gm_scores.frenzy_name[9][9], "D7 Evazuder");
    EXPECT_STREQ(gm_scores.destroyer_name[4][7], "D7 Evazuder");
}

// A result lists mode, score, minutes and seconds. The modes used are 0 classic, 1 destroyer, 2
// frenzy and 3 two players. Places count from 0, and 10 means the result enters no table.
struct RANK_CASE {
    const char *name;
    int blocks, time; // the menus' selections
    GM_RESULT result;
    int place;
};

TEST_F(Scores, ResultsRankInTheirOwnTable)
{
    // An equal result goes above the one it equals. A score of 1500 passes 1400 but not 1800 and
    // gets place 4. In the 50-block table 3:00 is slower than 2:30 at place 5 but faster than
    // 3:10, so it gets place 6.
    const RANK_CASE cases[] = {
        {"classic equal to first takes first", 1, 1, {0, 4000, 0, 0}, 0},
        {"classic above everything", 1, 1, {0, 99999, 0, 0}, 0},
        {"classic between fourth and fifth", 1, 1, {0, 1500, 0, 0}, 4},
        {"classic equal to tenth takes tenth", 1, 1, {0, 200, 0, 0}, 9},
        {"classic below tenth", 1, 1, {0, 199, 0, 0}, 10},
        {"frenzy 1:00 equal to 360", 1, 1, {2, 360, 0, 0}, 3},
        {"frenzy 0:30 table for the same score", 1, 0, {2, 360, 0, 0}, 0},
        {"frenzy 5:00 table for the same score", 1, 9, {2, 360, 0, 0}, 10},
        {"destroyer 100 equal to 3:00", 1, 1, {1, 0, 3, 0}, 3},
        {"destroyer 100 a second faster", 1, 1, {1, 0, 2, 59}, 3},
        {"destroyer 100 a second slower", 1, 1, {1, 0, 3, 1}, 4},
        {"destroyer 100 slower than all", 1, 1, {1, 0, 11, 1}, 10},
        {"destroyer 50 table for 3:00", 0, 1, {1, 0, 3, 0}, 6},
        {"two-player mode enters nothing", 1, 1, {3, 99999, 0, 0}, 10},
    };
    for (const RANK_CASE &c : cases) {
        // The selections choose the table, so the same 360 points give place 3, 0 or 10 depending
        // on the time limit.
        gm_options.destroyer_blocks = c.blocks;
        gm_options.frenzy_time = c.time;
        EXPECT_EQ(gm_place_score(c.result, &gm_scores), c.place) << c.name;
    }
}

// The score a game has to beat is the best of the table the same game would be ranked in.
TEST_F(Scores, ScoreToBeatIsTheBestOfTheGamesOwnTable)
{
    struct CASE {
        const char *name;
        int mode, frenzy_time;
        bool has_one;
        uint32_t best;
    };
    // Frenzy has ten tables, so a limit of 10 or -1 lies just outside either end and has to be
    // refused before it is used as an index.
    const CASE cases[] = {
        {"classic", 0, 1, true, 4000},
        {"frenzy by its time limit", 2, 1, true, 600},
        {"frenzy at the longest limit", 2, 9, true, 3000},
        {"destroyer is ranked by time", 1, 1, false, 0},
        {"two players keep no table", 3, 1, false, 0},
        {"a damaged time limit names no table", 2, 10, false, 0},
        {"a negative one neither", 2, -1, false, 0},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        gm_options.frenzy_time = c.frenzy_time;
        // 12345 is none of the expected bests, so finding it afterwards shows that the function
        // left the output alone.
        uint32_t best = 12345;
        EXPECT_EQ(gm_score_to_beat(c.mode, &gm_scores, &best), c.has_one);
        EXPECT_EQ(best, c.has_one ? c.best : 12345u) << "untouched without a table";
    }
    gm_options.frenzy_time = 1;
    // Stored as -1, the value reads as 0xffffffff when taken as unsigned, the largest score there
    // can be.
    gm_scores.classic_score[0] = -1; // compared unsigned, as scores are
    uint32_t best = 0;
    ASSERT_TRUE(gm_score_to_beat(0, &gm_scores, &best));
    EXPECT_EQ(best, 0xffffffffu);
}

TEST_F(Scores, ScoresCompareUnsigned)
{
    // A stored negative score reads as a huge unsigned one: nothing beats it.
    gm_scores.classic_score[0] = -1;
    // 99999 loses to the huge first entry but beats the 3000 below it, hence place 1.
    EXPECT_EQ(gm_place_score({0, 99999, 0, 0}, &gm_scores), 1);
}

struct ROOM_CASE {
    int place;
    std::vector<int> classic;
};

TEST_F(Scores, MakingRoomMovesTheRowsBelowDown)
{
    // The last row falls off each time. At place 4, 1400 and the rows after it move down one, and
    // the old tenth score of 200 is gone.
    const ROOM_CASE cases[] = {
        {0, {777, 4000, 3000, 2500, 1800, 1400, 1000, 800, 600, 400}},
        {4, {4000, 3000, 2500, 1800, 777, 1400, 1000, 800, 600, 400}},
        {9, {4000, 3000, 2500, 1800, 1400, 1000, 800, 600, 400, 777}},
    };
    for (const ROOM_CASE &c : cases) {
        // Each case needs the full default table again, because making room has already lost a
        // row.
        gm_reset_scores();
        // Numbered names show whether the names move together with their scores.
        for (int p = 0; p < SCORE_PLACES; p++)
            std::snprintf(gm_scores.classic_name[p], SCORE_NAME_SIZE, "row %d", p);
        gm_make_room({0, 777, 0, 0}, &gm_scores, c.place);
        EXPECT_EQ(classic_scores(), c.classic) << "place " << c.place;
        // The score is filled in but the name is left empty, and the row's old text must not
        // remain in it.
        EXPECT_STREQ(gm_scores.classic_name[c.place], "") << "place " << c.place;
        for (int p = 0; p < SCORE_PLACES; p++) {
            if (p == c.place)
                continue;
            // Rows above the new one keep their number. A row below it came from one higher up, so
            // after an insert at 4, row 5 holds the name that was in row 4.
            const std::string was = "row " + std::to_string(p < c.place ? p : p - 1);
            EXPECT_EQ(gm_scores.classic_name[p], was) << "place " << c.place << " row " << p;
        }
    }
}

TEST_F(Scores, MakingRoomInTimedTablesUsesTheChosenTable)
{
    gm_options.destroyer_blocks = 1;
    // 2:59 is one second faster than the 3:00 at place 3, so it takes that place and 11:00 drops
    // off the end.
    gm_make_room({1, 0, 2, 59}, &gm_scores, 3);
    EXPECT_EQ(destroyer_times(1),
              (std::vector<std::string>{"1:20", "1:40", "2:20", "2:59", "3:00", "4:00", "5:00",
                                        "6:20", "7:40", "9:20"}));
    EXPECT_STREQ(gm_scores.destroyer_name[1][3], "");
    EXPECT_EQ(destroyer_times(0)[3], "1:30"); // other tables untouched

    gm_options.frenzy_time = 9;
    gm_make_room({2, 5000, 0, 0}, &gm_scores, 0);
    EXPECT_EQ(frenzy_scores(9).front(), 5000);
    // The last score was 400; with everything moved down one, 600 is now at the end.
    EXPECT_EQ(frenzy_scores(9).back(), 600);
    EXPECT_EQ(frenzy_scores(1).front(), 600);
}

// A name buffer holding only the text: the file keeps the bytes behind a terminator too.
template <typename... A> void put_name(char *name, const char *format, A... args)
{
    // Clearing the whole buffer removes what a longer earlier name left behind, which would
    // otherwise reach the file and break the byte comparisons.
    std::memset(name, 0, SCORE_NAME_SIZE);
    std::snprintf(name, SCORE_NAME_SIZE, format, args...);
}

// A record with a distinct value in every field, so that misplaced fields show.
void fill_distinct(GM_SCORES *sp)
{
    for (int p = 0; p < SCORE_PLACES; p++) {
        put_name(sp->classic_name[p], "classic %d", p);
        sp->classic_score[p] = 1000000 + p;
        for (int t = 0; t < 10; t++) {
            put_name(sp->frenzy_name[t][p], "frenzy %d %d", t, p);
            // Table and place both show in the number: table 3, place 7 gives 2000307.
            sp->frenzy_score[t][p] = 2000000 + t * 100 + p;
            put_name(sp->destroyer_name[t][p], "destroyer %d %d", t, p);
            sp->destroyer_minutes[t][p] = static_cast<uint8_t>(t * 10 + p);
            // The largest value is 9 * 5 + 9 = 54. It has to stay below 60, or loading would
            // replace the time with the row's default.
            sp->destroyer_seconds[t][p] = static_cast<uint8_t>(p * 5 + t);
        }
    }
}

// The text must be no longer than SCORE_NAME_SIZE, since the copy into the buffer is not checked.
BYTES name_bytes(const char *text)
{
    BYTES b(SCORE_NAME_SIZE, 0);
    std::memcpy(b.data(), text, std::strlen(text));
    return b;
}

// The range is not checked either, so a caller has to know the size first, as the layout test does
// with its ASSERT.
BYTES slice(const BYTES &b, size_t at, size_t n)
{
    return BYTES(b.begin() + at, b.begin() + at + n);
}

TEST_F(Scores, FileHasTheFixedLayout)
{
    fill_distinct(&gm_scores);
    const std::string path = test_temp_path("layout.hs");
    ASSERT_EQ(gm_save_scores(&gm_scores, path.c_str()), 1);
    const BYTES b = read_file_bytes(path);
    // 4 bytes of magic, 10 classic and 100 frenzy rows of 25 bytes, and 100 destroyer rows of 23
    // bytes make 4 + 250 + 2500 + 2300 = 5054.
    ASSERT_EQ(b.size(), 5054u);
    EXPECT_EQ(slice(b, 0, 4), (BYTES{0x48, 0x53, 0x43, 0x15}));
    EXPECT_EQ(slice(b, 4, 21), name_bytes("classic 0"));
    // Scores are stored with the lowest byte first: 1000000 is 0x0F4240, so 0x40 leads.
    EXPECT_EQ(slice(b, 25, 4), (BYTES{0x40, 0x42, 0x0F, 0x00})); // 1000000
    EXPECT_EQ(slice(b, 4 + 9 * 25, 21), name_bytes("classic 9"));
    EXPECT_EQ(slice(b, 254, 21), name_bytes("frenzy 0 0"));
    EXPECT_EQ(slice(b, 254 + 21, 4), (BYTES{0x80, 0x84, 0x1E, 0x00})); // 2000000
    // Frenzy rows run table by table. Table 3, place 7 is row 37, which starts at 254 + 925 =
    // 1179.
    EXPECT_EQ(slice(b, 254 + (3 * 10 + 7) * 25, 21), name_bytes("frenzy 3 7"));
    EXPECT_EQ(slice(b, 2754, 21), name_bytes("destroyer 0 0"));
    const size_t row = 2754 + (6 * 10 + 4) * 23; // block index 6, place 4
    EXPECT_EQ(slice(b, row, 21), name_bytes("destroyer 6 4"));
    // Minutes are 6 * 10 + 4 = 64 and seconds 4 * 5 + 6 = 26, one byte each straight after the
    // name.
    EXPECT_EQ(slice(b, row + 21, 2), (BYTES{64, 26}));
    EXPECT_EQ(slice(b, 5054 - 23, 21), name_bytes("destroyer 9 9"));

    // Read into a fresh record, the file gives every field back.
    GM_SCORES back{};
    ASSERT_EQ(gm_load_scores(&back, path.c_str()), 1);
    const std::string again = test_temp_path("layout-again.hs");
    ASSERT_EQ(gm_save_scores(&back, again.c_str()), 1);
    // Saving the loaded record and comparing the two files covers every field at once, including
    // those not picked out above.
    EXPECT_EQ(read_file_bytes(again), b);
    gm_destroy_scores(&back);
}

TEST_F(Scores, MissingFileOrWrongMagicLeavesTheRecordUntouched)
{
    // The length is right, so only the magic can be the reason for refusing the file.
    BYTES file(5054, 'x');
    // Each differs from HSC and 21 in one way: the last byte, the case of the letters, or the
    // letters themselves.
    const BYTES magics[] = {{'H', 'S', 'C', 20}, {'h', 's', 'c', 21}, {'C', 'F', 'G', 21}};
    for (const BYTES &magic : magics) {
        std::copy(magic.begin(), magic.end(), file.begin());
        const std::string path = write_temp_file("magic.hs", file);
        GM_SCORES fresh{};
        fresh.classic_score[0] = 12345;
        EXPECT_EQ(gm_load_scores(&fresh, path.c_str()), 0);
        EXPECT_EQ(fresh.classic_score[0], 12345);
        EXPECT_EQ(fresh.classic_name[0], nullptr); // nothing was allocated
    }
    GM_SCORES fresh{};
    EXPECT_EQ(gm_load_scores(&fresh, test_temp_path("absent.hs").c_str()), 0);
    EXPECT_EQ(fresh.classic_name[0], nullptr);
    EXPECT_EQ(gm_load_scores(&fresh, write_temp_file("empty.hs", {}).c_str()), 0);
}

// Every name ends within its buffer and every time is a real minutes-and-seconds pair.
void expect_sound(GM_SCORES *sp, const std::string &what)
{
    for (int t = 0; t < 10; t++)
        for (int p = 0; p < SCORE_PLACES; p++) {
            // memchr stops at the buffer's end, so a name without a terminator is found without
            // reading past it.
            EXPECT_NE(std::memchr(sp->frenzy_name[t][p], 0, SCORE_NAME_SIZE), nullptr) << what;
            EXPECT_NE(std::memchr(sp->destroyer_name[t][p], 0, SCORE_NAME_SIZE), nullptr) << what;
            EXPECT_LT(sp->destroyer_seconds[t][p], 60) << what;
        }
    for (int p = 0; p < SCORE_PLACES; p++)
        EXPECT_NE(std::memchr(sp->classic_name[p], 0, SCORE_NAME_SIZE), nullptr) << what;
}

// A file whose names fill all 21 bytes and whose seconds are all out of range.
BYTES hostile_file()
{
    BYTES b = {'H', 'S', 'C', 21};
    // Classic and frenzy rows have the same shape, a name and a four-byte score, so one loop
    // writes all 110.
    for (int i = 0; i < 10 + 100; i++) {
        b.insert(b.end(), SCORE_NAME_SIZE, 'N');
        b.insert(b.end(), {0x39, 0x30, 0, 0}); // 12345
    }
    for (int i = 0; i < 100; i++) {
        b.insert(b.end(), SCORE_NAME_SIZE, 'N');
        b.push_back(7);
        // The seconds run from 60 to 159: each is out of range, and each still fits in a byte.
        b.push_back(60 + i);
    }
    return b;
}

TEST_F(Scores, DamagedFileKeepsNamesTerminatedAndTimesValid)
{
    GM_SCORES sp{};
    const std::string path = write_temp_file("hostile.hs", hostile_file());
    // Damage inside the rows does not make the load fail; only the bad fields are repaired.
    ASSERT_EQ(gm_load_scores(&sp, path.c_str()), 1);
    expect_sound(&sp, "hostile");
    // The file had 21 letters, and the last one gives way to the terminator.
    EXPECT_EQ(std::string(sp.classic_name[0]), std::string(20, 'N'));
    EXPECT_EQ(sp.frenzy_score[9][9], 12345);
    // A bad time takes the row's default time.
    EXPECT_EQ(sp.destroyer_minutes[1][0], 1);
    // The file said 7 minutes and 70 seconds. Both parts are replaced together, giving the default
    // 1:20 and not 7:20.
    EXPECT_EQ(sp.destroyer_seconds[1][0], 20);
    EXPECT_EQ(sp.destroyer_minutes[9][9], 55);
    EXPECT_EQ(sp.destroyer_seconds[9][9], 0);
    gm_destroy_scores(&sp);
}

struct CUT_CASE {
    const char *name;
    size_t length;
    int classic0;        // classic_score[0] after reading
    const char *frenzy0; // frenzy_name[0][0]
    TIME destroyer99;    // destroyer time [9][9]
};

TEST_F(Scores, ShortFileKeepsWhatItHoldsAndDefaultsTheRest)
{
    fill_distinct(&gm_scores);
    const std::string whole_path = test_temp_path("whole.hs");
    ASSERT_EQ(gm_save_scores(&gm_scores, whole_path.c_str()), 1);
    const BYTES whole = read_file_bytes(whole_path);
    // A field counts only when all of it is there: at 27 bytes half the first score is present and
    // 4000 stays. Fields before the cut survive, so frenzy 0 0 is kept although its score is cut.
    // Minutes and seconds count as one: without the very last byte the time is 55:00, not 99:00.
    const CUT_CASE cases[] = {
        {"magic only", 4, 4000, "D7 Evazuder", {55, 0}},
        {"inside the first name", 15, 4000, "D7 Evazuder", {55, 0}},
        {"between a name and its score", 25, 4000, "D7 Evazuder", {55, 0}},
        {"inside the first score", 27, 4000, "D7 Evazuder", {55, 0}},
        {"classic complete", 254, 1000000, "D7 Evazuder", {55, 0}},
        {"inside the frenzy tables", 254 + 21 + 2, 1000000, "frenzy 0 0", {55, 0}},
        {"between minutes and seconds", 5054 - 1, 1000000, "frenzy 0 0", {55, 0}},
        {"whole", 5054, 1000000, "frenzy 0 0", {99, 54}},
    };
    for (const CUT_CASE &c : cases) {
        const std::string path =
            write_temp_file("cut.hs", BYTES(whole.begin(), whole.begin() + c.length));
        // A new record for each case, so that nothing loaded from a longer file can hide a missing
        // default.
        GM_SCORES sp{};
        ASSERT_EQ(gm_load_scores(&sp, path.c_str()), 1) << c.name;
        expect_sound(&sp, c.name);
        EXPECT_EQ(sp.classic_score[0], c.classic0) << c.name;
        EXPECT_STREQ(sp.frenzy_name[0][0], c.frenzy0) << c.name;
        EXPECT_EQ(sp.destroyer_minutes[9][9], c.destroyer99.minutes) << c.name;
        EXPECT_EQ(sp.destroyer_seconds[9][9], c.destroyer99.seconds) << c.name;
        gm_destroy_scores(&sp);
    }
}

TEST_F(Scores, FailedSaveLeavesTheOldFileAsItWas)
{
    const std::string path = test_temp_path("kept.hs");
    ASSERT_EQ(gm_save_scores(&gm_scores, path.c_str()), 1);
    const BYTES before = read_file_bytes(path);
    // The tables now differ from the saved file, so a partly written save would show in the
    // comparison below.
    fill_distinct(&gm_scores);
    // The disk is full: the last bytes of the file cannot be written.
    int saved = -1;
    // 4096 lies below the file's 5054 bytes, so the save gets under way and then fails before its
    // end.
    with_file_size_limit(4096, [&] { saved = gm_save_scores(&gm_scores, path.c_str()); });
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(read_file_bytes(path), before);
    EXPECT_TRUE(leftover_temporaries(path).empty()) << "the temporary is left behind";
    EXPECT_NE(std::strstr(gm_save_failure(), "kept.hs: File too large"), nullptr)
        << gm_save_failure();

    // Saving does not make missing folders; that belongs to preparing the path beforehand.
    EXPECT_EQ(gm_save_scores(&gm_scores, test_temp_path("no-such-dir/gm.hs").c_str()), 0);
    EXPECT_NE(std::strstr(gm_save_failure(), "No such file or directory"), nullptr)
        << gm_save_failure();
}

TEST_F(Scores, SaveReplacesTheFileAndLeavesNoTemporary)
{
    const std::string path = test_temp_path("replaced.hs");
    // The old file has another size and other contents, so bytes left over from it would show.
    write_file_bytes(path, BYTES(100, 1));
    ASSERT_EQ(gm_save_scores(&gm_scores, path.c_str()), 1);
    EXPECT_EQ(read_file_bytes(path).size(), 5054u);
    EXPECT_TRUE(leftover_temporaries(path).empty());
}

// A score file that is there but cannot be read: the default tables are played with, and
// the next save does not put them in its place.
TEST_F(Scores, AFileThatCannotBeReadIsNeverWrittenOver)
{
    const std::string path = test_temp_path("pipe.hs");
    // A pipe exists but is not a plain file, and nothing writes to it, so a blocking open would
    // hang the test here.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    GM_SCORES fresh{};
    EXPECT_EQ(gm_load_scores(&fresh, path.c_str()), 0);
    EXPECT_EQ(gm_save_scores(&gm_scores, path.c_str()), 0);
    struct stat st;
    // lstat looks at the path itself and does not open it, so it neither waits on the pipe nor
    // follows a link.
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe was replaced";
    // A link planted under the old temporary's name is never followed either.
    const std::string outside = write_temp_file("outside.hs", BYTES(7, 'o'));
    const std::string linked = test_temp_path("linked.hs");
    ASSERT_EQ(symlink(outside.c_str(), (linked + ".tmp").c_str()), 0);
    ASSERT_EQ(gm_save_scores(&gm_scores, linked.c_str()), 1);
    EXPECT_EQ(read_file_bytes(outside), BYTES(7, 'o'));
    ASSERT_EQ(lstat(linked.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

// Generation k of the tables: every score is k, so a file mixing two saves shows.
void fill_generation(GM_SCORES *sp, int k)
{
    // The destroyer times are not set here and keep what the record held. The kill test relies on
    // both sides having the default times, or the byte comparison would fail.
    for (int p = 0; p < SCORE_PLACES; p++) {
        std::snprintf(sp->classic_name[p], SCORE_NAME_SIZE, "gen %d", k);
        sp->classic_score[p] = k;
        for (int t = 0; t < 10; t++) {
            std::snprintf(sp->frenzy_name[t][p], SCORE_NAME_SIZE, "gen %d", k);
            sp->frenzy_score[t][p] = k;
            std::snprintf(sp->destroyer_name[t][p], SCORE_NAME_SIZE, "gen %d", k);
        }
    }
}

BYTES generation_bytes(int k)
{
    // This overwrites gm_scores, so the caller's tables are lost. The bytes go through a file of
    // their own, leaving the one under test alone.
    gm_reset_scores();
    fill_generation(&gm_scores, k);
    const std::string path = test_temp_path("generation.hs");
    gm_save_scores(&gm_scores, path.c_str());
    return read_file_bytes(path);
}

// The generation a score file holds, if it is exactly one that was saved; -1 otherwise.
int generation_of(const BYTES &file)
{
    // The size is checked first, so the four reads below stay inside the data. A missing file
    // reads as empty and gives -1 too.
    if (file.size() != 5054)
        return -1;
    // The first classic score follows 4 bytes of magic and a 21-byte name, so it sits at 25,
    // lowest byte first.
    const int k = file[25] | file[26] << 8 | file[27] << 16 | file[28] << 24;
    // One matching number proves little, so the whole file for that generation is built again and
    // compared byte by byte.
    return generation_bytes(k) == file ? k : -1;
}

[[noreturn]] void save_generations_forever(const std::string &path, int first)
{
    // Only a signal ends this loop. Each save has a new number, so the file shows which save was
    // the last to finish.
    for (int k = first;; k++) {
        fill_generation(&gm_scores, k);
        gm_save_scores(&gm_scores, path.c_str());
    }
}

TEST_F(Scores, SaveKilledAtAnyMomentLeavesTheOldFileOrTheNew)
{
    constexpr int kills = 250;
    const std::string path = test_temp_path("killed.hs");
    // The seed is printed with the results so that the same delays can be drawn again, though the
    // moment each kill lands still depends on the machine.
    const unsigned seed = std::random_device{}();
    std::mt19937 chance(seed);
    std::uniform_int_distribution<int> delay_us(0, 4000);
    fill_generation(&gm_scores, 1);
    // A complete file has to exist before the first kill, so that there is an old state to fall
    // back to.
    ASSERT_EQ(gm_save_scores(&gm_scores, path.c_str()), 1);
    int last = 1, torn = 0, mid_save = 0, advanced = 0;
    for (int i = 0; i < kills; i++) {
        // Each child gets a million numbers of its own: the first starts at 1000000, the second at
        // 2000000. A number thus tells which child saved it, and the highest start, 250000000,
        // still fits in an int.
        const int first = (i + 1) * 1000000;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            save_generations_forever(path, first);
        usleep(static_cast<useconds_t>(delay_us(chance)));
        kill(child, SIGKILL);
        // Waiting until the child is really gone means that nothing changes the file or its
        // temporaries while they are examined.
        waitpid(child, nullptr, 0);
        // A save cut short leaves its temporary: a new name each time, so count and clear them.
        for (const std::string &left : leftover_temporaries(path)) {
            mid_save++;
            unlink(left.c_str());
        }
        const int k = generation_of(read_file_bytes(path));
        // Two outcomes are fine: the file from before this child, or one that this child finished.
        // A result of -1 is neither, since last is never -1 and first is at least 1000000.
        if (k != last && (k < first || k >= first + 1000000)) {
            torn++;
            // last keeps the last good generation, so a damaged file cannot become the accepted
            // old state for the next round.
            continue;
        }
        advanced += k != last;
        last = k;
    }
    std::printf("score file killed %d times while saving (seed %u): %d torn, %d left a "
                "temporary behind, %d had saved anew\n",
                kills, seed, torn, mid_save, advanced);
    RecordProperty("kills", kills);
    RecordProperty("killed_mid_save", mid_save);
    EXPECT_EQ(torn, 0) << "seed " << seed;
    // Temporaries left behind are the evidence that kills landed during a save; if each fell
    // between saves, zero torn files would mean nothing.
    EXPECT_GT(mid_save, 0) << "no kill fell inside a save; the test proved nothing";
}

} // namespace
