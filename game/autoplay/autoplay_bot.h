// The autoplay bot (--autoplay): plays the game through the touch-controls
// kit a player uses — the stick, the look pad and the buttons — and never
// moves the player or touches game state directly. It looks at the world to
// decide (where zombies are, whether one is in sight, how much ammunition
// the weapon shows), then acts only by touching controls:
//   - no zombie in sight: walk the navigation mesh towards the nearest one
//     (path_follow.h): the stick points the body at the farthest corner in
//     straight reach while the view turns that way, standing still to turn
//     first when the way lies far to the side; a body pushed off the line
//     plans again, one that gains no ground hops and plans again, and only
//     when that does not help either it sidesteps;
//   - nothing in sight, no zombie left and no objective (search_round.h):
//     walk round the areas the scripted enemies come out of and the patrol
//     points, looking round at each;
//   - no zombie in sight and the mission has a current objective
//     (objective_goal.h): walk there instead and wait, facing a bomb
//     while it is defused;
//   - a zombie in sight: turn to face it, fire when the sights are on it,
//     back away when it comes too close, along the mesh, never into a wall;
//   - an empty magazine: reload; nothing left to reload: the next weapon
//     on the weapon bar, by its number key; every one dry: walk to the
//     nearest ammunition box; no zombie in sight, few spare magazines and a
//     box near: fetch it (only a box the navigation mesh walks to, and
//     leaving be one it cannot take);
//   - a house ad over the running game: close it;
//   - the game stopped for a while (an end screen): close a house ad that
//     covers it, then tap the screen's "PLAY AGAIN" button with a finger
//     (screen_button.h), or fire where the screen has no such button, to
//     play on.
// It plays by touch, so the touch controls show while it plays.
// Deterministic for a given seed and frame time.
//
// Depends on engine/input (the kit), engine/physics (line of sight),
// engine/nav (paths), engine/render (the main camera), engine/ui (the
// buttons it taps), game/ai (zombies), game/weapons (the ammunition the
// weapon in hand shows), game/player (whether the player has died).
#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/description.h"
#include "engine/core/math.h"
#include "game/autoplay/aim.h"
#include "game/autoplay/path_follow.h"
#include "game/autoplay/search_round.h"
#include "game/enemies/enemy_targets.h"

namespace gs {

class AIZombieStateMachine;
class ArmoredBox;

class AutoplayBot final : public Component {
  GS_COMPONENT(AutoplayBot, Component)

 public:
  static void describe(Describe<AutoplayBot>& d);

  // What the bot reads of the weapon in hand: rounds in the gun and spare
  // magazines, or -1 when the weapon counts no ammunition (grenade, knife).
  struct AmmoReading {
    int magazine = -1;
    int spare = -1;
  };
  static AmmoReading readAmmo();

  // Tunables.
  float engageDistance = 16.0f;     // metres; farther zombies are walked to [Limit: > 0]
  float retreatDistance = 3.5f;     // metres; nearer ones make the bot back away [Limit: >= 0]
  float fireCone = 2.5f;            // degrees of aim error at which it fires [Limit: > 0]
  float maxTurnPerFrame = 10.0f;    // degrees of look per frame, like a thumb [Limit: > 0]
  int fireTapFrames = 4;            // frames between fire taps [Limit: >= 2]
  float runCone = 20.0f;            // degrees between view and way within which it runs [Limit: > 0]
  float walkCone = 60.0f;           // degrees beyond which it stops to turn first [Limit: >= runCone]
  float fetchDistance = 25.0f;      // metres; a box nearer than this is fetched between fights [Limit: >= 0]
  int lowSpare = 2;                 // spare magazines at or below which it fetches boxes between fights [Limit: >= 0]

  void onStart() override;
  void frameUpdate() override;
  void onDisabled() override;

  // Diagnostics for tests and soak runs.
  int shotsTapped() const { return shotsTapped_; }
  const AIZombieStateMachine* target() const { return target_; }
  // Zombies seen alive that have since died.
  int kills() const { return kills_; }
  // Paths planned again because the body left the line or stopped gaining.
  int replans() const { return replans_; }
  // Times the body made no progress even after a hop and a fresh path, and sidestepped.
  int sidesteps() const { return sidesteps_; }
  // Times the player died and the game stopped for its end screen.
  int deaths() const { return deaths_; }
  // Taps on an end screen's button to play on.
  int playAgainTaps() const { return playAgainTaps_; }
  // The label of the end-screen button it taps to play on.
  static constexpr const char* kPlayOnLabel = "PLAY AGAIN";

