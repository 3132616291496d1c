#!/usr/bin/env bash
# numra --record through the real binary, without a screen: a whole game (the
# secret number is 225 at 09:30:00; a guess below it, one above, the right
# one) is an animated GIF of 640 × 480 in 16 colours whose delays add up to
# the run's 802 s of virtual time; a speed that is not one of the five is
# refused with status 2 and records nothing.
set -euo pipefail
numra="$BUILD_DIR/numra/numra"
[ -x "$numra" ] || { echo "teaching record: numra not built, nothing to try"; exit 0; }
identify="$(command -v identify-im6.q16 || echo identify)"
work="$(mktemp -d /tmp/teaching-record.XXXXXX)"
trap 'rm -rf "$work"' EXIT
cd "$work"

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
echo "teaching record: 2 passed, 0 failed"
