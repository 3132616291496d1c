#!/usr/bin/env bash
# The teaching controls in a window under a real X server, in real time. In
# the window probe's animation, Pause and then Space and Right play exactly
# one frame each, and neither reaches the program. In numra: Ctrl+F12 twice
# makes the opening (Enter to the prompt) take a quarter of its length on the
# program's clock in real time, Ctrl+F11 twice brings the normal speed back,
# Pause with two steps moves the animation on twice, and
# Ctrl+Alt+F5 twice records numra-001.gif, the title naming it meanwhile and
# then where it went. A recording that cannot be made says why in the title
# at once: in a read-only folder, and on a disk that fills while it records
# (small tmpfs mounts, so only as root), where F12 leaves no empty screenshot
# behind either; --record naming a FIFO ends the start with status 1.
# ctest parts: steps numra verozi refusals
set -euo pipefail
source "$(dirname "$0")/parts.bash"
source "$(dirname "$0")/window_x.bash"
numra="$BUILD_DIR/numra/numra"
[ -x "$numra" ] || { echo "window teaching: numra not built, nothing to try"; exit 0; }
work="$(mktemp -d /tmp/window-teaching.XXXXXX)"
trap 'kill "${probe_pid:-}" "${pid:-}" 2>/dev/null || true; stop_x
  umount "$work/read-only" "$work/full" 2>/dev/null || true; rm -rf "$work"' EXIT
start_x "$work"
# The X server takes Ctrl+Alt+F5, the recording's key, for itself (a switch to
# the fifth console) unless told not to, as a desktop that leaves the key to
# its windows does.
setxkbmap -option srvrkeys:none
cd "$work"

# A screenshot by F12 into NAME.png (the program's next numbered file).
shot_as() {
  shot "$1-001.png"
  mv "$1-001.png" "$2.png"
}

start_numra() {
  "$numra" "$@" 2>"$work/err" &
  pid=$!
  win="$(window_of "$pid")"
  xdotool windowfocus --sync "$win" 2>/dev/null || true
}

# --- single steps, frame by frame, in the probe
if runs steps; then
  start_probe
  xdotool key g
  wait_lines 2
  xdotool key a
  wait_lines 6
  xdotool key Pause
  title_has "$win" "paus (Pause fortsätter, mellanslag eller → tar ett steg)"
  before="$(lines)"
  shot_as probe a
  xdotool key space
  wait_lines $((before + 1))
  shot_as probe b
  xdotool key Right
  wait_lines $((before + 2))
  shot_as probe c
  # One frame a step: one more line of 31 pixels, and no frame beyond them.
  [ "$(lines)" -eq $((before + 2)) ] || { echo "two steps played $(($(lines) - before)) frames"; exit 1; }
  for pair in "a b" "b c"; do
    set -- $pair
    d="$(differing_pixels "$1.png" "$2.png")"
    [ "$d" = 31 ] || { echo "steps $1 to $2 changed $d pixels, not one frame's line of 31"; exit 1; }
  done
  xdotool key Pause
  title_lacks "$win" "paus"
  for _ in $(seq 400); do [ "$(tail -1 "$work/out")" = "animation done" ] && break; sleep 0.05; done
  xdotool key q
  ended "$probe_pid" || { echo "the probe did not end"; exit 1; }
  probe_pid=""
  # Space and Right were the window's: after the animation, only q came.
  [ "$(tail -1 "$work/out")" = "animation done" ] || { echo "the steps reached the program:"; cat "$work/out"; exit 1; }
  passed=$((passed + 1))
fi

