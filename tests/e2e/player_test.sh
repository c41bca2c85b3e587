#!/usr/bin/env bash
# player_test.sh SCENARIO -- the real game played as a player plays it: key events from the
# X server into its window, every step waiting for what the player would wait to see, and
# what it shows and keeps checked afterwards.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
scenario=$1
. "$here/lib.sh"
screen() { /usr/bin/python3 "$here/screen.py" "$@"; }
scores() { /usr/bin/python3 "$here/scores.py" "$@"; }

make_sandbox
# The full-screen key is tried on a desktop with room for the tripled window.
case $scenario in
full_screen_key) own_display 1920x1080 ;;
*) own_display ;;
esac
# The screenshots a run took are kept in GEMLORN_E2E_SHOTS, if it is set, with what the
# window showed last when it failed.
trap 'st=$?; if [ -n "${GEMLORN_E2E_SHOTS:-}" ]; then mkdir -p "$GEMLORN_E2E_SHOTS"
  [ $st -eq 0 ] || screen shot "$GEMLORN_E2E_SHOTS/$scenario-failed.png" || true
  for f in "$work"/*.png; do cp "$f" "$GEMLORN_E2E_SHOTS/$scenario-${f##*/}"; done; fi
  kill $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
game="$work/game/gemlorn"
limit=60 # seconds any one step may take on a loaded machine

# Regions of the front end's 320 x 240 screens: the background's left strip, which every
# menu and score table leaves bare; the labels, values and help line, without the marker;
# the rows of a score table. The strip is three pixels wide: the places stand right of it.
front_area="0 80 3 145"
menu_area="110 100 210 140"
table_area="30 80 290 125"
prompt_area="40 73 240 8" # the line that asks for the name, under the heading's gems
bar_area="306 83 10 9"    # right of the first row's score, bare but for the new row's bar
screen data-picture "$work/game/gm.dat" menu "$work/menu_bg.png"

# The theme a game is drawn with: its background as shown, and the banner's strip.
# drawn_with_theme SHOT: most of the middle of the game screen SHOT, between the wells, is
# the unpacked theme's own background (a one-player game covers the second well).
drawn_with_theme() {
  local w1x w2x ww bw gh middle
  read -r w1x _ w2x _ < <(awk '$1 == "well" { print $2, $3, $4, $5 }' "$work/theme/theme.txt")
  read -r ww _ < <(awk '$1 == "well_size" { print $2, $3 }' "$work/theme/theme.txt")
  read -r bw _ < <(awk '$1 == "block" { print $2, $3 }' "$work/theme/theme.txt")
  read -r _ gh < <(screen size "$1")
  middle=$((w1x + ww * bw + bw / 2))
  screen alike "$1" "$work/theme_bg.png" 0.5 $middle 0 $((w2x - bw / 2 - middle)) $gh
}

use_theme() {
  rm -rf "$work/theme"
  "$work/game/gemlorn-theme" unpack "$1" "$work/theme" >/dev/null
  if [ -f "$work/theme/background.pcx" ]; then
    screen picture "$work/theme/background.pcx" "$work/theme_bg.png"
  else
    local tw th
    read -r tw th < <(awk '$1 == "tiles" { print $2, $3 }' "$work/theme/theme.txt")
    screen tiled "$work/theme/tiles.pcx" "$work/theme/map.txt" "$tw" "$th" "$work/theme_bg.png"
  fi
  local bx by fw fh
  read -r bx by < <(awk '$1 == "banner" { print $2, $3 }' "$work/theme/theme.txt")
  read -r fw fh < <(awk '$1 == "font" { print $2, $3 }' "$work/theme/theme.txt")
  banner_area="$bx $by $((12 * fw)) $fh"
}

# The game runs as the player: root unless as_nobody has made it "nobody" (as_player).
as_player=()
as_nobody() {
  [ "$(id -u)" -ne 0 ] || as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chmod 777 "$work" # the message stand-in logs here, whoever plays
}
start_game() {
  "${as_player[@]}" "$game" "$@" >"$work/stdout" 2>"$work/stderr" &
  pid=$!
  local deadline=$((SECONDS + limit))
  until [ -n "$(game_window)" ]; do
    if ! kill -0 $pid 2>/dev/null; then
      set +e; wait $pid; local st=$?; set -e
      fail "the game ended (status $st) before it showed a window:" \
        "$(cat "$work/messages" "$work/stderr" 2>/dev/null)"
    fi
    [ $SECONDS -lt $deadline ] || fail "no window"
    sleep 0.1
  done
  focus
}
focus() { xdotool windowfocus "$(game_window)" 2>/dev/null || true; }
# Keys go to the window that has the focus: give it to the game before every key, since a
# window that is not yet mapped cannot take it and a new display mode may bring a new one.
press() { focus; press_key "$1"; }
hold() { focus; xdotool keydown "$@"; }
release() { xdotool keyup "$@"; }

# Skips the logo the way a player does: Space until the menu shows.
skip_logo() {
  local deadline=$((SECONDS + limit))
  until screen wait-like "$work/menu_bg.png" 1 $front_area; do
    [ $SECONDS -lt $deadline ] || fail "the menu never came"
    press space
  done
  screen wait-still $limit $menu_area || fail "the menu never settled"
}

wait_front() {
  screen wait-like "$work/menu_bg.png" $limit $front_area || fail "$1: no front-end screen"
  screen wait-still $limit $menu_area || fail "$1: the screen never settled"
}

