#!/usr/bin/env bash
# The sanitizer build's leak suppressions hide libdbus's leak and no leak of
# ours: the probe, which leaks a message of libdbus and a block of its own,
# must end with a failing status, and LeakSanitizer must report its own
# block alone.
#   own-leak-reported-test.sh PATH/TO/own_leak_probe
set -uo pipefail
report="$("$1" 2>&1)"
status=$?
echo "$report"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
[ "$status" -ne 0 ] || fail "the probe's leak ended it with status 0"
grep -q "LeakABlockOfOurOwn" <<<"$report" || fail "the report does not name the probe's own leak"
grep -q "SUMMARY: AddressSanitizer: 48 byte(s) leaked in 1 allocation(s)" <<<"$report" ||
  fail "the report does not count the own block alone"
if ! grep -q "^no libdbus here" <<<"$report"; then
  grep -Eq "^ +[0-9]+ +[0-9]+ libdbus-1.so$" <<<"$report" || fail "libdbus's leak was not suppressed"
fi
exit "$failures"
