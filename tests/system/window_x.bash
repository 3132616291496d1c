# Shared by the window tests and the window benchmark: a private X display
# (Xvfb) with a window manager, so that fullscreen and closing work as on a
# desktop, and the Swedish keyboard layout, so that å ä ö can be typed.
#   start_x WORKDIR   sets DISPLAY; stop_x ends what start_x started.
# WINDOW_TEST_DISPLAY=:N uses that display number instead of a free one;
# WINDOW_TEST_SCREEN=WxH another screen size than 1280x1024.

# Under the sanitizers: SDL2 itself reads past a string of its own (see the
# suppressions file), and the libraries it loads for X (D-Bus, the GL driver)
# keep memory to the end. Our own code's leaks are checked by the unit tests,
# which run the window host without those libraries.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/window_asan.supp:detect_leaks=0"

start_x() {
  local work="$1"
  if [ -n "${WINDOW_TEST_DISPLAY:-}" ]; then
    Xvfb "$WINDOW_TEST_DISPLAY" -screen 0 "${WINDOW_TEST_SCREEN:-1280x1024}x24" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    x_pid=$!
    export DISPLAY="$WINDOW_TEST_DISPLAY"
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
  else
    # Xvfb picks a free display number and writes it once it is ready.
    Xvfb -displayfd 3 -screen 0 "${WINDOW_TEST_SCREEN:-1280x1024}x24" -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    x_pid=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    export DISPLAY=":$(head -1 "$work/display")"
  fi
  xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start"; cat "$work/xvfb.log"; return 1; }
  # openbox announces itself (_NET_SUPPORTING_WM_CHECK) before it has finished
  # starting: with stale font caches it then rebuilds them, and a window
  # mapped meanwhile is never managed. Its --startup command runs only once it
  # is ready.
  rm -f "$work/wm-ready"
  openbox --startup "touch '$work/wm-ready'" >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 600); do [ -e "$work/wm-ready" ] && break; sleep 0.05; done
  [ -e "$work/wm-ready" ] || { echo "openbox did not start"; cat "$work/openbox.log"; return 1; }
  setxkbmap se
}

stop_x() {
  [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "${x_pid:-}" ] && kill "$x_pid" 2>/dev/null || true
  wait 2>/dev/null || true
}

# The X window of a process, once it is shown: within 30 s, as a program
# under the sanitizers on a machine busy with other tests can take long.
window_of() {
  local pid="$1" w=""
  for _ in $(seq 600); do
    w="$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1)" && [ -n "$w" ] && break
    kill -0 "$pid" 2>/dev/null || { echo "process $pid ended before it showed a window" >&2; return 1; }
    sleep 0.05
  done
  [ -n "$w" ] || { echo "no window for process $pid" >&2; return 1; }
  echo "$w"
}

# Presses F12 (the program's screenshot) and waits for the numbered file it
# writes; the program's standard error is in $2, or else in $work/err.
shot() {
  xdotool key F12
  for _ in $(seq 100); do [ -s "$1" ] && return 0; sleep 0.05; done
  echo "no screenshot $1"; cat "${2:-$work/err}"; return 1
}

# Screenshots until one passes the check, at most 50 a tenth of a second
# apart (the sanitizers' build on a busy machine is slow); the passing one's
# name is in $last. The program numbers them PREFIX-001.png on, in the
# current folder.
shot_until() {  # prefix, check: a command given the screenshot's name
  local prefix="$1" taken
  shift
  for _ in $(seq 50); do
    taken="$(find . -maxdepth 1 -name "$prefix-[0-9][0-9][0-9].png" | wc -l)"
    last="$(printf '%s-%03d.png' "$prefix" $((taken + 1)))"
    shot "$last"
    "$@" "$last" && return 0
    sleep 0.1
  done
  return 1
}

# The window probe prints a line for each key it has taken, in $work/out.
lines() { wc -l <"$work/out"; }
wait_lines() {  # waits until the probe has printed N lines
  for _ in $(seq 200); do [ "$(lines)" -ge "$1" ] && return 0; sleep 0.05; done
  echo "the probe printed $(lines) lines, not $1:"; cat "$work/out" "$work/err"; return 1
}

# Starts the window probe in the current folder, its output in $work, and
# waits until its window has the focus and it is ready: sets probe_pid, win.
start_probe() {
  "$BUILD_DIR/tests/window_probe" >"$work/out" 2>"$work/err" &
  probe_pid=$!
  win="$(window_of "$probe_pid")"
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  wait_lines 1
}

# Waits up to 5 s for a process to end; fails when it is still there.
ended() {
  for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.05; done
  ! kill -0 "$1" 2>/dev/null
}

# ImageMagick under either of its names; the colour of one pixel as hex; how
# many pixels of two pictures differ.
im() { "$(command -v convert-im6.q16 || echo convert)" "$@"; }
pixel() { im "$1" -format "%[hex:p{$2,$3}]" info:; }
differing_pixels() { "$(command -v compare-im6.q16 || echo compare)" -metric AE "$1" "$2" null: 2>&1 || true; }

title_has() {  # window, text: waits until the title holds the text
  for _ in $(seq 200); do xdotool getwindowname "$1" 2>/dev/null | grep -qF -- "$2" && return 0; sleep 0.05; done
  echo "the title '$(xdotool getwindowname "$1")' lacks '$2'"; return 1
}
title_lacks() {
  for _ in $(seq 200); do xdotool getwindowname "$1" 2>/dev/null | grep -qF -- "$2" || return 0; sleep 0.05; done
  echo "the title '$(xdotool getwindowname "$1")' still has '$2'"; return 1
}

# Client size of a window, "WxH".
size_of() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }

wait_for_size() {  # window, "WxH"
  for _ in $(seq 100); do [ "$(size_of "$1")" = "$2" ] && return 0; sleep 0.05; done
  echo "window $1 is $(size_of "$1"), not $2"; return 1
}
