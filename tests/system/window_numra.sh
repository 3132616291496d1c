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

cd "$work"
"$numra" 2>"$work/err" &
pid=$!
win="$(window_of "$pid")"
xdotool windowfocus --sync "$win" 2>/dev/null || true
wait_for_size "$win" 933x700

sleep 0.3
shot numra-001.png
[ "$(im numra-001.png -format '%wx%h' info:)" = 640x350 ]
# The title (row 2) is light green; the rest of the page is black.
[ "$(count numra-001.png 300x14+100+14 55FF55)" -gt 100 ]
[ "$(pixel numra-001.png 600 300)" = 000000 ]

# Enter: the scene picture with its blue listing.
xdotool key Return
sleep 1.5
shot numra-002.png
[ "$(pixel numra-002.png 400 200)" = 0000AA ]

# Esc in the animation: the end prompt on row 25 in bright white, once the
# frame in progress has had its time (at most one second).
xdotool key Escape
prompt=0
for n in 3 4 5 6 7 8 9; do
  sleep 0.4
  shot "numra-00$n.png"
  if [ "$(count "numra-00$n.png" 336x14+144+336 FFFFFF)" -gt 100 ]; then prompt=1; break; fi
done
[ "$prompt" -eq 1 ] || { echo "no end prompt after Esc"; exit 1; }

# Esc at the end prompt ends numra.
xdotool key Escape
ended "$pid" || { echo "numra did not end at the end prompt"; exit 1; }
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || { echo "numra ended with status $status"; cat "$work/err"; exit 1; }
echo "window numra: 1 passed, 0 failed"
