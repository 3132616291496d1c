#!/usr/bin/env bash
# numra in its own window under a real X server, in real time: the
# introduction in light green (a screenshot with F12), Enter showing the
# scene picture, Esc during the animation leading to the end prompt, and Esc
# there ending the program with status 0.
set -euo pipefail
source "$(dirname "$0")/window_x.bash"
numra="$BUILD_DIR/numra/numra"
[ -x "$numra" ] || { echo "window numra: numra not built, nothing to try"; exit 0; }
work="$(mktemp -d /tmp/window-numra.XXXXXX)"
trap 'kill "${pid:-}" 2>/dev/null || true; stop_x; rm -rf "$work"' EXIT
start_x "$work"
# Pixels of one colour in a box of a screenshot.
count() { im "$1" -crop "$2" -fill black +opaque "#$3" -fill white -opaque "#$3" -format "%[fx:mean*w*h]" info:; }
introduction() { [ "$(count "$1" 300x14+100+14 55FF55)" -gt 100 ]; }
scene() { [ "$(pixel "$1" 400 200)" = 0000AA ]; }
end_prompt() { [ "$(count "$1" 336x14+144+336 FFFFFF)" -gt 100 ]; }

cd "$work"
"$numra" 2>"$work/err" &
pid=$!
win="$(window_of "$pid")"
xdotool windowfocus --sync "$win" 2>/dev/null || true
wait_for_size "$win" 933x700

# The title (row 2) is light green; the rest of the page is black.
shot_until numra introduction || { echo "no introduction"; exit 1; }
[ "$(im "$last" -format '%wx%h' info:)" = 640x350 ]
[ "$(pixel "$last" 600 300)" = 000000 ]

# Enter: the scene picture with its blue listing.
xdotool key Return
shot_until numra scene || { echo "no scene picture after Enter"; exit 1; }

# Esc in the animation: the end prompt on row 25 in bright white, once the
# frame in progress has had its time (at most one second).
xdotool key Escape
shot_until numra end_prompt || { echo "no end prompt after Esc"; exit 1; }

# Esc at the end prompt ends numra.
xdotool key Escape
ended "$pid" || { echo "numra did not end at the end prompt"; exit 1; }
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || { echo "numra ended with status $status"; cat "$work/err"; exit 1; }
echo "window numra: 1 passed, 0 failed"
