#!/usr/bin/env bash
# mutants.sh -- makes one-line changes to the code, one at a time, and checks that a test
# fails for each ("the mutant dies"). A mutant that survives names a fault no test would
# catch. Each change is undone before the next; the tree is left as it was.
#
# Usage: scripts/mutants.sh [BUILD_DIR]   (default build/, configured with the tests on)
# Prints one line per mutant and exits 1 if any survives. scripts/test.sh runs it after the
# suite; every mutant rebuilds the target it needs. A row's test is either a GoogleTest
# program with a filter, or "ctest:REGEX" for the CTest tests that need a window (and so
# an X server: one is started when DISPLAY is unset).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

# name | file | text to change | changed text | target to build | test filter or ctest:REGEX
mutants=(
  "battle attack of two rows from 10 blocks|src/core/battle.cpp|combo_blocks >= 11|combo_blocks >= 10|core_tests|CoreBattle.*"
  "battle attack of three rows from 13 blocks|src/core/battle.cpp|combo_blocks >= 14|combo_blocks >= 13|core_tests|CoreBattle.*"
  "game clock stops at 98:59|src/core/clock.cpp|gm_clock[0] < 99|gm_clock[0] < 98|core_tests|CoreStep.*"
  "blinking message leaves after 119 steps|src/core/messages.cpp|BLINK_LIFE = 120|BLINK_LIFE = 119|core_tests|MessagesQueue.*"
  "start level capped at 19|src/core/player.cpp|level > 20|level > 19|core_tests|CoreStack.*"
  "marked runs lit a frame late|src/core/clearing.cpp|((game->flash_frame + 1) / 3) % 2 == 1|(game->flash_frame / 3) % 2 == 1|gfx_tests|*PlayfieldFlash*"
  "flying block's chance drawn later than its removal|src/core/runs.cpp|b.extra = static_cast<int>(zel_random() % 2);|b.extra = 0;|core_alone_tests|CoreRuns.*"
  "topped-out Destroyer game keeps its time|src/core/result.cpp|game->state == STATE_OUT))|game->state == STATE_PLAYING))|menu_tests|ScoreScreens.QuitOrLost*"
  "settings saver ignores a failed rename|src/store/saved_file.cpp|std::rename(temporary.c_str(), filename) != 0|(std::rename(temporary.c_str(), filename), false)|store_tests|ConfigFile.*"
  "theme saver ignores a failed write|src/theme/theme.cpp|return streams_whole && saved ? 1 : 0;|return (void)streams_whole, (void)saved, 1;|store_tests|SaversOfFiles.*"
  "font saver ignores a failed write|src/bitmap/font.cpp|return gm_close_saved_file(f, filename, length) && streamed ? 1 : 0;|return (void)streamed, gm_close_saved_file(f, filename, length), 1;|store_tests|SaversOfFiles.*"
  "font stream ignores a failed write|src/bitmap/font.cpp|return pack_ferror(f) == 0 ? 1 : 0;|return 1;|store_tests|SaversOfFiles.*"
  "animation saver ignores a failed write|src/bitmap/animation.cpp|return gm_close_saved_file(f, filename, length) && streamed ? 1 : 0;|return (void)streamed, gm_close_saved_file(f, filename, length), 1;|store_tests|SaversOfFiles.*"
  "WAV saver ignores a short file|src/sound/wav.cpp|&& static_cast<long>(file_size_ex(filename)) == length;|;|store_tests|SaversOfFiles.*"
  "WAV stream ignores a failed write|src/sound/wav.cpp|return pack_ferror(f) == 0 ? 1 : 0;|return 1;|store_tests|SaversOfFiles.*"
  'theme folder trusts the PCX writer|tools/theme_folder.cpp|return whole ? "" : "cannot write " + path + " whole";|return "";|tools_tests|ToolsThemeTool.Unpack*'
  "close ignores a short file|src/store/saved_file.cpp|static_cast<long>(file_size_ex(filename)) == length|true|store_tests|SavedFile.*"
  "an installed folder's mark is ignored|src/store/save_paths.cpp|access(\".\", W_OK) == 0 && access(gm_installed_mark, F_OK) != 0|access(\".\", W_OK) == 0|store_tests|SavePaths.*"
  "music stays off when its volume comes back from 0|src/sound/music.cpp|if (k7ss_music_volume == 0)|if (k7ss_music_volume >= 0)|audio_test|ctest:^audio_music"
  "player 2 moved by player 1's joystick|src/modes/controls.cpp|zel_joy_right(p)|zel_joy_right(0)|modes_tests|ControlsTest.*"
  "a game starts one level below the chosen one|src/modes/frame.cpp|gm_options.start_level + 1|gm_options.start_level|modes_tests|GameStart.*"
  "the computer's thinking changes the game's chance|src/ai/ai_plan.cpp|    zel_random_state = sandbox.chance;|    (void)sandbox.chance;|ai_tests|AiPlan.*"
  "the computer plans past a wall|src/ai/ai_plan.cpp|if (column_top(own->board, field, c) <= y + 3 + fallen)|if (fallen < 0)|ai_tests|AiPlan.*"
  "gemlorn.conf ignores a good value|src/store/extra_settings.cpp|            gm_extra.player2 = i;|            (void)i;|store_tests|ExtraSettings.*"
  "the main menu spins with VSync off|src/menu/menu.cpp|gm_wait_retrace();|gm_vsync();|front_probe|ctest:^e2e_front_main_menu"
  "Alt+Enter's Enter left for the menus|src/display/screen_key.cpp|        key[scancode] = 0;|        (void)scancode;|display_tests|ScreenKey.*"
  "a hold ended by a check made before it began|src/display/screen_key.cpp|hold_now.compare_exchange_strong(hold, 0)|(hold_now = 0, true)|display_tests|ScreenKey.*"
  "a changed well not searched again|src/core/runs.cpp|    if (same_cells(last->board, game->board, cells) &&|    if (true &&|core_tests|CoreRuns.*"
  "a well drawn from its kept picture after a cell changed|src/gfx/playfield.cpp|k.font_w == gm_theme.font.w && k.drawn == k.wanted;|k.font_w == gm_theme.font.w;|gfx_tests|PlayfieldWell.*"
  "the idle menu not drawn again after a key|src/menu/menu.cpp|menu_frame(redraw, &marker_drawn);|menu_frame(false, &marker_drawn);|menu_tests|DrawMenuTest.Idle*"
  "a new palette taken for an unchanged frame|src/display/display.cpp|std::memcmp(last_frame.palette, palette, sizeof(PALETTE)) != 0)|false)|display_tests|PresentChanged.*"
  "saver writes through the old temporary name|src/store/saved_file.cpp|const int fd = mkstemp(&temporary[0]);|const int fd = open((temporary = std::string(filename) + \".tmp\").c_str(), O_WRONLY + O_CREAT + O_TRUNC, 0644);|store_tests|ConfigFile.*"
  "saver replaces a file it could not read|src/store/saved_file.cpp|    if (was_unread(filename)) {|    if (false) {|store_tests|ConfigFile.*"
  "reader takes what is not a plain file|src/store/saved_file.cpp|S_ISREG(st.st_mode) &&|true &&|store_tests|PlayerFile.*"
  "data file read without walking its layout|src/theme/front_data.cpp|    if (!data_file_laid_out(\"gm.dat\"))|    if (false)|theme_tests|DataFileTest.*"
  "data file taken with a missing object|src/theme/front_data.cpp|    return whole && mouse_image ? 1 : 0;|    return mouse_image ? 1 : 0;|theme_tests|DataFileTest.*"
  "a game starts with the last one's held keys|src/modes/frame.cpp|        clear_step_inputs(gm_game[p]);|        (void)clear_step_inputs;|replay_tests|*ReplayedGames*"
  "the rules alone skip a frame's clearing|src/modes/frame.cpp|p = 0, players = gm_player_count(mode); p < players;|p = 0, players = 0; p < players;|replay_tests|*ReplayedGames*"
  "a replay taken with a wrong check sum|src/replay/replay_file.cpp|stored != fnv(bytes, body)|false|replay_tests|ReplayFile.*"
  "a quit prompt recorded as a frame too few|src/modes/frame.cpp|        frames++;|        frames += frames > 0;|replay_tests|*ReplayedGames*"
  "theme name cut to fit the setting|src/theme/theme.cpp|    if (std::strlen(work.data()) >= sizeof gm_options.theme_file)|    if (false)|theme_tests|ThemeName*"
  "an address takes port 65536|src/net/address.cpp|constexpr int PORT_MAX = 65535;|constexpr int PORT_MAX = 65536;|net_tests|Address.*"
  "an address's number with a leading zero, octal to a resolver|src/net/address.cpp|(length > 1 && s[0] == '0')|(false)|net_tests|Address.*"
  "a name ending in a number goes to the resolver|src/net/address.cpp|    return !is_digit(top[0]);|    return true;|net_tests|Address.*"
  "the address entry takes any character|src/menu/online_menus.cpp|!gm_address_character(code)|false|menu_tests|OnlineMenuTest.*"
  "the Escape that leaves the address entry goes back a menu more|src/menu/online_menus.cpp|    current_menu = gm_menu[MENU_JOIN].parent;|    current_menu = gm_menu[MENU_JOIN].parent; return;|menu_tests|OnlineMenuTest.*"
  "online packet reader takes a packet longer than its kind|src/net/protocol.cpp|size != want|size < want|net_tests|Protocol.*"
  "online packet reader takes held bits no key has|src/net/protocol.cpp|if (p.held[i] & ~NET_HELD_MASK)|if (p.held[i] & 0)|net_tests|Protocol.*"
  "online host takes a guest of another version|src/net/session.cpp|if (p.version != NET_VERSION) {|if (false) {|net_tests|Session.*"
  "online input delay below two frames|src/modes/online.cpp|const uint64_t delay = 2 + one_way_frames;|const uint64_t delay = 1 + one_way_frames;|modes_tests|OnlineDelay.*"
)

