// The summary of a run of the whole game, as a table and as JSON.
#include "game/autoplay/campaign/campaign_summary.h"

#include <algorithm>
#include <cstdio>

namespace gs {

// Keeps one row per mission and derives everything else from the rows. Callers get a row through
// mission(), which creates it on first use, and add to it in place; totals() and won() count the
// rows afresh on each call, so table() and json() reflect the rows as they stand. The name matters
// only when the row is created. The returned reference points into the vector, so a later call
// that inserts a row can invalidate it.
MissionResult& CampaignSummary::mission(int n, const std::string& name) {
  auto it = std::find_if(missions.begin(), missions.end(), [n](const MissionResult& m) { return m.mission == n; });
  if (it != missions.end()) return *it;
  MissionResult row;
  row.mission = n;
  row.name = name;
  // Inserting before the first higher number keeps the rows in order: with 0, 1 and 3 present, 2
  // lands before 3. With no higher number this is end() and the row is appended.
  auto at = std::find_if(missions.begin(), missions.end(), [n](const MissionResult& m) { return m.mission > n; });
  return *missions.insert(at, row);
}

MissionResult CampaignSummary::totals() const {
  MissionResult t;
  // A negative number marks the sum row, for which rowJson() leaves out the number and name.
  t.mission = -1;
  t.name = "Total";
  for (const MissionResult& m : missions) {
    t.attempts += m.attempts;
    t.deaths += m.deaths;
    t.gameSeconds += m.gameSeconds;
    t.kills += m.kills;
    t.headShots += m.headShots;
    t.coins += m.coins;
    t.medals += m.medals;
  }
  // Without the empty check, a run with no rows would count as won, since 0 equals 0.
  t.won = won() == static_cast<int>(missions.size()) && !missions.empty();
  return t;
}

int CampaignSummary::won() const {
  return static_cast<int>(std::count_if(missions.begin(), missions.end(), [](const MissionResult& m) { return m.won; }));
}

namespace {

std::string clock(double seconds) {
  // Adding a half rounds to the nearest second: 59.6 becomes 60 and prints as 1:00. Minutes don't
  // roll over into hours, so 3725 prints as 62:05.
  const long s = static_cast<long>(seconds + 0.5);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%ld:%02ld", s / 60, s % 60);
  return buf;
}

std::string row(const std::string& mission, const std::string& name, const std::string& outcome, const MissionResult& m) {
  char buf[256];
  std::snprintf(buf, sizeof buf, "| %s | %s | %s | %d | %s | %d | %d | %d | %d | %d |\n", mission.c_str(), name.c_str(),
                outcome.c_str(), m.attempts, clock(m.gameSeconds).c_str(), m.kills, m.headShots, m.deaths, m.coins,
                m.medals);
  return buf;
}

nlohmann::ordered_json rowJson(const MissionResult& m) {
  nlohmann::ordered_json j;
  if (m.mission >= 0) {
    j["mission"] = m.mission;
    j["name"] = m.name;
  }
  j["won"] = m.won;
  j["attempts"] = m.attempts;
  j["gameSeconds"] = m.gameSeconds;
  j["kills"] = m.kills;
  j["headShots"] = m.headShots;
  j["deaths"] = m.deaths;
  j["coins"] = m.coins;
  j["medals"] = m.medals;
  return j;
}

}  // namespace

std::string CampaignSummary::table() const {
  std::string out =
      "| Mission | Name | Outcome | Attempts | Game time | Kills | Head shots | Deaths | Coins | Medals |\n"
      "| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |\n";
  for (const MissionResult& m : missions) out += row(std::to_string(m.mission), m.name, m.won ? "won" : "not won", m);
  const MissionResult t = totals();
  out += row("", "**Total**", std::to_string(won()) + " won", t);
  out += "\n" + std::to_string(frames) + " frames.\n";
  return out;
}

nlohmann::ordered_json CampaignSummary::json() const {
  nlohmann::ordered_json j;
  j["missions"] = nlohmann::ordered_json::array();
  for (const MissionResult& m : missions) j["missions"].push_back(rowJson(m));
  j["totals"] = rowJson(totals());
  j["totals"]["missionsWon"] = won();
  j["frames"] = frames;
  j["finalSave"] = finalSave;
  // The key exists only when there is a problem to report.
  if (!finalSaveProblem.empty()) j["finalSaveProblem"] = finalSaveProblem;
  return j;
}

}  // namespace gs
