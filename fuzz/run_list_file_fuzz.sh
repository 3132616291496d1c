#!/usr/bin/env bash
# Builds the list file fuzz target with clang (libFuzzer, address and
# undefined-behaviour sanitizers) and runs it for a bounded time on the seed
# corpus. A crash, a sanitizer report or a list that does not read back fails.
#
#   fuzz/run_list_file_fuzz.sh [OUT_DIR] [SECONDS]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$here/build/fuzz}"
seconds="${2:-${FUZZ_SECONDS:-25}}"
cxx="${FUZZ_CXX:-clang++}"
mkdir -p "$out"

sources=(
  "$here/fuzz/list_file_fuzz.cpp"
  "$here/verozi/src/list_file.cpp"
  "$here/console/src/cp437.cpp"
  "$here/console/src/failure.cpp"
)
binary="$out/list_file_fuzz"
rebuild=0
[ -x "$binary" ] || rebuild=1
for s in "${sources[@]}" "$here"/verozi/src/*.h "$here"/console/include/console/*.h; do
  [ "$s" -nt "$binary" ] && rebuild=1
done
if [ $rebuild -eq 1 ]; then
  echo "fuzz: building $binary with $cxx"
  "$cxx" -std=c++20 -O1 -g -fno-omit-frame-pointer \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$here/console/include" -I"$here/verozi/src" \
    "${sources[@]}" -o "$binary"
fi

# The checked-in seeds stay as they are; new inputs go to a corpus of the run.
work="$out/list_file_corpus"
mkdir -p "$work"
log="$out/list_file_fuzz.log"
status=0
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -max_len=8192 \
  -print_final_stats=1 -artifact_prefix="$out/" \
  "$work" "$here/fuzz/corpus/list_file" "$here/examples" >"$log" 2>&1 || status=$?
if [ $status -ne 0 ]; then
  tail -n 60 "$log"
  echo "fuzz: the list file fuzz target failed (status $status); the input is in $out/crash-* or similar"
  exit 1
fi
grep -E "stat::number_of_executed_units|Done [0-9]+ runs" "$log" | tail -n 2 || true
echo "fuzz: no fault in ${seconds} s"
