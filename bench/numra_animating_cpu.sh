#!/usr/bin/env bash
# How much CPU numra uses while it animates in its window under a real X
# server (Xvfb with a window manager): the process's time on the processor
# (the scheduler's own count in /proc/PID/schedstat, in nanoseconds, which sees
# figures far below a clock tick) over 5 seconds of the opening after Enter, as
# a percentage of one core, and its ratio to the goal of 0.5 %. NUMRA=path
# measures another build.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build/release}"
numra="${NUMRA:-$build/numra/numra}"
source "$here/tests/system/window_x.bash"
work="$(mktemp -d /tmp/numra-cpu.XXXXXX)"
trap 'kill "${pid:-}" 2>/dev/null || true; stop_x; rm -rf "$work"' EXIT
start_x "$work"
cd "$work"

cpu_ns() { awk '{print $1}' "/proc/$1/schedstat"; }
now_ns() { date +%s%N; }

"$numra" 2>/dev/null &
pid=$!
win="$(window_of "$pid")"
xdotool windowfocus --sync "$win" 2>/dev/null || true
wait_for_size "$win" 933x700
xdotool key Return
sleep 1  # the scene is up, the figure reads the first line
import -window "$win" before.png
c0="$(cpu_ns "$pid")"; t0="$(now_ns)"
sleep 5
c1="$(cpu_ns "$pid")"; t1="$(now_ns)"
import -window "$win" after.png
# It must have animated all along: the picture moved.
[ "$(differing_pixels before.png after.png)" != 0 ] || { echo "numra did not animate"; exit 1; }
awk -v c="$((c1 - c0))" -v t="$((t1 - t0))" -v goal=0.5 \
  'BEGIN { p = 100 * c / t; printf "numra animating in the window: %.2f %% of one core (%.1f ms of CPU in %.1f s), %.2f times the goal of %.1f %%\n", p, c / 1e6, t / 1e9, p / goal, goal }'
