#!/usr/bin/env bash
# display_test.sh SCENARIO -- the display code in windows on virtual desktops of chosen
# sizes: the window's size, where the picture lands, and the mode the settings keep.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
make_sandbox

# Runs the probe on a desktop of the given size; sets $report and $window (the size of the
# program's window as the X server has it).
probe_on_desktop() {
  local desktop=$1; shift
  rm -f "$work/game/probe.go"
  # The probe holds its window open until told to go on, however long the look takes.
  xvfb-run -a -s "-screen 0 ${desktop}x24 -nolisten tcp -noreset" env want_window="${want_window:-}" bash -c '
    "$PROBE" "$@" > "$0/probe.out" 2>"$0/probe.err" &
    pid=$!
    until grep -q "^ready" "$0/probe.out" 2>/dev/null || ! kill -0 $pid 2>/dev/null; do
      sleep 0.05
    done
    # The window, or its new size after a change of mode, may reach the server a moment
    # after the probe is ready: wait for it (for the size in $want_window when one is given).
    for _ in $(seq 200); do
      xwininfo -root -tree > "$0/windows" 2>/dev/null || true
      if grep "\"Gemlorn\"" "$0/windows" | grep -q " ${want_window:-[0-9]*x[0-9]*}+"; then break; fi
      sleep 0.05
    done
    # What the window asks of a window manager about its frame.
    id=$(grep "\"Gemlorn\"" "$0/windows" | awk "{print \$1}" | head -1)
    xprop -id "$id" _MOTIF_WM_HINTS > "$0/hints" 2>&1 || true
    touch "$0/game/probe.go"
    wait $pid' "$work" "$@"
  report=$(cat "$work/probe.out")
  hints=$(cat "$work/hints")
  window=$(grep -o '"Gemlorn".* \([0-9]*x[0-9]*\)+' "$work/windows" | grep -o '[0-9]*x[0-9]*+' | head -1 | tr -d + || true)
}

saved_mode() { od -An -tu1 -j16 -N1 "$work/game/gm.cfg" | tr -d ' '; }
saved_screen() { grep '^screen = ' "$work/game/gemlorn.conf" | sed 's/^screen = //' || true; }

case "$1" in
single)
  probe_on_desktop 1024x768 "$work/game" 1 320 240
  expect_eq "$(head -1 <<<"$report")" "display 320 240 mode 1" "display"
  expect_eq "$window" "320x240" "window"
  expect_eq "$(sed -n 2p <<<"$report")" "picture 320 240 at 0 0 scale 1" "picture"
  expect_eq "$(saved_mode)" 1 "saved screen mode"
  ;;
double)
  probe_on_desktop 1024x768 "$work/game" 2 320 240
  expect_eq "$(head -1 <<<"$report")" "display 640 480 mode 2" "display"
  expect_eq "$window" "640x480" "window"
  expect_eq "$(sed -n 2p <<<"$report")" "picture 320 240 at 0 0 scale 2" "picture"
  expect_eq "$(saved_mode)" 2 "saved screen mode"
  ;;
double_small_desktop)
  probe_on_desktop 640x480 "$work/game" 2 320 240
  expect_eq "$(head -1 <<<"$report")" "display 320 240 mode 1" "display"
  expect_eq "$window" "320x240" "window"
  expect_eq "$(saved_mode)" 1 "the lowered mode is what the settings keep"
  ;;
centred)
  probe_on_desktop 1024x768 "$work/game" 1 100 50
  expect_eq "$(sed -n 2p <<<"$report")" "picture 100 50 at 110 95 scale 1" "picture"
  probe_on_desktop 1024x768 "$work/game" 2 100 50
  expect_eq "$(sed -n 2p <<<"$report")" "picture 100 50 at 220 190 scale 2" "doubled picture"
  ;;
sizes)
  # Asking again for the size in force sets no mode but still takes the palette and the
  # GUI's colours; a bigger game screen gets its own window, and the front end's size
  # comes back after it.
  probe_on_desktop 1024x768 "$work/game" 1 320 240 640 480
  expect_eq "$(sed -n 3p <<<"$report")" "request 320 240: display 320 240 kept palette taken gui 234 238" "same size"
  expect_eq "$(sed -n 4p <<<"$report")" "request 640 480: display 640 480 set palette taken gui 234 238" "game size"
  expect_eq "$(sed -n 5p <<<"$report")" "request 320 240: display 320 240 set palette taken gui 234 238" "front end again"
  probe_on_desktop 1024x768 "$work/game" 2 320 240 400 300
  expect_eq "$(sed -n 3p <<<"$report")" "request 320 240: display 640 480 kept palette taken gui 234 238" "same size doubled"
  expect_eq "$(sed -n 4p <<<"$report")" "request 400 300: display 800 600 set palette taken gui 234 238" "game size doubled"
  ;;
