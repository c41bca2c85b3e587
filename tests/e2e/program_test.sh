#!/usr/bin/env bash
# program_test.sh SCENARIO -- runs the real game and checks what it leaves behind.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
make_sandbox
own_display
game="$work/game/gemlorn"

# A settings file as the game writes it, with chosen bytes changed.
write_settings() {
  python3 - "$1" <<'PY'
import struct, sys
path = sys.argv[1]
b = bytearray(b'CFG\x15')
b += bytes([9, 200, 2, 255, 7])          # four toggles out of range, joystick byte 7
b += struct.pack('<HH', 500, 1000)       # volumes out of range
b += bytes([9, 7, 3, 0x80])              # quality, stereo, vsync, screen mode
b += struct.pack('<5H', 30, 32, 31, 17, 45)   # player 1 keys, all valid
b += struct.pack('<5H', 0, 500, 11, 9, 72)    # player 2: two invalid key codes
b += b'themes/mine.gtz'.ljust(256, b'\0')
open(path, 'wb').write(b)
PY
}

case "$1" in
banner)
  for arg in -v -V; do
    rm -f "$work/messages"
    run_limited "$game" "$arg"
    expect_eq "$status" 1 "exit status of $arg"
    grep -q 'Gemlorn version 1.35, 2001' "$work/messages" || fail "no banner for $arg"
  done
  ;;
nosound_first)
  run_and_quit "$game" -nosound -v
  expect_eq "$status" 0 "exit status of -nosound -v"
  ! grep -q 'version' "$work/messages" 2>/dev/null || fail "banner shown after -nosound"
  [ -f "$work/game/gm.cfg" ] || fail "a normal run writes gm.cfg"
  ;;
missing_data)
  rm "$work/game/gm.dat"
  run_limited "$game" -nosound
  expect_eq "$status" 0 "exit status without gm.dat"
  expect_eq "$(cat "$work/messages")" "Game not installed correctly!" "message"
  [ ! -e "$work/game/gm.cfg" ] || fail "gm.cfg written without gm.dat"
  ;;
other_directory)
  mkdir "$work/elsewhere"
  run_and_quit env -C "$work/elsewhere" "$game" -nosound
  expect_eq "$status" 0 "exit status"
  [ ! -e "$work/messages" ] || fail "unexpected message: $(cat "$work/messages")"
  [ -f "$work/game/gm.cfg" ] || fail "gm.cfg not written beside the program"
  [ ! -e "$work/elsewhere/gm.cfg" ] || fail "gm.cfg written in the working directory"
  ;;
path_lookup)
  # Found through PATH by a link in another folder: the files beside the real program count.
  mkdir "$work/linkbin"
  ln -s "$game" "$work/linkbin/gemlorn"
  PATH="$work/linkbin:$PATH" run_and_quit env -C "$work" gemlorn -nosound
  expect_eq "$status" 0 "exit status"
  [ ! -e "$work/messages" ] || fail "unexpected message: $(cat "$work/messages")"
  [ -f "$work/game/gm.cfg" ] || fail "gm.cfg not written beside the real program"
  ;;
crafted_settings)
  write_settings "$work/game/gm.cfg"
  mkdir -p "$work/game/themes" && touch "$work/game/themes/mine.gtz"
  run_and_quit "$game"
  expect_eq "$status" 0 "exit status"
  got=$(od -An -tu1 -N37 -v "$work/game/gm.cfg" | tr -s ' \n' ' ' | sed 's/^ //;s/ $//')
  # toggles 1 1 1 1, joystick 1, volumes 100 100, quality 4, stereo 2, vsync 1, mode 1,
  # player 1 keys kept, player 2's bad codes back to J and L.
  want="67 70 71 21 1 1 1 1 1 100 0 100 0 4 2 1 1 30 0 32 0 31 0 17 0 45 0 10 0 12 0 11 0 9 0 72 0"
  expect_eq "$got" "$want" "corrected settings"
  expect_eq "$(stat -c %s "$work/game/gm.cfg")" 293 "settings size"
  expect_eq "$(dd if="$work/game/gm.cfg" bs=1 skip=37 count=15 2>/dev/null)" "themes/mine.gtz" "theme path"
  ;;
quiet_without_sound_card)
  # Sound on, and no sound card at all: the probe's complaints stay off the terminal.
  rm -f "$HOME/.asoundrc"
  run_and_quit "$game"
  expect_eq "$status" 0 "exit status"
  [ ! -s "$work/stderr" ] || fail "the terminal got: $(head -c 300 "$work/stderr")"
  ;;
scores_kept_at_exit)
  # The score file is read at start-up and written only after a one-player game: a run
  # without a game neither creates it nor changes it.
  rm -f "$work/game/gm.hs" "$work/game/gm.hs.tmp"
  run_and_quit "$game" -nosound
  expect_eq "$status" 0 "exit status"
  [ ! -e "$work/game/gm.hs" ] || fail "gm.hs written by a run without a game"
  head -c 3000 /dev/urandom > "$work/game/gm.hs"
  printf 'HSC\x15' | dd of="$work/game/gm.hs" conv=notrunc 2>/dev/null
  cp "$work/game/gm.hs" "$work/before.hs"
  run_and_quit "$game" -nosound
  expect_eq "$status" 0 "exit status with a damaged gm.hs"
  cmp -s "$work/game/gm.hs" "$work/before.hs" || fail "gm.hs changed by a run without a game"
  ;;