# --- numra: the opening's real time at four times the speed
if runs numra; then
  # The prompt's question mark, and when it comes on the program's clock, from
  # the program without a screen: the last thing numra says before it waits is
  # the prompt, written at the same moment. The mark appearing in the window
  # ends the opening. (That 2x and 1/2x scale the opening exactly is the
  # teaching layer's unit test, on a virtual clock.)
  CONSOLE_HOST=headless CONSOLE_KEYS=Enter CONSOLE_SNAPSHOTS="$work" CONSOLE_NARRATION="$work/narration" "$numra"
  im last.png -crop 8x14+200+28 +repage mark.png
  program_s="$(tail -1 narration | cut -f1)"
  awk -v s="$program_s" 'BEGIN { exit !(s > 5) }' || { echo "the opening lasts '$program_s' s headless"; exit 1; }
  # Prints the real seconds from Enter to the prompt as two bounds: the prompt
  # came after the last screenshot without it was asked for, and before the
  # first one with it was there. A busy machine widens the span, never shifts it.
  opening() {
    local pressing pressed asked before seen
    pressing="$(date +%s.%N)"
    xdotool key Return
    pressed="$(date +%s.%N)"
    before="$pressed"
    for _ in $(seq 1000); do
      asked="$(date +%s.%N)"
      shot numra-001.png
      seen="$(date +%s.%N)"
      im numra-001.png -crop 8x14+200+28 +repage here.png
      rm numra-001.png
      if [ "$(differing_pixels mark.png here.png)" = 0 ]; then
        awk -v a="$pressed" -v b="$before" -v c="$pressing" -v d="$seen" \
          'BEGIN { printf "%.2f %.2f\n", b - a, d - c }'
        return 0
      fi
      before="$asked"
    done
    echo "no prompt in the window" >&2
    return 1
  }

  start_numra
  xdotool key ctrl+F12
  title_has "$win" "numra – 2×"
  xdotool key ctrl+F12
  title_has "$win" "numra – 4×"
  read -r least most < <(opening)
  echo "the opening: ${least} to ${most} s at 4×, ${program_s} s on the program's clock"
  # Never early. Late by what a busy machine (and the sanitizers' build, which
  # draws every frame of the program's clock at 4× the rate) takes, but well
  # short of the half that 2× could not play in less.
  awk -v l="$least" -v m="$most" -v q="$(awk -v s="$program_s" 'BEGIN { print s / 4 }')" \
    'BEGIN { exit !(m > 0.95 * q && l < 1.75 * q) }' ||
    { echo "the opening at four times the speed does not take a quarter of its length"; exit 1; }
  xdotool key ctrl+F11
  title_has "$win" "numra – 2×"
  xdotool key ctrl+F11
  title_lacks "$win" "×"
  # At the prompt: a recording, a guess, and a stop.
  xdotool key ctrl+alt+F5
  title_has "$win" "numra – spelar in numra-001.gif"
  xdotool type 500
  xdotool key Return
  # Pause in the guess's animation and two steps: each moves the picture on,
  # which otherwise stands still.
  xdotool key Pause
  title_has "$win" "paus"
  shot_as numra a
  shot_as numra a2
  [ "$(differing_pixels a.png a2.png)" = 0 ] || { echo "numra moved while paused"; exit 1; }
  xdotool key space
  for _ in $(seq 100); do shot_as numra b; [ "$(differing_pixels a.png b.png)" != 0 ] && break; done
  xdotool key space
  for _ in $(seq 100); do shot_as numra c; [ "$(differing_pixels b.png c.png)" != 0 ] && break; done
  [ "$(differing_pixels a.png b.png)" != 0 ] && [ "$(differing_pixels b.png c.png)" != 0 ] ||
    { echo "a step did not move numra on"; exit 1; }
  xdotool key Pause
  xdotool key ctrl+alt+F5
  title_has "$win" "numra – sparad som numra-001.gif"
  title_lacks "$win" "spelar in"
  [ "$(im numra-001.gif -format '%m %wx%h\n' info: | head -1)" = "GIF 640x480" ] ||
    { echo "numra-001.gif is not a 640 x 480 GIF"; cat "$work/err"; exit 1; }
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
  grep -q "recorded numra-001.gif" "$work/err" || { echo "no word of the recording:"; cat "$work/err"; exit 1; }
  passed=$((passed + 2))
fi

