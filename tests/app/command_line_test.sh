#!/usr/bin/env bash
# Usage: command_line_test.sh GRAVESHIFT DATA_DIR
set -u
game="$1"
data="$2"
rm -rf "$data"
failures=0

expect_status() {
  local want="$1"; shift
  "$game" "$@" >/tmp/gs-cl-out.$$ 2>&1
  local got=$?
  if [ "$got" -ne "$want" ]; then
    echo "FAIL: graveshift $* exited $got, expected $want"
    sed 's/^/    /' /tmp/gs-cl-out.$$ | head -20
    failures=$((failures + 1))
  fi
}

expect_status 0 --help
expect_status 0 --version
expect_status 0 --headless --frames 120 --data-dir "$data"
expect_status 0 --headless --frames 10 --seed 7 --data-dir "$data"
for bad in "--bogus" "--frames" "--frames -3" "--frames ten" "--seed x" "--scene" "--time-scale 0" "save" "save show"; do
  # shellcheck disable=SC2086
  expect_status 2 $bad
done
grep -q "Usage: graveshift" /tmp/gs-cl-out.$$ || { echo "FAIL: a wrong command line does not print the usage"; failures=$((failures + 1)); }
expect_status 1 --headless --frames 1 --scene "No Such Scene" --data-dir "$data"
expect_status 1 --headless --frames 1 --scene "../settings/project" --data-dir "$data"
[ -f "$data/graveshift.log" ] || { echo "FAIL: no log file in the data folder"; failures=$((failures + 1)); }

rm -f /tmp/gs-cl-out.$$
[ "$failures" -eq 0 ] && echo "command line: all checks passed"
exit "$failures"
