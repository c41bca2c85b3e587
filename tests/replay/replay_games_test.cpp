// replay_games_test.cpp -- a scripted game of each mode, played by the real play loop with
// keys pressed frame by frame (the computer at player 2 of the Battle games), is recorded;
// its replay file then verifies by the rules alone, and played back it shows every frame the
// game showed, ending with the same scores and clock, every time.
#include <allegro.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/game.h"
#include "core/step.h"
#include "display/display.h"
#include "modes/frame.h"
#include "modes/game_modes.h"
#include "modes/replay_play.h"
#include "replay/recorder.h"
#include "store/config.h"
#include "store/extra_settings.h"
#include "store/scores.h"
#include "support/test_theme.h"

namespace {

struct GAME_CASE {
    const char *name;
    int mode;
    int player2;     // who plays player 2
    uint32_t seed;   // the game's seed
    int quit_at;     // the frame shown at which the player quits with Y, or 0 to play to the end
    int start_level; // the menus' index
    bool wild, bomb; // the seed brings a wild card, a bomb
};

const GAME_CASE game_cases[] = {
    // name, mode, player 2, seed, quit at, start level, wild card and bomb seen (the computer
    // chooses by the time of day, so its games bring what they bring)
    {"Classic", MODE_CLASSIC, PLAYER2_HUMAN, 11, 0, 0, false, true},
    {"Destroyer", MODE_DESTROYER, PLAYER2_HUMAN, 12, 0, 4, false, false},
    {"Frenzy", MODE_FRENZY, PLAYER2_HUMAN, 13, 0, 2, false, false},
    {"NormalTopScore", MODE_NORMAL_TOP_SCORE, PLAYER2_HUMAN, 14, 200, 0, true, true},
    {"NormalLastOut", MODE_NORMAL_LAST_OUT, PLAYER2_HUMAN, 15, 0, 3, true, true},
    {"NormalDestroyer", MODE_NORMAL_DESTROYER, PLAYER2_HUMAN, 16, 0, 6, false, false},
    {"BattleTopScore", MODE_BATTLE_TOP_SCORE, PLAYER2_HARD, 17, 600, 5, false, false},
    {"BattleLastOut", MODE_BATTLE_LAST_OUT, PLAYER2_NORMAL, 18, 0, 1, false, false},
    {"BattleDestroyer", MODE_BATTLE_DESTROYER, PLAYER2_EASY, 19, 0, 8, false, false},
};

void PrintTo(const GAME_CASE &c, std::ostream *os) { *os << c.name; }

uint32_t case_seed;
uint32_t seed_of_case() { return case_seed; }

// What one run saw: a hash of every frame presented, from the opening to the closing.
std::vector<uint32_t> shown;
const GAME_CASE *scripted = nullptr; // the keys are pressed only while the game is played live
int prompt_state = 0;                // 0 none, 1 opened, counting frames up to 6
int prompt_frames = 0;
bool quit_prompt_done = false;
int end_frames_seen = 0;
uint32_t script = 0; // the script's own chance
bool saw_wild = false, saw_bomb = false;

uint32_t frame_hash(BITMAP *b)
{
    uint32_t h = 2166136261u;
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++) {
            h ^= b->line[y][x];
            h *= 16777619u;
        }
    return h;
}

void set_key(int k, bool down) { key[k] = down ? 1 : 0; }

void release_all()
{
    for (int k = 0; k < KEY_MAX; k++)
        key[k] = 0;
}

// One player's keys: each new stack gets a column and a few cycles of its own, tapped one
// frame down and one frame up, and then the drop is held until it lands.
struct AIMING {
    int column, cycles;
    int32_t last_y;
};
AIMING aims[2];

void play_keys(int p, int frame)
{
    const GM_CONTROLS &c = gm_controls[p];
    GM_GAME &g = gm_game[p];
    AIMING &a = aims[p];
    for (int k : {c.left, c.right, c.rotate_up, c.rotate_down})
        set_key(k, false);
    if (g.stack.y < a.last_y || a.column < 0) {
        set_key(c.drop, false);
        script = script * 1103515245u + 12345u;
        a.column = static_cast<int>((script >> 16) % 6);
        a.cycles = static_cast<int>((script >> 8) % 3);
    }
    a.last_y = g.stack.y;
    if (frame % 2)
        return;
    if (a.cycles > 0) {
        set_key(a.cycles % 2 ? c.rotate_up : c.rotate_down, true);
        a.cycles--;
    } else if (g.stack.x < a.column) {
        set_key(c.right, true);
    } else if (g.stack.x > a.column) {
        set_key(c.left, true);
    } else {
        set_key(c.drop, true);
    }
}

