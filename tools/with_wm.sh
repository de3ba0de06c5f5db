#!/usr/bin/env bash
# Runs a command on a fresh virtual X server with a window manager (openbox),
# as on a desktop: for the checks of what the window manager does with the
# main window (full screen, task bar).
#   tools/with_wm.sh COMMAND [ARGS...]
# The display number is reserved with a lock held for the whole run, so two
# runs at once (CTest runs the window-manager checks side by side) never try
# the same one, as a probe for a free number followed by a start could.
set -uo pipefail

dir=$(mktemp -d)
xs='' wm=''
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$xs" ] && kill "$xs" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
export XAUTHORITY=$dir/Xauthority
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')

# Runs the check (the arguments) until it holds, for a minute at most and
# only while process $1 lives; else ends that process and fails.
wait_up() {
  local pid=$1
  shift
  for _ in $(seq 1200); do
    "$@" && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  return 1
}

# Starts Xvfb on display $1 and waits until it takes clients; false when it
# did not come up (another server may hold the number outside our locks).
start_x() {
  : >"$dir/ready"
  : >"$XAUTHORITY"
  xauth -q -f "$XAUTHORITY" add ":$1" . "$cookie" || return 1
  Xvfb ":$1" -screen 0 1280x1024x24 -nolisten tcp -noreset -auth "$XAUTHORITY" -displayfd 3 \
    3>"$dir/ready" >"$dir/xvfb.log" 2>&1 &
  xs=$!
  # Ready once it says so and a client gets in (it does not reset when that
  # client leaves: -noreset).
  wait_up "$xs" x_ready "$1" && return 0
  xs=''
  return 1
}
x_ready() { [ -s "$dir/ready" ] && DISPLAY=":$1" xdpyinfo >/dev/null 2>&1; }

# Openbox announces itself on the root window once it manages windows. On a
# busy machine that can take a while; without it the checks would run on a
# desktop with no window manager and fail for no reason of their own.
start_wm() {
  openbox --sm-disable >"$dir/openbox.log" 2>&1 &
  wm=$!
  wait_up "$wm" wm_ready && return 0
  wm=''
  return 1
}
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }

# A desktop that did not come up is given up for another display number,
# three times at most.
first=$((100 + $$ % 400))
i=0
for attempt in 1 2 3; do
  display=''
  for ((; i < 400; i++)); do
    n=$((100 + (first - 100 + i) % 400))
    exec {lock}>"/tmp/.lumatra-X$n.lock" || continue
    if flock -n "$lock" && [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ] && start_x "$n"; then
      display=$n
      i=$((i + 1))
      break
    fi
    exec {lock}>&-
  done
  if [ -z "$display" ]; then
    echo "with_wm.sh: no X server could be started" >&2
    cat "$dir/xvfb.log" >&2 2>/dev/null
    exit 1
  fi
  export DISPLAY=":$display"
  start_wm && break
  echo "with_wm.sh: openbox did not start on $DISPLAY (attempt $attempt):" >&2
  cat "$dir/openbox.log" "$dir/xvfb.log" >&2
  kill "$xs" 2>/dev/null
  wait "$xs" 2>/dev/null
  xs=''
  exec {lock}>&-
  [ "$attempt" = 3 ] && exit 1
done
"$@"
