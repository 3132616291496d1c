#!/usr/bin/env bash
# Where the window draws into its own pixels (a virtual X server), a frame
# that changes a few lines sends only those lines. The picture must come out
# the same as when the whole of it is drawn again: in text mode (keys written
# on the screen) and in graphics mode (short lines drawn into the EGA memory).
set -euo pipefail
source "$(dirname "$0")/window_x.bash"
work="$(mktemp -d /tmp/window-picture.XXXXXX)"
trap 'kill "${probe_pid:-}" 2>/dev/null || true; stop_x; rm -rf "$work"' EXIT
start_x "$work"

cd "$work"
start_probe
wait_for_size "$win" 933x700

# The window's picture in FILE once it has stood unchanged for three tenths
# of a second (a busy machine can be slow to present a frame).
settled() {  # file
  local same=0
  import -window "$win" "$1"
  for _ in $(seq 50); do
    sleep 0.1
    import -window "$win" "$work/next.png"
    if [ "$(differing_pixels "$1" "$work/next.png")" = 0 ]; then
      same=$((same + 1))
      [ "$same" -ge 3 ] && return 0
    else
      same=0
      mv "$work/next.png" "$1"
    fi
  done
  echo "the window's picture did not settle"; return 1
}

same_as_whole() {  # label: the window now, and after a resize forces a whole redraw
  settled "$work/parts.png"
  xdotool windowsize "$win" 934 700
  wait_for_size "$win" 934x700
  xdotool windowsize "$win" 933 700
  wait_for_size "$win" 933x700
  settled "$work/whole.png"
  local d
  d="$(differing_pixels "$work/parts.png" "$work/whole.png")"
  echo "$1: $d pixels differ from the whole picture drawn again"
  [ "$d" = 0 ]
}

# The picture is compared once the probe has taken every key (a line each
# after "ready"), so that a busy machine cannot catch it half-way.
xdotool key a b c Up F3
wait_lines 6
same_as_whole "text mode after five keys"
xdotool key g
wait_lines 7
xdotool key l l l l l
wait_lines 12
same_as_whole "graphics mode after five short lines"
xdotool key q
wait "$probe_pid"
probe_pid=""
echo "window picture: 1 passed, 0 failed"
