#!/usr/bin/env bash
# numra with one damaged resource file in the current folder (the other three
# as the build made them) stops at start-up, before the introduction is shown
# and with nothing typed, with the file's message on standard error and
# status 1: a link to /dev/zero and a FIFO are refused
# without being read, a file far larger than its block is read no further than
# the block, a picture of zeros is no picture, and each file cut short or
# grown by a byte no longer matches its header.
set -euo pipefail
numra="$BUILD_DIR/numra/numra"
resources="$BUILD_DIR/numra/resources"
work="$(mktemp -d /tmp/numra-resources.XXXXXX)"
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*"; exit 1; }

# A regression that reads without end must not take the machine's memory.
if grep -q '^VN_SANITIZE:BOOL=ON' "$BUILD_DIR/CMakeCache.txt"; then
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}max_allocation_size_mb=512"
  guard=()
else
  guard=(prlimit --as=2000000000)
fi

files=(RITMO.KOD numra0.sna numra1.sna numra.SPR)
fresh() {
  rm -rf ./*
  for f in "${files[@]}"; do cp "$resources/$f" .; done
}

# The same header (length included) over zero bytes.
zeros() { head -c 7 "$1" > "$1.new" && head -c "$(($(stat -c %s "$1") - 7))" /dev/zero >> "$1.new" && mv "$1.new" "$1"; }
cut_in_half() { truncate -s "$(($(stat -c %s "$1") / 2))" "$1"; }
grow_by_one() { printf '\0' >> "$1"; }
to_dev_zero() { rm "$1" && ln -s /dev/zero "$1"; }
to_fifo() { rm "$1" && mkfifo "$1"; }
to_4_gib() { truncate -s 4G "$1"; }

longer=" is longer than its header says"
cases=(
  # file        damage        message on standard error
  "RITMO.KOD    to_dev_zero   Path/File access error: RITMO.KOD is not a regular file"
  "numra1.sna   to_fifo       Path/File access error: numra1.sna is not a regular file"
  "numra.SPR    to_4_gib      Bad file mode: numra.SPR$longer"
  "numra0.sna   zeros         Bad file mode: numra0.sna: no picture of numra's"
  "RITMO.KOD    cut_in_half   Input past end: RITMO.KOD"
  "numra0.sna   cut_in_half   Input past end: numra0.sna"
  "numra1.sna   cut_in_half   Input past end: numra1.sna"
  "numra.SPR    cut_in_half   Input past end: numra.SPR"
  "RITMO.KOD    grow_by_one   Bad file mode: RITMO.KOD$longer"
  "numra0.sna   grow_by_one   Bad file mode: numra0.sna$longer"
  "numra1.sna   grow_by_one   Bad file mode: numra1.sna$longer"
  "numra.SPR    grow_by_one   Bad file mode: numra.SPR$longer"
)

run() {  # key script; the snapshots on standard output go to out
  local status=0
  CONSOLE_HOST=headless CONSOLE_KEYS="$1" timeout 20 "${guard[@]}" "$numra" > out 2> err ||
    status=$?
  echo "$status"
}

# The files as the build made them run to the end: the cases below can fail.
fresh
status="$(run 'Enter wait 1 Esc Esc')"
[ "$status" = 0 ] || fail "numra with the build's files: status $status: $(cat err)"

for c in "${cases[@]}"; do
  read -r file damage message <<< "$c"
  fresh
  "$damage" "$file"
  # The introduction's wait for Enter would take the snapshot.
  status="$(run 'snapshot introduction')"
  [ "$status" = 1 ] || fail "$file $damage: status $status: $(cat err)"
  [ "$(cat err)" = "$message" ] || fail "$file $damage: standard error says: $(cat err)"
  [ ! -s out ] || fail "$file $damage: the introduction was shown: $(head -3 out)"
done
echo "numra resources: each damaged file stops numra with its message"
