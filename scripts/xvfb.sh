# xvfb.sh -- sourced by the scripts that need a virtual X server of their own.

# start_xvfb FIRST [WxH]: starts Xvfb (1024 x 768 x 24, or WxH) on the first free display from FIRST on,
# waits for its socket and exports DISPLAY; sets xvfb_pid, which the caller ends in its trap.
start_xvfb() {
  local display=$1 size=${2:-1024x768}
  while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do
    display=$((display + 1))
  done
  Xvfb ":$display" -screen 0 ${size}x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X${display}" ] && break
    sleep 0.1
  done
  export DISPLAY=":$display"
}
