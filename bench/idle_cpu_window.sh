#!/usr/bin/env bash
# How much CPU a program in the SDL window uses while it waits for a key under
# a real X server (Xvfb): verozi's main screen, the same window hidden, and a
# text field with the blinking cursor. User + system time over 5 seconds
# each, as a percentage of one core. Prints the figures; fails above 1 %.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build/release}"
source "$here/tests/system/window_x.bash"
work="$(mktemp -d /tmp/idle-window.XXXXXX)"
trap 'kill "${pid:-}" 2>/dev/null || true; stop_x; rm -rf "$work"' EXIT
start_x "$work"
cd "$work"

hz="$(getconf CLK_TCK)"
seconds=5
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
measure() {  # label, pid
  local t0 t1 percent
  t0="$(ticks "$2")"
  sleep "$seconds"
  t1="$(ticks "$2")"
  percent="$(awk -v d="$((t1 - t0))" -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * d / hz / s }')"
  echo "$1: ${percent} % of one core over ${seconds} s"
  awk -v p="$percent" 'BEGIN { exit !(p < 1.0) }' || failed=1
}
failed=0

"$build/verozi/verozi" --window 2>/dev/null &
pid=$!
win="$(window_of "$pid")"
sleep 1  # past start-up
measure "verozi idle in the window" "$pid"
xdotool windowunmap "$win"
sleep 0.5
measure "verozi idle, window hidden" "$pid"
xdotool windowmap "$win"
xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool key F6  # a text field: the cursor blinks while verozi waits for a key
sleep 0.5
measure "verozi in a text field, cursor blinking" "$pid"
kill "$pid"; wait "$pid" 2>/dev/null || true
pid=""
exit "$failed"
