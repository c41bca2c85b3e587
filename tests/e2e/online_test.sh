#!/usr/bin/env bash
# online_test.sh SCENARIO -- two real programs, each in an X server of its own, play an online
# game over 127.0.0.1, driven by real key presses on both; they print how the game went
# (GEMLORN_ONLINE_REPORT) and the script compares the two.
#   play          host and guest count down, play a Battle Last Out to its end, show the same
#                 result, keep replays of it that verify, and go on to their menus
#   guest_killed  the guest is killed in the middle of the game: the host says so within 12 s
#                 and its menus work again
#   figures       (for bench/online.sh, not a test) a game like play, then the input delay,
#                 the round trip and each side's share of a CPU while it played
#   quit          the host opens the quit prompt: the guest waits, with the clock stopped;
#                 Y ends the game on both, and both go on to their menus
#   relay         the guest joins through the test relay (RELAY, the relay script): 10 % lost,
#                 100 ms late give or take 30, some repeated, some reordered; the game ends
#                 the same on both
#   no_host       a join where no game is hosted gives up, says so, and the menus follow
#   out_of_step   a link that changes the seed of the host's settings on the way: both sides
#                 find the games differ, say so, and go on to their menus
#   host_cancel   Escape on the host's waiting screen closes its port, and the menus follow
#   noise         random datagrams before and during the game, and every datagram of the
#                 guest sent to the host a second time later: the game ends the same on both
set -euo pipefail
. "$(dirname "$0")/lib.sh"
screen="/usr/bin/python3 $(dirname "$0")/screen.py"
noise="/usr/bin/python3 $(dirname "$0")/online_noise.py"
make_sandbox
cp -r "$work/game" "$work/game2"
mkdir -p "$work/home2"
cp "$HOME/.asoundrc" "$work/home2/"

pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# start_display VAR: an X server of its own (one at a time, as own_display does).
start_display() {
  local numfile="$work/display_$1"
  exec 9>"${TMPDIR:-/tmp}/gemlorn-own-display.lock"
  flock 9
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$numfile" 9>&- >/dev/null 2>&1 &
  pids+=($!)
  local tries=0
  while [ ! -s "$numfile" ] && [ $tries -lt 200 ]; do sleep 0.05; tries=$((tries + 1)); done
  flock -u 9
  exec 9>&-
  [ -s "$numfile" ] || fail "no X server of our own"
  printf -v "$1" ':%s' "$(head -1 "$numfile")"
}

# launch SIDE DISPLAY GAME_DIR HOME ARGS...: the game, its output in $work/SIDE.out.
launch() {
  local side=$1 display=$2 game=$3 home=$4
  shift 4
  DISPLAY=$display HOME=$home GEMLORN_ONLINE_REPORT=1 "$game/gemlorn" "$@" \
    >"$work/$side.out" 2>"$work/$side.err" &
  pids+=($!)
  printf -v "${side}_pid" '%s' "$!"
}

window_on() { { DISPLAY=$1 xdotool search --name '^Gemlorn$' 2>/dev/null || true; } | tail -1; }

# key_on DISPLAY KEY: pressed long enough for a program that polls its keys once a frame.
key_on() {
  local w
  w=$(window_on "$1")
  [ -n "$w" ] || return 0
  DISPLAY=$1 xdotool windowfocus "$w" 2>/dev/null || true
  # The window may be gone by the time the key comes: the program has just ended.
  DISPLAY=$1 xdotool keydown "$2" 2>/dev/null || true
  sleep 0.15
  DISPLAY=$1 xdotool keyup "$2" 2>/dev/null || true
  sleep 0.05
}

hold_on() {
  local w
  w=$(window_on "$1")
  [ -n "$w" ] || return 0
  DISPLAY=$1 xdotool windowfocus "$w" 2>/dev/null || true
  DISPLAY=$1 xdotool "$2" "$3" 2>/dev/null || true
}

# Whether something listens on the UDP port of this machine.
listening() { grep -qi ":$(printf '%04X' "$1") " /proc/net/udp; }

# The host: its logo skipped with space until it listens on the port.
start_host() {
  start_display host_display
  launch host "$host_display" "$work/game" "$HOME" "--host=$port"
  local tries=0
  until listening "$port"; do
    [ $tries -lt 100 ] || fail "the host never listened on $port: $(cat "$work/host.err")"
    kill -0 "$host_pid" 2>/dev/null || fail "the host ended: $(cat "$work/host.err")"
    key_on "$host_display" space
    tries=$((tries + 1))
  done
}

