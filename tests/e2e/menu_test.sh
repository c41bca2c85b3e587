#!/usr/bin/env bash
# menu_test.sh SCENARIO -- the real program's menus driven with X key events on an X server
# of the test's own: every menu entered and left again, settings changed and kept in gm.cfg
# for the next start, a key rebound, each mode started and quit, the Online menus: a game to
# host and its waiting screen, the address entry, a join where nobody listens. Screens are
# compared in the area of the labels, values and help line, which leaves out the animated
# marker; texts are found in the menu fonts of the data file.
set -euo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
make_sandbox
own_display
# A failing step leaves the game running: it goes with the test, before its X server.
pid=
trap '[ -z "$pid" ] || kill $pid 2>/dev/null || true; kill $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
game="$work/game/gemlorn"
screen() { /usr/bin/python3 "$here/screen.py" "$@"; } # the system Python has the imaging module
area=(108 100 212 140)
shots=${SHOT_DIR:-}
[ -z "$shots" ] || mkdir -p "$shots"

# Saves the window as NAME.png.
shot() { screen shot "$work/$1.png" || fail "no picture for $1"; }
looks_like() { screen wait-like "$work/$1.png" "${2:-10}" "${area[@]}"; }

start_game() {
  "$game" -nosound >"$work/stdout" 2>"$work/stderr" &
  pid=$!
  local deadline=$((SECONDS + 60))
  until [ -n "$(game_window)" ]; do
    kill -0 $pid 2>/dev/null || fail "the game ended at start: $(grep -v '^ALSA' "$work/stderr")"
    [ $SECONDS -lt $deadline ] || fail "no window"
    sleep 0.1
  done
  # The window takes the focus once it is mapped.
  until xdotool windowfocus "$(game_window)" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "the window never took the focus"
    sleep 0.1
  done
  shot logo
  # Space skips the logo once it has faded in, and does nothing on the main menu. The
  # menu is up when the screen holds still with a light help line at the bottom.
  until settle && has_help_line; do
    [ $SECONDS -lt $deadline ] || fail "no main menu"
    press_key space
  done
}

has_help_line() {
  screen colours "$work/settle_b.png" 0 229 320 11 | awk '$2 + $3 + $4 > 450 { found = 1 } END { exit !found }'
}

# Waits until three shots in a row agree, so a slide or split has ended.
settle() {
  local i same=0
  shot settle_b
  for i in $(seq 60); do
    mv "$work/settle_b.png" "$work/settle_a.png"
    sleep 0.1
    shot settle_b
    if screen wait-like "$work/settle_a.png" 0.05 "${area[@]}" >/dev/null; then
      same=$((same + 1))
      [ $same -lt 2 ] || return 0
    else
      same=0
    fi
  done
  fail "the screen never settled"
}

# Presses a key and waits for the screen to change from what it was.
step() {
  shot before
  press_key "$1"
  screen wait-change "$work/before.png" 10 "${area[@]}" || fail "${2:-$1}: nothing changed"
  settle
}

# Enters the selected submenu with Enter, saves it as NAME, and leaves it with Escape,
# which brings back the parent as it was (saved as PARENT).
visit() {
  local parent=$1 name=$2
  shot "$parent"
  step Return "$name"
  shot "$name"
  press_key Escape
  looks_like "$parent" || fail "Escape from $name did not bring back $parent"
  settle
}

quit_game() {
  local deadline=$((SECONDS + 30))
  for k in Escape Escape Escape Escape; do press_key $k; settle; done
  press_key Return
  while kill -0 $pid 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || { kill $pid; fail "the game did not end"; }
    sleep 0.1
  done
  wait $pid || fail "exit status $?"
}

# From a game back to the main menu: Escape and Y quit the game (the prompt may take more
# than one try while the count-down runs); Escape leaves the results, the name entry and
# the score table; an Escape that reaches the main menu itself only moves to "Exit".
back_to_main() {
  local deadline=$((SECONDS + 120))
  until looks_like main 1; do
    [ $SECONDS -lt $deadline ] || fail "the menus did not come back"
    if looks_like main_exit 1; then press_key Down; continue; fi
    shot before
    press_key Escape
    press_key y
    screen wait-change "$work/before.png" 2 >/dev/null || true
  done
  settle
}

