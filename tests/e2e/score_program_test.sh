#!/usr/bin/env bash
# score_program_test.sh SCENARIO -- the real program's score tables after a one-player game,
# driven with X key events on an X server of the test's own: a game that places asks for a
# name, writes it into gm.hs and shows it again from the Scores menus after a new start; a
# game that does not place still writes the file. The game is played on the doubled theme,
# so the window's size tells the game (640 x 480) from the front end (320 x 240).
set -euo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
make_sandbox
own_display
game="$work/game/gemlorn"
screen() { /usr/bin/python3 "$here/screen.py" "$@"; }

area=(108 100 212 140) # the menus' labels and help line, and most of a table; not the marker

shot() { screen shot "$work/$1.png" || fail "no picture for $1"; }
window_size() { shot size_probe; screen size "$work/size_probe.png"; }

# Waits until two shots 0.15 s apart agree: a transition, slide or fade has ended.
settle() {
  local i
  shot settle_b
  for i in $(seq 100); do
    mv "$work/settle_b.png" "$work/settle_a.png"
    sleep 0.15
    shot settle_b
    screen wait-like "$work/settle_a.png" 0.05 "${area[@]}" >/dev/null && return 0
  done
  fail "the screen never settled"
}

# The main menu is up when the screen holds still with a light help line at the bottom.
has_help_line() {
  screen colours "$work/settle_b.png" 0 229 320 11 | awk '$2 + $3 + $4 > 450 { found = 1 } END { exit !found }'
}

start_game() {
  "$game" -nosound >"$work/stdout" 2>"$work/stderr" &
  pid=$!
  local deadline=$((SECONDS + 60))
  until [ -n "$(game_window)" ] && xdotool windowfocus "$(game_window)" 2>/dev/null; do
    kill -0 $pid 2>/dev/null || fail "the program ended at start: $(grep -v '^ALSA' "$work/stderr")"
    [ $SECONDS -lt $deadline ] || fail "no window"
    sleep 0.1
  done
  until settle && has_help_line; do
    [ $SECONDS -lt $deadline ] || fail "no main menu"
    press_key Escape
  done
  shot main
}

back_at_main() { screen wait-like "$work/main.png" 15 "${area[@]}"; }

# A new display mode maps the window again, and without a window manager nothing gives it
# the focus back.
focus_game() { xdotool windowfocus --sync "$(game_window)" 2>/dev/null || true; }

# Presses a key in the menus and waits for the screen to change and hold still again.
step() {
  shot before
  press_key "$1"
  screen wait-change "$work/before.png" 10 "${area[@]}" || fail "$1: nothing changed"
  settle
}

# Leaves from the main menu: Escape moves the highlight to "Exit", Enter takes it.
quit_program() {
  press_key Escape
  settle
  press_key Return
  local deadline=$((SECONDS + 30))
  while kill -0 $pid 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || { kill $pid; fail "the program did not end"; }
    sleep 0.1
  done
  wait $pid || fail "exit status $?"
}

# From the main menu: a Classic game, quit at once with Escape and Y (the prompt opens only
# once the count-down is over), so it ends with the score 0. The size is looked at before
# every key: once the front end is back, a key must not reach the name entry, and the
# presses are shorter than the table's reveal, so no Escape is still held when it ends.
play_classic_and_quit() {
  step Return # Play
  step Return # 1 Player
  step Return # Classic
  step Down   # to "Start"
  press_key Return
  local deadline=$((SECONDS + 60))
  until [ "$(window_size)" = "640 480" ]; do
    [ $SECONDS -lt $deadline ] || fail "the game never started"
    sleep 0.1
  done
  focus_game
  local k
  while true; do
    for k in Escape y; do
      [ "$(window_size)" = "640 480" ] || break 2
      [ $SECONDS -lt $deadline ] || fail "the game could not be quit"
      xdotool keydown $k; sleep 0.05; xdotool keyup $k
    done
  done
  focus_game
  settle # the table has been revealed
}

