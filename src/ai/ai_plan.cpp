// ai_plan.cpp -- planning a stack: each placement resolved by the game's own rules on a
// copy of the well, then the well judged.
#include "ai/ai_plan.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/battle.h"
#include "core/clearing.h"
#include "core/field.h"
#include "core/game.h"
#include "core/messages.h"
#include "core/random.h"
#include "core/runs.h"

AI_COST ai_cost{};

namespace {

constexpr long DEAD = -100000000L;
constexpr int FRAMES_PER_SECOND = 60;
constexpr int MAX_PASSES = 64; // more than any well can hold

// The rules draw chance and list the blocks they remove; planning must leave both as they
// were, or the computer's thinking would change the game's stacks and flying blocks.
struct SANDBOX {
    ZEL_RANDOM chance;
    GM_REMOVED_BLOCKS removed;
};
SANDBOX sandbox;

void enter_sandbox()
{
    sandbox.removed = gm_removed_blocks;
    sandbox.chance = zel_random_state;
}

void leave_sandbox()
{
    zel_random_state = sandbox.chance;
    gm_removed_blocks = sandbox.removed;
}

// A copy of a player's record for trying one placement on, with a well of its own.
struct SIM {
    GM_GAME game;
    std::vector<uint8_t> board, marks;
};
SIM sims[2];

int rows_of(const GM_FIELD *field) { return field->well_h + HIDDEN_ROWS; }

int column_top(const uint8_t *board, const GM_FIELD *field, int c)
{
    const int rows = rows_of(field);
    for (int r = 0; r < rows; r++)
        if (board[r * field->well_w + c] != CELL_EMPTY)
            return r;
    return rows;
}

// The counters that placing and clearing change, taken over from `from`.
void take_counters(GM_GAME *to, const GM_GAME *from)
{
    to->player = from->player;
    to->mode = from->mode;
    to->level = from->level;
    to->drop_interval = from->drop_interval;
    to->blocks_cleared = from->blocks_cleared;
    to->blocks_left = from->blocks_left;
    to->wild_frame = from->wild_frame;
    to->state = STATE_PLAYING;
}

struct OUTCOME {
    int cleared; // blocks the combo removed
    int passes;
    int attack; // rows pushed into the other well
    bool dead;  // something left in the hidden rows
};

bool hidden_filled(const GM_GAME *g, const GM_FIELD *field)
{
    for (int i = 0; i < field->well_w * HIDDEN_ROWS; i++)
        if (g->board[i] != CELL_EMPTY)
            return true;
    return false;
}

bool joins(uint8_t code) { return code != CELL_EMPTY && code != CELL_SOLID; }

// Whether a run could pass through (c, r): three cells in a line, (c, r) among them, each a
// wild card or of one colour. Every run the rules find holds such three cells, so where
// none of the cells just filled could be in one, a well that had no runs still has none and
// the rules' search can be spared.
bool could_run(const uint8_t *board, const GM_FIELD *field, int c, int r)
{
    const int w = field->well_w, rows = rows_of(field);
    constexpr int dirs[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    for (const auto &d : dirs)
        for (int start = -2; start <= 0; start++) {
            uint8_t colour = CELL_WILD;
            bool fits = true;
            for (int i = start; i < start + 3 && fits; i++) {
                const int cc = c + d[0] * i, rr = r + d[1] * i;
                if (cc < 0 || cc >= w || rr < 0 || rr >= rows) {
                    fits = false;
                    break;
                }
                const uint8_t code = board[rr * w + cc];
                if (!joins(code))
                    fits = false;
                else if (code != CELL_WILD && colour == CELL_WILD)
                    colour = code;
                else if (code != CELL_WILD && code != colour)
                    fits = false;
            }
            if (fits)
                return true;
        }
    return false;
}

// Lands `gem` in column x of `from`'s well (the stack now at row y) into `sim`, then
// clears every pass of the combo as the clearing handler does, without its frames.
bool resolve(SIM *sim, const GM_GAME *from, const GM_FIELD *field, int x, int y,
             const uint8_t gem[3], OUTCOME *out)
{
    const int w = field->well_w, cells = w * rows_of(field);
    GM_FIELD silent = {field->well_w, field->well_h, nullptr, nullptr, nullptr, nullptr,
                       nullptr,       nullptr,       nullptr, nullptr, nullptr, nullptr};
    GM_GAME *g = &sim->game;
    if (from != g) {
        std::memcpy(sim->board.data(), from->board, cells);
        take_counters(g, from);
    }
    std::memset(sim->marks.data(), 0, cells);
    g->board = sim->board.data();
    g->marks = sim->marks.data();
    g->messages.count = 0;
    g->runs_found = 0;
    g->flash_frame = 0;
    g->combo = 0;
    g->combo_blocks = 0;

    const int top = column_top(g->board, field, x);
    const int land = top - 3;
    if (land < y)
        return false;
    g->stack.x = x;
    g->stack.y = land;
    std::memcpy(g->stack.gem, gem, 3);
    if (gem[2] == CELL_BOMB && land < field->well_h) {
        core_mark_runs_bomb(g, &silent, x, land + 2);
    } else if (gem[2] == CELL_BOMB) {
        for (int i = 0; i < 3; i++)
            core_cell(g->board, w, x, land + i) = static_cast<uint8_t>(zel_random() % 5 + 1);
    } else {
        bool could = false;
        for (int i = 0; i < 3; i++)
            core_cell(g->board, w, x, land + i) = gem[i];
        for (int i = 0; i < 3 && !could; i++)
            could = could_run(g->board, field, x, land + i);
        if (!could) {
            *out = OUTCOME{};
            out->dead = hidden_filled(g, field);
            return true;
        }
    }
    core_find_runs(g, &silent);
    for (int pass = 0; g->runs_found && pass < MAX_PASSES; pass++) {
        g->flash_frame = 17; // the last frame of the flash: this call clears the pass
        core_run_pass_frame(g, &silent);
    }
    out->cleared = g->combo_blocks;
    out->passes = g->combo;
    out->attack = mode_is_battle(g->mode) ? core_attack_rows(g->combo_blocks) : 0;
    out->dead = hidden_filled(g, field);
    return true;
}

// What the combo itself was worth, by the mode's goal.
long reward(const OUTCOME &o, int mode, int level)
{
    const long clear_weight = mode_is_destroyer(mode) ? 50 : 30;
    long v = o.cleared * clear_weight + (o.passes > 1 ? (o.passes - 1) * 40L : 0);
    if (level >= AI_NORMAL)
        v += o.attack * 150L;
    return v;
}

bool same_colour(uint8_t a, uint8_t b)
{
    const bool gem_a = a >= 1 && a <= 5, gem_b = b >= 1 && b <= 5;
    return (gem_a || a == CELL_WILD) && (gem_b || b == CELL_WILD) &&
           (a == b || a == CELL_WILD || b == CELL_WILD);
}

// How good a well is to play on: low, even, with room above the column where stacks
// appear, and (judged from Normal up) with gems of a colour next to each other.
long judge(const GM_GAME *g, const GM_FIELD *field, int level)
{
    const int w = field->well_w, rows = rows_of(field);
    long sum = 0, bump = 0, highest = 0, pairs = 0;
    int previous = -1;
    for (int c = 0; c < w; c++) {
        const int h = rows - column_top(g->board, field, c);
        sum += h;
        highest = std::max<long>(highest, h);
        if (previous >= 0)
            bump += std::abs(h - previous);
        previous = h;
    }
    if (level >= AI_NORMAL) {
        constexpr int dirs[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
        for (int r = HIDDEN_ROWS; r < rows; r++)
            for (int c = 0; c < w; c++) {
                const uint8_t a = core_cell(g->board, w, c, r);
                if (a == CELL_EMPTY || a == CELL_SOLID)
                    continue;
                for (const auto &d : dirs) {
                    const int c2 = c + d[0], r2 = r + d[1];
                    if (c2 >= 0 && c2 < w && r2 >= HIDDEN_ROWS && r2 < rows &&
                        same_colour(a, core_cell(g->board, w, c2, r2)))
                        pairs++;
                }
            }
    }
    // The column new stacks appear in must keep room for one more.
    const int spawn_h = rows - column_top(g->board, field, w / 2);
    const long crowd = std::max(0, spawn_h - (field->well_h - 5));
    const long tall = std::max<long>(0, highest - field->well_h / 2);
    return -sum * 4 - bump * 3 - tall * tall * 12 - crowd * crowd * 60 + pairs * 5;
}

int frames_per_row(const GM_GAME *g)
{
    return std::max(1, g->drop_interval * FRAMES_PER_SECOND / 1000);
}

struct CANDIDATE {
    int column, cycles;
    uint8_t gem[3];
    OUTCOME first;
    long now;   // the combo and the well after the falling stack
    long value; // with the next stack's best placement, when looked at
};

void cycle_up(uint8_t gem[3], int times)
{
    for (int i = 0; i < times; i++) {
        const uint8_t top = gem[0];
        gem[0] = gem[1];
        gem[1] = gem[2];
        gem[2] = top;
    }
}

// Whether fewer than `k` cycles of `gem` already gave `cycled` (a stack of one colour, a bomb):
// the same placement is tried once.
bool cycled_before(const uint8_t gem[3], const uint8_t cycled[3], int k)
{
    for (int j = 0; j < k; j++) {
        uint8_t earlier[3];
        std::memcpy(earlier, gem, 3);
        cycle_up(earlier, j);
        if (std::memcmp(earlier, cycled, 3) == 0)
            return true;
    }
    return false;
}

// Every placement of `gem` from (x, y) in `from`'s well, judged; appended to `out`.
void try_placements(const GM_GAME *from, const GM_FIELD *field, int x, int y, const uint8_t gem[3],
                    int level, std::vector<CANDIDATE> *out)
{
    const AI_LEVEL_ROW &row = ai_level_chart[level];
    for (int c = 0; c < field->well_w; c++) {
        if (!ai_column_reachable(from, field, x, y, c, row.tap_gap, frames_per_row(from)))
            continue;
        for (int k = 0; k < 3; k++) {
            CANDIDATE cand{};
            cand.column = c;
            cand.cycles = k;
            std::memcpy(cand.gem, gem, 3);
            cycle_up(cand.gem, k);
            if (cycled_before(gem, cand.gem, k) ||
                !resolve(&sims[0], from, field, c, y, cand.gem, &cand.first))
                continue;
            cand.now = cand.first.dead ? DEAD
                                       : reward(cand.first, from->mode, level) +
                                             judge(&sims[0].game, field, level);
            cand.value = cand.now;
            out->push_back(cand);
        }
    }
}

// The best the next stack can do on the well `sim` holds.
long best_next(const GM_GAME *own, const GM_FIELD *field, int level)
{
    const GM_GAME *after = &sims[0].game;
    long best = DEAD;
    const uint8_t *gem = own->next_stack.gem;
    const int spawn = field->well_w / 2;
    const AI_LEVEL_ROW &row = ai_level_chart[level];
    for (int c = 0; c < field->well_w; c++) {
        if (!ai_column_reachable(after, field, spawn, 0, c, row.tap_gap, frames_per_row(after)))
            continue;
        for (int k = 0; k < 3; k++) {
            uint8_t g[3];
            std::memcpy(g, gem, 3);
            cycle_up(g, k);
            if (cycled_before(gem, g, k))
                continue;
            OUTCOME o{};
            if (!resolve(&sims[1], after, field, c, 0, g, &o) || o.dead)
                continue;
            best = std::max(best, reward(o, own->mode, level) + judge(&sims[1].game, field, level));
        }
    }
    return best;
}

uint32_t next_noise(uint32_t *seed)
{
    *seed = *seed * 1103515245u + 12345u;
    return (*seed >> 16) & 0x7fff;
}

void prepare_sims(const GM_FIELD *field)
{
    const size_t cells = static_cast<size_t>(field->well_w) * rows_of(field);
    for (SIM &s : sims) {
        if (s.board.size() != cells) {
            s.board.assign(cells, 0);
            s.marks.assign(cells, 0);
        }
        initialize_message_list(&s.game.messages);
    }
}

} // namespace

bool ai_column_reachable(const GM_GAME *own, const GM_FIELD *field, int x, int y, int column,
                         int tap_gap, int frames_per_row)
{
    if (column < 0 || column >= field->well_w || x < 0 || x >= field->well_w)
        return false;
    if (column_top(own->board, field, column) <= y + 2)
        return false;
    const int dir = column > x ? 1 : -1;
    for (int k = 1, c = x + dir; column != x && c != column; k++, c += dir) {
        // Where the stack may have fallen to by the time it passes, and a row to spare so
        // that it does not land there.
        const int fallen = k * tap_gap / std::max(1, frames_per_row) + 1;
        if (column_top(own->board, field, c) <= y + 3 + fallen)
            return false;
    }
    return true;
}

AI_PLAN ai_plan_stack(const GM_GAME *own, const GM_GAME *other, const GM_FIELD *field, int level,
                      uint32_t *noise_seed)
{
    (void)other;
    AI_PLAN plan{};
    level = std::clamp(level, 0, AI_LEVELS - 1);
    if (!own->board || field->well_w <= 0 || field->well_h <= 0)
        return plan;
    const auto start = std::chrono::steady_clock::now();
    const AI_LEVEL_ROW &row = ai_level_chart[level];
    prepare_sims(field);
    enter_sandbox();

    std::vector<CANDIDATE> cands;
    cands.reserve(3 * field->well_w);
    try_placements(own, field, own->stack.x, own->stack.y, own->stack.gem, level, &cands);
    if (row.look_ahead && !cands.empty()) {
        std::vector<int> order(cands.size());
        for (size_t i = 0; i < order.size(); i++)
            order[i] = static_cast<int>(i);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return cands[a].now > cands[b].now; });
        for (size_t i = 0; i < order.size() && static_cast<int>(i) < row.beam; i++) {
            CANDIDATE &cand = cands[order[i]];
            if (cand.first.dead)
                continue;
            OUTCOME again{};
            resolve(&sims[0], own, field, cand.column, own->stack.y, cand.gem, &again);
            const long next = best_next(own, field, level);
            // Half the next stack's worth: it is a stack away, and the well will change.
            cand.value = next == DEAD ? cand.now / 2 + DEAD / 2
                                      : reward(cand.first, own->mode, level) + next;
        }
        for (size_t i = static_cast<size_t>(row.beam); i < order.size(); i++)
            cands[order[i]].value = std::min(cands[order[i]].value, cands[order[i]].now - 1000000);
    }
    leave_sandbox();

    for (CANDIDATE &cand : cands) {
        if (row.noise > 0 && noise_seed)
            cand.value += static_cast<long>(next_noise(noise_seed) % (2 * row.noise + 1)) -
                          row.noise;
        if (!plan.found || cand.value > plan.value) {
            plan.found = true;
            plan.column = cand.column;
            plan.cycles = cand.cycles;
            std::memcpy(plan.gem, cand.gem, 3);
            plan.value = cand.value;
        }
    }
    const double us =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    ai_cost.decisions++;
    ai_cost.total_us += us;
    ai_cost.max_us = std::max(ai_cost.max_us, us);
    return plan;
}
