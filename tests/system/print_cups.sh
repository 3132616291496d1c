#!/usr/bin/env bash
# Printing through a real spooler: a private CUPS server of this test alone
# (its own configuration folder, spool and logs under one temporary folder, a
# Unix socket there and no network port), with queues whose device appends
# every job to a file. verozi runs headless, types a list with å ä ö, prints
# it with "Skriva ut" through lp, and the file must hold the expected page;
# verozi --sheet prints a test sheet, its key and a mistakes sheet the same way.
# No system service or system file is touched: lp finds the server through
# CUPS_SERVER.
set -euo pipefail
verozi="$BUILD_DIR/verozi/verozi"
# cupsd and the admin tools live in sbin, which a user's PATH may lack.
PATH="$PATH:/usr/sbin:/sbin"

command -v cupsd >/dev/null || { echo "print_cups: cupsd is missing (scripts/install-deps installs it)"; exit 1; }
cupsd_bin="$(command -v cupsd)"

dir="$(mktemp -d /tmp/verozi-cups.XXXXXX)"
cupsd_pid=""
stop() {
  if [ -n "$cupsd_pid" ]; then kill "$cupsd_pid" 2>/dev/null || true; wait "$cupsd_pid" 2>/dev/null || true; fi
  rm -rf "$dir"
}
trap stop EXIT
# A step that fails says which, so that a failure in a busy run can be read.
set -E
trap 'echo "print_cups: line $LINENO failed: $BASH_COMMAND" >&2' ERR

# Run as root, cupsd hands jobs to its backends as the user lp: the folders
# on the way to the backend and the job files must be open to it.
chmod 755 "$dir"
mkdir -p "$dir"/{conf,spool,cache,state,log,bin/backend,home}
install -d -m 1777 "$dir/tmp" "$dir/out"

# The scheduler's helper programs are the system's, except the backends: the
# only one is "tofile", which appends each job to the file in its device URI.
for d in filter daemon cgi-bin monitor notifier driver; do
  [ -e "/usr/lib/cups/$d" ] && ln -s "/usr/lib/cups/$d" "$dir/bin/$d"
