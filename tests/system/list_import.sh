#!/usr/bin/env bash
# The installed command line's import and export: verozi --import turns a CSV
# as a spreadsheet saves it into a list file without starting the screen (no
# terminal here), says what it did, and the list loads and drills in the
# program; an export writes over nothing and fails with status 1.
set -euo pipefail
verozi="$BUILD_DIR/verozi/verozi"
work="$(mktemp -d /tmp/list-import.XXXXXX)"
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*"; exit 1; }

# Windows-1252, semicolons and a header, as an older spreadsheet in a Swedish
# locale writes it.
printf 'Svenska;Engelska\r\nh\xe4st;horse\r\n"ja; visst";yes\r\n' > glosor.csv
"$verozi" --import glosor.csv --capitals </dev/null >report.txt 2>errors.txt ||
  fail "the import failed: $(cat errors.txt)"
grep -qx 'glosor.csv: CSV, Windows-1252, semikolon' report.txt || fail "report: $(cat report.txt)"
grep -qx '  rad 1: rubrikrad, hoppades över' report.txt || fail "report: $(cat report.txt)"
grep -qx 'Skrev glosor.txt (2 par).' report.txt || fail "report: $(cat report.txt)"
[ "$(od -An -tx1 glosor.txt | tr -d ' \n')" = "$(printf '"H\x8eST","HORSE",0,0\r\n"JA; VISST","YES",0,0\r\n' | od -An -tx1 | tr -d ' \n')" ] ||
  fail "glosor.txt holds $(od -c glosor.txt)"

# The list loads, and the drill asks one of its questions.
keys='F2 Enter "glosor.txt" Enter F10 snapshot drill'
CONSOLE_HOST=headless CONSOLE_KEYS="$keys" "$verozi" >drill.out 2>&1 || fail "verozi: $(cat drill.out)"
grep -Eq '^ +(HÄST|JA; VISST) *$' drill.out || fail "no question of the list on the drill screen: $(cat drill.out)"
grep -q "Antal:    2" drill.out || fail "the status line does not count 2 pairs: $(cat drill.out)"

if "$verozi" --export glosor.txt glosor.csv </dev/null >/dev/null 2>errors.txt; then
  fail "the export wrote over glosor.csv"
else
  [ $? -eq 1 ] || fail "the export's status is not 1"
fi
grep -q 'glosor.csv finns redan' errors.txt || fail "export: $(cat errors.txt)"
[ "$(head -c 16 glosor.csv)" = "Svenska;Engelska" ] || fail "glosor.csv was changed"
echo "import, load, drill and a refused export: ok"
