#!/usr/bin/env bash
# A save that runs out of room (a file size limit) leaves the old list file
# byte for byte as it was and says "Kan inte skriva filen!"; the program ended
# from outside with unsaved results writes them to a recovery file and says so
# on standard error, in the headless host and in a real terminal; so does a
# second close of the window.
set -euo pipefail
verozi="$BUILD_DIR/verozi/verozi"
work="$(mktemp -d /tmp/list-safety.XXXXXX)"
sock="$work/tmux.sock"
trap 'tmux -S "$sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*"; exit 1; }

# One row of a snapshot printed to standard output: file, snapshot, row.
row() { awk -v name="== snapshot $2" -v row="$3" '$0 == name {n = 0; on = 1; next} on {n++; if (n == row) {print; exit}}' "$1"; }

# --- a save beyond the file size limit -----------------------------------
# 120 pairs with LF line ends: about 3.4 KB, and a save would write CR LF, so
# a file that was touched at all would differ from the original.
for i in $(seq 1 120); do printf '"ORD%03d","WORD%03d",1,2\n' "$i" "$i"; done > glosor.txt
cp glosor.txt original.txt
keys='F2 Enter "glosor.txt" Enter F2 Down Enter Enter snapshot failed Enter snapshot after'
# bash counts ulimit -f in blocks of 1024 bytes: 2 KB is less than the list.
# The snapshots go through a pipe, which the limit does not cover.
( ulimit -f 2; CONSOLE_HOST=headless CONSOLE_KEYS="$keys" exec "$verozi" ) | cat > limited.out
cmp glosor.txt original.txt || fail "the failed save changed glosor.txt"
[ "$(ls -A | sort | tr '\n' ' ')" = "glosor.txt limited.out original.txt " ] ||
  fail "files left behind: $(ls -A)"
row limited.out failed 25 | grep -q '^Kan inte skriva filen! Tryck Enter\. *$' ||
  fail "no save failure message: $(row limited.out failed 25)"
row limited.out after 24 | grep -q '^Fil: GLOSOR.TXT .*Antal:  120' ||
  fail "the list changed: $(row limited.out after 24)"

# The same save without the limit does write, so the check above can fail.
CONSOLE_HOST=headless CONSOLE_KEYS="$keys" "$verozi" > unlimited.out
cmp -s glosor.txt original.txt && fail "the save without a limit wrote nothing"
[ "$(head -n 1 glosor.txt)" = "$(printf '"ORD001","WORD001",1,2\r')" ] ||
  fail "unexpected saved line: $(head -n 1 glosor.txt | od -c | head -n 2)"

# --- a write-protected list file ------------------------------------------
# The folder may be written, the file not: the save is refused as a write into
# the file would be, although a rename over it would succeed. Root may write
# any file, so as root the program runs as nobody, in a folder nobody owns.
mkdir protected
printf '"HUND","DOG",0,0\n' > protected/hund.txt
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chmod 711 "$work"
  chown -R nobody protected
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
chmod 444 protected/hund.txt
cp protected/hund.txt protected.orig
keys='F2 Enter "hund.txt" Enter F2 Down Enter Enter snapshot refused'
(cd protected && CONSOLE_HOST=headless CONSOLE_KEYS="$keys" "${as_user[@]}" "$verozi") > protected.out
cmp protected/hund.txt protected.orig || fail "the save replaced a write-protected file"
row protected.out refused 25 | grep -q '^Kan inte skriva filen! Tryck Enter\. *$' ||
  fail "no save failure for a write-protected file: $(row protected.out refused 25)"

# --- SIGTERM with unsaved results, headless --------------------------------
printf '"HUND","DOG",0,0\r\n' > hund.txt
status=0
CONSOLE_HOST=headless CONSOLE_KEYS='F2 Enter "hund.txt" Enter F10 "dog" Enter Esc signal TERM' \
  "$verozi" > /dev/null 2> term.err || status=$?
[ "$status" -eq 143 ] || fail "exit status after SIGTERM: $status"
grep -qF 'verozi: listan var inte sparad; den finns nu i hund.txt.save' term.err || fail "stderr: $(cat term.err)"
[ "$(cat hund.txt.save)" = "$(printf '"HUND","DOG",0,1\r')" ] || fail "recovery file: $(od -c hund.txt.save)"
[ "$(cat hund.txt)" = "$(printf '"HUND","DOG",0,0\r')" ] || fail "the list file itself changed"

# Nothing unsaved: no file, no message.
status=0
CONSOLE_HOST=headless CONSOLE_KEYS='F2 Enter "hund.txt" Enter signal TERM' "$verozi" > /dev/null 2> quiet.err || status=$?
[ "$status" -eq 143 ] && [ ! -s quiet.err ] && [ ! -e hund.txt.save.1 ] || fail "wrote on a saved list: $(cat quiet.err)"

# --- the window closed twice, headless --------------------------------------
# The user insists on ending: status 0, and the report on standard error.
rm -f verozi.save
status=0
CONSOLE_HOST=headless CONSOLE_KEYS='F6 "hund" Enter "dog" Enter "n" Esc close close' \
  "$verozi" > /dev/null 2> close.err || status=$?
[ "$status" -eq 0 ] || fail "exit status after a second close: $status"
grep -qF 'verozi: listan var inte sparad; den finns nu i verozi.save' close.err ||
  fail "stderr after a second close: $(cat close.err)"

# --- SIGHUP in a real terminal ---------------------------------------------
rm -f hund.txt.save
tmux -S "$sock" new-session -d -s T -x 80 -y 25 \
  "cd '$work' && env TERM=xterm-256color sh -c 'echo \$\$ > pid; exec $verozi' 2> hup.err; echo \$? > status"
screen() { tmux -S "$sock" capture-pane -p -t T; }
wait_for() {
  for _ in $(seq 100); do screen | grep -qF -- "$1" && return 0; sleep 0.05; done
  screen; fail "the terminal never showed: $1"
}
wait_for "F10 Förhör"
tmux -S "$sock" send-keys -t T F2 Enter
wait_for "Hämta fil - skriv filnamn:"
tmux -S "$sock" send-keys -t T -l "hund.txt"
tmux -S "$sock" send-keys -t T Enter
wait_for "HUND.TXT"
tmux -S "$sock" send-keys -t T F10
wait_for "Skriv ditt svar:"
tmux -S "$sock" send-keys -t T -l "dog"
tmux -S "$sock" send-keys -t T Enter
wait_for "RESULTAT"
tmux -S "$sock" send-keys -t T Escape
wait_for "F10 Förhör"
kill -HUP "$(cat pid)"
for _ in $(seq 100); do [ -s status ] && break; sleep 0.05; done
[ "$(cat status)" = 129 ] || fail "exit status after SIGHUP: $(cat status 2>/dev/null)"
[ "$(cat hund.txt.save)" = "$(printf '"HUND","DOG",0,1\r')" ] || fail "no recovery file after SIGHUP"
grep -qF 'hund.txt.save' hup.err || fail "stderr after SIGHUP: $(cat hup.err)"
echo "ok"
