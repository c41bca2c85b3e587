// score_entry_test.cpp -- name entry and the score sequence after a one-player game, in a
// real window with the game's data: keys typed through the library's keyboard buffer as
// each frame is shown, and once through real X key events; what is stored, what is drawn,
// what is heard and what the score file holds afterwards.
#define ALLEGRO_NO_MAGIC_MAIN
#include <allegro.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/game.h"
#include "display/display.h"
#include "menu/menu.h"
#include "menu/score_screens.h"
#include "sound/sound.h"
#include "store/config.h"
#include "store/scores.h"
#include "theme/front_data.h"

namespace {

// The title is set on the window in main and searched for by xdotool in the real key test, so both
// use this one string. It goes into a shell command between single quotes, so it must not contain
// one.
constexpr char window_title[] = "Gemlorn score entry";

// A key as the library's buffer holds it: scan code and character.
struct KEYPRESS {
    int scancode;
    int ascii;
};

// Every character carries the scan code of A, whatever the letter, so these tests pass only if the
// entry reads the character half of the key. The cast keeps characters above 127 from turning
// negative.
KEYPRESS ch(char c) { return {KEY_A, static_cast<unsigned char>(c)}; }
const KEYPRESS enter{KEY_ENTER, 13}, escape{KEY_ESC, 27}, backspace{KEY_BACKSPACE, 8};
const KEYPRESS tab{KEY_TAB, 9}, f1{KEY_F1, 0}, high_code{KEY_A, 200};

// The player: shown a frame, presses the next key of the script; once the script is
// done, holds Escape (which ends the table screens). Keeps a copy of each frame.
std::vector<KEYPRESS> script;
// Index into script of the key for the next frame; type() sets it back to 0.
size_t next_key;
std::vector<BITMAP *> frames;

// Installed as gm_present_hook, so it runs once per frame shown and gives at most one key each
// time. A frame therefore shows the entry before its own key has acted: frames[0] has an empty
// name, frames[1] the first key's effect. The bitmaps are copies owned by frames, and whoever
// clears the vector destroys them first.
void player_sees(BITMAP *frame)
{
    BITMAP *copy = create_bitmap(frame->w, frame->h);
    blit(frame, copy, 0, 0, 0, 0, frame->w, frame->h);
    frames.push_back(copy);
    if (next_key < script.size()) {
        const KEYPRESS k = script[next_key++];
        // The scan code goes above the low byte and the character in it: Enter is KEY_ENTER << 8 |
        // 13.
        simulate_keypress(k.scancode << 8 | k.ascii);
    } else {
        // Sets the key-state array and not the keyboard buffer, so Escape stays held until
        // something clears it.
        key[KEY_ESC] = 1;
    }
}

int typing_sounds, enter_sounds;
// Installed as k7ss_play_observer; each comparison adds 1 when the sample matches and 0 otherwise.
// The counters add up until a test zeroes them.
void hear(SAMPLE *sample, int, int)
{
    typing_sounds += sample == gm_sound[SOUND_TYPE];
    enter_sounds += sample == gm_sound[SOUND_ENTER];
}

class ScoreEntry : public testing::Test {
protected:
    void SetUp() override
    {
        gm_options.destroyer_blocks = 1;
        gm_options.frenzy_time = 1;
        gm_options.transitions = 0;
        gm_options.vsync = 0;
        gm_reset_scores();
        fdark = 0;

        game.mode = MODE_CLASSIC;
        gm_clock[0] = gm_clock[1] = 0;
        typing_sounds = enter_sounds = 0;
        gm_present_hook = player_sees;
        k7ss_play_observer = hear;
        // The previous test's player may have left Escape held, which would end the next screen at
        // once.
        key[KEY_ESC] = 0;
    }
    void TearDown() override
    {
        // The hooks go first, so nothing shown from here on can add to frames while they are
        // destroyed.
        gm_present_hook = nullptr;
        k7ss_play_observer = nullptr;
        for (BITMAP *b : frames)
            destroy_bitmap(b);
        frames.clear();
        gm_destroy_scores(&gm_scores);
        std::remove("gm.hs");
        key[KEY_ESC] = 0;
    }
    // Call this before the screen under test starts. An empty script means Escape is held from the
    // first frame on.
    void type(std::vector<KEYPRESS> keys)
    {
        script = std::move(keys);
        next_key = 0;
    }
    // Types the script as the name of a new Classic entry at the place.
    std::string enter_at(int place)
    {
        // Room is made first, so the entry types into a row of its own and the rows from that
        // place down have moved.
        gm_make_room(&game, &gm_scores, place);
        gm_enter_name(&game, &gm_scores, place);
        return gm_scores.classic_name[place];
    }
    // Compares only the glyph's non-zero pixels, colour included, so the background under the text
    // does not matter and the red and green fonts tell apart. A code with no glyph counts as a
    // match.
    static bool glyph_at(BITMAP *bp, const ZELFONT &f, int x, int y, int code)
    {
        for (int j = 0; j < f.h; j++)
            for (int i = 0; i < f.w; i++)
                if (f.glyph[code] && getpixel(f.glyph[code], i, j) != 0 &&
                    getpixel(bp, x + i, y + j) != getpixel(f.glyph[code], i, j))
                    return false;
        return true;
    }

