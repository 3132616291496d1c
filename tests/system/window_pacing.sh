#!/usr/bin/env bash
# The pace of an animation in a window is the console's, not the display's:
# 21 frames that ask for no time of their own come a tick of 1/60 s apart at a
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
  read -r _ took ends < <(grep '^sweep' "$work/out")
  # No frame before its tick: a display of 144 Hz would set a faster pace.
  # A busy machine wakes some frames late, and the console then counts the
  # next tick from there; most still come a tick after the last, as a 30 Hz
  # display (a frame every two ticks) would never let them.
  early="$(echo "$ends" | awk '{ if (NF != 21) printf "%d frames ", NF
    for (k = 1; k <= NF; ++k) if ($k < k / 60 - 0.005) printf "%d ", k }')"
  middle="$(echo "$ends" | awk '{ for (k = 1; k <= NF; ++k) print $k - (k > 1 ? $(k - 1) : 0) }' | sort -g | sed -n 11p)"
  [ -z "$early" ] && awk -v m="$middle" 'BEGIN { exit !(m < 0.025) }' ||
    { echo "21 frames at $hz Hz: not a tick apart (early: ${early:-none}, the middle of the steps ${middle} s)"
      cat "$work/out" "$work/err"; exit 1; }
  echo "$hz Hz: 21 frames in $took s, the middle of the steps $middle s"
  xdotool key q
  ended "$probe_pid"
  probe_pid=""
done
echo "window pacing: 2 passed, 0 failed"