# One key in a menu, and the menu's answer to it.
menu_key() {
  screen wait-still $limit $menu_area || fail "menu not still before $1"
  screen shot "$work/before.png"
  press "$1"
  screen wait-change "$work/before.png" 10 $menu_area || fail "the menu did not answer $1"
}
menu_keys() { local k; for k in "$@"; do menu_key "$k"; done; }

# From the main menu, the start menu of a mode: the keys that lead there.
declare -A path_to=(
  [classic]="Return Return Return"
  [destroyer]="Return Return Down Return"
  [frenzy]="Return Return Down Down Return"
  [battle_last_out]="Return Down Return Down Return Down Return"
)

# Starts the game from the "Start" item on screen and waits until the count-down has ended
# and the banner is clear again.
start_from_menu() {
  screen wait-still $limit $menu_area
  press Return
  screen wait-like "$work/theme_bg.png" $limit 0 0 4 4 || fail "no game screen"
  screen wait-change "$work/theme_bg.png" $limit $banner_area || fail "no count-down"
  screen wait-like "$work/theme_bg.png" $limit $banner_area || fail "the count-down never ended"
}

# Waits until the banner shows the end of the game (or the quit prompt).
wait_banner() {
  screen wait-change "$work/theme_bg.png" "$1" $banner_area
}

# Presses the given drop keys together until the banner shows the end of the game.
drop_until_over() {
  local deadline=$((SECONDS + 3 * limit))
  until ! screen wait-like "$work/theme_bg.png" 0.2 $banner_area; do
    [ $SECONDS -lt $deadline ] || fail "the well never topped out"
    hold "$@"; sleep 0.08; release "$@"; sleep 0.05
  done
}

# Leaves through "Exit" and waits for a normal end: Escape climbs to the main menu, where it
# moves the highlight to "Exit"; no menu lies deeper than four.
climb_to_exit() {
  local i
  for i in 1 2 3 4 5; do
    press Escape
    screen wait-still $limit $menu_area || fail "menu not still on the way to Exit"
  done
}
exit_game() {
  climb_to_exit
  press Return
  local deadline=$((SECONDS + limit))
  while kill -0 $pid 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "the game did not end after Exit"
    sleep 0.1
  done
  set +e; wait $pid; local status=$?; set -e
  expect_eq "$status" 0 "exit status"
}

# One Classic game from the main menu to its score table, dropping until the well tops out;
# a name is typed when the game places. Ends back on the main menu.
classic_game() {
  menu_keys ${path_to[classic]} Up
  start_from_menu
  drop_until_over s
  press Return
  wait_front "after the game"
  if [ -n "${1:-}" ]; then type_name "$1"; fi
  screen wait-still $limit $table_area
  press Escape
  wait_front "the menu after the table"
}

# Runs the game once to its main menu and out again, so it writes its settings.
first_run() {
  start_game -nosound
  skip_logo
  exit_game
}

# From the main menu, chooses the theme in Options > Theme by typing its path into the file
# selector; ends on the Options menu.
choose_theme() {
  menu_keys Down Return Up # Options, then "Theme" at the end of the list
  screen shot "$work/before.png"
  press Return
  screen wait-change "$work/before.png" $limit 0 0 320 240 || fail "no file selector"
  # The selector edits the theme's path in place: clear it, type the new one.
  focus
  xdotool key --delay 15 End $(printf 'BackSpace %.0s' $(seq 260))
  xdotool type --delay 20 "$1"
  xdotool key Return
  wait_front "the menu after the file selector"
}

# Whether the file selector's bar (in the picture FILE) holds a second colour, the letters of
# the name it marks.
bar_reads() {
  /usr/bin/python3 - "$1" <<'PY' || fail "the chosen file's name does not read"
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert("RGB")
# Inside the file list, clear of its frame: its background is the colour of its last row.
rows = [[image.getpixel((x, y)) for x in range(40, 280)] for y in range(60, 170)]
def most(row): return max(set(row), key=row.count)
background = most(rows[-1])
bars = [row for row in rows if most(row) != background]
assert len(bars) > 2, "no bar in the file list"
bar = most(bars[0])
bars = bars[1:-1]  # the top and bottom rows hold the dotted edge of the focus
assert {c for row in bars for c in row} - {bar}, "the name is drawn in the bar's colour"
PY
}

