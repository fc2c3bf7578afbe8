#!/bin/sh
# Runs every benchmark named in the list file (one executable a line) and prints one table; a
# benchmark's own figures (its counters) follow on the line below it.
set -eu
list=$1
one=$(mktemp)
trap 'rm -f "$one"' EXIT
status=0
printf "%-48s %13s %13s %11s\n" benchmark real cpu iterations
while read -r exe; do
  [ -n "$exe" ] || continue
  # CSV on stdout; the context banner goes to stderr.
  if ! "$exe" --benchmark_format=csv >"$one" 2>/dev/null; then
    printf "%-48s  error: exited with an error\n" "$(basename "$exe")"
    status=1
    continue
  fi
  awk -F, '
    function scaled(t, unit,   ns) {
      ns = t * (unit == "s" ? 1e9 : unit == "ms" ? 1e6 : unit == "us" ? 1e3 : 1)
      if (ns < 1e3) return sprintf("%10.1f ns", ns)
      if (ns < 1e6) return sprintf("%10.2f us", ns / 1e3)
      if (ns < 1e9) return sprintf("%10.2f ms", ns / 1e6)
      return sprintf("%10.2f s ", ns / 1e9)
    }
    NR == 1 { for (i = 11; i <= NF; ++i) { counter[i] = $i; gsub(/"/, "", counter[i]) } next }
    { gsub(/"/, "", $1) }
    $9 == "true" { gsub(/"/, "", $10); printf "%-48s  error: %s\n", $1, $10; next }
    {
      printf "%-48s %s %s %11s\n", $1, scaled($3, $5), scaled($4, $5), $2
      figures = ""
      for (i = 11; i <= NF; ++i) if ($i != "") figures = figures sprintf("  %s %g", counter[i], $i)
      if (figures != "") print "   " figures
    }' "$one"
done <"$list"
exit $status