 private:
  void chooseTarget(Vec3 eye, const std::vector<AIZombieStateMachine*>& zombies);
  bool inSight(Vec3 eye, const AIZombieStateMachine& z, Vec3& aimPoint) const;
  bool inSight(Vec3 eye, const ShootableEnemy& e) const;
  void chooseEnemy(Vec3 eye);
  // Faces the aim point and fires when on it, backing away from a threat too close.
  void engage(Vec3 eye, Vec3 forward, Transform& body, Vec3 aimPoint, Vec3 threat);
  void look(float yawDegrees, float pitchDegrees);
  void countKills(const std::vector<AIZombieStateMachine*>& zombies);
  void planPath(Vec3 from, Vec3 to);
  void walkTowards(Vec3 eye, Vec3 from, Vec3 to, Vec3 viewForward, Vec3 bodyForward);
  void backAway(Vec3 from, Vec3 threat, Vec3 bodyForward);
  void tap(const char* control);
  void releaseTaps();

  autoplay::PadGain gain_;
  AIZombieStateMachine* target_ = nullptr;
  bool targetVisible_ = false;
  ShootableEnemy enemy_;  // the scripted enemy it would fight
  bool enemyVisible_ = false;
  static constexpr float kUrgentReach = 1.5f;  // times engageDistance a bomber is fought from
  std::vector<const char*> heldTaps_;
  int frame_ = 0;
  bool retreating_ = false;
  // Whether the navigation mesh walks to an ammunition box, asked once per
  // box: one behind a doorway too narrow for the mesh is left where it is.
  std::unordered_map<ObjectId, bool> boxReachable_;
  bool reachable(const ArmoredBox& box, Vec3 from);
  // Weapon bar slots the bot tries in turn when a weapon runs dry: keys 1 to
  // 7 (the knife, 8, would need it to close in, which it never does).
  static constexpr int kFiringSlots = 7;
  int nextWeaponSlot_ = 0;
  int dryWeapons_ = 0;  // weapons taken up in a row that were dry too
  int heldKey_ = 0;  // scancode of the number key held this frame; 0: none
  void pressWeaponKey(int slot);
  void waitOnStoppedGame();
  // Touches the shown button labelled `label` with a finger; whether there was one.
  bool tapScreenButton(const char* label);
  static constexpr int kAdLookFrames = 30;  // frames between looks for a house ad over the game
  ArmoredBox* nearestBox(Vec3 from, float& boxDistance);
  // Whether to go on walking to `box`; false once it has tried too long.
  bool fetch(ArmoredBox& box);
  void reportProgress();
  static constexpr float kRetreatMargin = 1.0f;  // metres beyond retreatDistance before it stops backing away
  float stoppedSeconds_ = 0;  // real seconds the game has stood still
  float nextPressAt_ = 0;     // of those, when it presses on next
  static constexpr float kStoppedPatience = 3.0f;  // seconds on an end screen before pressing on
  static constexpr float kPressEvery = 1.0f;       // seconds between presses while it stays
  bool fingerOnScreen_ = false;  // a tap on an interface button, lifted next frame
  Vec2 fingerAt_;
  int deaths_ = 0;
  int playAgainTaps_ = 0;
  static constexpr std::uint64_t kReportEveryFrames = 3600;  // a progress line this often
  Ref<ArmoredBox> fetching_;  // the box it walks to
  float fetchSeconds_ = 0;    // game seconds it has walked to it
  static constexpr float kFetchPatience = 10.0f;  // seconds before a box counts as out of reach
  std::vector<Ref<ArmoredBox>> unreachable_;
  int lastFireFrame_ = -1000;
  int lastReloadFrame_ = -1000;
  int lastChangeFrame_ = -1000;
  int shotsTapped_ = 0;
  int kills_ = 0;
  std::vector<Ref<AIZombieStateMachine>> living_;
  // Progress along the path: the least distance left so far, and how long
  // walking has not bettered it.
  float bestRemaining_ = kInfinity;
  float noProgressSeconds_ = 0;
  int freshPlansWithoutProgress_ = 0;
  float sidestepSeconds_ = 0;  // left of a sidestep, and its side (+1 right, -1 left)
  float sidestepSide_ = 1;
  int replans_ = 0;
  int sidesteps_ = 0;
  // The last drag, to learn the pad's gain from its effect.
  float lastDragPixels_ = 0;
  float lastYaw_ = 0;
  bool haveLastYaw_ = false;
  float repathTimer_ = 0;
  Vec3 plannedTo_;
  autoplay::PathFollower path_;
  autoplay::SearchRound search_;
};

}  // namespace gs
