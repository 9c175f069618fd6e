#!/usr/bin/env bash
# scripts/cups-pdf-queue.sh with a command: the scheduler it starts is
# stopped after the command, one that ran before is left running, and the
# command's exit status is the script's. The CUPS tools are stand-ins on
# PATH (a scheduler is a sleeping process whose id lpstat checks), so the
# test touches no real scheduler.
#   cups-pdf-queue-test.sh PATH/TO/cups-pdf-queue.sh
set -euo pipefail
script="$1"
place="$(mktemp -d)"
before=""
cleanup() {
  [ -z "$before" ] || kill "$before" 2>/dev/null || true
  rm -rf "$place"
}
trap cleanup EXIT
mkdir "$place/bin"
export FAKE_CUPS="$place"

# cupsd -f: a scheduler that runs until it is stopped; it gives way when one
# already runs.
cat >"$place/bin/cupsd" <<'EOF'
#!/usr/bin/env bash
if [ -f "$FAKE_CUPS/scheduler" ] && kill -0 "$(cat "$FAKE_CUPS/scheduler")" 2>/dev/null; then exit 1; fi
echo $$ >"$FAKE_CUPS/scheduler"
exec sleep 600
EOF
# lpstat -r: whether the recorded scheduler runs; lpstat -p: the queue is
# there.
cat >"$place/bin/lpstat" <<'EOF'
#!/usr/bin/env bash
if [ "$1" = -r ]; then
  if [ -f "$FAKE_CUPS/scheduler" ] && kill -0 "$(cat "$FAKE_CUPS/scheduler")" 2>/dev/null; then
    echo "scheduler is running"
  else
    echo "scheduler is not running"
  fi
fi
exit 0
EOF
printf '#!/bin/sh\nexit 0\n' >"$place/bin/lpadmin"
chmod +x "$place/bin/"*
export PATH="$place/bin:$PATH"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
running() { [ -f "$place/scheduler" ] && kill -0 "$(cat "$place/scheduler")" 2>/dev/null; }

# No scheduler: the command runs with one and the queue's variables; the
# scheduler is gone after it.
out="$("$script" sh -c 'lpstat -r; echo "queue=$ZUVIEW_CUPS_PDF_QUEUE"')"
grep -q "scheduler is running" <<<"$out" || fail "no scheduler ran during the command: $out"
grep -q "queue=ZuviewPDF" <<<"$out" || fail "the command did not get the queue's name: $out"
running && fail "the scheduler the script started still runs"

# The command's exit status is the script's, and a failing command stops the
# scheduler too.
status=0
"$script" sh -c 'exit 3' || status=$?
[ "$status" -eq 3 ] || fail "exit status $status instead of the command's 3"
running && fail "the scheduler still runs after a failing command"

# A scheduler that ran before is left running.
"$place/bin/cupsd" -f &
before=$!
for _ in $(seq 100); do running && break; sleep 0.05; done
running || fail "the stand-in scheduler did not start"
"$script" true || fail "the script failed with a scheduler running"
kill -0 "$before" 2>/dev/null || fail "the script stopped a scheduler it had not started"

# Without a command: the assignments, and the scheduler it started keeps
# running for the shell that reads them.
kill "$before"; wait "$before" 2>/dev/null || true; before=""
out="$("$script")"
grep -q "^export ZUVIEW_CUPS_PDF_QUEUE=ZuviewPDF$" <<<"$out" || fail "no queue assignment: $out"
if running; then before="$(cat "$place/scheduler")"; else fail "the started scheduler did not keep running"; fi

[ "$failures" -eq 0 ] && echo "cups-pdf-queue.sh: all cases passed"
exit "$failures"
