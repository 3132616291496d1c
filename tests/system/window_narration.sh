#!/usr/bin/env bash
# The strip of words beside the window's picture under a real X server of
# 1920 × 1080: numra --narration opens a window taller by the strip, with the
# teaching keys in it, then says each step in it; F12 still writes the
# program's 640 × 350 picture alone; Ctrl+T takes the strip away (the window
# shrinks back) and gives it back, and no program ever sees the key; at
# 640 × 480 the strip stays under the picture; in fullscreen the words go
# into the bars beside the picture, the pause into the right one, and with
# the strip off a change of speed shows at the right edge for a few seconds;
# back in a window, the window has lost the strip's height.
# verozi --window --narration shows the host's state in its strip.
# WINDOW_TEST_SHOTS=FOLDER keeps the window's pictures there.
set -euo pipefail
export WINDOW_TEST_SCREEN=1920x1080
source "$(dirname "$0")/window_x.bash"
numra="$BUILD_DIR/numra/numra"
verozi="$BUILD_DIR/verozi/verozi"
[ -x "$numra" ] && [ -x "$verozi" ] || { echo "window narration: programs not built, nothing to try"; exit 0; }
work="$(mktemp -d /tmp/window-narration.XXXXXX)"
trap 'kill "${pid:-}" "${probe_pid:-}" 2>/dev/null || true; stop_x; rm -rf "$work"' EXIT
start_x "$work"

# Pixels of one colour in a box (WxH+X+Y) of a picture.
count() { im "$1" -crop "$2" +repage -fill black +opaque "#$3" -fill white -opaque "#$3" -format "%[fx:mean*w*h]" info:; }
# Pixels that are not black in a box.
lit() { im "$1" -crop "$2" +repage -fill white +opaque black -format "%[fx:mean*w*h]" info:; }
# The window as it is on the screen, into FILE; kept when asked.
look() {  # file
  import -window "${2:-$win}" "$work/$1"
  [ -z "${WINDOW_TEST_SHOTS:-}" ] || cp "$work/$1" "$WINDOW_TEST_SHOTS/"
}
# Looks until `check FILE` passes, at most 15 s.
look_until() {  # file, check...
  local f="$1"
  shift
  for _ in $(seq 150); do
    look "$f" "${win}" && "$@" "$work/$f" && return 0
    sleep 0.1
  done
  echo "$f: never came"; return 1
}

cd "$work"
"$numra" --narration 2>"$work/err" &
pid=$!
win="$(window_of "$pid")"
xdotool windowfocus --sync "$win" 2>/dev/null || true
wait_for_size "$win" 933x768

# The teaching keys in light grey under the 700 lines of the picture.
keys_shown() { [ "$(count "$1" 933x68+0+700 AAAAAA)" -gt 300 ]; }
look_until start.png keys_shown
[ "$(count "$work/start.png" 933x700+0+0 AAAAAA)" -eq 0 ]
shot numra-001.png
[ "$(im numra-001.png -format '%wx%h' info:)" = 640x350 ]

# Enter: the scene, and the figure's steps in bright white under it.
xdotool key Return
narrated() { [ "$(count "$1" 933x68+0+700 FFFFFF)" -gt 300 ]; }
look_until narrated.png narrated
shot numra-002.png
[ "$(im numra-002.png -format '%wx%h' info:)" = 640x350 ]

# Ctrl+T: the strip goes, the window shrinks to the picture; and comes back.
xdotool key ctrl+t
wait_for_size "$win" 933x700
xdotool key ctrl+t
wait_for_size "$win" 933x768

# At 640 x 480 the picture makes room for the strip under it.
xdotool windowsize "$win" 640 480
wait_for_size "$win" 640x480
small() { [ "$(count "$1" 583x35+28+441 FFFFFF)" -gt 100 ]; }
look_until small.png small

# Fullscreen: the picture keeps the height, the words are in the left bar;
# Pause says so in the right one.
xdotool key F11
wait_for_size "$win" 1920x1080
in_left_bar() { [ "$(count "$1" 240x1080+0+0 FFFFFF)" -gt 300 ]; }
look_until fullscreen.png in_left_bar
xdotool key Pause
paused_right() { [ "$(count "$1" 240x1080+1680+0 FFFF55)" -gt 300 ]; }
look_until paused.png paused_right
xdotool key Pause

# With the strip off, the bars are empty until a change of speed, which
# stands at the right edge for a few seconds. This is tried at the end
# prompt (Esc), where numra waits for a key: the few seconds do not then
# depend on how fast a busy machine animates.
xdotool key Escape
end_prompt() { [ "$(count "$1" 336x14+144+336 FFFFFF)" -gt 100 ]; }
shot_until numra end_prompt || { echo "no end prompt after Esc"; exit 1; }
xdotool key ctrl+t
empty_bars() { [ "$(lit "$1" 240x1080+0+0)" -eq 0 ] && [ "$(lit "$1" 240x1080+1680+0)" -eq 0 ]; }
look_until off.png empty_bars
xdotool key ctrl+F12
faster_right() { [ "$(lit "$1" 240x1080+1680+0)" -gt 50 ]; }  # "2x"
look_until faster.png faster_right
look_until faster-gone.png empty_bars
# Out of fullscreen the window fits the strip as it now is, off: the
# 583 x 437 picture of 640 x 480 keeps its size, the window loses the strip.
xdotool key F11
wait_for_size "$win" 640x437
xdotool key Escape
ended "$pid" || { echo "numra did not end"; exit 1; }
wait "$pid" || { echo "numra failed"; cat "$work/err"; exit 1; }
pid=""

# verozi says nothing of its own: its strip holds the keys, then the state.
"$verozi" --window --narration 2>"$work/err" &
pid=$!
win="$(window_of "$pid")"
xdotool windowfocus --sync "$win" 2>/dev/null || true
wait_for_size "$win" 933x768
look_until verozi-start.png keys_shown
xdotool key Pause
state_shown() { [ "$(count "$1" 933x68+0+700 FFFF55)" -gt 300 ]; }
look_until verozi-paused.png state_shown
xdotool key Pause alt+F4
ended "$pid" || { echo "verozi did not end"; exit 1; }
pid=""

# The window key never reaches a program: the probe prints a line for a t.
start_probe
wait_for_size "$win" 933x700
xdotool key ctrl+t
wait_for_size "$win" 933x768
xdotool key Return
wait_lines 2
[ "$(lines)" -eq 2 ] && [ "$(tail -1 "$work/out")" = "Enter 13" ] ||
  { echo "the probe saw more than Enter:"; cat "$work/out"; exit 1; }
xdotool key q
wait "$probe_pid"
probe_pid=""
echo "window narration: 1 passed, 0 failed"