# Settings as the defaults (keys A D S W X and J L K I comma), with the doubled theme.
write_settings() {
  python3 - "$1" <<'PY'
import struct, sys
b = bytearray(b'CFG\x15') + bytes([1, 1, 1, 1, 0]) + struct.pack('<HH', 100, 100)
b += bytes([2, 0, 1, 1])
b += struct.pack('<10H', 1, 4, 19, 23, 24, 10, 12, 11, 9, 72)
b += b'aurora.gtz'.ljust(256, b'\0')
open(sys.argv[1], 'wb').write(b)
PY
}

# A score file whose Classic table is all 0 ("Nobody"), so any Classic game takes first
# place; the other tables as the defaults.
write_low_scores() {
  python3 - "$1" <<'PY'
import struct, sys
def name(text): return text.encode().ljust(21, b'\0')
b = bytearray(b'HSC\x15')
for p in range(10): b += name('Nobody') + struct.pack('<i', 0)
frenzy = [300, 250, 200, 180, 160, 140, 100, 80, 60, 40]
for t in range(10):
    for p in range(10): b += name('D7 Evazuder') + struct.pack('<i', (t + 1) * frenzy[p])
seconds = [40, 50, 70, 90, 120, 150, 190, 230, 280, 330]
for k in range(10):
    for p in range(10):
        s = (k + 1) * seconds[p]
        b += name('D7 Evazuder') + bytes([s // 60, s % 60])
open(sys.argv[1], 'wb').write(b)
PY
}

# NAME SCORE of a Classic row of gm.hs.
classic_row() {
  python3 - "$work/game/gm.hs" "$1" <<'PY'
import struct, sys
b = open(sys.argv[1], 'rb').read()
at = 4 + 25 * int(sys.argv[2])
print(b[at:at + 21].split(b'\0')[0].decode(), struct.unpack('<i', b[at + 21:at + 25])[0])
PY
}

write_settings "$work/game/gm.cfg"
rm -f "$work/game/gm.hs" "$work/game/gm.hs.tmp"

case "$1" in
placed)
  write_low_scores "$work/game/gm.hs"
  start_game
  play_classic_and_quit
  # The name entry is on screen: the typed keys come through the library's key buffer.
  xdotool type --delay 120 "Tess"
  settle
  shot typed
  press_key Return
  settle
  shot table_after_game
  press_key Escape
  back_at_main || fail "the main menu did not come back after the table"
  settle
  quit_program
  expect_eq "$(stat -c %s "$work/game/gm.hs")" 5054 "score file size"
  expect_eq "$(classic_row 0)" "Tess 0" "first Classic row"
  expect_eq "$(classic_row 1)" "Nobody 0" "second Classic row"
  # A new start shows the name in the Scores menus, on the same table screen.
  start_game
  step Down   # Options
  step Down   # Scores
  step Return # the Scores menu
  press_key Return # Classic
  # All but the first row, whose highlight marks the entry only on the table after the game.
  screen wait-like "$work/table_after_game.png" 15 30 95 290 145 ||
    fail "the Scores menu does not show the table the game left"
  screen wait-like "$work/table_after_game.png" 15 0 0 320 80 ||
    fail "the Scores menu does not show the heading the game left"
  settle
  press_key Escape
  settle
  press_key Escape # back to the main menu
  settle
  quit_program
  ;;
not_placed)
  start_game
  play_classic_and_quit
  shot table_after_game
  press_key Escape # the table, with no name asked for
  back_at_main || fail "the main menu did not come back after the table"
  settle
  quit_program
  expect_eq "$(stat -c %s "$work/game/gm.hs")" 5054 "score file size"
  expect_eq "$(classic_row 0)" "D7 Evazuder 4000" "first Classic row"
  expect_eq "$(classic_row 9)" "D7 Evazuder 200" "last Classic row"
  ;;
*) fail "unknown scenario $1" ;;
esac
# SHOT_DIR=DIR keeps the pictures of the score screens for a look.
if [ -n "${SHOT_DIR:-}" ] && [ "$1" = placed ]; then
  mkdir -p "$SHOT_DIR"
  cp "$work/typed.png" "$SHOT_DIR/scores-entry.png"
  cp "$work/table_after_game.png" "$SHOT_DIR/scores-table.png"
fi
echo "ok $1"