    GM_GAME game{};
};

struct TYPING_CASE {
    const char *name;
    std::vector<KEYPRESS> keys;
    const char *stored;
};

// Ignored keys still sound: the long case has 21 letters and Enter, so 22 typing sounds, though
// only 20 letters are stored. The closing sound is expected once, whether Enter or Escape ends the
// entry.
TEST_F(ScoreEntry, TypedKeysMakeTheName)
{
    std::vector<KEYPRESS> many;
    for (char c : std::string("abcdefghijklmnopqrstu"))
        many.push_back(ch(c));
    many.push_back(enter);
    const TYPING_CASE cases[] = {
        {"letters and Enter", {ch('A'), ch('d'), ch('a'), enter}, "Ada"},
        {"Backspace on an empty name",
         {backspace, backspace, ch('A'), backspace, backspace, ch('b'), enter},
         "b"},
        {"the 21st character is ignored", many, "abcdefghijklmnopqrst"},
        {"Escape keeps the typed name", {ch('Z'), ch('o'), escape}, "Zo"},
        {"an empty name is stored as empty", {enter}, ""},
        {"control codes and keys without a character are ignored",
         {tab, f1, ch('x'), high_code, ch(' '), ch('y'), enter},
         "x y"},
    };
    for (const TYPING_CASE &c : cases) {
        gm_reset_scores();
        typing_sounds = enter_sounds = 0;
        type(c.keys);
        EXPECT_EQ(enter_at(2), c.stored) << c.name;
        EXPECT_EQ(typing_sounds, static_cast<int>(c.keys.size()))
            << c.name << ": every key is heard";
        EXPECT_EQ(enter_sounds, 1) << c.name;
        EXPECT_EQ(fdark, 0) << c.name;
    }
}

struct ROW_CASE {
    int place;
    const ZELFONT *font;
};

// Places count from 0, so 0 to 2 are the green rows and 3 onwards the red ones; the cases sit on
// both sides of that edge.
TEST_F(ScoreEntry, TheEntryIsTypedInItsRowInItsColour)
{
    const ROW_CASE cases[] = {{0, &gm_big_menu_font_green},
                              {2, &gm_big_menu_font_green},
                              {3, &gm_big_menu_font_red},
                              {9, &gm_big_menu_font_red}};
    for (const ROW_CASE &c : cases) {
        gm_reset_scores();
        for (BITMAP *b : frames)
            destroy_bitmap(b);
        frames.clear();
        fdark = c.place + 1;
        // Two keys give two frames: the first with only the cursor at x 34, the second with Q
        // there and the cursor one glyph width further right.
        type({ch('Q'), enter});
        enter_at(c.place);
        ASSERT_EQ(frames.size(), 2u);
        const int w = gm_big_menu_font_green.w;
        const int y = 82 + c.place * gm_big_menu_font_green.h;
        EXPECT_TRUE(glyph_at(frames[0], *c.font, 34, y, '_')) << "place " << c.place;
        EXPECT_TRUE(glyph_at(frames[1], *c.font, 34, y, 'Q')) << "place " << c.place;
        EXPECT_TRUE(glyph_at(frames[1], *c.font, 34 + w, y, '_')) << "place " << c.place;
        EXPECT_EQ(fred, c.place > 2 ? 1 : 0);
    }
}

TEST_F(ScoreEntry, TheEntrySaysWhatItAsksAndALongNameKeepsClearOfItsScore)
{
    std::vector<KEYPRESS> keys;
    for (int i = 0; i < 20; i++)
        keys.push_back(ch('W'));
    keys.push_back(enter);
    type(keys);
    fdark = 5;
    game.score = 1450;
    enter_at(4);
    ASSERT_EQ(frames.size(), 21u);
    const ZELFONT &small = gm_menu_font;
    const char prompt[] = "New record! Enter your name";
    // The prompt has 27 characters and the division drops the half, so it starts 13 glyph widths
    // left of 160, the middle of the screen.
    const int left = 160 - static_cast<int>(std::strlen(prompt)) / 2 * small.w;
    for (BITMAP *f : {frames.front(), frames.back()})
        for (int i = 0; prompt[i]; i++)
            EXPECT_TRUE(glyph_at(f, small, left + i * small.w, 73, prompt[i])) << "character " << i;
    // With all twenty letters and the cursor, the row's score still reads whole after them.
    const int w = gm_big_menu_font_green.w, y = 82 + 4 * gm_big_menu_font_green.h;
    // The score's digits start one cell after this, at cell 17 of the row. Twenty letters and a
    // cursor at full width would fill cells 0 to 20 and cover all four digits of 1450, so the name
    // has to be drawn narrower or cut.
    const int field = 34 + 16 * w;
    BITMAP *last = frames.back();
    for (int i = 0; i < 4; i++)
        EXPECT_TRUE(glyph_at(last, gm_big_menu_font_red, field + w + i * w, y, "1450"[i]))
            << "digit " << i << " of the score under the name";
    // Looks at the left half of cell 15. A pixel there that differs from the first frame, where
    // the name was empty, shows that the long name reaches that far.
    bool drawn_near_field = false;
    for (int x = field - w; x < field - w / 2; x++)
        for (int j = 0; j < gm_big_menu_font_green.h; j++)
            drawn_near_field = drawn_near_field ||
                               getpixel(last, x, y + j) != getpixel(frames.front(), x, y + j);
    EXPECT_TRUE(drawn_near_field) << "the long name uses its room up to the score";
}

// The name of a row as the score file holds it.
std::string file_name(const std::vector<unsigned char> &file, size_t row_offset)
{
    // Reads up to the first zero byte, so the row's name must be terminated.
    return std::string(reinterpret_cast<const char *>(file.data() + row_offset));
}

std::vector<unsigned char> file_bytes(const char *path)
{
    // Larger than the 5054 bytes expected, so a file that is somewhat too long shows in the size
    // and is not cut to fit. A file that cannot be opened gives an empty vector.
    std::vector<unsigned char> b(6000);
    FILE *f = std::fopen(path, "rb");
    if (!f)
        return {};
    b.resize(std::fread(b.data(), 1, b.size(), f));
    std::fclose(f);
    return b;
}

int file_score(const std::vector<unsigned char> &file, size_t at)
{
    // Low byte first: 2600 is stored as 40, 10, and 40 + 10 * 256 gives it back.
    return file[at] | file[at + 1] << 8;
}

TEST_F(ScoreEntry, APlacedGameIsSavedWithItsName)
{
    game.score = 2600; // third place
    // The first frame is the table revealed; a key pressed then is cleared when the entry
    // starts, so it never reaches the name.
    type({ch('X'), ch('K'), ch('i'), ch('m'), enter});
    high_scores(screen_buffer, &game, &gm_scores);
    EXPECT_EQ(gm_place, 2);
    const std::vector<unsigned char> file = file_bytes("gm.hs");
    // An assertion and not an expectation, because the reads below index the vector unchecked.
    ASSERT_EQ(file.size(), 5054u);
    // Rows of 25 bytes start at offset 4, with the score 21 bytes into the row. Row 2 is at 54 and
    // its score at 75; the old third row, now at 79, must have moved down whole.
    EXPECT_EQ(file_name(file, 4 + 2 * 25), "Kim");
    EXPECT_EQ(file_score(file, 4 + 2 * 25 + 21), 2600);
    EXPECT_EQ(file_name(file, 4 + 3 * 25), "D7 Evazuder");
    EXPECT_EQ(file_score(file, 4 + 3 * 25 + 21), 2500);
    EXPECT_EQ(fdark, 0);
    EXPECT_EQ(key[KEY_ESC], 0) << "Escape is forgotten on the way back";
}

struct UNPLACED_CASE {
    const char *name;
    int mode;
    int8_t state;
    uint32_t score;
    int minutes;
};

TEST_F(ScoreEntry, GamesWithoutAPlaceStillSaveTheFile)
{
    const UNPLACED_CASE cases[] = {
        {"classic below the tenth", MODE_CLASSIC, STATE_OUT, 100, 0},
        {"destroyer lost with a fast time", MODE_DESTROYER, STATE_OUT, 0, 1},
    };
    for (const UNPLACED_CASE &c : cases) {
        gm_reset_scores();
        // A freshly reset table saved separately is the reference. Removing gm.hs next ensures
        // that the file compared was written by this case.
        ASSERT_EQ(gm_save_scores(&gm_scores, "unchanged.hs"), 1);
        std::remove("gm.hs");
        game.mode = static_cast<uint8_t>(c.mode);
        game.state = c.state;
        game.score = c.score;
        gm_clock[0] = c.minutes;
        typing_sounds = 0;
        type({});
        high_scores(screen_buffer, &game, &gm_scores);
        EXPECT_EQ(gm_place, SCORE_NO_PLACE) << c.name;
        EXPECT_EQ(file_bytes("gm.hs"), file_bytes("unchanged.hs")) << c.name;
        EXPECT_EQ(typing_sounds, 0) << c.name << ": no name is asked for";
    }
}

struct MENU_CASE {
    const char *name;
    int menu; // the Scores menu on screen
    int blocks, time;
    int table; // the table it must show
};

TEST_F(ScoreEntry, ScoresMenusShowTheChosenTableUntilEscape)
{
    // The option that does not belong to the menu gets a different value, so a mix-up shows:
    // Destroyer has blocks 3 and time 7 and must give table 3 of its group, not 7.
    const MENU_CASE cases[] = {
        {"Scores menu: Classic", 24, 3, 3, TABLE_CLASSIC},
        {"Destroyer scores at 200 blocks", 25, 3, 7, TABLE_DESTROYER + 3},
        {"Frenzy scores at 2:00", 26, 8, 3, TABLE_FRENZY + 3},
    };
    BITMAP *want = create_bitmap(320, 240);
    for (const MENU_CASE &c : cases) {
        for (BITMAP *b : frames)
            destroy_bitmap(b);
        frames.clear();
        current_menu = c.menu;
        gm_options.destroyer_blocks = c.blocks;
        gm_options.frenzy_time = c.time;
        type({});
        show_scores();
        ASSERT_EQ(frames.size(), 1u) << c.name << ": one frame, then Escape";
        draw_high_score_screen(want, c.table, 0, 0);
        bool same = true;
        // One byte a pixel, so 320 bytes are a full row.
        for (int y = 0; y < 240 && same; y++)
            same = std::memcmp(want->line[y], frames[0]->line[y], 320) == 0;
        EXPECT_TRUE(same) << c.name;
        EXPECT_EQ(current_menu, c.menu) << c.name << ": the menu on screen stays";
        EXPECT_EQ(key[KEY_ESC], 0) << c.name;
    }
    destroy_bitmap(want);

    // Starts from a menu other than 0, so that the return to the main menu is a visible change.
    current_menu = MENU_FRENZY_SCORES;
    type({});
    show_scores_immediate(TABLE_CLASSIC);
    EXPECT_EQ(current_menu, 0) << "after a game the main menu comes back";
}

// Real key presses from the X server reach the entry: xdotool types while the first
// frame is on screen.
void xdotool_types(BITMAP *frame)
{
    // The hook runs for every frame, but the keys must be sent only once.
    static bool typed;
    if (!typed) {
        typed = true;
        // The key command names no window and goes to the one with the focus, so focus is set and
        // waited for first.
        const std::string focus = std::string("xdotool search --sync --name '") + window_title +
                                  "' windowfocus --sync >/dev/null 2>&1";
        if (std::system(focus.c_str()) != 0 ||
            std::system("xdotool key --delay 40 shift+r o shift+z BackSpace z Return") != 0)
            std::fprintf(stderr, "xdotool failed\n");
    }
    (void)frame;
}

TEST_F(ScoreEntry, RealKeyEventsTypeAName)
{
    // Replaces the scripted player that SetUp installed; only the X events type here. The mistyped
    // Z is erased, leaving Roz.
    gm_present_hook = xdotool_types;
    gm_make_room(&game, &gm_scores, 0);
    gm_enter_name(&game, &gm_scores, 0);
    EXPECT_STREQ(gm_scores.classic_name[0], "Roz");
}

} // namespace

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    const char *game_dir = std::getenv("GAME_DIR");
    if (!game_dir)
        return 2;
    // The game's data by a link in a folder of the test's own, where the score file goes;
    // sound goes to a null device.
    char pattern[] = "/tmp/gemlorn-entry-XXXXXX";
    // mkdtemp writes the final name into pattern, which is why that is an array and not a literal.
    const std::string dir = mkdtemp(pattern);
    const std::string link = dir + "/gm.dat";
    // After the chdir, relative names such as gm.hs and .asoundrc fall in the new folder.
    if (symlink((std::string(game_dir) + "/gm.dat").c_str(), link.c_str()) != 0 ||
        chdir(dir.c_str()) != 0)
        return 2;
    // ALSA looks for .asoundrc in HOME, so this and the file must be in place before k7ss_init.
    setenv("HOME", dir.c_str(), 1);
    if (FILE *f = std::fopen(".asoundrc", "w")) {
        std::fputs("pcm.!default { type null }\nctl.!default { type hw card 0 }\n", f);
        std::fclose(f);
    }
    if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) != 0)
        return 2;
    set_window_title(window_title);
    install_timer();
    install_keyboard();
    reset_options();
    k7ss_init(22050, 0);
    k7ss_set_effects_channels(4);
    gm_load_data();
    gm_gfx_mode(320, 240, screen_palette);
    // Made after the graphics mode is set and before the tests, which pass it to high_scores.
    screen_buffer = create_bitmap(320, 240);
    // Kept so that the cleanup runs before the result is returned.
    const int status = RUN_ALL_TESTS();
    destroy_bitmap(screen_buffer);
    gm_free_data();
    std::system(("rm -rf '" + dir + "'").c_str());
    return status;
}
