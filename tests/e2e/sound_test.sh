#!/usr/bin/env bash
# sound_test.sh SCENARIO -- runs the real game with ALSA's default device routed into a file
# and checks what it played: sound on is heard, the menus play their song, a game plays
# its theme's song under the effects, -nosound leaves the output silent.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
make_sandbox
own_display
game="$work/game/gemlorn"
capture="$work/out.raw"
printf 'pcm.!default { type file; slave.pcm "null"; file "%s"; format "raw" }\n' "$capture" \
  > "$HOME/.asoundrc"

# Share (in %) of the capture's stretches of 4096 words that hold sound, leaving out the
# first $1 % of the capture (none by default). A game with its song sounds from the
# count-down's end on (about 60 % of the run); effects alone seldom do.
sounding_share() {
  python3 - "$capture" "${1:-0}" <<'PY'
import os, struct, sys
path = sys.argv[1]
data = open(path, 'rb').read() if os.path.exists(path) else b''
data = data[len(data) * int(sys.argv[2]) // 400 * 4:]
words = struct.unpack('<%dH' % (len(data) // 2), data[:len(data) // 2 * 2])
stretches = [words[i:i + 4096] for i in range(0, len(words) - 4095, 4096)]
sounding = sum(1 for s in stretches if sum(1 for w in s if abs(w - 0x8000) > 256) > 400)
print(100 * sounding // max(1, len(stretches)))
PY
}

# Plays the probe's Frenzy game with its quit prompt: count-down, play, prompt, quit.
play_a_game() {
  run_limited "$PLAY_PROBE" "$work/game" quit_frenzy
  expect_eq "$status" 0 "probe exit status"
}

# Words of the captured unsigned 16-bit output away from silence (0x8000).
loud_words() {
  python3 - "$capture" <<'PY'
import os, struct, sys
path = sys.argv[1]
if not os.path.exists(path):
    print(0)
    sys.exit()
data = open(path, 'rb').read()
words = struct.unpack('<%dH' % (len(data) // 2), data[:len(data) // 2 * 2])
print(sum(1 for w in words if abs(w - 0x8000) > 256))
PY
}

case "$1" in
sound_is_heard)
  # The logo's sound reaches the output: the capture works, so silence below means silence.
  run_and_quit "$game"
  expect_eq "$status" 0 "exit status"
  [ "$(loud_words)" -gt 1000 ] || fail "nothing reached the output"
  ;;
game_plays_its_music)
  # The theme's song plays under the effects from the count-down's end to the game's end;
  # without the song only the effects are heard.
  play_a_game
  with_music=$(sounding_share)
  rm -f "$capture" "$work/game/gm.xm"
  play_a_game
  without_music=$(sounding_share)
  echo "stretches with sound: $with_music % with the song, $without_music % without"
  [ "$with_music" -ge 40 ] || fail "the game's music was not heard ($with_music %)"
  [ "$without_music" -le $((with_music - 30)) ] || fail "no difference without the song"
  ;;
menu_plays_music)
  # Left idle in the main menu after the logo, the game keeps sounding: the menu's song.
  "$game" >"$work/stdout" 2>"$work/stderr" &
  pid=$!
  for _ in $(seq 600); do
    [ "$(stat -c %s "$capture" 2>/dev/null || echo 0)" -gt 4000000 ] && break
    kill -0 "$pid" 2>/dev/null || fail "the game ended in its menus"
    sleep 0.1
  done
  kill "$pid"
  wait "$pid" || true
  share=$(sounding_share 50) # the second half: the menus, past the logo
  echo "stretches with sound in the menus: $share %"
  [ "$share" -ge 80 ] || fail "the menus were quiet ($share %)"
  ;;
nosound_is_silent)
  run_and_quit "$game" -nosound
  expect_eq "$status" 0 "exit status"
  expect_eq "$(loud_words)" 0 "loud words with -nosound"
  ;;
*) fail "unknown scenario $1" ;;
esac
echo "ok $1"
