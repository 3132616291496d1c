#!/usr/bin/env bash
# Builds one fuzz target with clang (libFuzzer, address and undefined-behaviour
# sanitizers) and runs it for a bounded time on its seed corpus. A crash, a
# sanitizer report or a broken promise of the target (a list that does not
# read back, a resource file read beyond its header) fails.
#
#   fuzz/run_fuzz.sh TARGET [OUT_DIR] [SECONDS]
#
# TARGET is list_file (verozi's list file reader and writer), bsave (numra's
# resource file reader, picture check and driver), delimited or kvtml (verozi's
# readers of CSV and TSV, and of KVTML).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
target="${1:?usage: run_fuzz.sh list_file|bsave|delimited|kvtml [OUT_DIR] [SECONDS]}"
out="${2:-$here/build/fuzz}"
seconds="${3:-${FUZZ_SECONDS:-25}}"
cxx="${FUZZ_CXX:-clang++}"
mkdir -p "$out"

main="$target"
defines=()
libs=()
case "$target" in
  list_file)
    sources=("$here/verozi/src/list_file.cpp" "$here/console/src/cp437.cpp"
      "$here/console/src/failure.cpp")
    includes=("$here/console/include" "$here/verozi/src")
    seeds=("$here/fuzz/corpus/list_file" "$here/examples")
    max_len=8192
    ;;
  bsave)
    sources=("$here/numra/src/bsave.cpp" "$here/numra/driver/driver.cpp"
      "$here/console/src/ega_memory.cpp")
    includes=("$here/console/include" "$here/numra/src" "$here/numra/driver")
    seeds=("$here/fuzz/corpus/bsave")
    max_len=16384
    ;;
  delimited | kvtml)
    # One source for both readers of other programs' lists; a define chooses.
    main=list_formats
    sources=("$here/verozi/src/list_file.cpp" "$here/console/src/cp437.cpp"
      "$here/console/src/failure.cpp")
    # The command-line front is no reader, and it needs the line input.
    for s in "$here"/verozi/src/list_formats/*.cpp; do
      [ "$(basename "$s")" = conversion.cpp ] || sources+=("$s")
    done
    includes=("$here/console/include" "$here/verozi/src" "$here/verozi/src/list_formats")
    [ "$target" = kvtml ] && defines=(-DFUZZ_KVTML)
    libs=(-lcsv -lpugixml)
    seeds=("$here/fuzz/corpus/$target")
    max_len=16384
    ;;
  *)
    echo "run_fuzz.sh: no fuzz target $target" >&2
    exit 2
    ;;
esac
sources=("$here/fuzz/${main}_fuzz.cpp" "${sources[@]}")

binary="$out/${target}_fuzz"
rebuild=0
[ -x "$binary" ] || rebuild=1
for s in "${sources[@]}"; do [ "$s" -nt "$binary" ] && rebuild=1; done
for dir in "${includes[@]}"; do
  for h in "$dir"/*.h "$dir"/*/*.h; do [ -e "$h" ] && [ "$h" -nt "$binary" ] && rebuild=1; done
done
if [ $rebuild -eq 1 ]; then
  echo "fuzz: building $binary with $cxx"
  "$cxx" -std=c++20 -O1 -g -fno-omit-frame-pointer \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    "${defines[@]}" "${includes[@]/#/-I}" "${sources[@]}" "${libs[@]}" -o "$binary"
fi

# The checked-in seeds stay as they are; new inputs go to a corpus of the run.
work="$out/${target}_corpus"
mkdir -p "$work"
log="$out/${target}_fuzz.log"
status=0
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -max_len="$max_len" \
  -print_final_stats=1 -artifact_prefix="$out/${target}-" \
  "$work" "${seeds[@]}" >"$log" 2>&1 || status=$?
if [ $status -ne 0 ]; then
  tail -n 60 "$log"
  echo "fuzz: the $target fuzz target failed (status $status); the input is in $out/${target}-crash-* or similar"
  exit 1
fi
grep -E "stat::number_of_executed_units|Done [0-9]+ runs" "$log" | tail -n 2 || true
echo "fuzz: no fault in $target in ${seconds} s"