# Whether TEXT shows in one of the data file's menu fonts (FONTS parted by commas), at X Y
# when given, anywhere otherwise; waits_for waits up to SECONDS for it.
shows() {
  local text=$1 fonts=$2
  if [ $# -ge 4 ]; then
    screen wait-menu-text "$work/game/gm.dat" "$fonts" "$text" 0 $(($3 - 1)) $(($4 - 1)) \
      $((${#text} * 12 + 2)) 14 >/dev/null
  else
    screen wait-menu-text "$work/game/gm.dat" "$fonts" "$text" 0 >/dev/null
  fi
}
waits_for() {
  local text=$1 fonts=$2 seconds=$3
  if [ $# -ge 5 ]; then
    screen wait-menu-text "$work/game/gm.dat" "$fonts" "$text" "$seconds" $(($4 - 1)) \
      $(($5 - 1)) $((${#text} * 12 + 2)) 14 >/dev/null
  else
    screen wait-menu-text "$work/game/gm.dat" "$fonts" "$text" "$seconds" >/dev/null
  fi
}

cfg_byte() { od -An -tu1 -j"$1" -N1 "$work/game/gm.cfg" | tr -d ' '; }
cfg_word() { od -An -tu2 -j"$1" -N2 "$work/game/gm.cfg" | tr -d ' '; }

case "$1" in
walk)
  start_game
  shot main
  [ -z "$shots" ] || cp "$work/main.png" "$shots/main-menu.png"
  step Escape; shot main_exit                  # Escape on the main menu moves to "Exit"
  press_key Down
  looks_like main || fail "Down from Exit wraps to Play"
  settle
  step Return; shot play                       # Play
  step Return; shot one                        # 1 Player
  visit one classic
  step Down; visit one_1 destroyer
  step Down; visit one_2 frenzy
  press_key Escape; looks_like play || fail "back to Play"; settle
  step Down; step Return; shot two             # 2 Players
  step Return; shot normal
  visit normal normal_top
  step Down; visit normal_1 normal_last
  step Down; visit normal_2 normal_destroyer
  press_key Escape; looks_like two || fail "back to 2 Players"; settle
  step Down; step Return; shot battle
  visit battle battle_top
  step Down; visit battle_1 battle_last
  step Down; visit battle_2 battle_destroyer
  press_key Escape; settle; press_key Escape; settle; press_key Escape
  looks_like main || fail "back to the main menu"; settle
  step Down; step Return; shot options          # Options
  visit options audio
  step Down; visit options_1 game
  step Down; visit options_2 graphics
  step Down; step Return; shot controls
  visit controls keyboard
  step Down; visit controls_1 joystick
  press_key Escape; settle; press_key Escape; settle
  step Down; step Return; shot scores           # Scores
  visit scores classic_table
  step Down; visit scores_1 destroyer_scores
  step Down; visit scores_2 frenzy_scores
  press_key Escape; settle
  step Down; shot credits_item                  # Credits, left with Escape
  press_key Return
  screen wait-change "$work/credits_item.png" 10 "${area[@]}" || fail "no credits"
  # Escape is read once the menu has slid away; one that comes after the credits moves
  # the highlight to "Exit", and Up brings it back to "Credits".
  deadline=$((SECONDS + 60))
  until looks_like credits_item 1; do
    [ $SECONDS -lt $deadline ] || fail "the credits did not end on Escape"
    if looks_like main_exit 1; then press_key Up; else press_key Escape; fi
  done
  settle
  quit_game
  ;;
settings)
  start_game
  step Down; step Return                        # Options
  step Return                                   # Audio: a quieter sound, better quality
  step Left; step Down; step Down; step Right; shot audio
  [ -z "$shots" ] || cp "$work/audio.png" "$shots/audio-menu.png"
  press_key Escape; settle
  step Down; step Return; step Right; shot game   # Game: no wild card
  press_key Escape; settle
  step Down; step Return; step Right; shot graphics # Graphics: no effects
  press_key Escape; settle
  step Down; step Return; step Down; step Return; step Right; shot joystick # joystick on
  quit_game
  expect_eq "$(cfg_byte 4)" 0 "wild card"
  expect_eq "$(cfg_byte 6)" 0 "effects"
  expect_eq "$(cfg_byte 8)" 1 "joystick"
  [ "$(cfg_word 9)" -lt 100 ] || fail "sound volume still $(cfg_word 9)"
  expect_eq "$(cfg_byte 13)" 3 "sound quality"
  # The next start shows the same values.
  start_game
  step Down; step Return; step Return; step Down; step Down
  looks_like audio || fail "audio values after a new start"
  press_key Escape; settle
  step Down; step Return; looks_like game || fail "game values after a new start"
  press_key Escape; settle
  step Down; step Return; looks_like graphics || fail "graphics values after a new start"
  press_key Escape; settle
  step Down; step Return; step Down; step Return; looks_like joystick || fail "joystick value"
  quit_game
  ;;
rebind)
  start_game
  step Down; step Return; step Down; step Down; step Down; step Return   # Controls
  step Return; step Down; step Down                                      # Keyboard, Drop
  shot prompt_before
  press_key Return
  screen wait-change "$work/prompt_before.png" 10 "${area[@]}" || fail "no prompt"
  press_key space
  settle
  shot rebound
  quit_game
  expect_eq "$(cfg_word 21)" 75 "player 1's drop key (Space)"
  expect_eq "$(cfg_word 17)" 1 "player 1's left key unchanged (A)"
  ;;
mode_*)
  # One of the nine modes from its Start item, quit with Escape and Y.
  names=(classic destroyer frenzy normal_top_score normal_last_out normal_destroyer
    battle_top_score battle_last_out battle_destroyer)
  # The key path from the main menu to each Start item, in the same order (the two-player
  # start menus hold "Player 2" just above it).
  paths=(
    "Return Return Return Down"
    "Return Return Down Return Down Down"
    "Return Return Down Down Return Down Down"
    "Return Down Return Return Return Down Down"
    "Return Down Return Return Down Return Down Down"
    "Return Down Return Return Down Down Return Down Down Down"
    "Return Down Return Down Return Return Down Down"
    "Return Down Return Down Return Down Return Down Down"
    "Return Down Return Down Return Down Down Return Down Down Down"
  )
  path=
  for i in "${!names[@]}"; do
    [ "mode_${names[$i]}" != "$1" ] || path=${paths[$i]}
  done
  [ -n "$path" ] || fail "unknown mode in $1"
  start_game
  shot main
  press_key Escape; settle; shot main_exit; press_key Down; settle
  looks_like main || fail "Down from Exit wraps to Play"
  for k in $path; do step "$k" "$1: $k"; done
  shot start_item
  press_key Return
  screen wait-change "$work/start_item.png" 20 || fail "$1 did not start"
  back_to_main
  quit_game
  ;;
online_host)
  # Play, Online, Host a Game: the six games, the start menu of one, its waiting screen.
  start_game
  step Return; step Down; step Down
  shows "Online" menu_font_big 110 139 || fail "no Online item in Play"
  step Return; shot online
  shows "Host a Game" menu_font_big 110 115 || fail "no Host a Game"
  shows "Join a Game" menu_ufont_big 110 129 || fail "no Join a Game"
  step Return; shot host
  y=117
  for game in "Normal Last Out" "Normal Destroyer" "Battle Top Score" "Battle Last Out" \
    "Battle Destroyer"; do
    y=$((y + 12))
    shows "$game" menu_ufont_big 110 $y || fail "no $game among the games to host"
  done
  step Down; step Down; shot host_2
  step Return; shot destroyer_start                 # Normal Destroyer: level and blocks
  shows "Start Blocks" menu_ufont_big 110 141 || fail "no block count to choose"
  press_key Right                                   # a higher level: two digits change
  waits_for "02" menu_gfont_big 10 126 129 || fail "the level did not change"
  step Up; shot host_item                           # "Host", the last item
  press_key Return
  waits_for "Waiting for a player" menu_font_big 10 || fail "no waiting screen"
  shows "on port 7625" menu_font_big || fail "the waiting screen names no port"
  shows "127.0.0.1" menu_gfont_big || fail "the waiting screen names no address"
  shows "Escape cancels" menu_font || fail "the waiting screen says not how to stop"
  [ -z "$shots" ] || screen shot "$shots/online-waiting.png"
  press_key Escape
  looks_like host_item || fail "Escape did not bring back the start menu"
  settle
  press_key Escape; looks_like host_2 || fail "back to the games to host"; settle
  press_key Escape; looks_like online || fail "back to Online"; settle
  quit_game
  ;;
online_join_entry)
  # Join a Game: typing, Backspace, a refused address and the word that says so, Escape.
  start_game
  step Return; step Down; step Down; step Return; step Down; shot online_join
  step Return
  shows "_" menu_gfont_big 18 139 || fail "no empty field"
  xdotool type --delay 120 "game-box.lan:800"
  waits_for "game-box.lan:800_" menu_gfont_big 10 18 139 || fail "the typed text is not shown"
  press_key BackSpace
  waits_for "game-box.lan:80_" menu_gfont_big 10 18 139 || fail "Backspace took nothing away"
  xdotool type --delay 120 " /_"                    # no characters of an address
  press_key BackSpace; press_key BackSpace
  waits_for "game-box.lan:_" menu_gfont_big 10 18 139 || fail "marks were let in"
  press_key Return                                  # a trailing colon
  waits_for "Not a Valid Address" menu_rfont_big 10 || fail "a bad address was not refused"
  shows "game-box.lan:_" menu_gfont_big 18 139 || fail "the refused text did not stay"
  xdotool type --delay 120 "9"
  waits_for "game-box.lan:9_" menu_gfont_big 10 18 139 || fail "no typing after a refusal"
  ! shows "Not a Valid Address" menu_rfont_big || fail "the refusal stayed after an edit"
  [ -z "$shots" ] || screen shot "$shots/online-join.png"
  press_key Escape
  looks_like online_join || fail "Escape did not bring back the Online menu"
  settle
  quit_game
  ;;
online_join_nobody)
  # Joining a port where nothing listens ends, with the message of a game not found or the
  # stand-in's word, and the entry comes back with the address; the menus go on working.
  start_game
  step Return; step Down; step Down; step Return; step Down; shot online_join
  step Return
  xdotool type --delay 120 "127.0.0.1:17701"
  waits_for "127.0.0.1:17701_" menu_gfont_big 10 18 139 || fail "the typed address is not shown"
  press_key Return
  deadline=$((SECONDS + 90)) told=0 nudged=$((SECONDS + 30))
  until shows "127.0.0.1:17701_" menu_gfont_big 18 139; do
    [ $SECONDS -lt $deadline ] || fail "the entry did not come back after joining nobody"
    if [ $told = 0 ] && shows "No game found" menu_font,menu_font_big,menu_gfont_big,menu_rfont_big; then
      told=1
      [ -z "$shots" ] || screen shot "$shots/online-no-game.png"
    fi
    # A message that waits for a key gets one, once it has been shown a while.
    if [ $SECONDS -ge $nudged ]; then press_key Return; nudged=$((SECONDS + 10)); fi
    sleep 0.2
  done
  echo "the message of no game found was shown: $told"
  ! shows "Not a Valid Address" menu_rfont_big || fail "a good address was refused"
  press_key Escape
  looks_like online_join || fail "Escape did not bring back the Online menu"
  settle
  quit_game
  ;;
*) fail "unknown scenario $1" ;;
esac
echo "ok $1"
