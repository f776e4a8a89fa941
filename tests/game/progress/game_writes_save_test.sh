#!/usr/bin/env bash
# Usage: game_writes_save_test.sh GRAVESHIFT DATA_DIR
# The first headless run writes DATA_DIR/GameData.dat; a second run keeps the
# progress; "save show" prints it as JSON and refuses a damaged file.
set -u
game="$1"
data="$2"
rm -rf "$data"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$game" --headless --frames 30 --data-dir "$data" >/dev/null 2>&1 || fail "the first run exited $?"
[ -s "$data/GameData.dat" ] || fail "no GameData.dat after the first run"

out=$("$game" save show "$data/GameData.dat" 2>/dev/null)
status=$?
[ "$status" -eq 0 ] || fail "save show of a good file exited $status"
echo "$out" | grep -q '"isGameStartedFirstTime": false' || fail "save show does not show the first-start record"
echo "$out" | grep -q '"_toucSensitivity": 5' || fail "save show does not show the default sensitivity"

first=$(md5sum <"$data/GameData.dat")
"$game" --headless --frames 5 --data-dir "$data" >/dev/null 2>&1 || fail "the second run exited $?"
[ "$first" = "$(md5sum <"$data/GameData.dat")" ] || fail "a later start rewrote the progress file"

printf 'not a save' >"$data/broken.dat"
err=$("$game" save show "$data/broken.dat" 2>&1 >/dev/null)
status=$?
[ "$status" -eq 1 ] || fail "save show of a damaged file exited $status, expected 1"
[ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "save show of a damaged file printed more than one line: $err"
"$game" save show "$data/none.dat" >/dev/null 2>&1
[ $? -eq 1 ] || fail "save show of a missing file did not exit 1"

[ "$failures" -eq 0 ] && echo "progress: the game writes and shows its save"
exit "$failures"
