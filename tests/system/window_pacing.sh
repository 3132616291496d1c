#!/usr/bin/env bash
# The pace of an animation in a window is the console's, not the display's:
# 21 frames that ask for no time of their own take 21 ticks of 1/60 s at a
# display refresh of 30 Hz and of 144 Hz alike.
set -euo pipefail
source "$(dirname "$0")/window_x.bash"
work="$(mktemp -d /tmp/window-pacing.XXXXXX)"
trap 'kill "${probe_pid:-}" 2>/dev/null || true; stop_x; rm -rf "$work"' EXIT
start_x "$work"
cd "$work"

for hz in 30 144; do
  export CONSOLE_REFRESH_HZ="$hz"
  start_probe
  xdotool key g
  wait_lines 2
  xdotool key s
  wait_lines 4
  took="$(awk '/^sweep/ {print $2}' "$work/out")"
  # 0.35 s; a busy machine may wake the program late, never early.
  awk -v t="$took" 'BEGIN { exit !(t >= 0.345 && t < 0.45) }' ||
    { echo "21 frames at $hz Hz took $took s, not 0.35 s"; cat "$work/out" "$work/err"; exit 1; }
  echo "$hz Hz: 21 frames in $took s"
  xdotool key q
  ended "$probe_pid"
  probe_pid=""
done
echo "window pacing: 2 passed, 0 failed"
