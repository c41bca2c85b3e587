#!/usr/bin/env bash
# sound_test.sh SCENARIO -- runs the real game with ALSA's default device routed into a file
# and checks what it played: sound on is heard, -nosound leaves the output silent.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
make_sandbox
game="$work/game/gemlorn"
capture="$work/out.raw"
printf 'pcm.!default { type file; slave.pcm "null"; file "%s"; format "raw" }\n' "$capture" \
  > "$HOME/.asoundrc"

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
  run_limited "$game"
  expect_eq "$status" 0 "exit status"
  [ "$(loud_words)" -gt 1000 ] || fail "nothing reached the output"
  ;;
nosound_is_silent)
  run_limited "$game" -nosound
  expect_eq "$status" 0 "exit status"
  expect_eq "$(loud_words)" 0 "loud words with -nosound"
  ;;
*) fail "unknown scenario $1" ;;
esac
echo "ok $1"
