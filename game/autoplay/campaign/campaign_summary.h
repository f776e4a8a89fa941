// What one run of the whole game came to, mission by mission: the outcome,
// the game time of every attempt, kills, head shots, deaths, and the coins
// and medals the win paid; the totals; and the save the run ended with. As
// a table for people and as JSON for tools. Nothing in it reads a clock, so
// the same seed gives the same summary.
//
// Depends on nlohmann-json.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace gs {

struct MissionResult {
  int mission = 0;
  std::string name;
  bool won = false;
  int attempts = 0;         // times it was started
  int deaths = 0;           // attempts that ended with the player dead
  double gameSeconds = 0;   // on the mission clock, over every attempt
  int kills = 0;            // over every attempt
  int headShots = 0;
  int coins = 0;            // what the win paid
  int medals = 0;
};

struct CampaignSummary {
  std::vector<MissionResult> missions;  // in mission order, one per mission started
  std::uint64_t frames = 0;             // frames the run took
  nlohmann::ordered_json finalSave;     // the save as "save show" prints it; null when unreadable
  std::string finalSaveProblem;         // why it is null

  MissionResult& mission(int n, const std::string& name);
  MissionResult totals() const;
  int won() const;
  // The table: one row a mission, then the totals.
  std::string table() const;
  nlohmann::ordered_json json() const;
};

}  // namespace gs