# Loud words (away from silence) in the capture of ALSA's file device.
loud_words() {
  /usr/bin/python3 - "$1" <<'PY'
import os, struct, sys
data = open(sys.argv[1], "rb").read() if os.path.exists(sys.argv[1]) else b""
words = struct.unpack("<%dH" % (len(data) // 2), data[:len(data) // 2 * 2])
print(sum(1 for w in words if abs(w - 0x8000) > 256))
PY
}

# The size of the game's window, as the X server has it.
window_size() {
  xdotool getwindowgeometry --shell "$(game_window)" 2>/dev/null |
    awk -F= '$1 == "WIDTH" { w = $2 } $1 == "HEIGHT" { h = $2 } END { print w "x" h }'
}
wait_window() {
  local deadline=$((SECONDS + limit))
  until [ "$(window_size)" = "$1" ]; do
    [ $SECONDS -lt $deadline ] || fail "$2: the window is $(window_size), not $1"
    sleep 0.1
  done
}

# alt_enter SIZE WHAT: Alt+Enter, Alt first, held until the window has the size SIZE and
# then a second longer, so the keyboard repeats the Enter into the new window (the new mode
# takes the focus from it: it is given back); let go in the order pressed.
alt_enter() {
  focus
  xdotool keydown alt; sleep 0.05; xdotool keydown Return
  wait_window "$1" "$2"
  focus
  sleep 1
  xdotool keyup Return; xdotool keyup alt; sleep 0.05
}

type_name() {
  local c
  for c in $(grep -o . <<<"$1"); do press "$c"; done
  press Return
}

case "$1" in
classic_to_table)
  # An empty score table: whatever the game scores, it takes the first place.
  scores zero "$work/game/gm.hs"
  use_theme "$work/game/gm.gtz"
  start_game
  skip_logo
  menu_keys ${path_to[classic]} Up
  start_from_menu
  drop_until_over s
  screen shot "$work/game_over.png"
  press Return
  wait_front "name entry"
  # The entry says what it asks for above the table, and the new row stands out once typed:
  # the bar behind it reaches past the scores, where the table is otherwise bare.
  screen wait-change "$work/menu_bg.png" $limit $prompt_area || fail "no prompt above the entry"
  screen wait-like "$work/menu_bg.png" $limit $bar_area || fail "a bar before the name is typed"
  screen shot "$work/name_entry.png"
  type_name tester
  screen wait-change "$work/menu_bg.png" $limit $bar_area || fail "the new row is not highlighted"
  screen wait-like "$work/menu_bg.png" $limit $prompt_area || fail "the prompt stays after Enter"
  screen wait-still $limit $table_area
  screen shot "$work/table_after_game.png"
  press Escape
  wait_front "the menu after the table"
  exit_game
  expect_eq "$(scores name "$work/game/gm.hs" classic 0)" tester "first Classic name"
  expect_eq "$(scores name "$work/game/gm.hs" classic 1)" - "second Classic name"
  # A new start shows the same table under Scores.
  start_game
  skip_logo
  menu_keys Down Down Return
  press Return
  # The rows below the new one: the highlight of the new row is only for the table after the game.
  screen wait-like "$work/table_after_game.png" $limit 30 95 290 110 ||
    fail "Scores > Classic does not show the table the game left"
  press Escape
  wait_front "back from the table"
  exit_game
  ;;
replays_kept)
  # A Classic game that takes the first place keeps the last game's replay and the row's; both
  # verify by the rules alone to the score gm.hs holds, and the last one plays in a window.
  scores zero "$work/game/gm.hs"
  use_theme "$work/game/gm.gtz"
  start_game -nosound
  skip_logo
  classic_game keeper
  # Scores > Classic, then Enter on the new first row plays its replay; Escape leaves it
  # for the table again, and Escape the table.
  menu_keys Down Down Return
  press Return
  screen wait-still $limit $table_area || fail "no table"
  press Return
  screen wait-like "$work/theme_bg.png" $limit 0 0 4 4 || fail "Enter on the row played nothing"
  press Escape
  wait_front "the table after the row's replay"
  press Escape
  wait_front "the menu after the table"
  exit_game
  held=$(scores score "$work/game/gm.hs" classic 0)
  expect_eq "$(scores name "$work/game/gm.hs" classic 0)" keeper "first Classic name"
  for file in last classic-1; do
    [ -f "$work/game/replays/$file.gmr" ] || fail "no replays/$file.gmr"
    out=$("$work/game/gemlorn-replay" verify "$work/game/replays/$file.gmr") ||
      fail "$file.gmr does not verify: $out"
    grep -Eq "^verify: ok, [0-9]+ frames, scores $held 0\$" <<<"$out" ||
      fail "$file.gmr: '$out' is not the score gm.hs holds ($held)"
    "$work/game/gemlorn-replay" info "$work/game/replays/$file.gmr" | grep -qx "player 1: keeper" ||
      fail "$file.gmr does not name its player"
  done
  # Watched in the window: it plays to its end and the program ends by itself.
  cd "$work/game/replays"
  start_game --replay last.gmr
  cd - >/dev/null
  deadline=$((SECONDS + 3 * limit))
  while kill -0 $pid 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "the replay did not end by itself"
    sleep 0.2
  done
  set +e; wait $pid; status=$?; set -e
  expect_eq "$status" 0 "exit status after the replay"
  ;;
frenzy_time_up)
  scores zero "$work/game/gm.hs"
  use_theme "$work/game/gm.gtz"
  start_game
  skip_logo
  # "Start Time" one step left of its 1:00: the 0:30 limit.
  menu_keys ${path_to[frenzy]} Down Left Down
  start_from_menu
  # Nobody plays: at the first level the well cannot fill in half a minute.
  wait_banner $((limit + 30)) || fail "time never ran out"
  press Return
  wait_front "name entry"
  type_name racer
  screen wait-still $limit $table_area
  press Escape
  wait_front "the menu after the table"
  exit_game
  expect_eq "$(scores name "$work/game/gm.hs" frenzy0 0)" racer "first name of the 0:30 table"
  expect_eq "$(scores name "$work/game/gm.hs" frenzy1 0)" - "first name of the 1:00 table"
  ;;
destroyer_quit)
  scores zero "$work/game/gm.hs"
  before=$(scores part "$work/game/gm.hs" destroyer1)
  touch -d '1 hour ago' "$work/game/gm.hs"
  use_theme "$work/game/gm.gtz"
  start_game
  skip_logo
  menu_keys ${path_to[destroyer]} Up
  start_from_menu
  hold Escape
  wait_banner $limit || fail "no quit prompt"
  release Escape
  press y
  # Quitting shows the table without an entry, and the game still saves the file.
  wait_front "the table after a quit game"
  press Escape
  wait_front "the menu after the table"
  exit_game
  expect_eq "$(scores part "$work/game/gm.hs" destroyer1)" "$before" "the 100-block table"
  [ -n "$(find "$work/game/gm.hs" -newermt '10 minutes ago')" ] || fail "the score file was not saved"
  ;;