# --- verozi at twice the speed, recording a drill: a step lets the waiting
# question take its next key and no other; the answer's one second of praise
# is 0.5 s watched and 1 s in the recording, which keeps the program's time.
if runs verozi; then
  verozi="$BUILD_DIR/verozi/verozi"
  # Both questions have the same answer, whichever the drill asks first.
  printf '"KATT","CAT",0,0\r\n"MIAU","CAT",0,0\r\n' >lista
  "$verozi" --window --speed 2 --record drill.gif 2>"$work/err" &
  pid=$!
  win="$(window_of "$pid")"
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  title_has "$win" "verozi – 2×, spelar in drill.gif"
  # The menus drop keys typed ahead: each key waits for the screen it opens,
  # seen on the bottom row, where the menus and the dialog say what to do.
  key_and_see() {
    shot_as verozi before
    im before.png -crop 640x14+0+336 +repage before-row.png
    xdotool key "$1"
    for _ in $(seq 200); do
      shot_as verozi after
      im after.png -crop 640x14+0+336 +repage after-row.png
      [ "$(differing_pixels before-row.png after-row.png)" != 0 ] && return 0
    done
    echo "$1 changed nothing on the bottom row"; return 1
  }
  key_and_see F2
  key_and_see Return
  xdotool type lista
  key_and_see Return
  xdotool key F10
  # Pixels of one colour in a box of a screenshot.
  count() { im "$1" -crop "$2" -fill black +opaque "#$3" -fill white -opaque "#$3" -format "%[fx:mean*w*h]" info:; }
  # The drill's question: "Skriv ditt svar:" in grey on row 9.
  asked=0
  for _ in $(seq 200); do
    shot_as verozi asked
    [ "$(count asked.png 128x14+112+112 AAAAAA)" -gt 100 ] && { asked=1; break; }
  done
  [ "$asked" = 1 ] || { echo "no drill question"; exit 1; }
  xdotool key Pause
  title_has "$win" "paus"
  xdotool type z
  xdotool key space
  xdotool type c
  for _ in $(seq 100); do shot_as verozi typed; [ "$(differing_pixels asked.png typed.png)" != 0 ] && break; done
  xdotool type x
  xdotool key Pause
  title_lacks "$win" "paus"
  xdotool type at
  xdotool key Return
  # Only CAT is right: z before the step, or x after it, would make it wrong.
  praised() {
    shot_as verozi answered
    [ "$(count answered.png 48x14+112+168 55FF55)" -gt 20 ]
  }
  right=0
  for _ in $(seq 100); do praised && { right=1; break; }; done
  [ "$right" = 1 ] || { echo "the step did not give exactly one key to the drill"; exit 1; }
  # The recording stops at the next question, once the praise has had its time.
  for _ in $(seq 100); do praised || break; done
  xdotool key ctrl+alt+F5
  title_lacks "$win" "spelar in"
  im drill.gif -format '%T\n' info: >delays || { echo "drill.gif is not a valid GIF"; exit 1; }
  # The praise stands its second and what drawing the next question takes (a
  # little more on a busy machine); watched at 2×, it stood half that.
  awk '$1 >= 99 && $1 <= 115 { found = 1 } END { exit !found }' delays || { echo "no frame of the praise's second in the recording:"; cat delays; exit 1; }
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
  passed=$((passed + 1))
fi

# --- recordings that cannot be made
if runs refusals; then
  mkfifo pipe.gif
  status=0
  timeout 60 "$numra" --record pipe.gif 2>"$work/err" || status=$?
  [ "$status" -eq 1 ] || { echo "numra --record pipe.gif in the window ended with status $status, not 1"; exit 1; }
  grep -qxF "numra: cannot record to pipe.gif: not a regular file" "$work/err" || { echo "it said:"; cat "$work/err"; exit 1; }
  passed=$((passed + 1))
  title_soon_has() {  # window, text: as title_has, for what a busy machine takes longer to reach
    for _ in $(seq 600); do xdotool getwindowname "$1" 2>/dev/null | grep -qF -- "$2" && return 0; sleep 0.05; done
    echo "the title '$(xdotool getwindowname "$1")' lacks '$2'"; return 1
  }
  if [ "$(id -u)" = 0 ]; then
    mkdir read-only full
    mount -t tmpfs -o ro,size=64k tmpfs read-only
    mount -t tmpfs -o size=64k tmpfs full
    cd read-only
    start_numra
    xdotool key ctrl+shift+F5
    title_has "$win" "numra – kunde inte spela in: mappen är skrivskyddad"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    # The opening's animation fills the 64 KB.
    cd ../full
    start_numra
    xdotool key ctrl+shift+F5
    title_has "$win" "numra – spelar in numra-001.gif"
    xdotool key Return
    title_soon_has "$win" "numra – inspelningen avbröts: disken är full"
    xdotool key F12
    title_has "$win" "kunde inte spara bilden"
    [ ! -e numra-001.png ] || { echo "F12 on a full disk left numra-001.png"; exit 1; }
    [ -s numra-001.gif ] || { echo "the recording cut short is gone"; exit 1; }
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=""
    cd "$work"
    grep -qxF "numra: the recording numra-001.gif stopped: No space left on device" "$work/err" ||
      { echo "no word of the full disk:"; cat "$work/err"; exit 1; }
    passed=$((passed + 2))
  else
    not_root=" (not root: no read-only folder or full disk to try)"
  fi
fi
echo "window teaching${part:+ ($part)}: $passed passed, 0 failed${not_root:-}"
