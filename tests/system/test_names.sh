#!/usr/bin/env bash
# Every ctest name can be given back to ctest -R in another build: none holds
# what gtest prints of a case's value (the bytes of a struct, with heap
# addresses in them, or a scenario's path) or this checkout's folders.
set -euo pipefail
names="$(ctest --test-dir "$BUILD_DIR" -N | sed -n 's/^ *Test *#[0-9]*: //p')"
count="$(wc -l <<<"$names")"
if [ "$count" -lt 100 ]; then
  echo "FAIL: ctest lists only $count tests in $BUILD_DIR"
  exit 1
fi
bad="$(grep -n -F -e 'GetParam()' -e 'byte object' -e "$SOURCE_DIR" -e "$BUILD_DIR" <<<"$names" || true)"
if [ -n "$bad" ]; then
  echo "FAIL: ctest names that change from build to build or checkout to checkout:"
  echo "$bad"
  exit 1
fi
duplicates="$(sort <<<"$names" | uniq -d)"
if [ -n "$duplicates" ]; then
  echo "FAIL: names ctest holds twice:"
  echo "$duplicates"
  exit 1
fi
echo "test names: $count, none from a value or a folder"
