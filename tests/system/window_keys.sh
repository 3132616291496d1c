#!/usr/bin/env bash
# The key convention through the SDL window under a real X server: F1..F10,
# cursor keys, Enter, Backspace, Esc and Swedish letters reach the program as
# it expects them; F11, F12, Alt+Enter and Pause never do; Pause stops the
# program's clock; an X protocol error does not end the program; closing the
# window is reported to the program.
set -euo pipefail
source "$(dirname "$0")/window_x.bash"
work="$(mktemp -d /tmp/window-keys.XXXXXX)"
trap 'kill "${probe_pid:-}" 2>/dev/null || true; stop_x; rm -rf "$work"' EXIT
start_x "$work"

cd "$work"
start_probe

# One xdotool key name per program key; F11/F12 are the window's own and are
# sent in between: the program must not see them. é is typed as on a Swedish
# keyboard, the acute's dead key and then e: a key the layout lacks would be
# bound by xdotool for a moment only, and a program that a busy machine lets
# read it late finds the binding gone and no letter.
xdotool key F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F11 F12 Up Down Left Right Prior Next Home End Delete \
  Return BackSpace Escape Tab aring adiaeresis odiaeresis shift+aring shift+adiaeresis shift+odiaeresis \
  dead_acute e a shift+a
cat >"$work/want" <<'WANT'
ready
F1
F2
F3
F4
F5
F6
F7
F8
F9
F10
Up
Down
Left
Right
PgUp
PgDn
Home
End
Del
Enter 13
Backspace 8
Esc 27
Tab 9
"å" 134
"ä" 132
"ö" 148
"Å" 143
"Ä" 142
"Ö" 153
"é" 130
"a" 97
"A" 65
WANT
wait_lines "$(wc -l <"$work/want")"
diff -u "$work/want" "$work/out"
ls "$work"/probe-001.png >/dev/null  # F12 wrote a screenshot

# Pause: the program's clock stands still while it is paused. Between the
# two readings it moves by no more than the real time outside the pause,
# from before the first reading to the pause seen in the title and from the
# key that ends it to after the second; a busy machine lengthens that time,
# and a clock that went on would move by the whole pause.
n="$(lines)"
reading="$(date +%s.%N)"
xdotool key t
wait_lines $((n + 1))
xdotool key Pause
title_has "$win" "paus"
paused="$(date +%s.%N)"
sleep 1.2
resuming="$(date +%s.%N)"
xdotool key Pause t
wait_lines $((n + 2))
read_again="$(date +%s.%N)"
clock_s="$(tail -2 "$work/out" | awk '/^clock/ {v[n++]=$2} END {printf "%.3f", v[1]-v[0]}')"
read -r outside pause_s < <(awk -v a="$reading" -v b="$paused" -v c="$resuming" -v d="$read_again" \
  'BEGIN { printf "%.3f %.3f\n", (b - a) + (d - c), c - b }')
echo "program clock during $pause_s s of pause and $outside s around it: $clock_s s"
awk -v d="$clock_s" -v o="$outside" -v p="$pause_s" 'BEGIN { exit !(d >= 0 && d <= o + 0.01 && o < p) }' ||
  { echo "the program's clock moved $clock_s s, in $outside s of real time outside the pause"; exit 1; }

# An error of the X protocol is reported and passed over, not the end of the
# program (Xlib's own way would end it, unsaved work and all).
n="$(lines)"
xdotool key x
wait_lines $((n + 2))
tail -1 "$work/out" | grep -qx "x error survived"
grep -q "^window: X error 3 in request 8" "$work/err" || { echo "no report of the X error:"; cat "$work/err"; exit 1; }

# Closing the window (Alt+F4 of the window manager) reaches the program.
xdotool key alt+F4
wait "$probe_pid"
probe_pid=""
[ "$(tail -1 "$work/out")" = close ]
echo "window keys: 1 passed, 0 failed"