# The guest, joining ADDRESS: its logo skipped until both sides are playing.
start_guest() {
  start_display guest_display
  launch guest "$guest_display" "$work/game2" "$work/home2" "--join=$1"
  local tries=0
  until grep -qs '^online: playing' "$work/host.out" && grep -qs '^online: playing' "$work/guest.out"; do
    [ $tries -lt 150 ] || fail "no game began: host '$(cat "$work/host.out")' guest '$(cat "$work/guest.out")'"
    grep -qs '^online: playing' "$work/guest.out" || key_on "$guest_display" space
    sleep 0.1
    tries=$((tries + 1))
  done
}

# start_relay LISTEN: the test relay between a guest at LISTEN and the host's port.
start_relay() {
  [ -n "${RELAY:-}" ] && [ -f "$RELAY" ] || fail "no relay script in RELAY"
  /usr/bin/python3 "$RELAY" --listen "$1" --server "$port" --loss 0.1 --delay-ms 100 \
    --jitter-ms 30 --repeat 0.05 --reorder 0.05 --seconds 300 >"$work/relay.out" 2>&1 &
  pids+=($!)
  wait_for 100 0.05 grep -q 'relay: ready' "$work/relay.out" ||
    fail "the relay did not start: $(cat "$work/relay.out")"
}

ended_line() { grep '^online: ' "$work/$1.out" | grep -v '^online: playing' | sed 's/ round trip.*//'; }
both_ended() { [ -n "$(ended_line host)" ] && [ -n "$(ended_line guest)" ]; }

# wait_for TRIES PAUSE COMMAND...: runs COMMAND until it succeeds, at most TRIES times PAUSE
# seconds apart; status 1 when it never does, for the caller to say why.
wait_for() {
  local tries=$1 pause=$2 i
  shift 2
  for ((i = 0; i < tries; i++)); do
    "$@" && return 0
    sleep "$pause"
  done
  return 1
}

# Both players hold their drop key and tap their sideways keys until both sides have ended.
play_to_the_end() {
  local tries=0
  hold_on "$host_display" keydown s
  hold_on "$guest_display" keydown s
  until both_ended; do
    [ $tries -lt 240 ] || fail "the game did not end: host '$(cat "$work/host.out")' guest '$(cat "$work/guest.out")'"
    case $((tries % 4)) in
      0) key_on "$host_display" a ;;
      1) key_on "$guest_display" d ;;
      2) key_on "$host_display" w ;;
      3) key_on "$guest_display" x ;;
    esac
    tries=$((tries + 1))
  done
  hold_on "$host_display" keyup s
  hold_on "$guest_display" keyup s
}

# leave SIDE DISPLAY PID: the end screen and the menus answer the keys, and the program
# ends as a player leaves it (Escape to "Exit", then Enter), with status 0.
leave() {
  local deadline=$((SECONDS + 60)) status
  while kill -0 "$3" 2>/dev/null && [ $SECONDS -lt $deadline ]; do
    for k in Escape Escape Escape Return; do key_on "$2" $k; done
  done
  kill -0 "$3" 2>/dev/null && fail "the $1 did not go back to its menus and end"
  set +e
  wait "$3"
  status=$?
  set -e
  expect_eq "$status" 0 "exit status of the $1"
}

same_result() {
  local h g
  h=$(ended_line host)
  g=$(ended_line guest)
  case $h in
    "online: ended "*) ;;
    *) fail "the host's game did not come to its end: $h; the guest's: $g; $(tail -3 "$work/relay.out" 2>/dev/null)" ;;
  esac
  expect_eq "$g" "$h" "the guest's result against the host's"
}

