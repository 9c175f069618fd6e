#!/usr/bin/env bash
# A CUPS daemon on loopback with a PDF printer queue, for the tests that print
# through CUPS: a job sent to the queue becomes a PDF file in the folder named
# by ZUVIEW_CUPS_PDF_DIR. A scheduler that already runs is used as it is.
#
#   eval "$(scripts/cups-pdf-queue.sh)"
#       prints the two variables the tests read, as shell assignments; a
#       scheduler it had to start keeps running.
#   scripts/cups-pdf-queue.sh COMMAND [ARG...]
#       runs the command with the two variables set, then stops the scheduler
#       if it started one (by its process id; one that ran before is left
#       alone, since others may be printing through it); the command's exit
#       status is the script's.
set -euo pipefail
queue=ZuviewPDF
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)

scheduler_running() { lpstat -r 2>/dev/null | grep -q "is running"; }

# The process id of the scheduler this script started, if it did.
started=""

# The scheduler stays in the foreground of a process of its own, so that
# its id is known; its output goes nowhere, so that a caller reading this
# script's output is not held up by it.
start_scheduler() {
  "${sudo[@]}" cupsd -f </dev/null >/dev/null 2>&1 &
  started=$!
  for _ in $(seq 50); do
    # It ended: another scheduler took the place first, or it cannot run.
    [ -d "/proc/$started" ] || { started=""; break; }
    scheduler_running && break
    sleep 0.2
  done
}

stop_started_scheduler() {
  [ -n "$started" ] || return 0
  "${sudo[@]}" kill -TERM "$started" 2>/dev/null || true
  wait "$started" 2>/dev/null || true
  started=""
}

scheduler_running || start_scheduler
if ! lpstat -p "$queue" >/dev/null 2>&1; then
  "${sudo[@]}" lpadmin -p "$queue" -E -v cups-pdf:/ \
    -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null
fi
export ZUVIEW_CUPS_PDF_QUEUE=$queue
# cups-pdf writes into the PDF folder of the job's owner.
export ZUVIEW_CUPS_PDF_DIR=$HOME/PDF

if [ $# -eq 0 ]; then
  echo "export ZUVIEW_CUPS_PDF_QUEUE=$ZUVIEW_CUPS_PDF_QUEUE"
  echo "export ZUVIEW_CUPS_PDF_DIR=$ZUVIEW_CUPS_PDF_DIR"
  exit 0
fi
trap stop_started_scheduler EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
status=0
"$@" || status=$?
exit "$status"