battle_last_out)
  use_theme "$work/game/gm.gtz"
  start_game
  skip_logo
  menu_keys ${path_to[battle_last_out]} Up
  start_from_menu
  # Both players drop at once, each with a key of their own.
  drop_until_over s k
  # The result scrolls into both players' message windows.
  read -r m1x m1y m2x m2y < <(awk '$1 == "message" { print $2, $3, $4, $5 }' "$work/theme/theme.txt")
  read -r fw fh < <(awk '$1 == "font" { print $2, $3 }' "$work/theme/theme.txt")
  screen wait-change "$work/theme_bg.png" $limit $m1x $m1y $((12 * fw)) $fh ||
    fail "no message for player 1"
  screen wait-change "$work/theme_bg.png" $limit $m2x $m2y $((12 * fw)) $fh ||
    fail "no message for player 2"
  # Each well holds a card: one says its player won, the other that the player lost.
  read -r w1x wy w2x _ < <(awk '$1 == "well" { print $2, $3, $4, $5 }' "$work/theme/theme.txt")
  read -r ww wh < <(awk '$1 == "well_size" { print $2, $3 }' "$work/theme/theme.txt")
  read -r bw bh < <(awk '$1 == "block" { print $2, $3 }' "$work/theme/theme.txt")
  screen shot "$work/battle_end.png"
  card_says() { screen wait-text "$work/theme/font.pcx" $fw $fh "$1" $limit $2 $wy $((ww * bw)) $((wh * bh)) >/dev/null; }
  if card_says "Wins!" $w1x; then card_says "Loses" $w2x || fail "player 2's card does not say it lost"
  else
    card_says "Wins!" $w2x || fail "neither card names the winner"
    card_says "Loses" $w1x || fail "player 1's card does not say it lost"
  fi
  card_says "Player 1" $w1x || fail "player 1's card does not name its player"
  press Return
  wait_front "the menu after a two-player game"
  exit_game
  ;;
close_button)
  # The window's close button, pressed as a window manager does: in a game it opens the quit
  # prompt, in the menus it leaves as Exit does, writing the settings on the way out.
  use_theme "$work/game/gm.gtz"
  rm -f "$work/game/gm.cfg"
  start_game -nosound
  skip_logo
  menu_keys ${path_to[classic]} Up
  start_from_menu
  "$CLOSE_WINDOW" "$(game_window)" || fail "could not press the close button"
  wait_banner $limit || fail "the close button did not open the quit prompt"
  kill -0 $pid 2>/dev/null || fail "the game ended at the close button"
  press n
  screen wait-like "$work/theme_bg.png" $limit $banner_area || fail "the game did not go on after N"
  hold Escape; wait_banner $limit; release Escape; press y
  wait_front "the table after a quit game"
  press Escape
  wait_front "the menu after the table"
  "$CLOSE_WINDOW" "$(game_window)" || fail "could not press the close button"
  deadline=$((SECONDS + limit))
  while kill -0 $pid 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "the close button did not end the program from the menus"
    sleep 0.1
  done
  set +e; wait $pid; status=$?; set -e
  expect_eq "$status" 0 "exit status after the close button"
  expect_eq "$(stat -c %s "$work/game/gm.cfg" 2>/dev/null)" 293 "settings written at the close button"
  ;;
theme_chosen)
  use_theme "$work/game/aurora.gtz"
  start_game
  skip_logo
  menu_keys Down Return Up # Options, then "Theme" at the end of the list
  screen shot "$work/before.png"
  press Return
  screen wait-change "$work/before.png" $limit 0 0 320 240 || fail "no file selector"
  # The selector edits the theme's path in place: clear it, type the new one.
  focus
  xdotool key --delay 15 End $(printf 'BackSpace %.0s' $(seq 120))
  xdotool type --delay 40 "$work/game/aurora.gtz"
  xdotool key Return
  wait_front "the menu after the file selector"
  climb_to_exit
  menu_keys Down ${path_to[classic]} Up # Down from "Exit" wraps to "Play"
  start_from_menu
  screen shot "$work/aurora_game.png"
  expect_eq "$(screen size "$work/aurora_game.png")" "$(screen size "$work/theme_bg.png")" \
    "game screen size"
  drawn_with_theme "$work/aurora_game.png" || fail "the game is not drawn with the chosen theme"
  hold Escape
  wait_banner $limit || fail "no quit prompt"
  release Escape
  press y
  wait_front "the table after a quit game"
  press Escape
  wait_front "the menu after the table"
  exit_game
  [ "$(tr -d '\0' < <(dd if="$work/game/gm.cfg" bs=1 skip=37 count=256 2>/dev/null))" = \
    "$work/game/aurora.gtz" ] || fail "the settings do not keep the chosen theme"
  ;;
sound_of_a_game)
  # ALSA's default device writes what the game plays into a file.
  use_theme "$work/game/gm.gtz"
  capture="$work/out.raw"
  printf 'pcm.!default { type file; slave.pcm "null"; file "%s"; format "raw" }\n' "$capture" \
    > "$HOME/.asoundrc"
  start_game
  skip_logo
  classic_game
  exit_game
  [ "$(loud_words "$capture")" -gt 10000 ] || fail "the game was not heard"
  rm -f "$capture"
  start_game -nosound
  skip_logo
  classic_game
  exit_game
  expect_eq "$(loud_words "$capture")" 0 "loud words with -nosound"
  ;;
no_sound_card)
  # Sound on, and no device at all: the game plays in silence and says nothing.
  rm -f "$HOME/.asoundrc"
  use_theme "$work/game/gm.gtz"
  start_game
  skip_logo
  classic_game
  exit_game
  [ ! -s "$work/stderr" ] || fail "the terminal got: $(head -c 300 "$work/stderr")"
  ;;
