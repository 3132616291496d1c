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
grep -qx '  rad 1: rubrikrad "Svenska" / "Engelska", hoppades över (--no-header läser den som ett par)' report.txt || fail "report: $(cat report.txt)"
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

# An import of two lists that fails at the second (beyond the file size limit,
# or with --force over a folder) leaves the folder as it was: no first list,
# no temporary file, the old list unchanged.
mkdir parts && cd parts
{ for i in $(seq 200); do echo "q$i,a$i"; done
  for i in $(seq 50); do printf 'r%s,%0900d\n' "$i" 0; done; } > ord.csv
before="$(ls -A)"
if (ulimit -f 20; "$verozi" --import ord.csv </dev/null >report.txt 2>errors.txt); then
  fail "an import beyond the file size limit succeeded"
fi
grep -q 'kan inte skriva ord-2.txt.*; ingen av listorna skrevs' errors.txt || fail "errors: $(cat errors.txt)"
rm report.txt errors.txt
[ "$(ls -A)" = "$before" ] || fail "a failed import left $(ls -A)"
printf 'old\r\n' > ord.txt && mkdir ord-2.txt
if "$verozi" --import ord.csv --force </dev/null >/dev/null 2>errors.txt; then
  fail "an import over a folder succeeded"
fi
[ "$(cat ord.txt)" = $'old\r' ] || fail "a failed import replaced ord.txt: $(head -c 60 ord.txt)"
[ "$(ls -A)" = "$(printf 'errors.txt\nord-2.txt\nord.csv\nord.txt')" ] || fail "a failed import left $(ls -A)"
cd ..

# The README's recipe on a flashcard program's real export (a deck and a note
# type column, see tests/verozi/fixtures/lists/README.md): no option, and the
# list is NAME-lista.txt, whose view shows the notes' fields.
mkdir export && cd export
cp "$SOURCE_DIR/tests/verozi/fixtures/lists/notes-deck-columns.txt" .
"$verozi" --import notes-deck-columns.txt </dev/null >report.txt 2>errors.txt ||
  fail "the flashcard export failed: $(cat errors.txt)"
grep -qx 'notes-deck-columns.txt: export från kortprogram, UTF-8, tab' report.txt ||
  fail "report: $(cat report.txt)"
grep -qx 'Skrev notes-deck-columns-lista.txt (20 par).' report.txt || fail "report: $(cat report.txt)"
keys='F2 Enter "notes-deck-columns-lista.txt" Enter F8 snapshot list'
CONSOLE_HOST=headless CONSOLE_KEYS="$keys" "$verozi" >view.out 2>&1 || fail "verozi: $(cat view.out)"
grep -q '^V jejich ?ele stál  *Jan Neruda  *0   0 *$' view.out || fail "the list view: $(cat view.out)"

# A DOS program's CSV: å ä ö are letters, and the report says which code page.
printf 'h\x84st;horse\r\n\x86ngb\x86t;steamship\r\n' >dos.csv
"$verozi" --import dos.csv </dev/null >report.txt 2>errors.txt || fail "dos.csv: $(cat errors.txt)"
grep -qx 'dos.csv: CSV, DOS-kodsida 437, semikolon' report.txt || fail "report: $(cat report.txt)"
[ "$(od -An -tx1 dos.txt | tr -d ' \n')" = "$(printf '"h\x84st","horse",0,0\r\n"\x86ngb\x86t","steamship",0,0\r\n' | od -An -tx1 | tr -d ' \n')" ] ||
  fail "dos.txt holds $(od -c dos.txt)"
cd ..

# The README's recipe on a vocabulary trainer's real files, KVTML 1 and 2
# (tests/verozi/fixtures/kvtml/README.md): no option; the report names the
# languages and lists the lessons, the list view shows the pairs with the
# file's counters, and --lesson takes one lesson.
mkdir kvtml && cd kvtml
cp "$SOURCE_DIR"/tests/verozi/fixtures/kvtml/{kvoctrain-sample-en,parley-feature-test}.kvtml .
"$verozi" --import kvoctrain-sample-en.kvtml </dev/null >report.txt 2>errors.txt ||
  fail "KVTML 1: $(cat errors.txt)"
for line in 'kvoctrain-sample-en.kvtml: KVTML 1, frågor på de, svar på en' '  "Lesson 4": 6 par' \
  'Skrev kvoctrain-sample-en.txt (20 par).'; do
  grep -qxF "$line" report.txt || fail "KVTML 1 report, no '$line': $(cat report.txt)"
done
keys='F2 Enter "kvoctrain-sample-en.txt" Enter F8 snapshot list'
CONSOLE_HOST=headless CONSOLE_KEYS="$keys" "$verozi" >view.out 2>&1 || fail "verozi: $(cat view.out)"
grep -q '^verblüfft  *taken aback  *2  *9 *$' view.out || fail "the KVTML 1 list view: $(cat view.out)"
"$verozi" --import parley-feature-test.kvtml --lesson Adjectives --to adjektiv.txt </dev/null \
  >report.txt 2>errors.txt || fail "KVTML 2: $(cat errors.txt)"
grep -qxF 'Lektionen "Adjectives": 2 av filens 17 par.' report.txt || fail "KVTML 2 report: $(cat report.txt)"
grep -qxF 'Skrev adjektiv.txt (2 par).' report.txt || fail "KVTML 2 report: $(cat report.txt)"
[ "$(cat adjektiv.txt)" = "$(printf '"gro\xe1","big",0,0\r\n"sch\x94n","beautiful",0,0\r')" ] ||
  fail "adjektiv.txt holds $(od -c adjektiv.txt)"
cd ..
echo "import, load, drill, a refused export, failed imports that leave nothing, a flashcard export, a DOS code page and KVTML 1 and 2: ok"