done
cat >"$dir/bin/backend/tofile" <<'EOF'
#!/bin/sh
# Without arguments a backend names the devices it can reach.
if [ $# -eq 0 ]; then echo 'direct tofile "Unknown" "Jobs appended to a file"'; exit 0; fi
out=${DEVICE_URI#tofile:}
if [ $# -ge 6 ]; then cat "$6" >>"$out"; else cat >>"$out"; fi
EOF
chmod 755 "$dir/bin/backend/tofile"

cat >"$dir/conf/cups-files.conf" <<EOF
ServerRoot $dir/conf
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
ServerBin $dir/bin
DataDir /usr/share/cups
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
Printcap $dir/state/printcap
SystemGroup root
Sandboxing Relaxed
EOF
cat >"$dir/conf/cupsd.conf" <<EOF
Listen $dir/cups.sock
LogLevel info
Browsing No
BrowseLocalProtocols none
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
EOF

"$cupsd_bin" -f -c "$dir/conf/cupsd.conf" -s "$dir/conf/cups-files.conf" &
cupsd_pid=$!

# The clients see only this server, and no option files of the user.
export CUPS_SERVER="$dir/cups.sock" HOME="$dir/home"
unset PRINTER LPDEST
# lpstat -r exits 0 whether or not the scheduler answers: its words tell.
answers() { [ "$(lpstat -r 2>/dev/null)" = "scheduler is running" ]; }
for _ in $(seq 300); do
  answers && break
  kill -0 "$cupsd_pid" 2>/dev/null || { echo "print_cups: cupsd did not start"; cat "$dir/log/error_log" 2>/dev/null; exit 1; }
  sleep 0.1
done
answers || { echo "print_cups: cupsd does not answer"; cat "$dir/log/error_log" 2>/dev/null; exit 1; }

# Raw queues pass the job to the device unchanged. CUPS warns that raw queues
# are deprecated (they are what a line printer is); any other word is shown.
add_queue() {  # name
  local said
  if ! said="$(lpadmin -p "$1" -E -v "tofile:$dir/out/$1" -m raw 2>&1)"; then
    echo "print_cups: lpadmin could not add $1: $said"; cat "$dir/log/error_log" 2>/dev/null; return 1
  fi
  grep -v 'Raw queues are deprecated' <<<"$said" || true
}
add_queue standard
add_queue annan
add_queue prov
lpadmin -d standard

# Waits until the server has finished every job (the device wrote it).
wait_jobs() {
  for _ in $(seq 100); do
    [ -z "$(lpstat -o 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  echo "print_cups: jobs still waiting:"; lpstat -o; return 1
}

run_verozi() {  # snapshot folder, key script
  mkdir -p "$1"
  CONSOLE_HOST=headless CONSOLE_DATE=2026-05-17 CONSOLE_SNAPSHOTS="$1" CONSOLE_KEYS="$2" "$verozi"
}

checks=0 failures=0
check_file() {  # what, expected file, actual file
  checks=$((checks + 1))
  if cmp -s "$2" "$3"; then echo "ok: $1"; else
    echo "FAILED: $1"; diff <(od -c "$2") <(od -c "$3" 2>/dev/null) || true; failures=$((failures + 1))
  fi
}
check_row() {  # what, snapshot file, row, expected text of the row
  local got
  checks=$((checks + 1))
  got="$(sed -n "$3p" "$2" | sed 's/ *$//')"
  if [ "$got" = "$4" ]; then echo "ok: $1"; else
    echo "FAILED: $1: row $3 reads '$got', not '$4'"; failures=$((failures + 1))
  fi
}

# Five pairs typed with F6 ("Versaler" is on: they are stored in capitals),
# then "Skriva ut" (File item 4) with a heading.
typing='F6 "hund" Enter "dog" Enter "n" "blåbär" Enter "blueberry" Enter "n"
  "ö" Enter "island" Enter "n" "älg" Enter "elk" Enter "n"
  "sjöjungfru" Enter "mermaid" Enter "n" Esc'
printing='F2 Down Down Down Enter "djur och växter" Enter "j" snapshot printed'

expected="$dir/expected"
printf '%s\r\n' \
  "     Utskriftsdatum: 05-17-2026  Antal:  5 " \
  "" \
  "     DJUR OCH VÄXTER" \
  "" \
  "     HUND        DOG" \
  "     BLÅBÄR      BLUEBERRY" \
  "     Ö           ISLAND" \
  "     ÄLG         ELK" \
  "     SJÖJUNGFRU  MERMAID" >"$expected"

# 1. The default printer of the server.
run_verozi "$dir/snap1" "$typing $printing"
wait_jobs
check_file "the default printer got the page, UTF-8 and CR LF" "$expected" "$dir/out/standard"
check_row "the main screen is back after printing" "$dir/snap1/printed.txt" 25 ""

# 2. The printer that PRINTER names.
PRINTER=annan run_verozi "$dir/snap2" "$typing $printing"
wait_jobs
check_file "the printer that PRINTER names got the page" "$expected" "$dir/out/annan"
check_file "the default printer got nothing more" "$expected" "$dir/out/standard"

# 3. A test sheet, its key and a mistakes sheet of an example list (verozi
# --sheet, without the screen): each job is the text that --to FILE.txt writes.
sheet_list="$SOURCE_DIR/examples/svenska-engelska.txt"
check_output() {  # what, expected output, command...
  local what="$1" want="$2" got
  shift 2
  checks=$((checks + 1))
  got="$("$@" 2>&1)" || true
  if [ "$got" = "$want" ]; then echo "ok: $what"; else
    echo "FAILED: $what: '$got', not '$want'"; failures=$((failures + 1))
  fi
}
: >"$dir/sheets"
for kind in test --key --mistakes; do
  options=(--seed 7)
  [ "$kind" = test ] || options+=("$kind")
  "$verozi" --sheet "$sheet_list" "${options[@]}" --to "$dir/sheet$kind.txt" >/dev/null
  cat "$dir/sheet$kind.txt" >>"$dir/sheets"
  PRINTER=prov "$verozi" --sheet "$sheet_list" "${options[@]}" >"$dir/sheet$kind.out"
  wait_jobs
done
check_file "the sheet, its key and the mistakes sheet were printed as their text files" \
  "$dir/sheets" "$dir/out/prov"
# What the queue printed, kept to be read.
cp "$dir/out/prov" "$BUILD_DIR/sheets-printed.txt"
check_output "the printed sheet is reported" \
  "Skrev ut prov med 30 frågor ur $sheet_list, provnummer 7." cat "$dir/sheettest.out"

# 4. A queue that refuses jobs: the printer is not ready.
cupsreject standard
run_verozi "$dir/snap3" "$typing $printing"
check_row "a refused job reads as the printer not ready" "$dir/snap3/printed.txt" 25 \
  "Skrivaren ej klar! Tryck Enter."
check_file "nothing was printed by the refused job" "$expected" "$dir/out/standard"
check_output "a refused sheet reads as the printer not ready" \
  "verozi: Skrivaren ej klar! (utskriftskön tog inte emot utskriften)" \
  "$verozi" --sheet "$sheet_list" --seed 7
check_file "nothing was printed by the refused sheet" "$expected" "$dir/out/standard"
cupsaccept standard

# 5. No server at all.
kill "$cupsd_pid"; wait "$cupsd_pid" 2>/dev/null || true; cupsd_pid=""
run_verozi "$dir/snap4" "$typing $printing"
check_row "no spooler reads as the printer not ready" "$dir/snap4/printed.txt" 25 \
  "Skrivaren ej klar! Tryck Enter."
check_output "no spooler for a sheet reads as the printer not ready" \
  "verozi: Skrivaren ej klar! (utskriftskön tog inte emot utskriften)" \
  "$verozi" --sheet "$sheet_list" --seed 7

echo "print_cups: $((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
