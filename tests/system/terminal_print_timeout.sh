#!/usr/bin/env bash
# A print spooler that never answers does not freeze verozi: past the
# time-out (CONSOLE_PRINT_TIMEOUT) the spooler is ended and "Skrivaren ej
# klar!" shown, and SIGTERM while it waits ends the program with the
# recovery file, as anywhere else. Either way the spooler and what it started
# are ended, not left hanging for ever. The spooler is a stand-in `lp` on
# PATH that takes nothing and waits on a child of its own.
set -euo pipefail
verozi="$BUILD_DIR/verozi/verozi"
work="$(mktemp -d /tmp/print-timeout.XXXXXX)"
sock="$work/tmux.sock"
cleanup() {
  tmux -S "$sock" kill-server 2>/dev/null || true
  for pid in "$work/lp.pid" "$work/lp-child.pid"; do
    [ -s "$pid" ] && kill -KILL "$(cat "$pid")" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

mkdir "$work/bin"
cat >"$work/bin/lp" <<EOF
#!/bin/sh
echo \$PPID > "$work/verozi.pid"
echo \$\$ > "$work/lp.pid"
sleep 300 &
echo \$! > "$work/lp-child.pid"
wait
EOF
chmod +x "$work/bin/lp"

# shellcheck source=tmux.bash
source "$(dirname "${BASH_SOURCE[0]}")/tmux.bash"
# Ended, or a zombie on its way to being reaped, within 5 s.
gone() {
  for _ in $(seq 100); do
    kill -0 "$1" 2>/dev/null || return 0
    [ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" = Z ] && return 0
    sleep 0.05
  done
  return 1
}

# verozi in tmux with the stand-in spooler, a pair typed in, and "Skriva ut"
# answered up to the spooler's start.
print_one_pair() {  # extra environment for verozi
  rm -f "$work/lp.pid" "$work/lp-child.pid" "$work/verozi.pid" "$work/status"
  tmux -S "$sock" new-session -d -s T -x 80 -y 25 -c "$work" \
    "env -u CONSOLE_PRINT_TIMEOUT PATH='$work/bin':\"\$PATH\" TERM=xterm-256color $* sh -c '$verozi 2>\"$work/err\"; echo \$? > \"$work/status\"'; sleep 60"
  wait_for "F10 Förhör"
  add_pair hund dog
  wait_for "Antal:    1"
  tmux -S "$sock" send-keys -t T F2
  wait_for "Hämta fil med frågor/svar från disk"
  for item in "Spara frågor/svar på disk" "Ta bort alla frågor/svar och börja om" \
    "Skriv ut frågor/svar på skrivare"; do
    tmux -S "$sock" send-keys -t T Down
    wait_for "$item"
  done
  tmux -S "$sock" send-keys -t T Enter
  wait_for "Skriv rubrik"
  tmux -S "$sock" send-keys -t T Enter
  wait_for "Är skrivaren klar"
  tmux -S "$sock" send-keys -t T j
  wait_file "$work/lp-child.pid"
}

# Past the time-out: the message, the spooler ended, and the program goes on.
print_one_pair CONSOLE_PRINT_TIMEOUT=0.5
wait_for "Skrivaren ej klar! Tryck Enter."
gone "$(cat "$work/lp.pid")" || { echo "the spooler still runs after the time-out"; exit 1; }
gone "$(cat "$work/lp-child.pid")" || { echo "the spooler's child still runs after the time-out"; exit 1; }
tmux -S "$sock" send-keys -t T Enter
wait_for "F10 Förhör"
wait_for "Antal:    1"
echo "time-out: Skrivaren ej klar!, the spooler ended"
tmux -S "$sock" kill-server
rm -f "$work"/verozi.save*

# SIGTERM while the spooler works (the default time-out of 30 s is far off):
# the program ends at once, and the pair is in the recovery file.
print_one_pair
kill -TERM "$(cat "$work/verozi.pid")"
for _ in $(seq 100); do [ -s "$work/status" ] && break; sleep 0.05; done
[ -s "$work/status" ] || { echo "SIGTERM did not end verozi while the spooler worked"; screen; exit 1; }
[ "$(cat "$work/status")" = 143 ] || { echo "status $(cat "$work/status") after SIGTERM"; exit 1; }
printf '"HUND","DOG",0,0\r\n' | cmp - "$work/verozi.save" \
  || { echo "no recovery file with the pair"; cat "$work/err"; exit 1; }
gone "$(cat "$work/lp.pid")" || { echo "the spooler still runs after SIGTERM"; exit 1; }
gone "$(cat "$work/lp-child.pid")" || { echo "the spooler's child still runs after SIGTERM"; exit 1; }
echo "SIGTERM during the wait: ended with the recovery file and the spooler"
echo "terminal print timeout: 1 passed, 0 failed"
