#!/usr/bin/env bash
# Without a display the window programs stop at once with a message and
# status 1, instead of running unseen on SDL's off-screen fallback: with no
# DISPLAY at all, and with one where no server answers.
set -euo pipefail
# The sanitizers' settings of the window tests: SDL's D-Bus keeps memory.
source "$(dirname "$0")/window_x.bash"
work="$(mktemp -d /tmp/window-no-display.XXXXXX)"
trap 'rm -rf "$work"' EXIT
cd "$work"
failed=0
try() {  # label, command...
  local label="$1" status=0
  shift
  timeout 10 "$@" </dev/null >/dev/null 2>"$work/err" || status=$?
  if [ "$status" = 1 ] && grep -q "cannot open a window: " "$work/err"; then
    echo "ok: $label"
  else
    echo "FAILED: $label: status $status"; cat "$work/err"; failed=1
  fi
}
for display in unset :99999; do
  if [ "$display" = unset ]; then run=(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER)
  else run=(env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY="$display"); fi
  try "verozi --window, DISPLAY $display" "${run[@]}" "$BUILD_DIR/verozi/verozi" --window
  try "numra, DISPLAY $display" "${run[@]}" "$BUILD_DIR/numra/numra"
done
exit "$failed"