settings_unreadable)
  # A settings file the player may not read, in a folder they may write (root reads
  # anything, so root plays as "nobody"): the game plays with the defaults, and at its end
  # leaves the file as it was and says why it did not save.
  player=()
  [ "$(id -u)" -ne 0 ] || player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chmod 777 "$work" # the message stand-in logs here, whoever plays
  mkdir -p "$work/config/gemlorn"
  chmod 777 "$work/config" "$work/config/gemlorn"
  saved="$work/config/gemlorn/gm.cfg"
  write_settings "$saved"
  chmod 000 "$saved"
  cp -p "$saved" "$work/settings.before"
  # The game's own folder is not the player's, so the settings are kept under XDG_CONFIG_HOME.
  chmod 755 "$work/game"
  run_and_quit env XDG_CONFIG_HOME="$work/config" "${player[@]}" "$game" -nosound
  expect_eq "$status" 0 "exit status"
  cmp -s "$saved" "$work/settings.before" || fail "the unreadable settings were written over"
  expect_eq "$(stat -c %a "$saved")" 0 "mode of the settings file"
  expect_eq "$(cat "$work/messages")" \
    "The settings could not be saved: $saved: it could not be read, so it is kept as it is" "message"
  ;;
no_display)
  # Without a display the game says which one it could not have, and ends with status 1.
  free=9000
  while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done
  while IFS='|' read -r setting want; do
    run_limited env $setting "$game" -nosound
    expect_eq "$status" 1 "exit status with $setting"
    grep -qF "Gemlorn cannot start: $want" "$work/stderr" ||
      fail "with $setting the game said: $(cat "$work/stderr")"
  done <<CASES
-u DISPLAY|no X display is set
DISPLAY=|no X display is set
DISPLAY=:$free|the X display ":$free" could not be opened: Connection refused
CASES
  [ ! -e "$work/game/gm.cfg" ] || fail "gm.cfg written by a game that never started"
  ;;
display_reset)
  # The server resets the first connection (as a server regenerating itself does): the game
  # tries once more and plays. Reset twice, it says so and ends with status 1.
  [ -f "${RESET_DISPLAY:-}" ] || fail "no RESET_DISPLAY"
  run_and_quit env LD_PRELOAD="$RESET_DISPLAY" GM_RESET_CONNECTIONS=1 "$game" -nosound
  expect_eq "$status" 0 "exit status after one reset"
  [ -f "$work/game/gm.cfg" ] || fail "the game did not play after one reset"
  run_limited env LD_PRELOAD="$RESET_DISPLAY" GM_RESET_CONNECTIONS=2 "$game" -nosound
  expect_eq "$status" 1 "exit status after two resets"
  grep -qF "Gemlorn cannot start: the X display \"$DISPLAY\" reset the connection, and again when it was tried once more" \
    "$work/stderr" || fail "after two resets the game said: $(cat "$work/stderr")"
  ;;
damaged_data)
  # A data file cut short, with sound on and off: the game says it is not installed
  # correctly and ends as for a missing one, never crashing in the menus.
  cp "$work/game/gm.dat" "$work/whole.dat"
  for cut in 0 100 4096 100000; do
    for sound in -nosound with-sound; do
      head -c $cut "$work/whole.dat" > "$work/game/gm.dat"
      rm -f "$work/messages"
      if [ "$sound" = -nosound ]; then run_limited "$game" -nosound; else run_limited "$game"; fi
      expect_eq "$status" 0 "exit status with gm.dat cut at $cut bytes ($sound)"
      expect_eq "$(cat "$work/messages" 2>/dev/null)" "Game not installed correctly!" \
        "message with gm.dat cut at $cut bytes ($sound)"
      [ ! -e "$work/game/gm.cfg" ] || fail "gm.cfg written with gm.dat cut at $cut bytes"
    done
  done
  ;;
starts_in_a_row)
  # A hundred starts in a row on one X server, while another client keeps polling it as a
  # test waiting for a window does: every start shows its window.
  ( while :; do xdotool search --name '^Gemlorn$' >/dev/null 2>&1; sleep 0.01; done ) &
  poller=$!
  trap 'kill $poller 2>/dev/null || true; kill $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
  for start in $(seq 100); do
    "$game" -nosound >"$work/stdout" 2>"$work/stderr" &
    pid=$!
    deadline=$((SECONDS + 30))
    until [ -n "$(game_window)" ]; do
      if ! kill -0 $pid 2>/dev/null; then
        set +e; wait $pid; st=$?; set -e
        fail "start $start ended (status $st) before its window: $(grep -v '^ALSA' "$work/stderr")"
      fi
      [ $SECONDS -lt $deadline ] || fail "start $start showed no window"
      sleep 0.02
    done
    # Ended at once: the library's own handler of SIGTERM can hang on its way out.
    kill -KILL $pid
    set +e; wait $pid 2>/dev/null; set -e
    # The next start's window must be its own.
    until [ -z "$(game_window)" ]; do
      [ $SECONDS -lt $deadline ] || fail "the window of start $start stayed"
      sleep 0.02
    done
  done
  ;;
*) fail "unknown scenario $1" ;;
esac
echo "ok $1"