settings_unwritable)
  # The settings cannot be replaced: the player may not write the folder they are kept in
  # (root may write anything, so root plays as "nobody"). The game runs and ends as usual,
  # says so once, and the settings it had stay as they were.
  first_run
  as_nobody
  config="$work/config"
  mkdir -p "$config/gemlorn"
  cp "$work/game/gm.cfg" "$config/gemlorn/gm.cfg"
  cp "$work/game/gm.cfg" "$work/settings.before"
  chmod 755 "$config" "$config/gemlorn"
  [ "$(id -u)" -eq 0 ] || chmod a-w "$config/gemlorn"
  XDG_CONFIG_HOME="$config" start_game -nosound
  skip_logo
  menu_keys Down Return Down Return Right # Options, Game, Wild Card off
  exit_game
  cmp -s "$config/gemlorn/gm.cfg" "$work/settings.before" || fail "the old settings were changed"
  expect_eq "$(cat "$work/messages")" \
    "The settings could not be saved: $config/gemlorn/gm.cfg: Permission denied" "message"
  [ -z "$(ls "$config/gemlorn" | grep -v '^gm.cfg$')" ] || fail "a temporary was left behind"
  ;;
settings_leftover_temporary)
  # Left where the game once made its temporaries: a folder, and a link to a file outside.
  # Neither stops a save nor is followed by one.
  first_run
  mkdir "$work/game/gm.cfg.tmp"
  printf 'outside' > "$work/outside"
  ln -s "$work/outside" "$work/game/gm.hs.tmp"
  scores zero "$work/game/gm.hs"
  use_theme "$work/game/gm.gtz"
  start_game -nosound
  skip_logo
  menu_keys Down Return Down Return Right # Options, Game, Wild Card off
  climb_to_exit
  menu_keys Down
  classic_game saved
  exit_game
  expect_eq "$(od -An -tu1 -j4 -N1 "$work/game/gm.cfg" | tr -d ' ')" 0 "wild card setting saved"
  expect_eq "$(scores name "$work/game/gm.hs" classic 0)" saved "first Classic name"
  expect_eq "$(cat "$work/outside")" outside "the file outside"
  [ -f "$work/game/gm.cfg" ] && [ ! -L "$work/game/gm.cfg" ] || fail "gm.cfg is not a plain file"
  [ -f "$work/game/gm.hs" ] && [ ! -L "$work/game/gm.hs" ] || fail "gm.hs is not a plain file"
  [ ! -e "$work/messages" ] || fail "unexpected message: $(cat "$work/messages")"
  ;;
saves_fail_told)
  # No home folder and a game folder the player may not write: no save can succeed. The
  # player is told once for the scores, though two games are played, and once for the
  # settings, and play goes on.
  # Only root can give the game a player without a home ("nobody", whose home is not there).
  [ "$(id -u)" -eq 0 ] || { echo "ok $1 (not run: it plays as nobody, which needs root)"; exit 0; }
  as_nobody
  scores zero "$work/game/gm.hs"
  cp "$work/game/gm.hs" "$work/scores.before"
  use_theme "$work/game/gm.gtz"
  HOME= start_game -nosound
  skip_logo
  classic_game first
  classic_game
  exit_game
  expect_eq "$(grep -c . "$work/messages")" 2 "messages told"
  grep -qx "The high scores could not be saved: .*gm.hs: .*" "$work/messages" ||
    fail "no word of the scores: $(cat "$work/messages")"
  grep -qx "The settings could not be saved: .*gm.cfg: .*" "$work/messages" ||
    fail "no word of the settings: $(cat "$work/messages")"
  cmp -s "$work/game/gm.hs" "$work/scores.before" || fail "the old score file was changed"
  ;;
pipes_in_place)
  # Pipes where the settings, the scores and the theme's song should be: the game never
  # waits on them, plays, and leaves them as they are; the saves it cannot make it tells.
  mkfifo "$work/game/gm.cfg" "$work/game/gm.hs"
  rm "$work/game/gm.xm"
  mkfifo "$work/game/gm.xm"
  use_theme "$work/game/gm.gtz"
  start_game
  skip_logo
  menu_keys ${path_to[classic]} Up
  start_from_menu
  hold Escape
  wait_banner $limit || fail "no quit prompt"
  release Escape
  press y
  wait_front "the table after a quit game"
  press Escape
  wait_front "the menu after the table"
  exit_game
  for f in gm.cfg gm.hs gm.xm; do [ -p "$work/game/$f" ] || fail "$f is no longer the pipe"; done
  grep -qx "The high scores could not be saved: gm.hs: it could not be read, so it is kept as it is" \
    "$work/messages" || fail "no word of the scores: $(cat "$work/messages")"
  grep -qx "The settings could not be saved: gm.cfg: it could not be read, so it is kept as it is" \
    "$work/messages" || fail "no word of the settings: $(cat "$work/messages")"
  # A pipe named as the theme: the game says it cannot load it and the menus come back.
  rm "$work/game/gm.cfg" "$work/messages"
  first_run
  mkfifo "$work/game/pipe.gtz"
  /usr/bin/python3 - "$work/game/gm.cfg" "$work/game/pipe.gtz" <<'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[37:37 + 256] = sys.argv[2].encode().ljust(256, b"\0")