void watch_stacks()
{
    for (int p = 0; p < 2; p++)
        for (uint8_t gem : gm_game[p].stack.gem) {
            saw_wild = saw_wild || gem == CELL_WILD;
            saw_bomb = saw_bomb || gem == CELL_BOMB;
        }
}

// The player's script, at every frame presented.
void play_script(BITMAP *)
{
    const int n = static_cast<int>(shown.size());
    const GAME_CASE &c = *scripted;
    watch_stacks();
    if (prompt_state > 0) {
        set_key(KEY_ESC, false);
        if (++prompt_frames == 6)
            set_key(quit_prompt_done ? KEY_Y : KEY_N, true);
        if (prompt_frames == 7) {
            set_key(KEY_N, false);
            set_key(KEY_Y, false);
            prompt_state = 0;
        }
        return;
    }
    if (gm_game[0].mode == c.mode && core_game_ended(c.mode, &gm_game[0], &gm_game[1])) {
        if (++end_frames_seen == 25)
            set_key(KEY_ENTER, true);
        return;
    }
    const bool quit_now = c.quit_at && n == c.quit_at;
    if (n == 100 || quit_now) {
        release_all();
        set_key(KEY_ESC, true);
        prompt_state = 1;
        prompt_frames = 0;
        quit_prompt_done = n != 100;
        return;
    }
    play_keys(0, n);
    if (c.player2 == PLAYER2_HUMAN && !mode_is_one_player(c.mode))
        play_keys(1, n + 2);
}

void present(BITMAP *b)
{
    if (scripted)
        play_script(b);
    shown.push_back(frame_hash(b));
}

struct RESULT {
    uint32_t score[2];
    int clock[2];
};

RESULT result_now(int mode)
{
    return {{gm_game[0].score, mode_is_one_player(mode) ? 0u : gm_game[1].score},
            {gm_clock[0], gm_clock[1]}};
}

// Plays the case's game through the real loop with its script from the start; 1 when played.
int play_scripted(const GAME_CASE &c)
{
    case_seed = c.seed;
    gm_game_seed = seed_of_case;
    script = c.seed;
    prompt_state = 0;
    end_frames_seen = 0;
    aims[0].column = aims[1].column = -1;
    saw_wild = saw_bomb = false;
    scripted = &c;
    const int played = gm_play_mode(c.mode);
    scripted = nullptr;
    release_all();
    return played;
}

struct ReplayedGames : testing::TestWithParam<GAME_CASE> {
    std::string old_dir, dir;
    GM_OPTIONS options_before;
    void SetUp() override
    {
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        old_dir = here;
        char pattern[] = "/tmp/gm_replays_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_EQ(chdir(dir.c_str()), 0);
        options_before = gm_options;
        gm_reset_scores();
        gm_controls[0] = GM_CONTROLS{KEY_A, KEY_D, KEY_S, KEY_W, KEY_X};
        gm_controls[1] = GM_CONTROLS{KEY_J, KEY_L, KEY_K, KEY_I, KEY_COMMA};
        build_test_theme(&gm_theme);
        gm_options.transitions = 0;
        gm_options.effects = 1;
        gm_options.vsync = 1;
        gm_options.wild_card = 1;
        gm_options.bomb = 1;
        gm_options.frenzy_time = 0;
        gm_options.destroyer_blocks = 0;
        release_all();
        gm_present_hook = present;
    }
    void TearDown() override
    {
        gm_present_hook = nullptr;
        scripted = nullptr;
        gm_game_seed = nullptr;
        gm_extra.player2 = PLAYER2_HUMAN;
        release_all();
        destroy_test_theme(&gm_theme);
        gm_options = options_before;
        ASSERT_EQ(chdir(old_dir.c_str()), 0);
        const std::string rm = "rm -rf " + dir;
        ASSERT_EQ(std::system(rm.c_str()), 0);
    }
};

