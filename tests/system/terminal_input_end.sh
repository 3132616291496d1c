#!/usr/bin/env bash
# The terminal's input ends without a SIGHUP (the pane closes under a program
# started with setsid, as when an ssh connection is gone): verozi writes the
# unsaved list to its recovery file and ends, instead of reading "no key" for
# ever at a whole core.
set -euo pipefail
verozi="$BUILD_DIR/verozi/verozi"
work="$(mktemp -d /tmp/input-end.XXXXXX)"
sock="$work/tmux.sock"
# verozi has mostly ended and been reaped by now; a kill that finds it gone
# must not fail the test (errexit holds in the trap too).
trap 'tmux -S "$sock" kill-server 2>/dev/null || true; { [ -s "$work/pid" ] && kill -KILL "$(cat "$work/pid")" 2>/dev/null; } || true; rm -rf "$work"' EXIT

# shellcheck source=tmux.bash
source "$(dirname "${BASH_SOURCE[0]}")/tmux.bash"
ended() {  # gone, or a zombie nobody has reaped yet
  local state
  state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 0
  [ "$state" = Z ]
}

# setsid gives verozi a session of its own: the pane's hang-up signal does not
# reach it, only the end of its input does.
cat >"$work/run" <<EOF
#!/bin/sh
echo \$\$ > "$work/pid"
exec "$verozi" 2>"$work/err"
EOF
chmod +x "$work/run"
tmux -S "$sock" new-session -d -s T -x 80 -y 25 "cd '$work' && env TERM=xterm-256color setsid -w '$work/run'"
wait_for "F10 Förhör"
pid="$(cat "$work/pid")"

add_pair hund dog
wait_for "Antal:    1"

tmux -S "$sock" kill-server
for _ in $(seq 200); do ended "$pid" && break; sleep 0.05; done
if ! ended "$pid"; then
  echo "verozi still runs 10 s after its input ended, at $(ps -o %cpu= -p "$pid") % CPU"
  exit 1
fi
printf '"HUND","DOG",0,0\r\n' | cmp - "$work/verozi.save" \
  || { echo "no recovery file with the pair"; ls -l "$work"; cat "$work/err"; exit 1; }
grep -qF "verozi.save" "$work/err" || { echo "the recovery file was not named:"; cat "$work/err"; exit 1; }
echo "terminal input end: 1 passed, 0 failed"