if [ -z "${DISPLAY:-}" ]; then
  . scripts/xvfb.sh
  start_xvfb 150
fi

backup=$(mktemp)
current=""
restore() { if [ -n "$current" ]; then cp "$backup" "$current"; fi; rm -f "$backup"; }
trap 'restore; kill ${xvfb_pid:-} 2>/dev/null || true' EXIT

# Runs a row's tests: 0 when they all pass (the mutant survives).
run_tests() {
  local program=$1 filter=$2
  if [[ $filter == ctest:* ]]; then
    (cd "$build" && ctest -R "${filter#ctest:}" --no-tests=error >/dev/null 2>&1)
  else
    # A mutant that makes a test hang is caught like one that makes it fail.
    (cd "$build/tests" && GAME_DIR="$PWD/../game" timeout 120 "./$program" \
       --gtest_filter="$filter" >/dev/null 2>&1)
  fi
}

survivors=0
for entry in "${mutants[@]}"; do
  IFS='|' read -r name file from to program filter <<<"$entry"
  cp "$file" "$backup"
  current=$file
  python3 - "$file" "$from" "$to" <<'EOF'
import sys
path, old, new = sys.argv[1:]
text = open(path).read()
if text.count(old) != 1:
    sys.exit(f"{path}: the text to change stands {text.count(old)} times: {old}")
open(path, "w").write(text.replace(old, new))
EOF
  if ! cmake --build "$build" -j"$(nproc)" --target "$program" >/dev/null 2>&1; then
    verdict="dies (does not build)"
  elif run_tests "$program" "$filter"; then
    verdict="SURVIVES"
    survivors=$((survivors + 1))
  else
    verdict="dies"
  fi
  cp "$backup" "$file"
  current=""
  printf '%-50s %s\n' "$name" "$verdict"
done
cmake --build "$build" -j"$(nproc)" >/dev/null 2>&1
[ $survivors -eq 0 ] && echo "every mutant dies" || echo "$survivors mutant(s) survive"
[ $survivors -eq 0 ]
