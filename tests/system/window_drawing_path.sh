#!/usr/bin/env bash
# On an X server that hands out no graphics card (Xvfb here), the window draws
# into its own pixels without ever loading a GL driver: trying GL would load
# it, with its threads, for the rest of the run.
set -euo pipefail
source "$(dirname "$0")/window_x.bash"
work="$(mktemp -d /tmp/window-drawing.XXXXXX)"
trap 'kill "${pid:-}" 2>/dev/null || true; stop_x; rm -rf "$work"' EXIT
start_x "$work"
cd "$work"
failed=0
for program in "$BUILD_DIR/verozi/verozi --window" "$BUILD_DIR/numra/numra"; do
  $program 2>"$work/err" &
  pid=$!
  win="$(window_of "$pid")"
  # A screenshot: the window has drawn, so it has chosen its way.
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  name="${program##*/}"
  shot "${name%% *}-001.png"
  if grep -E 'libGL|libEGL|_dri\.so|libLLVM' "/proc/$pid/maps" >"$work/gl"; then
    echo "FAILED: ${program##*/} loaded GL:"; sort -u -k6 "$work/gl" | awk '{print $6}'; failed=1
  else
    echo "ok: ${program##*/} draws without GL"
  fi
  kill "$pid"; wait "$pid" 2>/dev/null || true; pid=""
done
exit "$failed"
