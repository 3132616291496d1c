#!/usr/bin/env bash
# The terminal host under a locale that is not UTF-8: with plain ASCII
# (LC_ALL=C) it still speaks UTF-8, so the box lines and å ä ö show and typed
# letters arrive; with a character set of another kind (Latin-1) it stops at
# start with a message and status 1 instead of showing garbage.
set -euo pipefail
verozi="$BUILD_DIR/verozi/verozi"
work="$(mktemp -d /tmp/locale.XXXXXX)"
sock="$work/tmux.sock"
trap 'tmux -S "$sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

# shellcheck source=tmux.bash
source "$(dirname "${BASH_SOURCE[0]}")/tmux.bash"

# The tmux server keeps the UTF-8 locale the tests run in; only verozi gets C.
tmux -S "$sock" new-session -d -s T -x 80 -y 25 -c "$work" "env LC_ALL=C TERM=xterm-256color $verozi"
wait_for "│ F2 Fil  │   F4 Val    │ F6 Skriva in │ F8 Se/redigera │ F10 Förhör │ F1 Hjälp"
wait_for "│ Antal:    0│ Fel:   0 %"
tmux -S "$sock" send-keys -t T F6
wait_for "Skriv frågan:"
tmux -S "$sock" send-keys -t T -l "blåbär"
wait_for "BLÅBÄR"
echo "LC_ALL=C: box lines and å ä ö shown, typed letters read"
tmux -S "$sock" kill-server

# A Latin-1 locale of our own, so that the test needs no locale package: a
# character map of the 256 bytes and an empty character type section.
{
  echo '<code_set_name> ISO-8859-1'
  echo '<escape_char> /'
  echo 'CHARMAP'
  for i in $(seq 0 255); do printf '<U%04X> /x%02x\n' "$i" "$i"; done
  echo 'END CHARMAP'
} >"$work/latin1.charmap"
printf 'LC_CTYPE\nEND LC_CTYPE\n' >"$work/latin1.def"
mkdir "$work/locales"
localedef -c -f "$work/latin1.charmap" -i "$work/latin1.def" "$work/locales/xx_XX.ISO-8859-1" 2>/dev/null || true
[ "$(env -u LC_ALL LOCPATH="$work/locales" LC_CTYPE=xx_XX.ISO-8859-1 locale charmap 2>/dev/null)" = ISO-8859-1 ] \
  || { echo "could not make a Latin-1 locale"; exit 1; }

cat >"$work/run" <<EOF
#!/bin/sh
"$verozi" 2>"$work/err"
echo \$? > "$work/status"
EOF
chmod +x "$work/run"
tmux -S "$sock" new-session -d -s T -x 80 -y 25 -c "$work" \
  "env -u LC_ALL -u LANG LOCPATH='$work/locales' LC_CTYPE=xx_XX.ISO-8859-1 TERM=xterm-256color '$work/run'; sleep 60"
for _ in $(seq 100); do [ -s "$work/status" ] && break; sleep 0.05; done
[ -s "$work/status" ] || { echo "verozi did not stop under a Latin-1 locale:"; screen; exit 1; }
[ "$(cat "$work/status")" = 1 ] || { echo "status $(cat "$work/status") under a Latin-1 locale"; exit 1; }
grep -qF "ISO-8859-1" "$work/err" && grep -qF "UTF-8" "$work/err" \
  || { echo "no clear message under a Latin-1 locale:"; cat "$work/err"; exit 1; }
screen | grep -qF "F10" && { echo "the screen was drawn under a Latin-1 locale:"; screen; exit 1; }
cat "$work/err"
echo "terminal locale: 1 passed, 0 failed"
