#!/usr/bin/env bash
# The Debian package of a release build: cpack -G DEB makes verozi_*.deb, which
# holds both programs, numra's resource files, the example lists, the manual
# pages, the desktop entries and icons under /usr, and depends on the runtime
# libraries the programs link (ncursesw, SDL2, libpng, zlib, libcsv, pugixml, cairo,
# fontconfig) and on the font the sheets are drawn in, never on a -dev package. A sanitizer build is no thing to package: the test is skipped there.
set -euo pipefail
if grep -q '^VN_SANITIZE:BOOL=ON' "$BUILD_DIR/CMakeCache.txt"; then
  echo "sanitizer build: no package"
  exit 77
fi
out="$BUILD_DIR/deb"
rm -rf "$out"
cpack -G DEB --config "$BUILD_DIR/CPackConfig.cmake" -B "$out" >"$BUILD_DIR/deb-cpack.log" 2>&1 ||
  { cat "$BUILD_DIR/deb-cpack.log"; exit 1; }
shopt -s nullglob
debs=("$out"/verozi_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "expected one verozi_*.deb in $out, found ${#debs[@]}"; ls -l "$out"; exit 1; }
deb="${debs[0]}"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$out/contents.txt"
expected=(
  /usr/bin/verozi
  /usr/bin/numra
  /usr/share/numra/RITMO.KOD
  /usr/share/numra/numra0.sna
  /usr/share/numra/numra1.sna
  /usr/share/numra/numra.SPR
  /usr/share/man/man1/verozi.1.gz
  /usr/share/man/man1/numra.1.gz
  /usr/share/applications/verozi.desktop
  /usr/share/applications/numra.desktop
  /usr/share/doc/verozi/README.md
)
for example in "$SOURCE_DIR"/examples/*.txt; do
  expected+=("/usr/share/verozi/examples/$(basename "$example")")
done
for icon in "$SOURCE_DIR"/desktop/icons/*-*.png; do
  name="$(basename "$icon" .png)"
  expected+=("/usr/share/icons/hicolor/${name#*-}x${name#*-}/apps/${name%-*}.png")
done
for f in "${expected[@]}"; do
  grep -qxF "$f" "$out/contents.txt" || fail "the package lacks $f"
done
# Nothing outside /usr, and nothing of the build or the tests inside it.
grep -vE '^/(usr(/.*)?)?/?$' "$out/contents.txt" | sed 's/^/outside \/usr: /' | grep . && fail "files outside /usr"
grep -E '/(tests?|include|lib)/' "$out/contents.txt" | sed 's/^/not for users: /' | grep . && fail "files that are not for users"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = verozi ] || fail "Package is '$(field Package)'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
depends="$(field Depends)"
echo "Depends: $depends"
# The package names of a Depends field, one a line, versions dropped.
names() { tr ',|' '\n\n' <<<"$1" | sed 's/^ *//; s/[ (].*//' | grep .; }
depends_on() { names "$depends" | grep -xF "$1" >/dev/null; }
for lib in libc6 libstdc++6 libncursesw6 libtinfo6 libsdl2-2.0-0 libpng16-16 libcsv3 libpugixml1v5 \
  libcairo2 libfontconfig1 fonts-dejavu-core; do
  depends_on "$lib" || fail "Depends lacks $lib"
done
# zlib is needed through libpng, whose own Depends bring it.
depends_on zlib1g || names "$(dpkg-query -W -f='${Depends}' libpng16-16)" | grep -xF zlib1g >/dev/null ||
  fail "neither Depends nor libpng16-16 brings zlib1g"
names "$depends" | grep -E -- '-dev$' | sed 's/^/a -dev package in Depends: /' | grep . && fail "Depends names a -dev package"
# The programs in the package are stripped, and every library they need
# directly comes from a package that Depends names.
tree="$out/tree"
mkdir -p "$tree"
dpkg-deb -x "$deb" "$tree"
for p in verozi numra; do
  program="$tree/usr/bin/$p"
  [ -e "$program" ] || continue
  file "$program" | grep 'not stripped' >/dev/null && fail "/usr/bin/$p is not stripped"
  for needed in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    path="$(ldd "$program" | awk -v lib="$needed" '$1 == lib {print $3}')"
    [ -n "$path" ] || { fail "/usr/bin/$p needs $needed, which is not found"; continue; }
    owner="$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(realpath "$path")" 2>/dev/null || dpkg -S "/usr$path" 2>/dev/null || true)"
    owner="${owner%%:*}"
    [ -n "$owner" ] || { fail "no package owns $path ($needed of /usr/bin/$p)"; continue; }
    depends_on "$owner" || fail "/usr/bin/$p needs $needed of $owner, which Depends lacks"
  done
done
dpkg-deb -I "$deb" >"$out/info.txt"

[ "$failures" -eq 0 ] || { cat "$out/info.txt"; exit 1; }
echo "$(basename "$deb"): $(wc -l <"$out/contents.txt") entries"
