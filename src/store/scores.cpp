// scores.cpp -- the high-score tables in force, their defaults, ranking and the file gm.hs.
#include "store/scores.h"

#include <allegro.h>

#include <cstdlib>
#include <cstring>

#include "store/config.h"
#include "store/save_paths.h"
#include "store/saved_file.h"

// Keeps ranked tables of names with scores or times in memory and moves them to and from a
// fixed-layout file. Loading first fills the record with defaults and then lays the file's fields
// over them, while saving writes the same fields in the same order. A finished game is first
// ranked with gm_place_score, and gm_make_room then opens a row at that place. Both find the table
// through gm_score_table, which reads the current gm_options, so those settings must not change
// between the two calls.
GM_SCORES gm_scores;
int32_t gm_place = SCORE_NO_PLACE;

namespace {

constexpr char scores_magic[4] = {'H', 'S', 'C', 21};
constexpr char default_name[] = "D7 Evazuder";

// Calls visit(name buffer slot) for every one of the 210 names, in file order.
template <typename F> void each_name(GM_SCORES *sp, F visit)
{
    for (auto &name : sp->classic_name)
        visit(name);
    for (auto &table : sp->frenzy_name)
        for (auto &name : table)
            visit(name);
    for (auto &table : sp->destroyer_name)
        for (auto &name : table)
            visit(name);
}

// Gives every name a zero-filled buffer, reusing those the record already has.
void clear_names(GM_SCORES *sp)
{
    // An existing pointer is reused, so a record must start with null names or ones from calloc;
    // the global record starts zeroed. If calloc fails the slot stays null, which is why the
    // helpers below test names before using them.
    each_name(sp, [](char *&name) {
        if (!name)
            name = static_cast<char *>(std::calloc(SCORE_NAME_SIZE, 1));
        else
            std::memset(name, 0, SCORE_NAME_SIZE);
    });
}

void set_name(char *name, const char *text)
{
    if (!name)
        return;
    std::memset(name, 0, SCORE_NAME_SIZE);
    // strncpy adds no terminator when the text fills all 20 characters; the zero left in the last
    // byte by the memset ends the string.
    std::strncpy(name, text, SCORE_NAME_LENGTH);
}

void default_destroyer_time(GM_SCORES *sp, int b, int place)
{
    // Block index 0 at place 3 gives 1 * 90 seconds, stored as 1:30. The longest default, index 9
    // at place 9, is 10 * 330 = 3300 seconds or 55:00, so the minutes fit a byte.
    const int seconds = (b + 1) * destroyer_seconds_chart[place];
    sp->destroyer_minutes[b][place] = static_cast<uint8_t>(seconds / 60);
    sp->destroyer_seconds[b][place] = static_cast<uint8_t>(seconds % 60);
}

void set_defaults(GM_SCORES *sp)
{
    each_name(sp, [](char *&name) { set_name(name, default_name); });
    for (int p = 0; p < SCORE_PLACES; p++) {
        sp->classic_score[p] = score_chart[p];
        for (int t = 0; t < 10; t++) {
            sp->frenzy_score[t][p] = (t + 1) * frenzy_score_chart[p];
            default_destroyer_time(sp, t, p);
        }
    }
}

// The file's fields as they come in. A file that ends early stops filling: each later
// read fails and leaves its field as it was.
bool read_bytes(PACKFILE *f, void *target, long n) { return pack_fread(target, n, f) == n; }

void read_name(PACKFILE *f, char *name)
{
    // Reading into a local block first means a name cut off by the end of the file does not leave
    // half its bytes over the default.
    char block[SCORE_NAME_SIZE];
    if (name && read_bytes(f, block, sizeof block)) {
        std::memcpy(name, block, sizeof block);
        name[SCORE_NAME_LENGTH] = '\0'; // a name without its terminator keeps 20 characters
    }
}

void read_score(PACKFILE *f, int32_t &score)
{
    // Lowest byte first, matching pack_iputl in write_tables: A0 0F 00 00 gives 4000. The top byte
    // is widened to unsigned before the shift so that it cannot overflow a signed int.
    unsigned char b[4];
    if (read_bytes(f, b, sizeof b))
        score =
            static_cast<int32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24);
}

// A time whose seconds are out of range, or cut off, keeps the row's default time.
void read_time(PACKFILE *f, uint8_t &minutes, uint8_t &seconds)
{
    // Both bytes are checked before either is stored, so minutes and seconds come from the same
    // source: a stored 3 and 75 changes neither.
    unsigned char b[2];
    if (read_bytes(f, b, sizeof b) && b[1] < 60) {
        minutes = b[0];
        seconds = b[1];
    }
}

