#!/usr/bin/env bash
# When X goes away under a window program (the client killed: xdotool
# windowkill, as when the server ends or the session is logged out) or another
# program destroys its window (xdotool windowclose), verozi ends as at a
# hang-up: its unsaved pair is in verozi.save, and it says so. numra just ends.
set -euo pipefail
source "$(dirname "$0")/window_x.bash"
verozi="$BUILD_DIR/verozi/verozi"
numra="$BUILD_DIR/numra/numra"
work="$(mktemp -d /tmp/window-gone.XXXXXX)"
trap 'kill "${pid:-}" 2>/dev/null || true; stop_x; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
start_x "$work"

# verozi in folder $1 with one pair entered and not saved; sets pid and win.
start_with_a_pair() {
  mkdir -p "$work/$1"
  cd "$work/$1"
  "$verozi" --window 2>err &
  pid=$!
  win="$(window_of "$pid")"
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  shot verozi-001.png err
  xdotool key F6
  xdotool type hund
  xdotool key Return
  xdotool type dog
  xdotool key Return
  # Esc answers "Vill du ändra (j/n)?" with N (it may come before the
  # question, which drops keys typed ahead: then again) and the pair is
  # stored: the status line's count of pairs (row 24, "Antal:") goes to 1.
  local n=2
  for _ in $(seq 50); do
    local next
    next="$(printf 'verozi-%03d.png' "$n")"
    shot "$next" err
    im verozi-001.png -crop 40x14+488+322 count-0.png
    im "$next" -crop 40x14+488+322 count-now.png
    [ "$(differing_pixels count-0.png count-now.png)" != 0 ] && return 0
    xdotool key Escape
    n=$((n + 1))
    sleep 0.1
  done
  echo "the pair never showed in the count"; return 1
}

check_saved() {  # label, what the stderr must say
  local status=0
  ended "$pid" || { echo "$1: verozi did not end"; return 1; }
  wait "$pid" || status=$?
  pid=""
  [ "$status" = 129 ] || { echo "$1: status $status, not 129 (a hang-up)"; cat err; return 1; }
  grep -q "$2" err || { echo "$1: stderr does not say '$2'"; cat err; return 1; }
  grep -q '"HUND","DOG"' verozi.save || { echo "$1: verozi.save does not hold the pair"; cat err; ls; return 1; }
  echo "ok: $1"
}

start_with_a_pair killed
xdotool windowkill "$win"
check_saved "the client killed" "connection to the display is lost"

start_with_a_pair closed
xdotool windowclose "$win"
check_saved "the window destroyed" "destroyed by another program"

mkdir -p "$work/numra" && cd "$work/numra"
"$numra" 2>err &
pid=$!
win="$(window_of "$pid")"
xdotool windowkill "$win"
ended "$pid" || { echo "numra did not end"; exit 1; }
wait "$pid" || true
pid=""
[ -z "$(ls -A | grep -v '^err$')" ] || { echo "numra left files:"; ls; exit 1; }
echo "ok: numra ends"
