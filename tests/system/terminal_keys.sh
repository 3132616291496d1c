#!/usr/bin/env bash
# The key convention through the terminal host in a real tmux session: every
# key arrives as the program expects it, Alt+digit gives F1..F10, letters come
# as code page 437, a lone Esc is answered at once.
set -euo pipefail
key_echo="$BUILD_DIR/tests/key_echo"
sock="$(mktemp -u /tmp/keys-tmux.XXXXXX)"
trap 'tmux -S "$sock" kill-server 2>/dev/null || true; rm -f "$sock"' EXIT

tmux -S "$sock" new-session -d -s T -x 80 -y 25 "env TERM=xterm-256color $key_echo"
screen() { tmux -S "$sock" capture-pane -p -t T; }
wait_for() {  # waits until a row of the screen reads exactly the text
  for _ in $(seq 100); do
    screen | grep -qxF -- "$1" && return 0
    sleep 0.05
  done
  echo "screen never showed: $1"; screen; return 1
}
wait_for ready

# An extended key that comes in the same burst as an Esc (typed ahead during a
# pause) arrives after the Esc instead of being lost. Checked first, while the
# echo rows are still empty.
tmux -S "$sock" send-keys -t T Escape Up
wait_for "Up"
[ "$(screen | sed -n 2p)" = "Esc 27" ] && [ "$(screen | sed -n 3p)" = "Up" ] \
  || { echo "Esc and Up in one burst:"; screen; exit 1; }

# Each key, then a marker key (Tab) so that the same key twice is seen twice:
# the echo tool shows the last keys one per row.
expect_key() {  # name shown by the echo tool, then tmux send-keys arguments
  local want="$1"; shift
  tmux -S "$sock" send-keys -t T "$@"
  wait_for "$want"
  tmux -S "$sock" send-keys -t T Tab
  wait_for "Tab 9"
  tmux -S "$sock" send-keys -t T -l "x"   # the echo rows wrap; clear the marker
  wait_for '"x" 120'
}

expect_key F1 F1; expect_key F2 F2; expect_key F4 F4; expect_key F6 F6
expect_key F8 F8; expect_key F10 F10
expect_key Up Up; expect_key Down Down; expect_key Left Left; expect_key Right Right
expect_key PgUp PPage; expect_key PgDn NPage; expect_key Del DC
expect_key "Enter 13" Enter; expect_key "Backspace 8" BSpace
expect_key '"a" 97' a

# Alt+digit stands in for the F-keys (terminals send Esc and the digit).
for d in 1 2 4 6 8 9 0; do
  n=$d; [ "$d" = 0 ] && n=10
  expect_key "F$n" "M-$d"
done

# Letters arrive as their code page 437 codes.
for pair in "å|134" "ä|132" "ö|148" "Å|143" "Ä|142" "Ö|153" "é|130" "ü|129"; do
  expect_key "\"${pair%%|*}\" ${pair#*|}" -l "${pair%%|*}"
done

# A lone Esc is answered within a tenth of a second (with slack for a loaded machine).
start=$(date +%s%N)
tmux -S "$sock" send-keys -t T Escape
wait_for "Esc 27"
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
echo "lone Esc answered after ${elapsed_ms} ms"
[ "$elapsed_ms" -lt 400 ]

# A timed wait ends at its deadline even while keys keep coming that give no
# text (a character code page 437 cannot hold): it must not start over with
# each of them. The wait is one second; the keys go on for five.
tmux -S "$sock" send-keys -t T -l "w"
wait_for "waiting"
timed_out=no
for _ in $(seq 25); do
  tmux -S "$sock" send-keys -t T -l "€"
  screen | grep -qxF "timed out" && { timed_out=yes; break; }
  sleep 0.2
done
[ "$timed_out" = yes ] \
  || { echo "a one-second wait had not ended after five seconds of keys without text:"; screen; exit 1; }
echo "terminal keys: 1 passed, 0 failed"