void read_tables(PACKFILE *f, GM_SCORES *sp)
{
    // Names and values alternate row by row, and Frenzy comes before Destroyer although its table
    // numbers are higher. write_tables must keep exactly this order.
    for (int p = 0; p < SCORE_PLACES; p++) {
        read_name(f, sp->classic_name[p]);
        read_score(f, sp->classic_score[p]);
    }
    for (int t = 0; t < 10; t++)
        for (int p = 0; p < SCORE_PLACES; p++) {
            read_name(f, sp->frenzy_name[t][p]);
            read_score(f, sp->frenzy_score[t][p]);
        }
    for (int b = 0; b < 10; b++)
        for (int p = 0; p < SCORE_PLACES; p++) {
            read_name(f, sp->destroyer_name[b][p]);
            read_time(f, sp->destroyer_minutes[b][p], sp->destroyer_seconds[b][p]);
        }
}

void write_name(PACKFILE *f, const char *name)
{
    // A null name is written as 21 zero bytes, so the fields after it keep their fixed positions.
    const char none[SCORE_NAME_SIZE] = {};
    pack_fwrite(name ? name : none, SCORE_NAME_SIZE, f);
}

void write_tables(PACKFILE *f, GM_SCORES *sp)
{
    pack_fwrite(scores_magic, sizeof scores_magic, f);
    for (int p = 0; p < SCORE_PLACES; p++) {
        write_name(f, sp->classic_name[p]);
        pack_iputl(sp->classic_score[p], f);
    }
    for (int t = 0; t < 10; t++)
        for (int p = 0; p < SCORE_PLACES; p++) {
            write_name(f, sp->frenzy_name[t][p]);
            pack_iputl(sp->frenzy_score[t][p], f);
        }
    for (int b = 0; b < 10; b++)
        for (int p = 0; p < SCORE_PLACES; p++) {
            write_name(f, sp->destroyer_name[b][p]);
            pack_putc(sp->destroyer_minutes[b][p], f);
            pack_putc(sp->destroyer_seconds[b][p], f);
        }
}

int first_score_not_above(const int32_t *scores, uint32_t score)
{
    // Compared unsigned, as results are. Against the default Classic scores, 2500 passes 4000 and
    // 3000 and takes place 2, while 150 is below the last row's 200 and gets no place.
    for (int p = 0; p < SCORE_PLACES; p++)
        if (static_cast<uint32_t>(scores[p]) <= score)
            return p;
    return SCORE_NO_PLACE;
}

int first_time_not_below(const uint8_t *minutes, const uint8_t *seconds, int time)
{
    // Times are compared in whole seconds. With the defaults for block index 0 (40, 50, 70, 90 and
    // up), a time of 60 takes place 2.
    for (int p = 0; p < SCORE_PLACES; p++)
        if (minutes[p] * 60 + seconds[p] >= time)
            return p;
    return SCORE_NO_PLACE;
}

// This overload is chosen over the template for name tables. It copies text between buffers,
// because shifting the pointers would leave two rows sharing one buffer and gm_destroy_scores
// would free it twice.
void move_down(char **names, int place)
{
    for (int i = SCORE_PLACES - 2; i >= place; i--)
        if (names[i] && names[i + 1])
            std::memcpy(names[i + 1], names[i], SCORE_NAME_SIZE);
    set_name(names[place], "");
}

template <typename T> void move_down(T *values, int place)
{
    // Works from the bottom up so each value is copied before it is overwritten. The value at
    // place itself remains until the caller replaces it.
    for (int i = SCORE_PLACES - 2; i >= place; i--)
        values[i + 1] = values[i];
}

} // namespace

int gm_score_table(int mode)
{
    const int blocks = gm_options.destroyer_blocks;
    const int time = gm_options.frenzy_time;
    if (mode == SCORED_CLASSIC)
        return TABLE_CLASSIC;
    if (mode == SCORED_DESTROYER && blocks >= 0 && blocks < 10)
        return TABLE_DESTROYER + blocks;
    if (mode == SCORED_FRENZY && time >= 0 && time < 10)
        return TABLE_FRENZY + time;
    return TABLE_COUNT;
}

char **gm_table_names(GM_SCORES *sp, int table)
{
    if (table == TABLE_CLASSIC)
        return sp->classic_name;
    if (table >= TABLE_DESTROYER && table < TABLE_FRENZY)
        return sp->destroyer_name[table - TABLE_DESTROYER];
    if (table >= TABLE_FRENZY && table < TABLE_COUNT)
        return sp->frenzy_name[table - TABLE_FRENZY];
    return nullptr;
}