open(sys.argv[1], "wb").write(data)
PY
  start_game -nosound
  skip_logo
  menu_keys ${path_to[classic]} Up
  press Return
  deadline=$((SECONDS + limit))
  until grep -q . "$work/messages" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "no message about the theme"
    sleep 0.1
  done
  expect_eq "$(cat "$work/messages")" "Error loading theme!" "message"
  wait_front "the menu after the message"
  exit_game
  [ -p "$work/game/pipe.gtz" ] || fail "pipe.gtz is no longer the pipe"
  ;;
theme_long_path)
  # A theme deep in folders, its path well past 128 characters: chosen in the file selector,
  # the game is drawn with it and the setting keeps it. A path too long for the setting is
  # refused with a word, and the theme chosen before stays.
  deep="$work/game"
  while [ ${#deep} -lt 180 ]; do deep="$deep/folder-of-themes"; done
  mkdir -p "$deep"
  cp "$work/game/aurora.gtz" "$work/game/aurora.xm" "$deep/"
  long="$deep/aurora.gtz"
  use_theme "$long"
  start_game -nosound
  skip_logo
  choose_theme "$long"
  climb_to_exit
  menu_keys Down ${path_to[classic]} Up
  start_from_menu
  screen shot "$work/long_path_game.png"
  drawn_with_theme "$work/long_path_game.png" ||
    fail "the game is not drawn with the theme of the long path"
  hold Escape; wait_banner $limit || fail "no quit prompt"; release Escape; press y
  wait_front "the table after a quit game"
  press Escape
  wait_front "the menu after the table"
  climb_to_exit
  menu_keys Down
  # 254 characters ending in ".g": its theme name, with "gtz", would take 256.
  too_long="$deep/"
  too_long="$too_long$(printf 'x%.0s' $(seq $((252 - ${#too_long}))))"
  too_long="$too_long.g"
  expect_eq "${#too_long}" 254 "length of the path typed"
  choose_theme "$too_long"
  expect_eq "$(cat "$work/messages")" \
    "The theme's path is too long: a theme file's path may hold at most 255 characters." "message"
  exit_game
  [ "$(tr -d '\0' < <(dd if="$work/game/gm.cfg" bs=1 skip=37 count=256 2>/dev/null))" = "$long" ] ||
    fail "the settings do not keep the theme of the long path"
  ;;
theme_selector)
  # The theme's file selector in the doubled window: drawn at the window's scale, the end
  # of a long path in its path line, the chosen file's name readable on its bar.
  deep="$work/game"
  while [ ${#deep} -lt 120 ]; do deep="$deep/folder-of-themes"; done
  mkdir -p "$deep"
  cp "$work/game/aurora.gtz" "$deep/"
  use_theme "$deep/aurora.gtz"
  first_run
  # The settings: the doubled window (byte 16) and the theme's path (from byte 37).
  printf '\2' | dd of="$work/game/gm.cfg" bs=1 seek=16 conv=notrunc 2>/dev/null
  printf '%s\0' "$deep/aurora.gtz" | dd of="$work/game/gm.cfg" bs=1 seek=37 conv=notrunc 2>/dev/null
  start_game -nosound
  skip_logo
  menu_keys Down Return Up
  screen shot "$work/before.png"
  press Return
  screen wait-change "$work/before.png" $limit 0 0 320 240 || fail "no file selector"
  screen wait-still $limit || fail "the selector never settled"
  screen shot "$work/selector.png"
  expect_eq "$(screen size "$work/selector.png")" "320 240" "the selector at the window's scale"
  bar_reads "$work/selector.png"
  # The list takes the keys and its bar moves to the theme.
  press Tab
  press Down
  screen wait-change "$work/selector.png" $limit 0 60 320 110 || fail "the bar never moved"
  screen wait-still $limit || fail "the selector never settled"
  screen shot "$work/selector_list.png"
  bar_reads "$work/selector_list.png"
  press Escape
  wait_front "the menu after the file selector"
  exit_game
  ;;
scores_torn)
  # A score file cut short: what it holds is kept, the rest takes the defaults, and the
  # next game writes it whole.
  scores zero "$work/game/gm.hs"
  truncate -s 1000 "$work/game/gm.hs"
  use_theme "$work/game/gm.gtz"
  start_game -nosound
  skip_logo
  classic_game torn
  exit_game
  expect_eq "$(stat -c %s "$work/game/gm.hs")" 5054 "score file size"
  expect_eq "$(scores name "$work/game/gm.hs" classic 0)" torn "first Classic name"
  expect_eq "$(scores name "$work/game/gm.hs" classic 1)" - "second Classic name, kept"
  expect_eq "$(scores name "$work/game/gm.hs" frenzy9 9)" "D7 Evazuder" "a name past the cut"
  ;;
scores_empty)
  : > "$work/game/gm.hs"
  use_theme "$work/game/gm.gtz"
  start_game -nosound
  skip_logo
  classic_game
  exit_game
  expect_eq "$(stat -c %s "$work/game/gm.hs")" 5054 "score file size"
  expect_eq "$(head -c 3 "$work/game/gm.hs")" HSC "score file magic"
  ;;
scores_directory)
  # A folder where the score file should be: the game plays on and leaves the folder be.
  mkdir "$work/game/gm.hs"
  touch "$work/game/gm.hs/keep"
  use_theme "$work/game/gm.gtz"
  start_game -nosound
  skip_logo
  classic_game
  exit_game
  [ -d "$work/game/gm.hs" ] && [ -e "$work/game/gm.hs/keep" ] || fail "the folder was harmed"
  ;;
theme_corrupt)
  # The settings name a theme file that is not a theme: the game says so and goes back to
  # the menus, and the next game is played with the shipped theme.
  first_run
  printf 'GTZ\025%s' "$(head -c 3000 /dev/urandom | tr -d '\0')" > "$work/game/bad.gtz"
  /usr/bin/python3 - "$work/game/gm.cfg" "$work/game/bad.gtz" <<'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[37:37 + 256] = sys.argv[2].encode().ljust(256, b"\0")
