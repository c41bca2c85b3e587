#!/usr/bin/env bash
# mutants.sh -- makes one-line changes to the code, one at a time, and checks that a test
# fails for each ("the mutant dies"). A mutant that survives names a fault no test would
# catch. Each change is undone before the next; the tree is left as it was.
#
# Usage: scripts/mutants.sh [BUILD_DIR]   (default build/, configured with the tests on)
# Prints one line per mutant and exits 1 if any survives. Not part of scripts/test.sh:
# every mutant rebuilds the tests it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

# name | file | text to change | changed text | test program | test filter
mutants=(
  "battle attack of two rows from 10 blocks|src/core/battle.cpp|combo_blocks >= 11|combo_blocks >= 10|core_tests|CoreBattle.*"
  "battle attack of three rows from 13 blocks|src/core/battle.cpp|combo_blocks >= 14|combo_blocks >= 13|core_tests|CoreBattle.*"
  "game clock stops at 98:59|src/core/step.cpp|gm_clock[0] < 99|gm_clock[0] < 98|core_tests|CoreStep.*"
  "blinking message leaves after 119 steps|src/modes/messages.cpp|BLINK_LIFE = 120|BLINK_LIFE = 119|modes_tests|MessagesQueue.*"
  "start level capped at 19|src/core/game.cpp|level > 20|level > 19|core_tests|CoreStack.*"
  "settings saver ignores a failed rename|src/store/saved_file.cpp|std::rename(temporary.c_str(), filename) != 0|(std::rename(temporary.c_str(), filename), false)|store_tests|ConfigFile.*"
  "theme saver ignores a failed write|src/theme/theme.cpp|return streams_whole && saved ? 1 : 0;|return (void)streams_whole, (void)saved, 1;|store_tests|SaversOfFiles.*"
  "font saver ignores a failed write|src/gfx/font.cpp|return gm_close_saved_file(f, filename, length) && streamed ? 1 : 0;|return (void)streamed, gm_close_saved_file(f, filename, length), 1;|store_tests|SaversOfFiles.*"
  "font stream ignores a failed write|src/gfx/font.cpp|return pack_ferror(f) == 0 ? 1 : 0;|return 1;|store_tests|SaversOfFiles.*"
  "animation saver ignores a failed write|src/gfx/animation.cpp|return gm_close_saved_file(f, filename, length) && streamed ? 1 : 0;|return (void)streamed, gm_close_saved_file(f, filename, length), 1;|store_tests|SaversOfFiles.*"
  "WAV saver ignores a short file|src/sound/wav.cpp|&& static_cast<long>(file_size_ex(filename)) == length;|;|store_tests|SaversOfFiles.*"
  "WAV stream ignores a failed write|src/sound/wav.cpp|return pack_ferror(f) == 0 ? 1 : 0;|return 1;|store_tests|SaversOfFiles.*"
  'theme folder trusts the PCX writer|tools/theme_folder.cpp|return whole ? "" : "cannot write " + path + " whole";|return "";|tools_tests|ToolsThemeTool.Unpack*'
  "close ignores a short file|src/store/saved_file.cpp|static_cast<long>(file_size_ex(filename)) == length|true|store_tests|SavedFile.*"
  "saver writes through the old temporary name|src/store/saved_file.cpp|const int fd = mkstemp(&temporary[0]);|const int fd = open((temporary = std::string(filename) + \".tmp\").c_str(), O_WRONLY + O_CREAT + O_TRUNC, 0644);|store_tests|ConfigFile.*"
  "saver replaces a file it could not read|src/store/saved_file.cpp|    if (was_unread(filename)) {|    if (false) {|store_tests|ConfigFile.*"
  "reader takes what is not a plain file|src/store/saved_file.cpp|S_ISREG(st.st_mode) &&|true &&|store_tests|PlayerFile.*"
  "data file read without walking its layout|src/shell/data.cpp|    if (!data_file_laid_out(\"gm.dat\"))|    if (false)|shell_tests|DataFileTest.*"
  "data file taken with a missing object|src/shell/data.cpp|    return whole && mouse_image ? 1 : 0;|    return mouse_image ? 1 : 0;|shell_tests|DataFileTest.*"
  "theme name cut to fit the setting|src/theme/theme.cpp|    if (std::strlen(work.data()) >= sizeof gm_options.theme_file)|    if (false)|theme_tests|ThemeName*"
)

backup=$(mktemp)
current=""
restore() { if [ -n "$current" ]; then cp "$backup" "$current"; fi; rm -f "$backup"; }
trap restore EXIT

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
  elif (cd "$build/tests" && GAME_DIR="$PWD/../game" "./$program" --gtest_filter="$filter" \
          >/dev/null 2>&1); then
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
