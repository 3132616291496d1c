#!/usr/bin/env bash
# A list file in UTF-8 (with or without a byte-order mark) holding letters
# code page 437 lacks (’, Œ) is, loaded and saved unchanged, byte for byte the
# file that was read; its recovery file is UTF-8 too. A code page 437 list is
# written in code page 437, byte for byte.
set -euo pipefail
verozi="$BUILD_DIR/verozi/verozi"
work="$(mktemp -d /tmp/list-encodings.XXXXXX)"
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*"; exit 1; }

# One row of a snapshot printed to standard output: file, snapshot, row.
row() { awk -v name="== snapshot $2" -v row="$3" '$0 == name {n = 0; on = 1; next} on {n++; if (n == row) {print; exit}}' "$1"; }

lines='"DON’T","GÅ INTE",1,2\r\n"ŒUVRE","VERK",0,3\r\n'
printf "$lines" > utan.txt
printf "\xEF\xBB\xBF$lines" > med.txt
printf '"BJ\x99RN","BEAR \xC4 BJ\x99RN",1,2\r\n' > cp437.txt
for f in utan.txt med.txt cp437.txt; do
  cp "$f" "$f.orig"
  CONSOLE_HOST=headless CONSOLE_KEYS="F2 Enter \"$f\" Enter F8 snapshot shown Esc F2 Down Enter Enter snapshot saved" \
    "$verozi" > out
  row out saved 25 | grep -q '^ *$' || fail "$f: $(row out saved 25)"
  cmp "$f" "$f.orig" || fail "$f changed: $(od -c "$f" | head -n 4)"
done
# The screen shows the code page 437 form.
CONSOLE_HOST=headless CONSOLE_KEYS='F2 Enter "utan.txt" Enter F8 snapshot shown' "$verozi" > out
grep -q 'DON?T' out && grep -q '?UVRE' out || fail "the list view: $(grep -m 3 'T\|VRE' out)"

# A pair added and the program ended from outside: the recovery file keeps
# the encoding and the texts as read.
CONSOLE_HOST=headless CONSOLE_KEYS='F2 Enter "med.txt" Enter F6 "hus" Enter "house" Enter "n" Esc signal TERM' \
  "$verozi" > /dev/null 2> err || true
[ "$(cat med.txt.save)" = "$(printf "\xEF\xBB\xBF$lines\"HUS\",\"HOUSE\",0,0\r")" ] ||
  fail "recovery file: $(cat err; od -c med.txt.save | head -n 3)"
echo "ok"
