#!/usr/bin/env bash
# How fast verozi's window starts and what it holds once started, under a
# real X server (Xvfb, no window manager): the time from the start to the
# first screen in the window, the resident memory and the threads, for ten
# starts; prints the median of each. VEROZI=path measures another build.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build/release}"
verozi="${VEROZI:-$build/verozi/verozi}"
probe="$build/bench/window_first_screen"
work="$(mktemp -d /tmp/window-start.XXXXXX)"
trap 'kill "${pid:-}" "${x_pid:-}" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
if [ -n "${WINDOW_TEST_DISPLAY:-}" ]; then
  Xvfb "$WINDOW_TEST_DISPLAY" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  x_pid=$!
  export DISPLAY="$WINDOW_TEST_DISPLAY"
else
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  x_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  export DISPLAY=":$(head -1 "$work/display")"
fi
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
cd "$work"
for i in $(seq 10); do
  # The top bar, cyan, is the first thing of the main screen at (10, 10).
  "$probe" 10 10 "$verozi" --window >"run-$i" 2>"err-$i" || { cat "err-$i"; exit 1; }
  pid="$(awk '/^pid/ {print $2}' "run-$i")"
  kill "$pid"; wait "$pid" 2>/dev/null || true; pid=""
done
median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
ms="$(cat run-* | awk '/^first screen/ {print $3}' | median)"
kib="$(cat run-* | awk '/^first screen/ {print $6}' | median)"
threads="$(cat run-* | awk '/^first screen/ {print $8}' | median)"
echo "verozi --window: first screen ${ms} ms, memory $((kib / 1024)) MiB, ${threads} threads (median of 10 starts)"
