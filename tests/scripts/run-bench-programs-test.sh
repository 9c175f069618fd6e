#!/usr/bin/env bash
# scripts/run-bench-programs over folders of stand-in benchmark programs:
# a program that cannot list its benchmarks (it crashes, or errs as one
# without the X display it needs) is named with what it said and fails the
# script, after the others have run; one that a filter leaves nothing is
# passed over; a run that fails fails the script; no program with anything
# to run fails it too.
#   run-bench-programs-test.sh PATH/TO/run-bench-programs
set -uo pipefail
script="$1"
place="$(mktemp -d)"
trap 'rm -rf "$place"' EXIT

# A stand-in: its answer to the list, and to a run, each as a shell line.
stand_in() {
  local folder="$1" name="$2" list="$3" run="$4"
  mkdir -p "$place/$folder"
  cat >"$place/$folder/$name" <<EOS
#!/usr/bin/env bash
for argument in "\$@"; do
  if [ "\$argument" = --benchmark_list_tests=true ]; then $list; fi
done
echo "ran $name" >>"$place/$folder.ran"
$run
EOS
  chmod +x "$place/$folder/$name"
}
good='echo BM_Good; exit 0'
crash='echo "cannot open display" >&2; kill -SEGV $$'
erring='echo "qt.qpa.xcb: could not connect to display" >&2; exit 1'
empty='exit 0'

failures=0
# expect FOLDER STATUS PATTERN [ran...]: the script's exit status, a line
# of its error output, and the programs that ran, in order.
expect() {
  local folder="$1" status="$2" pattern="$3"
  shift 3
  local said ran
  said="$("$script" "$place/$folder" --benchmark_min_time=0.001 2>&1 >/dev/null)"
  local got=$?
  ran="$(cat "$place/$folder.ran" 2>/dev/null | tr '\n' ' ')"
  local wanted=""
  for program in "$@"; do wanted+="ran $program "; done
  if [ "$got" -ne "$status" ] || ! grep -qE -- "$pattern" <<<"$said" || [ "$ran" != "$wanted" ]; then
    echo "FAIL $folder: status $got (wanted $status), ran '$ran' (wanted '$wanted'), said:"
    echo "$said"
    failures=$((failures + 1))
  else
    echo "ok $folder"
  fi
}

stand_in passes a_bench "$good" 'exit 0'
stand_in passes b_bench "$empty" 'exit 0'
expect passes 0 '^$' a_bench

stand_in crashes a_bench "$crash" 'exit 0'
stand_in crashes b_bench "$good" 'exit 0'
expect crashes 1 'a_bench: could not list its benchmarks \(exit status 139\)' b_bench
grep -q '  cannot open display' <<<"$("$script" "$place/crashes" 2>&1 >/dev/null)" \
  || { echo "FAIL crashes: what the program said is not shown"; failures=$((failures + 1)); }

stand_in errs a_bench "$erring" 'exit 0'
expect errs 1 'failed: a_bench$'

stand_in run_fails a_bench "$good" 'exit 1'
stand_in run_fails b_bench "$good" 'exit 0'
expect run_fails 1 'failed: a_bench$' a_bench b_bench

stand_in nothing_matches a_bench "$empty" 'exit 0'
expect nothing_matches 1 'no benchmark matched'

[ "$failures" -eq 0 ]