force)
  # The Graphics menu's change of screen mode always sets the display again, even at the
  # size in force, and falls back to the window there is when the desktop is too small.
  probe_on_desktop 1024x768 "$work/game" 1 320 240 force 2
  expect_eq "$(sed -n 3p <<<"$report")" "force 320 240: display 640 480 set palette taken gui 234 238" "windowed to doubled"
  expect_eq "$(sed -n 4p <<<"$report")" "mode 2" "doubled mode"
  probe_on_desktop 1024x768 "$work/game" 2 320 240 force 1
  expect_eq "$(sed -n 3p <<<"$report")" "force 320 240: display 320 240 set palette taken gui 234 238" "doubled to windowed"
  probe_on_desktop 1024x768 "$work/game" 1 320 240 force 1
  expect_eq "$(sed -n 3p <<<"$report")" "force 320 240: display 320 240 set palette taken gui 234 238" "same mode set again"
  probe_on_desktop 640x480 "$work/game" 1 320 240 force 2
  expect_eq "$(sed -n 3p <<<"$report")" "force 320 240: display 320 240 kept palette taken gui 234 238" "desktop too small"
  expect_eq "$(sed -n 4p <<<"$report")" "mode 1" "the mode falls back"
  expect_eq "$(saved_mode)" 1 "the lowered mode is what the settings keep"
  ;;
larger)
  # Every whole multiple whose window fits inside the desktop; a larger one asked for gets
  # the largest that fits. gm.cfg keeps the doubled window, gemlorn.conf the multiple.
  while read -r mode display picture kept; do
    probe_on_desktop 1920x1080 "$work/game" "$mode" 320 240
    display=${display/_/ }; picture=${picture//_/ }
    expect_eq "$(head -1 <<<"$report")" "display $display mode $mode" "x$mode display"
    expect_eq "$window" "${display/ /x}" "x$mode window"
    expect_eq "$(sed -n 2p <<<"$report")" "picture 320 240 at $picture" "x$mode picture"
    expect_eq "$(saved_mode)" 2 "x$mode: gm.cfg keeps the doubled window"
    expect_eq "$(saved_screen)" "$kept" "x$mode: gemlorn.conf keeps the mode"
  done <<'CASES'
3 960_720 0_0_scale_3 3
4 1280_960 0_0_scale_4 4
5 1280_960 0_0_scale_4 5
CASES
  # The next start takes the multiple from gemlorn.conf while gm.cfg says doubled; without
  # it, gm.cfg's doubled window.
  probe_on_desktop 1920x1080 "$work/game" saved 320 240
  expect_eq "$(head -1 <<<"$report")" "display 1280 960 mode 5" "the kept multiple at start"
  rm "$work/game/gemlorn.conf"
  probe_on_desktop 1920x1080 "$work/game" saved 320 240
  expect_eq "$(head -1 <<<"$report")" "display 640 480 mode 2" "gm.cfg alone"
  ;;
full)
  # Full screen covers the desktop, the picture at the largest whole multiple that fits,
  # centred on black.
  probe_on_desktop 1920x1080 "$work/game" -1 320 240
  expect_eq "$(head -1 <<<"$report")" "display 1920 1080 mode -1" "display"
  expect_eq "$window" "1920x1080" "window"
  expect_eq "$(sed -n 2p <<<"$report")" "picture 320 240 at 320 60 scale 4" "picture"
  expect_eq "$(saved_mode)" 2 "gm.cfg keeps the doubled window"
  expect_eq "$(saved_screen)" full "gemlorn.conf keeps full screen"
  expect_eq "$hints" "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x2, 0x0, 0x0, 0x0, 0x0" "a bare window"
  # A window after full screen has its frame again.
  want_window=960x720 probe_on_desktop 1920x1080 "$work/game" -1 320 240 force 3
  expect_eq "$(sed -n 3p <<<"$report")" "force 320 240: display 960 720 set palette taken gui 234 238" "full screen to x3"
  expect_eq "$window" "960x720" "x3 window"
  expect_eq "$hints" "_MOTIF_WM_HINTS:  not found." "the frame back"
  probe_on_desktop 1024x768 "$work/game" -1 320 240 640 480
  expect_eq "$(sed -n 2p <<<"$report")" "picture 320 240 at 32 24 scale 3" "front end on a smaller desktop"
  expect_eq "$(sed -n 4p <<<"$report")" "request 640 480: display 1024 768 kept palette taken gui 234 238" "a big theme keeps the desktop"
  ;;
big_theme_fits)
  # The doubled 640 x 480 theme would not fit a 1024 x 768 desktop: its window is the
  # largest multiple that does (the doubled front end's window already has its size).
  probe_on_desktop 1024x768 "$work/game" 2 320 240 640 480
  expect_eq "$(sed -n 4p <<<"$report")" "request 640 480: display 640 480 kept palette taken gui 234 238" "game size"
  expect_eq "$window" "640x480" "window"
  probe_on_desktop 1024x768 "$work/game" 2 320 240 800 600
  expect_eq "$(sed -n 4p <<<"$report")" "request 800 600: display 800 600 set palette taken gui 234 238" "a screen too big to double"
  expect_eq "$(saved_mode)" 2 "the setting stays the doubled window"
  ;;
*) fail "unknown scenario $1" ;;
esac
echo "ok $1"
