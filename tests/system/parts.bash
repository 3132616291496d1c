# A system test in parts: the script's "# ctest parts:" line names them, and
# each is a ctest entry of its own, the script run with the part's name, so
# that the parts run side by side. Without a name the script runs them all.
#   if runs NAME; then ...; passed=$((passed + 1)); fi
part="${1:-}"
parts="$(sed -n 's/^# ctest parts: //p' "$0")"
[ -z "$part" ] || [[ " $parts " == *" $part "* ]] ||
  { echo "$(basename "$0"): no part '$part' (its parts: $parts)"; exit 2; }
runs() { [ -z "$part" ] || [ "$part" = "$1" ]; }
passed=0
