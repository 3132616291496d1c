#!/usr/bin/env bash
# verozi --sheet writes PDFs that poppler reads back: a test sheet, its key
# and a mistakes sheet of an example list, each on A4 with DejaVu Sans Mono
# embedded, holding the words and lines of the same sheet as text (Swedish
# letters included) and a page number at each page's foot, and rendered to
# PNG pictures that are kept in the build folder to be looked at.
set -euo pipefail
verozi="$BUILD_DIR/verozi/verozi"
list="$SOURCE_DIR/examples/svenska-engelska.txt"
for tool in pdftotext pdfinfo pdffonts pdftoppm; do
  command -v "$tool" >/dev/null || { echo "sheets_pdf: $tool is missing (scripts/install-deps --test installs poppler-utils)"; exit 1; }
done
out="$BUILD_DIR/sheets-pdf"
rm -rf "$out"
mkdir -p "$out"

checks=0 failures=0
check() {  # what, then a command that must succeed
  local what="$1"
  shift
  checks=$((checks + 1))
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

# The words of each line that holds any, as a PDF's text and a text file give
# them: pdftotext places the columns by their positions, so its blanks are
# not the file's, but its words and lines are.
words_of_pdf() { pdftotext -layout "$1" - | tr -d '\f' | grep -v '^ *Sida [0-9]* av [0-9]* *$' | tr -s ' ' | sed 's/^ //; s/ $//' | grep -v '^$'; }
words_of_text() { tr -d '\r' <"$1" | tr -s ' ' | sed 's/^ //; s/ $//' | grep -v '^$'; }
same_words() { diff <(words_of_text "$1") <(words_of_pdf "$2"); }
a4_pages() {  # pdf, pages
  pdfinfo "$1" | grep -qE '^Page size: +595\.2[0-9]* x 841\.8[0-9]* pts \(A4\)' &&
    [ "$(pdfinfo "$1" | sed -n 's/^Pages: *//p')" = "$2" ]
}
font_embedded() { pdffonts "$1" | awk 'NR > 2 && $1 ~ /\+DejaVuSansMono$/ && $(NF-4) == "yes" { found = 1 } END { exit !found }'; }
footers() {  # pdf, pages: "Sida k av pages" on page k
  local k
  for k in $(seq "$2"); do
    pdftotext -layout -f "$k" -l "$k" "$1" - | grep -qE "^ *Sida $k av $2 *\$" || return 1
  done
}
# The picture of a page is A4 at 50 dpi (414 x 585 pixels) and has ink on it.
rendered() {  # pdf, name
  pdftoppm -r 50 -png "$1" "$out/$2"
  local first
  first="$(ls "$out/$2"-*.png | head -n 1)"
  file "$first" | grep -q '414 x 585' || return 1
  [ -n "$(command -v convert-im6.q16)" ] || return 0
  awk -v m="$(convert-im6.q16 "$first" -colorspace Gray -format '%[fx:mean]' info:)" 'BEGIN { exit !(m < 0.999) }'
}

# Seed 7 puts the 30 pairs in one order for the sheet and its key; 30 items
# with room to write need two pages, the key one.
sheet() {  # name, pages, options...
  local name="$1" pages="$2"
  shift 2
  "$verozi" --sheet "$list" "$@" --to "$out/$name.pdf" >"$out/$name.out"
  "$verozi" --sheet "$list" "$@" --to "$out/$name.txt" >/dev/null
  check "$name: the PDF holds the lines of the text" same_words "$out/$name.txt" "$out/$name.pdf"
  check "$name: $pages A4 pages" a4_pages "$out/$name.pdf" "$pages"
  check "$name: DejaVu Sans Mono is embedded" font_embedded "$out/$name.pdf"
  check "$name: every page is numbered" footers "$out/$name.pdf" "$pages"
  check "$name: rendered to PNG" rendered "$out/$name.pdf" "$name"
}
sheet prov 2 --seed 7
sheet facit 1 --seed 7 --key
sheet fel 1 --mistakes

check "the sheet and its key ask in the same order" \
  diff <(tr -d '\r' <"$out/prov.txt" | sed -n 's/^ *\([0-9]*\)\. \([^ ]*\) .*/\1 \2/p') \
  <(tr -d '\r' <"$out/facit.txt" | sed -n 's/^ *\([0-9]*\)\. \([^ ]*\) .*/\1 \2/p')
check "Swedish letters come through the PDF" grep -q 'FÅGEL' <(pdftotext "$out/prov.pdf" -)
check "the seed is on both" grep -q 'Provnummer: 7$' <(pdftotext -layout "$out/facit.pdf" - | sed 's/ *$//')
check "the report names the file and the seed" \
  grep -qxF "Skrev $out/prov.pdf: prov med 30 frågor ur $list, provnummer 7." "$out/prov.out"

echo "sheets_pdf: $((checks - failures)) passed, $failures failed; pictures in $out"
[ "$failures" -eq 0 ]
