#!/usr/bin/env bash
# The manual page against the program's own --help: every long option --help lists is in the
# page's OPTIONS, and no other; man -l renders the page without a warning.
#   manual_page_test.sh PROGRAM PAGE
# Exit 77 (skipped) where man is missing.
set -euo pipefail
program=$1
page=$2
command -v man >/dev/null || { echo "skipped: man is not installed"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -s "$page" ] || fail "no page at $page"

# --help's option lines begin with their names ("  -h,--help", "  --record FILE ...").
help_options=$("$program" --help | sed -nE 's/^  (-[a-z],)?(--[a-z][a-z-]*).*/\2/p' | sort)
[ -n "$help_options" ] || fail "--help listed no options"

# The page as man shows it, in plain ASCII; its OPTIONS section's entries begin with the names.
warnings=$(mktemp)
trap 'rm -f "$warnings"' EXIT
rendered=$(LC_ALL=C MANWIDTH=100 man --warnings -l "$page" 2>"$warnings")
if [ -s "$warnings" ]; then cat "$warnings"; fail "man -l warned about $page"; fi
grep -q "^NAME" <<<"$rendered" || fail "man -l rendered no NAME section"
page_options=$(awk '/^[A-Z]/ { in_options = ($0 == "OPTIONS") } in_options' <<<"$rendered" |
  sed -nE 's/^       (-[a-z], )?(--[a-z][a-z-]*).*/\2/p' | sort)

if [ "$help_options" != "$page_options" ]; then
  diff <(echo "$help_options") <(echo "$page_options") || true
  fail "the page's options are not --help's (< --help, > the page)"
fi
echo "manual page test passed: $(wc -l <<<"$help_options") options of $(basename "$program") --help in $(basename "$page")"
