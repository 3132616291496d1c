#!/usr/bin/env bash
# --record through the real binaries, without a screen: a whole game of numra
# (the secret number is 225 at 09:30:00; a guess below it, one above, the
# right one) is an animated GIF of 640 × 480 in 16 colours whose delays add
# up to the run's 802 s of virtual time; a speed that is not one of the five
# is refused with status 2 and records nothing. Pictures that stand longer
# than a GIF's delay holds (655.35 s) keep their whole time; a recording
# named as a FIFO, a device or a folder is refused at once with status 1, in
# the terminal too; the file-size limit stops a recording, not the program.
# ctest parts: game long refused limit
set -euo pipefail
source "$(dirname "$0")/parts.bash"
numra="$BUILD_DIR/numra/numra"
verozi="$BUILD_DIR/verozi/verozi"
[ -x "$numra" ] && [ -x "$verozi" ] || { echo "teaching record: programs not built, nothing to try"; exit 0; }
identify="$(command -v identify-im6.q16 || echo identify)"
work="$(mktemp -d /tmp/teaching-record.XXXXXX)"
sock="$work/tmux.sock"
trap 'tmux -S "$sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"

if runs game; then
  CONSOLE_HOST=headless CONSOLE_CLOCK=09:30:00 \
    CONSOLE_KEYS='wait 2 Enter wait 200 "100" Enter wait 200 "300" Enter wait 200 "225" Enter wait 200 Esc' \
    "$numra" --record lesson.gif 2>err
  grep -q '^numra: recorded lesson.gif ([0-9]* frames)$' err || { echo "no word of the recording:"; cat err; exit 1; }
  "$identify" -format '%m %Wx%H %k %T\n' lesson.gif >frames || { echo "lesson.gif is not a valid GIF"; exit 1; }
  read -r kind size colours _ <frames
  [ "$kind $size" = "GIF 640x480" ] || { echo "the recording is $kind $size, not a GIF of 640x480"; exit 1; }
  [ "$colours" -le 16 ] || { echo "the first frame has $colours colours"; exit 1; }
  total="$(awk '{ cs += $4 } END { print cs }' frames)"
  [ "$total" -eq 80200 ] || { echo "the delays add up to $total cs, not the run's 80200"; exit 1; }
  [ "$(wc -l <frames)" -gt 1000 ] || { echo "only $(wc -l <frames) frames"; exit 1; }
  echo "a whole game: $(wc -l <frames) frames, $(stat -c %s lesson.gif) bytes"

  status=0
  CONSOLE_HOST=headless "$numra" --speed 3 --record refused.gif 2>err || status=$?
  [ "$status" -eq 2 ] || { echo "--speed 3 ended with status $status, not 2"; exit 1; }
  grep -q -- "--speed takes 0.25, 0.5, 1, 2 or 4, not '3'" err || { echo "no reason given:"; cat err; exit 1; }
  [ ! -e refused.gif ] || { echo "a refused start recorded"; exit 1; }
  passed=$((passed + 2))
fi

# --- a picture longer than one delay: verozi's main screen left for 700 s, a
# guess numra waits 20 minutes for (the whole run 1402 s)
total_cs() { "$identify" -format '%T\n' "$1" | awk '{ cs += $1 } END { print cs }'; }
if runs long; then
  CONSOLE_HOST=headless CONSOLE_KEYS='wait 700' "$verozi" --record main.gif >/dev/null 2>err
  [ "$(total_cs main.gif)" -eq 70000 ] || { echo "700 s of the main screen recorded as $(total_cs main.gif) cs"; exit 1; }
  CONSOLE_HOST=headless CONSOLE_CLOCK=09:30:00 \
    CONSOLE_KEYS='wait 2 Enter wait 1200 "225" Enter wait 200 Esc' "$numra" --record wait.gif 2>err
  [ "$(total_cs wait.gif)" -eq 140200 ] || { echo "a run of 1402 s with a 20-minute wait recorded as $(total_cs wait.gif) cs"; exit 1; }
  echo "long pictures: 700 s in $("$identify" main.gif | wc -l) frames, 1402 s in $("$identify" wait.gif | wc -l) frames"
  passed=$((passed + 1))
fi

# --- what is no regular file is refused at once, in every host
if runs refused; then
  mkfifo pipe.gif
  mkdir folder.gif
  for program in numra verozi; do
    for target in "pipe.gif|not a regular file" "/dev/null|not a regular file" "folder.gif|Is a directory"; do
      path="${target%%|*}" why="${target#*|}"
      status=0
      CONSOLE_HOST=headless timeout 20 "$BUILD_DIR/$program/$program" --record "$path" 2>err || status=$?
      [ "$status" -eq 1 ] || { echo "$program --record $path ended with status $status, not 1"; exit 1; }
      grep -qxF "$program: cannot record to $path: $why" err || { echo "$program --record $path said:"; cat err; exit 1; }
    done
  done
  tmux -S "$sock" new-session -d -s T -x 80 -y 25 \
    "env TERM=xterm-256color '$verozi' --record pipe.gif 2>'$work/terminal-err'; echo \$? >'$work/terminal-status'; sleep 60"
  for _ in $(seq 400); do [ -s "$work/terminal-status" ] && break; sleep 0.05; done
  [ "$(cat "$work/terminal-status" 2>/dev/null)" = 1 ] || { echo "verozi --record pipe.gif in the terminal did not end with status 1"; exit 1; }
  grep -qxF "verozi: cannot record to pipe.gif: not a regular file" "$work/terminal-err" ||
    { echo "in the terminal it said:"; cat "$work/terminal-err"; exit 1; }
  tmux -S "$sock" kill-server
  passed=$((passed + 2))
fi

# --- the file-size limit (ulimit -f, in KB) stops the recording and the
# program goes on: verozi still has the pair typed in, for its recovery file
if runs limit; then
  status=0
  (ulimit -f 3; CONSOLE_HOST=headless \
    CONSOLE_KEYS='wait 1 F6 wait 1 "hund" wait 1 Enter wait 1 "dog" wait 1 Enter wait 1 "n" wait 1 Esc wait 1 signal TERM' \
    "$verozi" --record limit.gif >/dev/null 2>err) || status=$?
  [ "$status" -eq 143 ] || { echo "verozi under the file-size limit ended with status $status, not 143"; cat err; exit 1; }
  grep -qxF "verozi: the recording limit.gif stopped: File too large" err || { echo "verozi said:"; cat err; exit 1; }
  [ "$(cat verozi.save)" = "$(printf '"HUND","DOG",0,0\r')" ] || { echo "the recovery file holds: $(cat verozi.save)"; exit 1; }
  status=0
  (ulimit -f 20; CONSOLE_HOST=headless CONSOLE_CLOCK=09:30:00 \
    CONSOLE_KEYS='wait 2 Enter wait 200 "100" Enter wait 200 "300" Enter wait 200 "225" Enter wait 200 Esc' \
    "$numra" --record limit.gif 2>err) || status=$?
  [ "$status" -eq 0 ] || { echo "numra under the file-size limit ended with status $status, not 0"; cat err; exit 1; }
  grep -qxF "numra: the recording limit.gif stopped: File too large" err || { echo "numra said:"; cat err; exit 1; }
  passed=$((passed + 1))
fi
echo "teaching record${part:+ ($part)}: $passed passed, 0 failed"
