#!/usr/bin/env bash
# A key script the headless host cannot play stops the program at start with
# a message naming the script and its line, and status 2: times that never
# come (nan, inf), a script "file" that is a device, a FIFO or a folder, or
# one too large. None of them may hang or read without end.
set -euo pipefail
verozi="$BUILD_DIR/verozi/verozi"
numra="$BUILD_DIR/numra/numra"
work="$(mktemp -d /tmp/bad-scripts.XXXXXX)"
trap 'rm -rf "$work"' EXIT

mkfifo "$work/fifo"
mkdir "$work/folder"
head -c $((1024 * 1024 + 1)) /dev/zero | tr '\0' ' ' >"$work/large"
printf 'F2\nEnter "open\n' >"$work/unclosed"
printf 'F2 Esc\n' >"$work/good"

failed=0
# program, CONSOLE_SCRIPT ("" for none), CONSOLE_KEYS ("" for none), the message
while IFS='|' read -r program file keys message; do
  set +e
  env CONSOLE_HOST=headless ${file:+CONSOLE_SCRIPT="$file"} ${keys:+CONSOLE_KEYS="$(printf '%b' "$keys")"} \
    timeout 10 "$program" >/dev/null 2>"$work/err"
  status=$?
  set -e
  if [ "$status" -ne 2 ] || ! grep -qF -- "$message" "$work/err"; then
    echo "FAIL ${program##*/} script=${file:-none} keys=${keys:-none}: status $status, wanted 2 and: $message"
    cat "$work/err"
    failed=$((failed + 1))
  fi
done <<EOF
$verozi||wait nan|CONSOLE_KEYS line 1: not a finite, non-negative number of seconds: nan
$verozi||F2\\nwait inf|CONSOLE_KEYS line 2: not a finite, non-negative number of seconds: inf
$numra||Enter\\nwait nan|CONSOLE_KEYS line 2: not a finite, non-negative number of seconds: nan
$verozi|$work/good|bogus|CONSOLE_KEYS line 1: unknown key or word: bogus
$verozi|$work/unclosed|Esc|CONSOLE_SCRIPT $work/unclosed line 2: a quoted text has no closing quote
$verozi|/dev/zero||CONSOLE_SCRIPT /dev/zero: not a regular file
$verozi|$work/fifo||CONSOLE_SCRIPT $work/fifo: not a regular file
$verozi|$work/folder||CONSOLE_SCRIPT $work/folder: not a regular file
$verozi|$work/large||CONSOLE_SCRIPT $work/large: larger than 1 MiB
EOF
[ "$failed" -eq 0 ] || exit 1
echo "headless bad scripts: 1 passed, 0 failed"
