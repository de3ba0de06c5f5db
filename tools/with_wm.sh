#!/usr/bin/env bash
# Runs a command on a fresh virtual X server with a window manager (openbox),
# as on a desktop: for the checks of what the window manager does with the
# main window (full screen, task bar).
#   tools/with_wm.sh COMMAND [ARGS...]
set -euo pipefail
exec xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  oblog=$(mktemp)
  openbox --sm-disable >"$oblog" 2>&1 &
  wm=$!
  # Openbox announces itself on the root window once it manages windows. On
  # a busy machine that can take a while; without it the checks would run on
  # a desktop with no window manager and fail for no reason of their own.
  up=0
  for _ in $(seq 1200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && { up=1; break; }
    kill -0 "$wm" 2>/dev/null || break
    sleep 0.05
  done
  if [ "$up" != 1 ]; then
    echo "with_wm.sh: openbox did not start on $DISPLAY:" >&2
    cat "$oblog" >&2
    rm -f "$oblog"
    kill "$wm" 2>/dev/null
    exit 1
  fi
  rm -f "$oblog"
  set +e
  "$@"
  rc=$?
  kill "$wm" 2>/dev/null
  exit "$rc"' with_wm "$@"