open(sys.argv[1], "wb").write(data)
PY
  use_theme "$work/game/gm.gtz"
  start_game -nosound
  skip_logo
  menu_keys ${path_to[classic]} Up
  press Return
  deadline=$((SECONDS + limit))
  until grep -q . "$work/messages" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "no message about the theme"
    sleep 0.1
  done
  expect_eq "$(cat "$work/messages")" "Error loading theme!" "message"
  wait_front "the menu after the message"
  climb_to_exit
  menu_keys Down
  classic_game
  exit_game
  ;;
space_drops_after_rebind)
  # Player 1's Drop rebound to Space in Options > Controls > Keyboard: in the next game each
  # Space brings the next stack in at once (the preview changes), where gravity alone would
  # take some ten seconds a stack at the first level.
  use_theme "$work/game/gm.gtz"
  start_game -nosound
  skip_logo
  menu_keys Down Return Down Down Down Return Return Down Down
  screen shot "$work/before.png"
  press Return
  screen wait-change "$work/before.png" 10 0 0 320 240 || fail "no key prompt"
  press space
  screen wait-still $limit $menu_area
  climb_to_exit
  menu_keys Down ${path_to[classic]} Up
  start_from_menu
  read -r px py < <(awk '$1 == "preview" { print $2, $3 }' "$work/theme/theme.txt")
  read -r bw bh < <(awk '$1 == "block" { print $2, $3 }' "$work/theme/theme.txt")
  for drop in 1 2 3 4 5; do
    screen shot "$work/preview.png"
    press space
    screen wait-change "$work/preview.png" 4 $px $py $bw $((3 * bh)) ||
      fail "Space did not drop stack $drop"
  done
  hold Escape; wait_banner $limit || fail "no quit prompt"; release Escape; press y
  wait_front "the table after a quit game"
  press Escape
  wait_front "the menu after the table"
  exit_game
  ;;
pictures)
  # Not a check: the README's pictures, saved into PICTURES (scripts/screenshots.sh).
  [ -n "${PICTURES:-}" ] || fail "PICTURES names no folder"
  mkdir -p "$PICTURES"
  scores sample "$work/game/gm.hs"
  use_theme "$work/game/gm.gtz"
  start_game -nosound
  skip_logo
  screen shot "$PICTURES/main-menu.png"
  menu_keys Down Return Return
  screen shot "$PICTURES/audio-menu.png"
  climb_to_exit
  menu_keys Down ${path_to[classic]} Up
  start_from_menu
  for _ in $(seq 4); do press a; press s; press d; press d; press s; press w; press s; done
  screen shot "$PICTURES/classic-game.png"
  drop_until_over s
  press Return
  wait_front "name entry"
  type_name you
  screen wait-still $limit $table_area
  screen shot "$PICTURES/score-table.png"
  press Escape
  wait_front "the menu after the table"
  climb_to_exit
  menu_keys Down ${path_to[battle_last_out]} Up
  start_from_menu
  for _ in $(seq 6); do
    hold a l; sleep 0.08; release a l; hold s k; sleep 0.08; release s k
    hold d j; sleep 0.08; release d j; hold s k; sleep 0.08; release s k
  done
  screen shot "$PICTURES/battle-game.png"
  hold Escape; wait_banner $limit; release Escape; press y
  wait_front "the menu after the battle"
  for theme in cavern aurora; do
    use_theme "$work/game/$theme.gtz"
    climb_to_exit
    menu_keys Down Down Return Up
    press Return
    sleep 1
    focus
    xdotool key --delay 15 End $(printf 'BackSpace %.0s' $(seq 120))
    xdotool type --delay 40 "$work/game/$theme.gtz"
    xdotool key Return
    wait_front "the menu after the file selector"
    climb_to_exit
    menu_keys Down ${path_to[classic]} Up
    start_from_menu
    for _ in $(seq 3); do press d; press s; press a; press a; press s; press x; press s; done
    screen shot "$PICTURES/theme-$theme.png"
    hold Escape; wait_banner $limit; release Escape; press y
    wait_front "the table after a quit game"
    press Escape
    wait_front "the menu after the table"
  done
  exit_game
  ;;
computer_player)
  # Player 2 "Computer: Hard" and nobody at player 1's keys: player 1's stacks fall into the
  # middle column until the well tops out, and the computer wins.
  use_theme "$work/game/gm.gtz"
  start_game -nosound
  skip_logo
  menu_keys ${path_to[battle_last_out]} Down Right Right Right Down
  screen shot "$work/computer_chosen.png"
  start_from_menu
  wait_banner $((3 * limit)) || fail "the game never ended"
  read -r m1x m1y m2x m2y < <(awk '$1 == "message" { print $2, $3, $4, $5 }' "$work/theme/theme.txt")
  read -r fw fh < <(awk '$1 == "font" { print $2, $3 }' "$work/theme/theme.txt")
  seen1="" seen2="" deadline=$((SECONDS + limit))
  until grep -qi "win" <<<"$seen2" && grep -qi "lose" <<<"$seen1"; do
    [ $SECONDS -lt $deadline ] || fail "player 2 not named the winner: '$seen1' / '$seen2'"
    seen1+=$(screen read-text "$work/theme/font.pcx" "$fw" "$fh" "$m1x" "$m1y" 12)
    seen2+=$(screen read-text "$work/theme/font.pcx" "$fw" "$fh" "$m2x" "$m2y" 12)
  done
  grep -qi "win" <<<"$seen1" && fail "player 1 shown as winning: '$seen1'"
  press Return
  wait_front "the menu after the computer's game"
  exit_game
  grep -qx 'player2 = hard' "$work/game/gemlorn.conf" || fail "gemlorn.conf: $(cat "$work/game/gemlorn.conf")"
  expect_eq "$(stat -c %s "$work/game/gm.cfg")" 293 "size of gm.cfg"
  # The next start shows the choice again.
  start_game -nosound
  skip_logo
  menu_keys ${path_to[battle_last_out]} Down Down
  screen shot "$work/computer_again.png"
  screen alike "$work/computer_again.png" "$work/computer_chosen.png" 0.001 ||
    fail "the start menu does not show Computer: Hard after a restart"
  exit_game
  ;;
