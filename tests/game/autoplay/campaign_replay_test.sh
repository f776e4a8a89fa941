#!/usr/bin/env bash
# Usage: campaign_replay_test.sh GRAVESHIFT WORK_DIR
# The game records the input of a campaign run (the first start, the menus,
# mission 0 won by the bot in the town, its result screen) and replays it
# into an empty data folder to the same end-of-run digest; the same seed
# gives the same summary twice. A recording it cannot play (cut short, not
# a recording, a data folder that holds saves) is refused with a clear line,
# plays nothing and changes no file.
set -u
game="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
frames=4300
digest() { grep '^Session end: ' "$1" | tail -1; }

"$game" --campaign --headless --frames $frames --seed 3 --data-dir "$work/recorded" --record "$work/run.gsinput" \
  --summary "$work/recorded.json" >"$work/recorded.out" 2>&1
status=$?
[ "$status" -eq 4 ] || fail "a campaign cut short by --frames exited $status, expected 4"
recorded=$(digest "$work/recorded.out")
[ -n "$recorded" ] || fail "the recording run printed no digest"
grep -q '"name": "Night Shift"' "$work/recorded.json" || fail "the summary has no row for mission 0"
grep -A3 '"name": "Night Shift"' "$work/recorded.json" | grep -q '"won": true' || fail "mission 0 was not won in $frames frames"
grep -q '^| 0 | Night Shift | won |' "$work/recorded.out" || fail "the summary table was not printed"

"$game" --replay "$work/run.gsinput" --headless --data-dir "$work/replayed" >"$work/replayed.out" 2>&1
status=$?
[ "$status" -eq 4 ] || fail "the replay exited $status, expected 4 as its recording did"
replayed=$(digest "$work/replayed.out")
[ "$recorded" = "$replayed" ] || fail "the replay ended elsewhere: '$replayed', recorded '$recorded'"

"$game" --campaign --headless --frames $frames --seed 3 --data-dir "$work/again" --summary "$work/again.json" \
  >/dev/null 2>&1
cmp -s "$work/recorded.json" "$work/again.json" || fail "the same seed gave another summary"

# Refused recordings leave the folders as they were.
before=$(cd "$work/replayed" && sha256sum GameData.dat)
out=$("$game" --replay "$work/run.gsinput" --headless --data-dir "$work/replayed" 2>&1)
[ $? -eq 1 ] || fail "a replay into a folder with saves did not exit 1"
echo "$out" | grep -q "holds files already" || fail "no clear line for a folder with saves: $out"
[ "$(cd "$work/replayed" && sha256sum GameData.dat)" = "$before" ] || fail "the refused replay changed the save"

size=$(stat -c %s "$work/run.gsinput")
head -c $((size / 2)) "$work/run.gsinput" >"$work/cut.gsinput"
for bad in "cut.gsinput:cut short" "recorded/GameData.dat:is not a Grave Shift input recording"; do
  file="${bad%%:*}"
  says="${bad#*:}"
  out=$("$game" --replay "$work/$file" --headless --data-dir "$work/never" 2>&1)
  [ $? -eq 1 ] || fail "replaying $file did not exit 1"
  echo "$out" | grep -q "$says" || fail "replaying $file did not say '$says': $out"
  [ -z "$(ls -A "$work/never" 2>/dev/null)" ] || fail "replaying $file wrote into its data folder"
done
"$game" --replay "$work/run.gsinput" --seed 4 --headless --data-dir "$work/never" >/dev/null 2>&1
[ $? -eq 2 ] || fail "--replay with a seed of its own is not a wrong command line"

[ "$failures" -eq 0 ] && echo "campaign: a recorded run replays to its digest; bad recordings are refused"
exit "$failures"