int gm_load_scores_fp(GM_SCORES *sp, PACKFILE *f)
{
    char magic[sizeof scores_magic] = {};
    if (!read_bytes(f, magic, sizeof magic) || std::memcmp(magic, scores_magic, sizeof magic) != 0)
        return 0;
    // The defaults first, so whatever the file lacks or spoils keeps them.
    clear_names(sp);
    // Must follow clear_names, since set_name skips null buffers and a new record would otherwise
    // get no default names.
    set_defaults(sp);
    read_tables(f, sp);
    // A file holding nothing but the right magic still counts as read and yields the default
    // tables.
    return 1;
}

// A file that is there but cannot be read keeps the tables in memory from being saved over it.
int gm_load_scores(GM_SCORES *sp, const char *filename)
{
    PACKFILE *f = gm_open_player_file(filename);
    if (!f)
        return 0;
    const int read = gm_load_scores_fp(sp, f);
    pack_fclose(f);
    return read;
}

// The tables replace the old file only once they are whole on the disk: a crash or a full
// disk leaves the old file as it was.
int gm_save_scores(GM_SCORES *sp, const char *filename)
{
    // The size is 4 bytes of magic, 110 score rows of 25 bytes and 100 time rows of 23: 4 + 2750 +
    // 2300 = 5054. A change to write_tables must change the constant too.
    return gm_replace_file(filename, GM_SCORES_FILE_SIZE,
                           [sp](PACKFILE *f) { write_tables(f, sp); });
}

// gm.hs beside the program, or in the player's data folder when that folder is not theirs.
int gm_exit_scores(GM_SCORES *sp)
{
    return gm_save_scores(sp, gm_prepare_save_path(GM_SCORES_FILE));
}

// Blanks the names only; scores and times keep their values.
void gm_clear_scores() { clear_names(&gm_scores); }

void gm_reset_scores()
{
    gm_clear_scores();
    set_defaults(&gm_scores);
}

void gm_destroy_scores(GM_SCORES *sp)
{
    each_name(sp, [](char *&name) {
        std::free(name);
        // Nulling the pointer makes a second call harmless and lets clear_names allocate again.
        name = nullptr;
    });
}

bool gm_score_to_beat(int mode, const GM_SCORES *sp, uint32_t *best)
{
    const int table = gm_score_table(mode);
    if (table == TABLE_CLASSIC)
        *best = static_cast<uint32_t>(sp->classic_score[0]);
    else if (table >= TABLE_FRENZY && table < TABLE_COUNT)
        *best = static_cast<uint32_t>(sp->frenzy_score[table - TABLE_FRENZY][0]);
    else
        return false;
    return true;
}

int gm_place_score(const GM_RESULT &result, GM_SCORES *sp)
{
    const int table = gm_score_table(result.mode);
    if (table == TABLE_CLASSIC)
        return first_score_not_above(sp->classic_score, result.score);
    if (table >= TABLE_FRENZY && table < TABLE_COUNT)
        return first_score_not_above(sp->frenzy_score[table - TABLE_FRENZY], result.score);
    if (table >= TABLE_DESTROYER && table < TABLE_FRENZY) {
        const int b = table - TABLE_DESTROYER;
        return first_time_not_below(sp->destroyer_minutes[b], sp->destroyer_seconds[b],
                                    result.minutes * 60 + result.seconds);
    }
    return SCORE_NO_PLACE;
}

void gm_make_room(const GM_RESULT &result, GM_SCORES *sp, int place)
{
    const int table = gm_score_table(result.mode);
    char **names = gm_table_names(sp, table);
    // SCORE_NO_PLACE is 10 and so is turned away here, which lets a caller pass on the outcome of
    // gm_place_score untested.
    if (!names || place < 0 || place >= SCORE_PLACES)
        return;
    move_down(names, place);
    if (table < TABLE_FRENZY && table != TABLE_CLASSIC) {
        const int b = table - TABLE_DESTROYER;
        move_down(sp->destroyer_minutes[b], place);
        move_down(sp->destroyer_seconds[b], place);
        // A place from gm_place_score means the time is no longer than a stored one, whose minutes
        // fit a byte.
        sp->destroyer_minutes[b][place] = static_cast<uint8_t>(result.minutes);
        sp->destroyer_seconds[b][place] = static_cast<uint8_t>(result.seconds);
        return;
    }
    int32_t *scores = table == TABLE_CLASSIC ? sp->classic_score
                                             : sp->frenzy_score[table - TABLE_FRENZY];
    move_down(scores, place);
    // Scores above the signed range are held as negative numbers and turned back by the unsigned
    // casts when compared: 3000000000 is stored as -1294967296.
    scores[place] = static_cast<int32_t>(result.score);
}
