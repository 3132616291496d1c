#!/usr/bin/env bash
# A key script the headless host cannot play stops the program at start with
# a message naming the script and its line, and status 2: times that never
# come (nan, inf) or lie beyond the clock's reach (a frame's wait no longer
# moves a clock near 1e14 s), a snapshot name that reaches out of the snapshot
# folder, a script "file" that is a device, a FIFO or a folder, or one too
# large; and so does a snapshot folder that is not there, where a run would
# write nothing and end well. None of them may hang or read without end.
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
printf 'wait 6e8\n' >"$work/long"
snaps="$work/a/b/snaps"
mkdir -p "$snaps"

failed=0
# program, CONSOLE_SCRIPT ("" for none), CONSOLE_KEYS ("" for none),
# CONSOLE_SNAPSHOTS ("" for unset, "empty" for set and empty), the message
while IFS='|' read -r program file keys folder message; do
  [ "$folder" = empty ] && folder_setting=(CONSOLE_SNAPSHOTS=) ||
    folder_setting=(${folder:+CONSOLE_SNAPSHOTS="$folder"})
  set +e
  env CONSOLE_HOST=headless ${file:+CONSOLE_SCRIPT="$file"} ${keys:+CONSOLE_KEYS="$(printf '%b' "$keys")"} \
    "${folder_setting[@]}" timeout 10 "$program" >/dev/null 2>"$work/err"
  status=$?
  set -e
  if [ "$status" -ne 2 ] || ! grep -qF -- "$message" "$work/err"; then
    echo "FAIL ${program##*/} script=${file:-none} keys=${keys:-none} snapshots=${folder:-unset}:" \
      "status $status, wanted 2 and: $message"
    cat "$work/err"
    failed=$((failed + 1))
  fi
done <<EOF
$verozi||wait nan||CONSOLE_KEYS line 1: not a finite, non-negative number of seconds: nan
$verozi||F2\\nwait inf||CONSOLE_KEYS line 2: not a finite, non-negative number of seconds: inf
$numra||Enter\\nwait nan||CONSOLE_KEYS line 2: not a finite, non-negative number of seconds: nan
$numra||wait 1e14\\nEnter||CONSOLE_KEYS line 1: more than 1000000000 seconds: 1e14
$verozi||F2\\nat 1e10 Esc||CONSOLE_KEYS line 2: more than 1000000000 seconds: 1e10
$verozi||wait 6e8\\nF2 wait 6e8||CONSOLE_KEYS line 2: the waits come to more than 1000000000 seconds
$verozi|$work/long|F2 wait 6e8||CONSOLE_SCRIPT $work/long and CONSOLE_KEYS line 3: the waits come to more than 1000000000 seconds
$verozi||F2\\nsnapshot ../../escaped|$snaps|CONSOLE_KEYS line 2: a snapshot name is a plain name, without /: "../../escaped"
$numra||snapshot /tmp/escaped|$snaps|CONSOLE_KEYS line 1: a snapshot name is a plain name, without /: "/tmp/escaped"
$verozi||F2 snapshot here|$work/missing|CONSOLE_SNAPSHOTS $work/missing: No such file or directory
$numra||snapshot here|$work/missing|CONSOLE_SNAPSHOTS $work/missing: No such file or directory
$verozi||F2 snapshot here|$work/good|CONSOLE_SNAPSHOTS $work/good: not a folder
$verozi||F2 snapshot here|empty|CONSOLE_SNAPSHOTS is empty
$verozi|$work/good|bogus||CONSOLE_KEYS line 1: unknown key or word: bogus
$verozi|$work/unclosed|Esc||CONSOLE_SCRIPT $work/unclosed line 2: a quoted text has no closing quote
$verozi|/dev/zero|||CONSOLE_SCRIPT /dev/zero: not a regular file
$verozi|$work/fifo|||CONSOLE_SCRIPT $work/fifo: not a regular file
$verozi|$work/folder|||CONSOLE_SCRIPT $work/folder: not a regular file
$verozi|$work/large|||CONSOLE_SCRIPT $work/large: larger than 1 MiB
EOF
# Nothing was written outside the snapshot folder, nor in it.
leftovers="$(find "$work/a" -name "*.txt")"
[ -z "$leftovers" ] || { echo "FAIL snapshots written: $leftovers"; failed=$((failed + 1)); }
[ "$failed" -eq 0 ] || exit 1
echo "headless bad scripts: 1 passed, 0 failed"