case "$1" in
play)
  port=17601
  start_host
  start_guest "127.0.0.1:$port"
  # The count-downs ended together: the two first frames within a quarter of a second.
  started() { sed -n 's/^online: playing.* at \([0-9]*\)$/\1/p' "$work/$1.out"; }
  apart=$(($(started host) - $(started guest)))
  [ ${apart#-} -le 250 ] || fail "the two count-downs ended $apart ms apart"
  echo "the count-downs ended $apart ms apart"
  play_to_the_end
  same_result
  # The wells and counters of the end screen, as both show them.
  DISPLAY=$host_display $screen wait-still 10 0 14 320 200 >/dev/null || true
  DISPLAY=$guest_display $screen wait-still 10 0 14 320 200 >/dev/null || true
  DISPLAY=$host_display $screen shot "$work/host_end.png" || fail "no picture of the host"
  DISPLAY=$guest_display $screen shot "$work/guest_end.png" || fail "no picture of the guest"
  $screen alike "$work/host_end.png" "$work/guest_end.png" 0.01 0 14 320 200 ||
    fail "the two end screens differ"
  # The host's menus after the game, for a look.
  key_on "$host_display" Return
  DISPLAY=$host_display $screen wait-change "$work/host_end.png" 10 >/dev/null || true
  DISPLAY=$host_display $screen wait-still 10 >/dev/null || true
  DISPLAY=$host_display $screen shot "$work/host_menus.png" || fail "no picture of the menus"
  [ -z "${GEMLORN_E2E_SHOTS:-}" ] || cp "$work"/*.png "$GEMLORN_E2E_SHOTS/"
  leave host "$host_display" "$host_pid"
  leave guest "$guest_display" "$guest_pid"
  # Each side kept the game as a replay once its end screen was over; the rules alone play
  # each to the same scores.
  for side in game game2; do
    out=$("$work/$side/gemlorn-replay" verify "$work/$side/replays/last.gmr") ||
      fail "$side's replay of the online game does not verify: $out"
    scores=$(sed -n 's/^online: ended.* p1 state .* score \([0-9]*\) p2 state .* score \([0-9]*\) delay.*/\1 \2/p' "$work/host.out")
    expect_eq "${out##*scores }" "$scores" "$side's replay's scores"
  done
  ;;
figures)
  port=${ONLINE_PORT:-17604}
  start_host
  if [ -n "${RELAY:-}" ]; then
    start_relay 17654
    start_guest "127.0.0.1:17654"
  else
    start_guest "127.0.0.1:$port"
  fi
  ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
  h0=$(ticks "$host_pid"); g0=$(ticks "$guest_pid"); t0=$(date +%s.%N)
  play_to_the_end
  h1=$(ticks "$host_pid"); g1=$(ticks "$guest_pid"); t1=$(date +%s.%N)
  hz=$(getconf CLK_TCK)
  grep '^online: playing' "$work/host.out" | sed 's/^online: playing/host:/; s/ at [0-9]*$//'
  grep '^online: playing' "$work/guest.out" |
    sed 's/^online: playing/guest (the library'"'"'s smoothed figure):/; s/ at [0-9]*$//'
  awk -v h=$((h1 - h0)) -v g=$((g1 - g0)) -v hz="$hz" -v t0="$t0" -v t1="$t1" 'BEGIN {
    s = t1 - t0
    printf "played %.1f s: host %.1f %% of a CPU, guest %.1f %% of a CPU\n", s, 100 * h / hz / s, 100 * g / hz / s }'
  same_result
  grep -h '^online: ended' "$work/host.out" | sed 's/.* waits/host: waits/'
  grep -h '^online: ended' "$work/guest.out" | sed 's/.* waits/guest: waits/'
  leave host "$host_display" "$host_pid"
  leave guest "$guest_display" "$guest_pid"
  ;;
relay)
  port=17606
  start_host
  start_relay 17656
  start_guest "127.0.0.1:17656"
  play_to_the_end
  same_result
  grep -h '^online: ended' "$work/host.out" "$work/guest.out" | sed 's/.* delay/delay/'
  leave host "$host_display" "$host_pid"
  leave guest "$guest_display" "$guest_pid"
  ;;
out_of_step)
  port=17608
  start_host
  $noise tamper 17658 "$port" 200 >"$work/tamper.out" 2>&1 &
  pids+=($!)
  wait_for 100 0.05 listening 17658 || fail "no tampering link"
  start_guest "127.0.0.1:17658"
  wait_for 300 0.1 both_ended ||
    fail "the difference went unseen: '$(ended_line host)' '$(ended_line guest)'"
  case $(ended_line host) in "online: out of step "*) ;; *) fail "host: $(ended_line host)" ;; esac
  case $(ended_line guest) in "online: out of step "*) ;; *) fail "guest: $(ended_line guest)" ;; esac
  leave host "$host_display" "$host_pid"
  leave guest "$guest_display" "$guest_pid"
  ;;
