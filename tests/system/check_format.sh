#!/usr/bin/env bash
# scripts/check-format passes only when clang-format ran and found every file
# laid out: without clang-format, with a layout file it cannot read, with a
# file that drifts, or when clang-format fails on a file it was given, it
# fails. Each case runs a copy of the script on a small tree of its own.
set -euo pipefail
work="$(mktemp -d /tmp/check-format.XXXXXX)"
trap 'rm -rf "$work"' EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A folder of the tools the script needs, without clang-format.
no_clang="$work/no-clang-format"
mkdir -p "$no_clang"
for tool in bash dirname git sed sort find; do ln -s "$(command -v "$tool")" "$no_clang/$tool"; done

# tree NAME LAYOUT SOURCE: a tree with the script, a .clang-format and one file.
tree() {
  local dir="$work/$1"
  mkdir -p "$dir/scripts"
  cp "$SOURCE_DIR/scripts/check-format" "$dir/scripts/"
  printf '%s\n' "$2" >"$dir/.clang-format"
  printf '%s\n' "$3" >"$dir/one.cpp"
  echo "$dir"
}
laid_out='int f() { return 1; }'
drifting='int   f( ) {return 1;}'
layout="$(cat "$SOURCE_DIR/.clang-format")"

# name | PATH | layout | source | expected status | what the output must name
# A case whose name ends in _gone lists one.cpp in git and then removes it.
run_case() {
  local name="$1" path="$2" layout_text="$3" source="$4" want_status="$5" want_text="$6"
  local dir status=0 out
  dir="$(tree "$name" "$layout_text" "$source")"
  if [[ "$name" == *_gone ]]; then
    git -C "$dir" init -q
    git -C "$dir" add one.cpp scripts .clang-format
    rm "$dir/one.cpp"
  fi
  out="$(env PATH="$path" bash "$dir/scripts/check-format" 2>&1)" || status=$?
  if [ "$status" -ne "$want_status" ]; then
    fail "$name: status $status, expected $want_status; output: $out"
  elif ! grep -q -- "$want_text" <<<"$out"; then
    fail "$name: the output does not say '$want_text': $out"
  fi
}

run_case laid_out "$PATH" "$layout" "$laid_out" 0 "1 files as clang-format lays them out"
run_case drifting "$PATH" "$layout" "$drifting" 1 "one.cpp"
run_case no_clang_format "$no_clang" "$layout" "$laid_out" 1 "clang-format is not installed"
run_case unreadable_layout "$PATH" "NoSuchOption: 1" "$laid_out" 1 ".clang-format"
run_case listed_file_gone "$PATH" "$layout" "$laid_out" 1 "clang-format failed"

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "check-format: every case as expected"
