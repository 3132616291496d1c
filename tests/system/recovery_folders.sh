#!/usr/bin/env bash
# The recovery file of a list whose own folder is read-only (a class folder,
# the installed examples) goes to the current folder, else the home folder,
# else the temporary folder, never over a file there, and standard error says
# where. When no folder takes it, standard error says the list is lost and the
# status is not 0, also for a second close of the window.
set -euo pipefail
verozi="$BUILD_DIR/verozi/verozi"
work="$(mktemp -d /tmp/recovery-folders.XXXXXX)"
# The class folder below is read-only; a user who is not root empties it only
# after giving the write permission back.
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*"; exit 1; }

# Root may write into any folder, so as root the program runs as nobody.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chmod 755 "$work"  # readable: a name through ".." is matched by listing it
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  own() { chown nobody "$@"; }
else
  own() { :; }
fi

mkdir klass elev spare
printf '"HUND","DOG",0,0\r\n' > klass/glosor.txt
chmod 555 klass
own elev spare

# Loads the list named $1, drills it (results now unsaved), and is ended by
# SIGTERM; run in folder $2 with HOME $3 and TMPDIR $4. Status in $status.
drill_and_end() {
  status=0
  (cd "$2" && HOME="$3" TMPDIR="$4" CONSOLE_HOST=headless \
    CONSOLE_KEYS="F2 Enter \"$1\" Enter F10 \"dog\" Enter Esc signal TERM" \
    "${as_user[@]}" "$verozi") > /dev/null 2> "$work/err" || status=$?
}
saved_list="$(printf '"HUND","DOG",0,1\r')"

# Started in the class folder itself: past it and the missing home folder to
# the temporary folder.
drill_and_end glosor.txt "$work/klass" "$work/nohome" "$work/spare"
[ "$status" -eq 143 ] || fail "status after SIGTERM: $status"
[ "$(cat spare/glosor.txt.save)" = "$saved_list" ] || fail "no copy in the temporary folder: $(cat err)"
grep -qF "den finns nu i $work/spare/glosor.txt.save" err || fail "stderr: $(cat err)"
[ ! -e klass/glosor.txt.save ] || fail "written into the read-only folder"

# Started elsewhere: the current folder is next after the list's own.
drill_and_end ../klass/glosor.txt "$work/elev" "$work/nohome" "$work/spare"
[ "$(cat elev/glosor.txt.save)" = "$saved_list" ] || fail "no copy in the current folder: $(cat err)"
grep -qF 'den finns nu i glosor.txt.save' err || fail "stderr: $(cat err)"

# The home folder before the temporary one, and never over a file there.
printf 'older\n' > spare/glosor.txt.save.1
drill_and_end glosor.txt "$work/klass" "$work/spare" "$work/elev"
[ "$(cat spare/glosor.txt.save.2)" = "$saved_list" ] || fail "not in the home folder: $(cat err)"
[ "$(cat spare/glosor.txt.save.1)" = older ] || fail "a file in the home folder was replaced"
grep -qF "den finns nu i $work/spare/glosor.txt.save.2" err || fail "stderr: $(cat err)"

# No folder takes it: said so, and a status that is not 0.
drill_and_end glosor.txt "$work/klass" "$work/klass" "$work/klass"
[ "$status" -eq 143 ] || fail "status after SIGTERM with nowhere to write: $status"
grep -qF 'kunde inte skrivas till en fil' err || fail "stderr with nowhere to write: $(cat err)"

status=0
(cd klass && HOME="$work/klass" TMPDIR="$work/klass" CONSOLE_HOST=headless \
  CONSOLE_KEYS='F6 "hund" Enter "dog" Enter "n" Esc close close' \
  "${as_user[@]}" "$verozi") > /dev/null 2> err || status=$?
[ "$status" -ne 0 ] || fail "a second close that lost the list ended with status 0"
grep -qF 'kunde inte skrivas till en fil' err || fail "stderr after a second close: $(cat err)"
[ -z "$(find "$work" -name 'verozi.save*')" ] || fail "a copy was written after all"

# The same close where the current folder takes it still ends with status 0.
status=0
(cd elev && HOME="$work/klass" TMPDIR="$work/klass" CONSOLE_HOST=headless \
  CONSOLE_KEYS='F6 "hund" Enter "dog" Enter "n" Esc close close' \
  "${as_user[@]}" "$verozi") > /dev/null 2> err || status=$?
[ "$status" -eq 0 ] && [ -s elev/verozi.save ] || fail "second close with a copy: $status $(cat err)"
echo "ok"
