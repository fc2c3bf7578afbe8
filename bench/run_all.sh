#!/bin/sh
# Runs every benchmark named in the list file (one executable a line) and prints one table.
set -eu
list=$1
csv=$(mktemp)
one=$(mktemp)
trap 'rm -f "$csv" "$one"' EXIT
status=0
while read -r exe; do
  [ -n "$exe" ] || continue
  # CSV on stdout; the context banner goes to stderr.
  if "$exe" --benchmark_format=csv >"$one" 2>/dev/null; then
    sed '1d' "$one" >>"$csv"
  else
    echo "\"$(basename "$exe")\",,,,,,,,true,\"exited with an error\"" >>"$csv"
    status=1
  fi
done <"$list"
awk -F, '
  BEGIN { printf "%-48s %16s %16s %11s\n", "benchmark", "real", "cpu", "iterations" }
  { gsub(/"/, "", $1) }
  $9 == "true" { gsub(/"/, "", $10); printf "%-48s  error: %s\n", $1, $10; next }
  { printf "%-48s %13.3f %-2s %13.3f %-2s %11s\n", $1, $3, $5, $4, $5, $2 }' "$csv"
exit $status
