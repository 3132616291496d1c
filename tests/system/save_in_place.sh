#!/usr/bin/env bash
# "Spara" of a file the user may write in a folder he may not: the file is
# written where it is, keeping its owner and mode. A size beyond the file size
# limit is refused before the file changes; a write that fails part-way (a
# full disk) leaves the list in a recovery file in the next folder that takes
# it. A name that is a dangling link or a link loop is refused as no file.
set -euo pipefail
verozi="$BUILD_DIR/verozi/verozi"
work="$(mktemp -d /tmp/save-in-place.XXXXXX)"
# The class folder below is read-only; a user who is not root empties it only
# after giving the write permission back.
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*"; exit 1; }

# One row of a snapshot printed to standard output: file, snapshot, row.
row() { awk -v name="== snapshot $2" -v row="$3" '$0 == name {n = 0; on = 1; next} on {n++; if (n == row) {print; exit}}' "$1"; }

# Root may write into any folder, so as root the program runs as nobody.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chmod 755 "$work"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
mkdir klass spare
[ "$(id -u)" -eq 0 ] && chown nobody spare
printf '"HUND","DOG",0,0\r\n' > klass/glosor.txt
chmod 666 klass/glosor.txt
chmod 555 klass

# Loads glosor.txt, adds a pair and saves under the same name.
add_and_save='F2 Enter "glosor.txt" Enter F6 "katt" Enter "cat" Enter "n" Esc F2 Down Enter Enter snapshot saved'
# Runs the keys $2 in folder $1; snapshots on standard output.
run_in() { (cd "$1" && HOME="$work/klass" TMPDIR="$work/spare" CONSOLE_HOST=headless \
  CONSOLE_KEYS="$2" "${as_user[@]}" "$verozi") 2> "$work/err"; }

# --- saved in place -------------------------------------------------------
before="$(stat -c '%u %g %a %i' klass/glosor.txt)"
run_in klass "$add_and_save" > out
[ "$(cat klass/glosor.txt)" = "$(printf '"HUND","DOG",0,0\r\n"KATT","CAT",0,0\r')" ] ||
  fail "not saved: $(row out saved 25) $(od -c klass/glosor.txt | head -n 3)"
[ "$(stat -c '%u %g %a %i' klass/glosor.txt)" = "$before" ] || fail "not the same file any more"
[ "$(ls -A klass)" = glosor.txt ] || fail "files left in the folder: $(ls -A klass)"
row out saved 25 | grep -q '^ *$' || fail "message after the save: $(row out saved 25)"
[ ! -s err ] || fail "stderr: $(cat err)"

# --- beyond the file size limit: refused before anything changes ----------
# 120 pairs of long texts, about 9 KB, against a limit of 2 KB.
for i in $(seq 1 120); do
  printf '"FRAGA NUMMER %03d MED EN LANG TEXT","SVAR NUMMER %03d MED EN LANG TEXT",0,0\r\n' "$i" "$i"
done > lang.txt
chmod 666 lang.txt
cp klass/glosor.txt small.orig
load_long_save_as_glosor='F2 Enter "../lang.txt" Enter F2 Down Enter Backspace Backspace Backspace Backspace Backspace Backspace Backspace Backspace Backspace Backspace Backspace "glosor.txt" Enter snapshot failed Enter snapshot after F2 Down Down Down Enter'
# The snapshots go through a pipe, which the limit does not cover.
( ulimit -f 2; run_in klass "$load_long_save_as_glosor" ) | cat > out
cmp klass/glosor.txt small.orig || fail "a save beyond the limit changed the file"
row out failed 25 | grep -q '^Kan inte skriva filen! Tryck Enter\. *$' ||
  fail "no failure beyond the limit: $(row out failed 25)"
row out after 24 | grep -q 'Antal:  120' || fail "the list is gone: $(row out after 24)"

# --- a full disk part-way: the list goes to a recovery file ----------------
# A file system of one page, in a mount namespace of its own: root only, and
# only where one can be made (a plain chroot, whose / is no mount point, or a
# container without the right to mount, cannot).
if [ "$(id -u)" -ne 0 ]; then
  echo "not root: the full-disk case is left out"
elif ! why="$(unshare -m true 2>&1)"; then
  echo "no mount namespace here (${why:-unshare -m failed}): the full-disk case is left out"
else
  mkdir full
  unshare -m bash -c "
    mount -t tmpfs -o size=4k,mode=755 tmpfs full &&
    cp small.orig full/glosor.txt && chmod 666 full/glosor.txt &&
    cd full && HOME='$work/klass' TMPDIR='$work/spare' CONSOLE_HOST=headless \
      CONSOLE_KEYS='$load_long_save_as_glosor' ${as_user[*]} '$verozi' > '$work/out' 2> '$work/err'"
  row out failed 25 | grep -q '^Kan inte skriva filen! Tryck Enter\. *$' ||
    fail "no failure on a full disk: $(row out failed 25)"
  cmp spare/glosor.txt.save lang.txt || fail "the recovery copy differs from the list: $(cat err)"
  grep -qF "den finns nu i $work/spare/glosor.txt.save" err || fail "stderr: $(cat err)"
  rm spare/glosor.txt.save
fi

# --- links that lead to no file ----------------------------------------------
# In a folder the user may write, where the rename would replace the link.
mkdir links
[ "$(id -u)" -eq 0 ] && chown nobody links
ln -s nowhere.txt links/dangling.txt
ln -s loop.txt links/loop.txt
for name in dangling.txt loop.txt; do
  run_in links "F6 \"katt\" Enter \"cat\" Enter \"n\" Esc F2 Down Enter \"$name\" Enter snapshot refused" > out
  row out refused 25 | grep -q '^Kan inte skriva filen! Tryck Enter\. *$' ||
    fail "$name: not refused: $(row out refused 25)"
  [ -L "links/$name" ] || fail "$name: the link was replaced"
done
[ "$(ls -A links | tr '\n' ' ')" = "dangling.txt loop.txt " ] || fail "files made: $(ls -A links)"
echo "ok"
