#!/usr/bin/env bash
# How much CPU verozi uses while it waits for a key in a terminal: its user +
# system time over 5 seconds, as a percentage of one core. Prints the figure
# and fails above 1 %.
set -euo pipefail
build="${BUILD_DIR:-$(cd "$(dirname "$0")/.." && pwd)/build/release}"
work="$(mktemp -d /tmp/idle.XXXXXX)"
sock="$work/tmux.sock"
trap 'tmux -S "$sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

tmux -S "$sock" new-session -d -s T -x 80 -y 25 \
  "env TERM=xterm-256color sh -c 'echo \$\$ > $work/pid; exec $build/verozi/verozi'"
for _ in $(seq 100); do [ -s "$work/pid" ] && break; sleep 0.05; done
pid="$(cat "$work/pid")"
sleep 1  # past start-up

ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz="$(getconf CLK_TCK)"
seconds=5
t0="$(ticks)"
sleep "$seconds"
t1="$(ticks)"
percent="$(awk -v d="$((t1 - t0))" -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * d / hz / s }')"
echo "verozi idle in a terminal: ${percent} % of one core over ${seconds} s"
awk -v p="$percent" 'BEGIN { exit !(p < 1.0) }'
