#!/usr/bin/env bash
# An installation into a folder of its own works from anywhere: cmake --install
# puts every file where it belongs, the installed verozi starts and loads an
# installed example list, the installed numra finds its resource files in
# share/numra (and stops when they are gone), the manual pages render without
# a warning and the desktop entries are valid and start what they name.
set -euo pipefail
work="$(mktemp -d /tmp/install-prefix.XXXXXX)"
trap 'rm -rf "$work"' EXIT
# Short names: verozi's file name field holds 50 characters.
prefix="$work/p"
elsewhere="$work/w"
mkdir -p "$elsewhere"

cmake --install "$BUILD_DIR" --prefix "$prefix" >"$work/install.log"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

expected=(
  bin/verozi
  bin/numra
  share/man/man1/verozi.1.gz
  share/man/man1/numra.1.gz
  share/applications/verozi.desktop
  share/applications/numra.desktop
  share/numra/RITMO.KOD
  share/numra/numra0.sna
  share/numra/numra1.sna
  share/numra/numra.SPR
  share/doc/verozi/README.md
)
for example in "$SOURCE_DIR"/examples/*.txt; do
  expected+=("share/verozi/examples/$(basename "$example")")
done
for icon in "$SOURCE_DIR"/desktop/icons/*-*.png; do
  [ -e "$icon" ] || continue
  name="$(basename "$icon" .png)"
  expected+=("share/icons/hicolor/${name#*-}x${name#*-}/apps/${name%-*}.png")
done
for f in "${expected[@]}"; do
  [ -s "$prefix/$f" ] || fail "not installed: $f"
done
for p in verozi numra; do
  [ -x "$prefix/bin/$p" ] || fail "bin/$p is not executable"
done
[ "$failures" -eq 0 ] || { echo "installed:"; (cd "$prefix" && find . -type f | sort); exit 1; }

cd "$elsewhere"
export CONSOLE_HOST=headless

# verozi: the main screen, then an installed example list loaded by a relative
# name (typed in capitals, as the program's start setting makes it), then
# "Avsluta" from the File menu.
snaps="$work/verozi-snaps"
mkdir "$snaps"
status=0
CONSOLE_SNAPSHOTS="$snaps" \
  CONSOLE_KEYS='snapshot start F2 Enter "../p/share/verozi/examples/svenska-engelska.txt" Enter snapshot loaded F2 Up Enter' \
  "$prefix/bin/verozi" >"$work/verozi.out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "verozi ended with status $status: $(cat "$work/verozi.out")"
head -n 1 "$snaps/start.txt" | grep -F '│ F2 Fil  │   F4 Val    │ F6 Skriva in │ F8 Se/redigera │ F10 Förhör │ F1 Hjälp' >/dev/null ||
  fail "verozi's main screen lacks its top bar: $(head -n 1 "$snaps/start.txt")"
sed -n 24p "$snaps/start.txt" | grep -E '^Fil: +│ Antal: +0│ Fel: +0 %' >/dev/null ||
  fail "verozi's status line at start: $(sed -n 24p "$snaps/start.txt")"
sed -n 24p "$snaps/loaded.txt" | grep -E '^Fil: \.\./P/SHARE/VEROZI/EXAMPLES/SVENSKA-ENGELSKA\.TXT +│ Antal:  +30│' >/dev/null ||
  fail "the installed example list did not load: $(sed -n 24,25p "$snaps/loaded.txt")"
[ ! -e "$snaps/last.txt" ] || fail "verozi did not end with Avsluta but waited for more keys"

# A test sheet of an installed example list, as PDF: the installed program
# finds its font (DejaVu Sans Mono, a dependency of the package) and draws it.
status=0
"$prefix/bin/verozi" --sheet ../p/share/verozi/examples/svenska-engelska.txt --seed 7 --to "$work/prov.pdf" \
  >"$work/sheet.out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "verozi --sheet ended with status $status: $(cat "$work/sheet.out")"
if command -v pdffonts >/dev/null; then
  pdffonts "$work/prov.pdf" 2>&1 | grep -q 'DejaVuSansMono' || fail "the installed verozi's sheet lacks its font"
fi

# The desktop entry's command line is one the program takes (the host is still
# the headless one, which the environment chooses over --window).
for entry in verozi numra; do
  desktop-file-validate "$prefix/share/applications/$entry.desktop" || fail "$entry.desktop is not valid"
done
exec_line="$(sed -n 's/^Exec=//p' "$prefix/share/applications/verozi.desktop")"
[ "$exec_line" = "verozi --window" ] || fail "verozi.desktop starts '$exec_line'"
[ "$(sed -n 's/^Exec=//p' "$prefix/share/applications/numra.desktop")" = numra ] || fail "numra.desktop does not start numra"
status=0
PATH="$prefix/bin:$PATH" CONSOLE_SNAPSHOTS="$snaps" CONSOLE_KEYS='snapshot desktop' $exec_line >"$work/desktop.out" 2>&1 || status=$?
[ "$status" -eq 0 ] && grep -qF 'F10 Förhör' "$snaps/desktop.txt" || fail "'$exec_line' did not start verozi: $(cat "$work/desktop.out")"

# numra: the introduction, Enter, the scene drawn from the installed pictures,
# Esc in the animation and Esc at the end prompt.
snaps="$work/numra-snaps"
mkdir "$snaps"
status=0
CONSOLE_SNAPSHOTS="$snaps" CONSOLE_KEYS='snapshot intro Enter wait 1 snapshot scene at 3 Esc wait 5 snapshot prompt Esc' \
  "$prefix/bin/numra" >"$work/numra.out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "numra ended with status $status: $(cat "$work/numra.out")"
grep -qF 'DEMONSTRATION AV NUMRA-PROGRAMMET' "$snaps/intro.txt" || fail "numra's introduction is missing"
for name in intro scene prompt; do
  [ -s "$snaps/$name.png" ] || fail "numra wrote no picture $name.png"
done
cmp -s "$snaps/intro.png" "$snaps/scene.png" && fail "numra's scene looks like its introduction"
grep -qF 'TRYCK ENTER FÖR OMSTART, ESC FÖR ATT SLUTA' "$snaps/prompt.txt" || fail "numra's end prompt is missing"

# Without its installed resource files numra stops with a message and status 1
# (unless an installation in the configured prefix has them too).
configured="$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$BUILD_DIR/CMakeCache.txt")/share/numra"
if [ -e "$configured" ]; then
  echo "note: $configured exists, so numra without share/numra is not tried"
else
  mv "$prefix/share/numra" "$work/numra-away"
  status=0
  CONSOLE_KEYS='Enter wait 2 Esc' "$prefix/bin/numra" >"$work/numra-missing.out" 2>&1 || status=$?
  [ "$status" -eq 1 ] || fail "numra without its resource files ended with status $status"
  grep -qiF 'not found' "$work/numra-missing.out" || fail "numra did not say what is missing: $(cat "$work/numra-missing.out")"
  mv "$work/numra-away" "$prefix/share/numra"
fi

# The installed manual pages render without a single warning.
for page in verozi numra; do
  warnings="$(zcat "$prefix/share/man/man1/$page.1.gz" | groff -ww -man -Tutf8 2>&1 >"$work/$page.txt")" || fail "groff failed on $page.1"
  [ -z "$warnings" ] || fail "$page.1: $warnings"
  sed 's/.\x08//g' "$work/$page.txt" | grep -x "NAMN" >/dev/null || fail "$page.1 rendered without its NAMN section"
done

[ "$failures" -eq 0 ] || exit 1
echo "installed into $prefix and ran verozi and numra from $elsewhere"
