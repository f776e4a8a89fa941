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
for bad in "--bogus" "--frames" "--frames -3" "--frames ten" "--seed x" "--scene" "--time-scale 0" "save" "save show" \
           "--record" "--replay" "--summary" "--summary s.json" "--campaign --autoplay" "--campaign --mission 2" \
           "--replay r.gsinput --record s.gsinput" "--replay r.gsinput --autoplay" "--replay r.gsinput --mission 1"; do
  # shellcheck disable=SC2086
  expect_status 2 $bad
done
grep -q "Usage: graveshift" /tmp/gs-cl-out.$$ || { echo "FAIL: a wrong command line does not print the usage"; failures=$((failures + 1)); }
expect_status 1 --headless --frames 1 --scene "No Such Scene" --data-dir "$data"
expect_status 1 --headless --frames 1 --scene "../settings/project" --data-dir "$data"
[ -f "$data/graveshift.log" ] || { echo "FAIL: no log file in the data folder"; failures=$((failures + 1)); }

# A data folder the game cannot use stops it before anything else, with one
# line naming the folder and the reason, and status 1.
expect_refusal() {
  local want="$1"; shift
  "$@" >/tmp/gs-cl-out.$$ 2>&1
  local got=$?
  # The banner manager's start lines are no diagnostics.
  grep -v -x -e "again" -e "Show Top Banner" /tmp/gs-cl-out.$$ >/tmp/gs-cl-said.$$
  mv /tmp/gs-cl-said.$$ /tmp/gs-cl-out.$$
  if [ "$got" -ne 1 ] || [ "$(wc -l </tmp/gs-cl-out.$$)" -ne 1 ] || ! grep -qF -- "$want" /tmp/gs-cl-out.$$; then
    echo "FAIL: $* exited $got, expected 1 and one line saying: $want"
    sed 's/^/    /' /tmp/gs-cl-out.$$ | head -20
    failures=$((failures + 1))
  fi
}
# Root may write anywhere, so folder and file permissions are tried as an
# ordinary user.
as_user() {
  if [ "$(id -u)" -eq 0 ]; then setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; else "$@"; fi
}
folders="$data-folders"
rm -rf "$folders"
mkdir -p "$folders/read-only"
printf 'not a folder' >"$folders/a-file"
chmod 555 "$folders/read-only"
chmod 755 "$folders"
expect_refusal "the data folder $folders/a-file cannot be made: $folders/a-file is a file, not a folder" \
  "$game" --headless --frames 1 --data-dir "$folders/a-file"
expect_refusal "the data folder $folders/a-file/saves cannot be made: $folders/a-file is a file, not a folder" \
  "$game" --headless --frames 1 --data-dir "$folders/a-file/saves"
# The ordinary user must be able to run the game from where it was built (a
# checkout inside root's home may be closed to it); the progress tests prove
# the same for the save files in process.
mkdir -p "$folders/open"
chmod 777 "$folders/open"
if as_user "$game" --headless --frames 1 --data-dir "$folders/open" >/dev/null 2>&1; then
  as_user_runs=1
else
  as_user_runs=0
  echo "note: an ordinary user cannot run $game here; the permission checks are left to the progress tests"
fi
if [ "$as_user_runs" -eq 1 ]; then
  expect_refusal "the data folder $folders/read-only cannot be written: Permission denied" \
    as_user "$game" --headless --frames 1 --data-dir "$folders/read-only"
  [ -z "$(ls -A "$folders/read-only")" ] || { echo "FAIL: the game left files in a folder it cannot use"; failures=$((failures + 1)); }

  # A save the game cannot open is not damaged: it is left exactly as it is, and
  # the game says so in one line and stops with status 1.
  mkdir -p "$folders/locked-save"
  "$game" --headless --frames 5 --data-dir "$folders/locked-save" >/dev/null 2>&1
  chmod 000 "$folders/locked-save/GameData.dat"
  chmod 777 "$folders/locked-save"
  before=$(md5sum <"$folders/locked-save/GameData.dat")
  expect_refusal "SAVE: the file $folders/locked-save/GameData.dat cannot be opened (Permission denied); it is not damaged" \
    as_user "$game" --headless --frames 5 --data-dir "$folders/locked-save"
  [ "$before" = "$(md5sum <"$folders/locked-save/GameData.dat")" ] || { echo "FAIL: a save the game cannot open was changed"; failures=$((failures + 1)); }
  [ "$(stat -c %a "$folders/locked-save/GameData.dat")" = 0 ] || { echo "FAIL: a save the game cannot open was replaced"; failures=$((failures + 1)); }
  ls "$folders/locked-save" | grep -q damaged && { echo "FAIL: a save the game cannot open was moved aside"; failures=$((failures + 1)); }
fi

# Two copies on one data folder would overwrite each other's saves: while one
# runs it holds the folder's lock, and a second finds the folder in use.
expect_refusal "the data folder $data is in use by another copy of the game" \
  flock "$data/graveshift.lock" "$game" --headless --frames 1 --data-dir "$data"
# The refused copy's lock may take a moment to go on a busy machine.
flock -w 30 "$data/graveshift.lock" true
"$game" --headless --frames 1000000 --data-dir "$data" >/dev/null 2>&1 &
running=$!
held=0
for _ in $(seq 1 1200); do
  if ! flock -n "$data/graveshift.lock" true; then held=1; break; fi
  sleep 0.05
done
[ "$held" -eq 1 ] || { echo "FAIL: a running game does not hold its data folder's lock"; failures=$((failures + 1)); }
expect_refusal "the data folder $data is in use by another copy of the game" \
  "$game" --headless --frames 1 --data-dir "$data"
kill "$running" 2>/dev/null
wait "$running" 2>/dev/null

# Temporary files an interrupted save left are cleared at start; the save is kept.
printf 'half a save' >"$data/GameData.dat.tmp"
printf 'half a backup' >"$data/GameData.dat.bak.tmp"
expect_status 0 --headless --frames 1 --data-dir "$data"
for stale in GameData.dat.tmp GameData.dat.bak.tmp; do
  [ ! -e "$data/$stale" ] || { echo "FAIL: $stale was left in the data folder"; failures=$((failures + 1)); }
done
expect_status 0 save show "$data/GameData.dat"

rm -rf "$folders"
rm -f /tmp/gs-cl-out.$$
[ "$failures" -eq 0 ] && echo "command line: all checks passed"
exit "$failures"
