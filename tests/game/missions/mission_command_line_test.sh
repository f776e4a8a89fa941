#!/usr/bin/env bash
# Usage: mission_command_line_test.sh GRAVESHIFT DATA_DIR
# --mission N starts mission N as level selection would: the autoplay bot
# wins mission 0 in the test town, the run exits 0, its log says the
# mission is complete, and "save show" has mission 1 open with the rewards
# and kills added once. A mission outside the table is a wrong command line.
set -u
game="$1"
data="$2"
rm -rf "$data"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$game" --mission 0 --scene MissionTest --autoplay --headless --frames 36000 --seed 3 --data-dir "$data" \
  >/dev/null 2>&1 || fail "the bot's run of mission 0 exited $?"
line=$(grep "^Mission 0 complete: " "$data/graveshift.log")
[ -n "$line" ] || fail "the log does not say mission 0 is complete"
[ "$(grep -c '^Level Completed Sir....' "$data/graveshift.log")" -eq 1 ] || fail "the mission was not completed exactly once"
# "Mission 0 complete: K kills, +M medals, +C coins"
kills=$(echo "$line" | sed -n 's/^Mission 0 complete: \([0-9]*\) kills.*/\1/p')
medals=$(echo "$line" | sed -n 's/.*+\([0-9]*\) medals.*/\1/p')
[ "${kills:-0}" -ge 10 ] || fail "mission 0 was won with ${kills:-no} kills"

out=$("$game" save show "$data/GameData.dat" 2>/dev/null) || fail "save show exited $?"
echo "$out" | grep -q '"levels": \[true, true, false' || fail "mission 1 is not open in the save: $out"
echo "$out" | grep -q "\"_killed\": $kills," || fail "the save does not hold the $kills kills once"
echo "$out" | grep -q "\"_coins\": $((kills * 2 + 12))," || fail "the save does not hold the coins of the win"
echo "$out" | grep -q "\"PlayerXP\": $medals," || fail "the save does not hold the $medals medals of the win"

for bad in "--mission 14" "--mission -1" "--mission two" "--mission"; do
  # shellcheck disable=SC2086
  "$game" $bad --headless --frames 1 --data-dir "$data" >/dev/null 2>&1
  status=$?
  [ "$status" -eq 2 ] || fail "graveshift $bad exited $status, expected 2"
done
"$game" --mission 3 --scene "No Such Town" --headless --frames 1 --data-dir "$data" >/dev/null 2>&1
[ $? -eq 1 ] || fail "a mission in a scene that does not exist did not exit 1"

[ "$failures" -eq 0 ] && echo "missions: --mission plays a mission and keeps its progress"
exit "$failures"