demo)
  first_run
  cp "$work/game/gm.cfg" "$work/gm.cfg.before"
  cp "$work/game/gm.hs" "$work/gm.hs.before" 2>/dev/null || true
  use_theme "$work/game/gm.gtz"
  start_game -nosound
  skip_logo
  idle_from=$SECONDS
  # Nobody touches a key: after 30 s the demo plays, with "Demo" in the top left corner.
  screen wait-change "$work/menu_bg.png" $((30 + limit)) $front_area || fail "no demo"
  waited=$((SECONDS - idle_from))
  [ $waited -ge 29 ] || fail "the demo came after $waited s"
  screen wait-like "$work/theme_bg.png" $limit 0 0 4 4 || fail "no game screen in the demo"
  read -r sw _ < <(screen size "$work/theme_bg.png")
  read -r fw fh < <(awk '$1 == "font" { print $2, $3 }' "$work/theme/theme.txt")
  deadline=$((SECONDS + limit))
  until [ "$(screen read-text "$work/theme/font.pcx" "$fw" "$fh" 4 2 4)" = Demo ]; do
    [ $SECONDS -lt $deadline ] || fail "no \"Demo\" on the screen"
    sleep 0.2
  done
  # The stacks move while nobody presses a key.
  screen shot "$work/demo.png"
  screen wait-change "$work/demo.png" 10 0 20 "$sw" 200 || fail "the demo does not play"
  press space
  wait_front "the menu after the demo"
  exit_game
  cmp -s "$work/game/gm.cfg" "$work/gm.cfg.before" || fail "the demo changed a setting"
  if [ -f "$work/gm.hs.before" ]; then
    cmp -s "$work/game/gm.hs" "$work/gm.hs.before" || fail "the demo changed the scores"
  fi
  ;;
full_screen_key)
  # Alt+Enter switches between full screen and the window last in force, wherever it is
  # pressed, and its Enter is the key's alone: the menu stays, the game goes on without
  # its quit prompt. The mode it leaves is kept as the Graphics menu's choice is.
  use_theme "$work/game/gm.gtz"
  start_game -nosound
  skip_logo
  # Options > Graphics > Screen Mode, two steps right: the tripled window ("3x" for "2x" is
  # too small a change for the menu's answer, the window's size tells it).
  menu_keys Down Return Down Down Return Down Down Down Right
  wait_window 640x480 "the Graphics menu's x2"
  press Right
  wait_window 960x720 "the Graphics menu's x3"
  press Escape; wait_front "Options"; press Escape; wait_front "the main menu"
  screen shot "$work/menu.png"
  alt_enter 1920x1080 "full screen from the menu"
  wait_front "the menu in full screen"
  screen shot "$work/menu_full.png"
  screen alike "$work/menu_full.png" "$work/menu.png" 0.01 ||
    fail "full screen does not show the main menu as it was"
  alt_enter 960x720 "back from full screen"
  wait_front "the menu back in the window"
  screen shot "$work/menu_again.png"
  screen alike "$work/menu_again.png" "$work/menu.png" 0.01 ||
    fail "the window does not show the main menu as it was"
  # Enter alone still reaches the menu: "Options" opens.
  menu_key Return
  press Escape; wait_front "the main menu again"
  menu_keys Up ${path_to[classic]} Up
  start_from_menu
  screen shot "$work/game.png"
  alt_enter 1920x1080 "full screen in a game"
  # The stacks fall on, and the banner stays clear of the quit prompt.
  screen shot "$work/game_full.png"
  screen wait-change "$work/game_full.png" $limit || fail "the game stands still in full screen"
  screen alike "$work/game_full.png" "$work/theme_bg.png" 0.002 $banner_area ||
    fail "the banner shows more than the background in full screen"
  alt_enter 960x720 "back to the window in a game"
  screen shot "$work/game_again.png"
  screen wait-change "$work/game_again.png" $limit || fail "the game stands still after the key"
  screen alike "$work/game_again.png" "$work/theme_bg.png" 0.002 $banner_area ||
    fail "the banner shows more than the background after the key"
  hold Escape
  wait_banner $limit || fail "no quit prompt"
  release Escape
  press y
  wait_front "the table after a quit game"
  press Escape
  wait_front "the menu after the table"
  # Left in full screen, the next start comes up in it; with no window shown yet, the key
  # then gives the doubled one.
  alt_enter 1920x1080 "full screen before Exit"
  exit_game
  expect_eq "$(grep '^screen = ' "$work/game/gemlorn.conf")" "screen = full" "the mode kept"
  start_game -nosound
  wait_window 1920x1080 "full screen at the next start"
  skip_logo
  alt_enter 640x480 "the first window after a start in full screen"
  wait_front "the menu in the doubled window"
  exit_game
  ;;
*) fail "unknown scenario $1" ;;
esac
echo "ok $1"
