#!/usr/bin/env bash
# verozi in its own window under a real X server: the start size, the main
# screen as a screenshot (F12) with its colours where they belong, F2 opening
# the File menu and Esc closing it, Alt+Enter toggling fullscreen, and closing
# the window ending a program with nothing unsaved; the cursor of a text field
# blinks without disturbing the rest of the picture.
set -euo pipefail
source "$(dirname "$0")/window_x.bash"
verozi="$BUILD_DIR/verozi/verozi"
work="$(mktemp -d /tmp/window-verozi.XXXXXX)"
trap 'kill "${pid:-}" 2>/dev/null || true; stop_x; rm -rf "$work"' EXIT
start_x "$work"

cd "$work"
"$verozi" --window 2>"$work/err" &
pid=$!
win="$(window_of "$pid")"
xdotool windowfocus --sync "$win" 2>/dev/null || true
# 700 lines shown 933 wide on a 1280 × 1024 desktop.
wait_for_size "$win" 933x700

shot verozi-001.png
[ "$(im verozi-001.png -format '%wx%h' info:)" = 640x350 ]
# The top bar (row 1) and the status line (row 24) are cyan, the work area black.
[ "$(pixel verozi-001.png 2 2)" = 00AAAA ]
[ "$(pixel verozi-001.png 300 330)" = 00AAAA ]
[ "$(pixel verozi-001.png 300 150)" = 000000 ]
# The top bar's separators (│, black on cyan) run through the whole row.
col="$(for x in $(seq 80 200); do [ "$(pixel verozi-001.png "$x" 7)" = 000000 ] && { echo "$x"; break; }; done)"
for y in 0 13; do [ "$(pixel verozi-001.png "$col" "$y")" = 000000 ]; done

# F2 opens the File menu (the screen changes); Esc closes it again.
changed() { [ "$(differing_pixels verozi-001.png "$1")" != 0 ]; }
main_screen() { [ "$(differing_pixels verozi-001.png "$1")" = 0 ]; }
xdotool key F2
shot_until verozi changed || { echo "F2 did not open the File menu"; exit 1; }
xdotool key Escape
shot_until verozi main_screen || { echo "Esc did not close the File menu"; exit 1; }

# A text field (F6): the cursor blinks, and nothing else on the screen moves.
xdotool key F6
xdotool type hund
# Only the window's own picture: its title still tells of the screenshot for a
# while. Under load the word may still be on its way to the screen: start from
# a picture that the next one changes by no more than a cursor would.
import -window "$win" blink-0.png
for _ in $(seq 30); do
  sleep 0.1
  import -window "$win" settled.png
  [ "$(differing_pixels blink-0.png settled.png)" -lt 400 ] && break
  mv settled.png blink-0.png
done
# The cursor is lit 16/60 s and dark as long. A busy machine slows import
# down, and samples a whole blink apart would each find it as it was: the
# pause between them changes, so that they cannot keep step with it.
blinked=""
for i in $(seq 16); do
  sleep "0.$((i % 4 + 1))"
  import -window "$win" "blink-$i.png"
  d="$(differing_pixels blink-0.png "blink-$i.png")"
  [ "$d" != 0 ] && { blinked="$d"; break; }
done
[ -n "$blinked" ] || { echo "the cursor never blinked"; exit 1; }
echo "a blink changed $blinked pixels of the window"
[ "$blinked" -lt 400 ]
xdotool key Escape
shot_until verozi main_screen || { echo "Esc did not leave the text field"; exit 1; }

# Alt+Enter: fullscreen and back.
xdotool key alt+Return
wait_for_size "$win" 1280x1024
xdotool key alt+Return
wait_for_size "$win" 933x700

# Closing the window with nothing unsaved ends verozi.
xdotool key alt+F4
ended "$pid" || { echo "verozi did not end on close"; exit 1; }
wait "$pid"
pid=""
echo "window verozi: 1 passed, 0 failed"