host_cancel)
  port=17609
  start_host
  key_on "$host_display" Escape
  stopped_listening() { ! listening "$1"; }
  wait_for 100 0.1 stopped_listening "$port" || fail "the host still listens after Escape"
  leave host "$host_display" "$host_pid"
  [ ! -s "$work/host.out" ] || fail "a game was played: $(cat "$work/host.out")"
  ;;
no_host)
  start_display guest_display
  launch guest "$guest_display" "$work/game2" "$work/home2" "--join=127.0.0.1:17607"
  has_window() { [ -n "$(window_on "$1")" ]; }
  wait_for 100 0.1 has_window "$guest_display" || fail "no window"
  key_on "$guest_display" space
  # The join starts once the logo is left: its time limit counts from here, however long a
  # busy machine takes to show the screen still.
  looked=$SECONDS
  # "Looking for a game" for the join's time limit, then the message, then the menus: the
  # program ends from them.
  DISPLAY=$guest_display $screen wait-still 10 >/dev/null || fail "the screen never held still"
  DISPLAY=$guest_display $screen shot "$work/joining.png" || fail "no picture"
  DISPLAY=$guest_display $screen wait-change "$work/joining.png" 15 >/dev/null ||
    fail "the join never gave up"
  [ $((SECONDS - looked)) -ge 2 ] || fail "the join gave up at once"
  leave guest "$guest_display" "$guest_pid"
  [ ! -s "$work/guest.out" ] || fail "a game was played: $(cat "$work/guest.out")"
  ;;
quit)
  port=17605
  start_host
  start_guest "127.0.0.1:$port"
  DISPLAY=$guest_display $screen shot "$work/guest_before.png" || fail "no picture of the guest"
  key_on "$host_display" Escape
  # The guest's game stands still, under "Waiting for the other player...".
  DISPLAY=$guest_display $screen wait-change "$work/guest_before.png" 10 >/dev/null ||
    fail "the guest showed no wait"
  DISPLAY=$guest_display $screen wait-still 10 >/dev/null || fail "the guest's game went on"
  DISPLAY=$guest_display $screen shot "$work/guest_waiting.png"
  [ -z "${GEMLORN_E2E_SHOTS:-}" ] || cp "$work/guest_waiting.png" "$GEMLORN_E2E_SHOTS/"
  [ -z "$(ended_line guest)" ] || fail "the guest's game ended at the prompt: $(ended_line guest)"
  key_on "$host_display" y
  wait_for 100 0.1 both_ended ||
    fail "the quit did not end both: '$(ended_line host)' '$(ended_line guest)'"
  case $(ended_line host) in "online: quit here "*) ;; *) fail "host: $(ended_line host)" ;; esac
  case $(ended_line guest) in "online: quit there "*) ;; *) fail "guest: $(ended_line guest)" ;; esac
  leave host "$host_display" "$host_pid"
  leave guest "$guest_display" "$guest_pid"
  ;;
guest_killed)
  port=17602
  start_host
  start_guest "127.0.0.1:$port"
  hold_on "$host_display" keydown s
  key_on "$guest_display" d
  kill -9 "$guest_pid"
  killed=$SECONDS
  wait_for 200 0.1 grep -q '^online: left' "$work/host.out" ||
    fail "the host never said the other player left: $(cat "$work/host.out")"
  hold_on "$host_display" keyup s
  [ $((SECONDS - killed)) -le 12 ] || fail "the host took $((SECONDS - killed)) s to see the guest gone"
  leave host "$host_display" "$host_pid"
  ;;
noise)
  port=17603
  proxy=17653
  start_host
  $noise junk "$port" 2 >/dev/null
  $noise replay "$proxy" "$port" 200 >"$work/replay.out" 2>&1 &
  pids+=($!)
  wait_for 100 0.05 listening "$proxy" || fail "no replaying relay"
  $noise junk "$port" 200 >/dev/null &
  pids+=($!)
  start_guest "127.0.0.1:$proxy"
  play_to_the_end
  same_result
  leave host "$host_display" "$host_pid"
  leave guest "$guest_display" "$guest_pid"
  ;;
*) fail "unknown scenario $1" ;;
esac
echo "ok $1"