TEST_P(ReplayedGames, VerifyAndPlayBackAsTheyWerePlayed)
{
    const GAME_CASE &c = GetParam();
    gm_options.start_level = c.start_level;
    gm_extra.player2 = c.player2;

    // Played live.
    shown.clear();
    ASSERT_EQ(play_scripted(c), 1);
    const std::vector<uint32_t> live = shown;
    if (c.wild) {
        EXPECT_TRUE(saw_wild) << "the seed brings a wild card";
    }
    if (c.bomb) {
        EXPECT_TRUE(saw_bomb) << "the seed brings a bomb";
    }
    const RESULT played = result_now(c.mode);
    const GM_OPTIONS settings = gm_options;

    GM_REPLAY replay;
    std::string why;
    ASSERT_EQ(gm_read_last_replay(&replay, &why), 1) << why;
    EXPECT_EQ(replay.header.seed, c.seed);
    EXPECT_EQ(replay.result.score[0], played.score[0]);
    EXPECT_EQ(replay.result.quit, c.quit_at ? 1 : 0);
    bool prompt = false;
    for (const GM_REPLAY_EVENT &e : replay.events)
        prompt = prompt || e.kind == GM_REPLAY_PROMPT;
    EXPECT_TRUE(prompt) << "the game went through the quit prompt";
    EXPECT_GT(replay.result.frames, 100u);

    // Verified by the rules alone, with other settings in force meanwhile.
    gm_options.wild_card = 0;
    gm_options.start_level = 9;
    const GM_REPLAY_VERIFY v = gm_verify_replay(replay);
    EXPECT_TRUE(v.ok) << "frame " << v.bad_frame << ": " << v.why;
    EXPECT_EQ(v.frames, replay.result.frames);
    EXPECT_EQ(v.scores[0], played.score[0]);
    EXPECT_EQ(v.scores[1], played.score[1]);
    EXPECT_EQ(gm_options.start_level, 9) << "the settings in force are given back";

    // Played back twice, each time the very frames of the game.
    for (int round = 0; round < 2; round++) {
        shown.clear();
        ASSERT_EQ(gm_watch_replay(replay, &why), 1) << why;
        const RESULT back = result_now(c.mode);
        EXPECT_EQ(back.score[0], played.score[0]) << "round " << round;
        EXPECT_EQ(back.score[1], played.score[1]) << "round " << round;
        EXPECT_EQ(back.clock[0], played.clock[0]) << "round " << round;
        EXPECT_EQ(back.clock[1], played.clock[1]) << "round " << round;
        ASSERT_EQ(shown.size(), live.size()) << "round " << round;
        EXPECT_TRUE(shown == live) << "round " << round << ": the frames shown differ";
    }
    gm_options = settings;
}

INSTANTIATE_TEST_SUITE_P(EveryMode, ReplayedGames, testing::ValuesIn(game_cases),
                         [](const testing::TestParamInfo<GAME_CASE> &info) {
                             return std::string(info.param.name);
                         });

// A replay whose course is changed in one frame's inputs is found out at the next check.
TEST_F(ReplayedGames, AChangedFrameIsFoundAtTheNextCheck)
{
    const GAME_CASE &c = game_cases[0];
    ASSERT_EQ(play_scripted(c), 1);
    GM_REPLAY replay;
    std::string why;
    ASSERT_EQ(gm_read_last_replay(&replay, &why), 1) << why;
    // The first run of frames after frame 120 moves the stack another way.
    uint32_t frames = 0;
    for (GM_REPLAY_EVENT &e : replay.events) {
        if (e.kind == GM_REPLAY_FRAMES && frames >= 120 && e.held[0] != GM_HOLD_LEFT) {
            e.held[0] = GM_HOLD_LEFT;
            break;
        }
        if (e.kind == GM_REPLAY_FRAMES)
            frames += e.count;
    }
    const GM_REPLAY_VERIFY v = gm_verify_replay(replay);
    EXPECT_FALSE(v.ok);
    EXPECT_EQ(v.bad_frame, (frames / 60 + 1) * 60) << v.why;
    EXPECT_FALSE(gm_watch_replay(replay, &why)) << "played back, it stops there too";
    EXPECT_NE(why.find("check value"), std::string::npos) << why;
}

} // namespace

namespace {

int demo_frames = 0;
// The demo's watcher presses a key after a second of the demo.
void end_demo_soon(BITMAP *)
{
    if (++demo_frames == 60)
        key[KEY_SPACE] = 1;
}

// The demo records nothing: the last game's replay stays the last game's.
TEST_F(ReplayedGames, TheDemoLeavesTheLastGamesReplay)
{
    const GAME_CASE &c = game_cases[0];
    ASSERT_EQ(play_scripted(c), 1);
    GM_REPLAY before, after;
    std::string why;
    ASSERT_EQ(gm_read_last_replay(&before, &why), 1) << why;
    demo_frames = 0;
    gm_present_hook = end_demo_soon;
    gm_demo = 1;
    case_seed = 99;
    EXPECT_EQ(gm_play_mode(MODE_BATTLE_LAST_OUT), 1);
    gm_demo = 0;
    EXPECT_GE(demo_frames, 60);
    ASSERT_EQ(gm_read_last_replay(&after, &why), 1) << why;
    EXPECT_EQ(gm_encode_replay(after), gm_encode_replay(before));
    EXPECT_EQ(gm_encode_replay(gm_last_replay), gm_encode_replay(before));
}

} // namespace
