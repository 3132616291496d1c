#!/usr/bin/env bash
# Without a display the window programs stop at once with a message and
# status 1, instead of running unseen on SDL's off-screen fallback: with no
# DISPLAY at all, with one where no server answers, and with one whose socket
# takes the connection and then never says a word (a hung server), where they
# give up after a few seconds instead of waiting for ever.
set -euo pipefail
# The sanitizers' settings of the window tests: SDL's D-Bus keeps memory.
source "$(dirname "$0")/window_x.bash"
work="$(mktemp -d /tmp/window-no-display.XXXXXX)"
silent_pid=""
cleanup() {
  [ -n "$silent_pid" ] && kill "$silent_pid" 2>/dev/null
  [ -s "$work/silent" ] && rm -f "/tmp/.X11-unix/X$(cat "$work/silent")"
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"

# The silent display: a listener on the first free display number's socket
# that takes every connection and never answers (perl-base is in every
# Debian). It writes the number once it listens.
mkdir -p /tmp/.X11-unix
perl -MIO::Socket::UNIX -e '
  for ($n = 600; ; $n++) {
    next if -e "/tmp/.X11-unix/X$n" || -e "/tmp/.X$n-lock";
    $s = IO::Socket::UNIX->new(Type => SOCK_STREAM, Local => "/tmp/.X11-unix/X$n", Listen => 8)
      and last;
  }
  open(F, ">", $ARGV[0]) and print F "$n\n" and close F;
  push @held, $c while ($c = $s->accept);' "$work/silent" &
silent_pid=$!
for _ in $(seq 100); do [ -s "$work/silent" ] && break; sleep 0.05; done
[ -s "$work/silent" ] || { echo "the silent display did not start"; exit 1; }

# Each try runs beside the others, as the hung server's few seconds are real
# time; their reports come in the order they were started.
tries=0
pids=()
try() {  # label, command...
  local label="$1" n=$((tries += 1))
  shift
  (
    status=0
    timeout 20 "$@" </dev/null >/dev/null 2>"$work/err-$n" || status=$?
    if [ "$status" = 1 ] && grep -q "cannot open a window: " "$work/err-$n"; then
      echo "ok: $label: $(cat "$work/err-$n")"
    else
      echo "FAILED: $label: status $status"; cat "$work/err-$n"
    fi
  ) >"$work/report-$n" &
  pids+=($!)
}
for display in unset :99999 ":$(cat "$work/silent")"; do
  if [ "$display" = unset ]; then run=(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER)
  else run=(env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY="$display"); fi
  try "verozi --window, DISPLAY $display" "${run[@]}" "$BUILD_DIR/verozi/verozi" --window
  try "numra, DISPLAY $display" "${run[@]}" "$BUILD_DIR/numra/numra"
done
# The same through SDL_VIDEODRIVER, which the tests use to name a driver.
try "numra, SDL_VIDEODRIVER=x11, DISPLAY :$(cat "$work/silent")" \
  env -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 DISPLAY=":$(cat "$work/silent")" "$BUILD_DIR/numra/numra"
wait "${pids[@]}"
failed=0
for n in $(seq "$tries"); do
  cat "$work/report-$n"
  grep -q '^ok: ' "$work/report-$n" || failed=1
done
exit "$failed"
