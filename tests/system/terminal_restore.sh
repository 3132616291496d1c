#!/usr/bin/env bash
# The terminal is given back as it was on every way out (SIGTERM, SIGHUP,
# Ctrl-C, a crash), Ctrl-Z and fg redraw the screen, a terminal that is too
# small gets a message until it grows (and drops the keys typed meanwhile),
# and no terminal at all is refused.
set -euo pipefail
verozi="$BUILD_DIR/verozi/verozi"
work="$(mktemp -d /tmp/restore.XXXXXX)"
sock="$work/tmux0.sock"
sessions=0
trap 'for s in "$work"/tmux*.sock; do tmux -S "$s" kill-server 2>/dev/null || true; done; rm -rf "$work"' EXIT

# shellcheck source=tmux.bash
source "$(dirname "${BASH_SOURCE[0]}")/tmux.bash"

start_shell() {  # a plain shell in an 80 × 25 tmux session
  tmux -S "$sock" kill-server 2>/dev/null || true
  sessions=$((sessions + 1))
  sock="$work/tmux$sessions.sock"   # a new server each time: no race with the old one's exit
  tmux -S "$sock" new-session -d -s T -x "${1:-80}" -y "${2:-25}" -c "$work" "env TERM=xterm-256color PS1='$ ' bash --norc --noprofile"
  wait_for '$'
}

run_verozi_in_shell() {  # records stty before and after, and verozi's pid
  rm -f "$work/before" "$work/after" "$work/pid"
  tmux -S "$sock" send-keys -t T "stty -a > $work/before; sh -c 'echo \$\$ > $work/pid; exec $verozi'; stty -a > $work/after" Enter
  wait_file "$work/pid"
  wait_for "F10 Förhör"
}

for way in TERM HUP INT SEGV ctrl-c; do
  start_shell
  run_verozi_in_shell
  if [ "$way" = ctrl-c ]; then tmux -S "$sock" send-keys -t T C-c; else kill -"$way" "$(cat "$work/pid")"; fi
  wait_file "$work/after"
  if ! diff "$work/before" "$work/after"; then echo "terminal not restored after $way"; exit 1; fi
  echo "restored after $way"
done

# Ctrl-Z suspends with the terminal restored; fg draws the screen again.
start_shell
run_verozi_in_shell
tmux -S "$sock" send-keys -t T C-z
wait_for "Stopped"
tmux -S "$sock" send-keys -t T "clear; fg" Enter
wait_for "F10 Förhör"
wait_for "Antal:"
echo "redrawn after fg"
kill -TERM "$(cat "$work/pid")"
wait_file "$work/after"

# Too small a terminal: a message until it grows, then the screen. Keys typed
# while the message stands are dropped: here F6 and a whole pair, which would
# otherwise be added unseen and leave the entering form behind.
start_shell 60 20
rm -f "$work/pid"
tmux -S "$sock" send-keys -t T "sh -c 'echo \$\$ > $work/pid; exec $verozi'" Enter
wait_file "$work/pid"
wait_for "80 × 25"
pid="$(cat "$work/pid")"
bytes_read() { awk '/^rchar/ {print $2}' "/proc/$pid/io"; }
before="$(bytes_read)"
# F6 as xterm sends it, "hund", CR, "dog", CR, "n": 15 bytes.
tmux -S "$sock" send-keys -t T -H 1b 5b 31 37 7e 68 75 6e 64 0d 64 6f 67 0d 6e
for _ in $(seq 100); do [ "$(bytes_read)" -ge $((before + 15)) ] && break; sleep 0.05; done
[ "$(bytes_read)" -ge $((before + 15)) ] || { echo "verozi did not read the keys"; exit 1; }
tmux -S "$sock" resize-window -t T -x 80 -y 25
wait_for "Antal:"
if screen | grep -qF "Skriv frågan:" || ! screen | grep -qF "Antal:    0"; then
  echo "keys typed at the too-small terminal were acted on:"; screen; exit 1
fi
echo "too small: message, keys dropped, then the screen"
kill -TERM "$pid"

# No terminal: a message on standard error and status 1.
set +e
"$verozi" </dev/null >"$work/out" 2>"$work/err"
status=$?
set -e
[ "$status" -eq 1 ] || { echo "status $status without a terminal"; exit 1; }
grep -q "terminal" "$work/err" || { echo "no message without a terminal"; cat "$work/err"; exit 1; }
echo "terminal restore: 1 passed, 0 failed"
