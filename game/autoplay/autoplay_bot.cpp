// The autoplay bot's decisions and its touches.
#include "game/autoplay/autoplay_bot.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/services/house_ad_view.h"
#include "game/ai/ai_zombie_state_machine.h"
#include "game/ai/game_scene_manager.h"
#include "game/autoplay/objective_goal.h"
#include "game/autoplay/screen_button.h"
#include "game/enemies/enemy_targets.h"
#include "game/player/character_manager.h"
#include "game/weapons/changing_gun.h"
#include "game/weapons/weapon_ammo.h"

namespace gs {

GS_REGISTER_COMPONENT(AutoplayBot)

namespace {
bool isAlive(const AIZombieStateMachine& z) { return z.enabled() && z.health() > 0; }

// The game's clock for the log, to a tenth of a second however long it runs
// (a soak reads the time between kills from it).
std::string clockText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", seconds);
  return text;
}
}  // namespace

void AutoplayBot::describe(Describe<AutoplayBot>& d) {
  d.field("engageDistance", &AutoplayBot::engageDistance, Range::above(0))
      .field("retreatDistance", &AutoplayBot::retreatDistance, Range::atLeast(0))
      .field("fireCone", &AutoplayBot::fireCone, Range::above(0))
      .field("maxTurnPerFrame", &AutoplayBot::maxTurnPerFrame, Range::above(0))
      .field("fireTapFrames", &AutoplayBot::fireTapFrames, Range::atLeast(2))
      .field("fetchDistance", &AutoplayBot::fetchDistance, Range::atLeast(0))
      .field("lowSpare", &AutoplayBot::lowSpare, Range::atLeast(0));
}

AutoplayBot::AmmoReading AutoplayBot::readAmmo() {
  // Only the weapon in hand is active, so the first active count is its own.
  WeaponAmmo* a = World::current().findObjectOfType<WeaponAmmo>();
  return a ? AmmoReading{a->bulletCount, a->Magazine} : AmmoReading{};
}

void AutoplayBot::onStart() {
  log("AUTOPLAY: the bot is playing");
  // It plays through the touch controls, whatever keys it also presses.
  Input::current().setTouchPlayPinned(true);
}

void AutoplayBot::onDisabled() {
  Input& in = Input::current();
  in.setTouchPlayPinned(false);
  in.releaseStick("Joystick");
  in.releasePad("Touchpad");
  releaseTaps();
}

void AutoplayBot::tap(const char* control) {
  Input::current().pressAction(control);
  heldTaps_.push_back(control);
}

// The finger the bot lays on interface buttons.
constexpr std::int64_t kButtonFinger = 1;

void AutoplayBot::releaseTaps() {
  for (const char* c : heldTaps_) Input::current().releaseAction(c);
  heldTaps_.clear();
  if (fingerOnScreen_) {
    Input::current().touchUp(kButtonFinger, fingerAt_);
    fingerOnScreen_ = false;
  }
  if (heldKey_ != SDL_SCANCODE_UNKNOWN) {
    SDL_Event e{};
    e.type = SDL_KEYUP;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(heldKey_);
    Input::current().handleEvent(e);
    heldKey_ = SDL_SCANCODE_UNKNOWN;
  }
}

void AutoplayBot::pressWeaponKey(int slot) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_1 + slot);
  Input::current().handleEvent(e);
  heldKey_ = e.key.keysym.scancode;
}

bool AutoplayBot::inSight(Vec3 eye, const AIZombieStateMachine& z, Vec3& aimPoint) const {
  // Aim at the head, a kill with one shot, where the body really is: a
  // fallen zombie's head lies on the ground, far from its agent's root.
  aimPoint = z.transform().position() + Vec3{0, z.isCrawling() ? 0.35f : 1.6f, 0};
  for (const Ref<Rigidbody>& part : z.bodyParts())
    if (Rigidbody* rb = part.get(); rb && rb->gameObject().compareTag("Head")) {
      aimPoint = rb->worldCenterOfMass();
      break;
    }
  Vec3 d = aimPoint - eye;
  float dist = d.magnitude();
  if (dist < 0.3f) return true;
  RaycastHit hit;
  const int mask = 1 | static_cast<int>(World::current().settings().maskOf({"AI Body Part"}));
  if (!Physics::raycast(eye, d / dist, hit, dist + 0.5f, mask, QueryTriggerInteraction::Ignore)) return true;
  GameSceneManager* registry = GameSceneManager::instance();
  if (registry && hit.rigidbody && registry->GetAIStateMachine(hit.rigidbody->id()) == &z) return true;
  if (registry && hit.collider && registry->GetAIStateMachine(hit.collider->id()) == &z) return true;
  return hit.distance >= dist - 0.4f;
}

void AutoplayBot::chooseTarget(Vec3 eye, const std::vector<AIZombieStateMachine*>& zombies) {
  // Prefer the nearest zombie in sight; otherwise the nearest one at all.
  AIZombieStateMachine* best = nullptr;
  AIZombieStateMachine* nearest = nullptr;
  float bestDist = kInfinity, nearestDist = kInfinity;
  for (AIZombieStateMachine* z : zombies) {
    if (!isAlive(*z)) continue;
    float dist = distance(z->transform().position(), eye);
    if (dist < nearestDist) {
      nearestDist = dist;
      nearest = z;
    }
    Vec3 aim;
    if (dist < engageDistance && dist < bestDist && inSight(eye, *z, aim)) {
      bestDist = dist;
      best = z;
    }
  }
  targetVisible_ = best != nullptr;
  target_ = best ? best : nearest;
}

bool AutoplayBot::inSight(Vec3 eye, const ShootableEnemy& e) const {
  Vec3 d = e.aimPoint - eye;
  float dist = d.magnitude();
  if (dist < 0.3f) return true;
  RaycastHit hit;
  const int mask = 1 | static_cast<int>(World::current().settings().maskOf({"AI Body Part"}));
  if (!Physics::raycast(eye, d / dist, hit, dist + 0.5f, mask, QueryTriggerInteraction::Ignore)) return true;
  if (hit.collider && &hit.collider->transform().root().gameObject() == e.root) return true;
  return hit.distance >= dist - 0.4f;
}

void AutoplayBot::chooseEnemy(Vec3 eye) {
  // The scripted enemies as the zombies: the nearest in sight, else the
  // nearest; a bomber in sight before any other.
  enemyVisible_ = false;
  enemy_ = {};
  float bestDist = kInfinity, nearestDist = kInfinity;
  ShootableEnemy nearest;
  for (const ShootableEnemy& e : shootableEnemies(World::current())) {
    float dist = distance(e.aimPoint, eye);
    if (dist < nearestDist) {
      nearestDist = dist;
      nearest = e;
    }
    bool better = !enemyVisible_ || (e.urgent && !enemy_.urgent) || (e.urgent == enemy_.urgent && dist < bestDist);
    if (dist < engageDistance * kUrgentReach && better && (e.urgent || dist < engageDistance) && inSight(eye, e)) {
      bestDist = dist;
      enemy_ = e;
      enemyVisible_ = true;
    }
  }
  if (!enemyVisible_) enemy_ = nearest;
}

void AutoplayBot::look(float yawDegrees, float pitchDegrees) {
  yawDegrees = clamp(yawDegrees, -maxTurnPerFrame, maxTurnPerFrame);
  pitchDegrees = clamp(pitchDegrees, -maxTurnPerFrame, maxTurnPerFrame);
  Vec2 pixels{gain_.pixelsFor(yawDegrees), gain_.pixelsFor(pitchDegrees)};
  lastDragPixels_ = pixels.x;
  Input::current().dragPad("Touchpad", pixels);
}

void AutoplayBot::countKills(const std::vector<AIZombieStateMachine*>& zombies) {
  // A zombie seen alive that is now dead is one down. Looked at every
  // frame, so none lies its few seconds unseen; one gone alive (the scene
  // left behind for a fresh one) was not killed.
  std::erase_if(living_, [this](const Ref<AIZombieStateMachine>& z) {
    if (!z) return true;
    if (z->health() > 0) return false;
    ++kills_;
    logs("AUTOPLAY: ", kills_, kills_ == 1 ? " zombie" : " zombies", " down after ", Time::time(), " s (frame ",
         world().time().frameCount, ", ", clockText(world().time().unscaledTime), " s on the clock)");
    return true;
  });
  for (AIZombieStateMachine* z : zombies)
    if (z->health() > 0 && std::find(living_.begin(), living_.end(), z) == living_.end()) living_.emplace_back(z);
}

void AutoplayBot::planPath(Vec3 from, Vec3 to) {
  repathTimer_ = 1.0f;
  plannedTo_ = to;
  NavMeshPath p;
  if (NavMesh::calculatePath(from, to, NavMesh::kAllAreas, p) && p.corners.size() > 1)
    path_.setPath({p.corners.begin() + 1, p.corners.end()});
  else
    path_.setPath({to});
  // A new path has its own length left; the time without progress goes on.
  bestRemaining_ = path_.remaining(from);
}

void AutoplayBot::walkTowards(Vec3 eye, Vec3 from, Vec3 to, Vec3 viewForward, Vec3 bodyForward) {
  const float dt = Time::deltaTime();
  // Plan again now and then, and whenever the zombie has walked off from
  // where the path leads.
  repathTimer_ -= dt;
  if (repathTimer_ <= 0 || path_.empty() || autoplay::flatDistance(plannedTo_, to) > 1.5f) planPath(from, to);
  auto straight = [](Vec3 a, Vec3 b) {
    NavMeshHit hit;
    return !NavMesh::raycast(a, b, hit);
  };
  autoplay::PathFollower::Steer s = path_.steer(from, straight);
  if (!s.onLine) {
    // Pushed off the line: the corner ahead is behind a wall now.
    ++replans_;
    planPath(from, to);
    s = path_.steer(from, straight);
  }

  // A body that walks and gets no nearer is held by something: a low box
  // it did not step onto, a zombie or a corpse in the way. It hops and takes
  // a fresh path; when that does not help either, it also sidesteps.
  float left = path_.remaining(from);
  if (left < bestRemaining_ - 0.25f) {
    bestRemaining_ = left;
    noProgressSeconds_ = 0;
    freshPlansWithoutProgress_ = 0;
  } else {
    noProgressSeconds_ += dt;
  }
  if (noProgressSeconds_ > 0.5f) {
    noProgressSeconds_ = 0;
    tap("jump");
    if (++freshPlansWithoutProgress_ >= 2) {
      freshPlansWithoutProgress_ = 0;
      ++sidesteps_;
      sidestepSeconds_ = 0.5f;
      sidestepSide_ = Random::range(0, 2) == 0 ? -1.0f : 1.0f;
    }
    ++replans_;
    planPath(from, to);
    s = path_.steer(from, straight);
  }

  // Face the way with the view level; the stick points the body exactly
  // along it, at a run once the view is on it, at a walk while it turns,
  // and not at all while the way lies far to the side.
  autoplay::AimError e = autoplay::aimError(eye, viewForward, Vec3{s.point.x, eye.y, s.point.z});
  look(e.yaw, e.pitch);
  Vec3 way = s.point - from;
  float turn = std::fabs(e.yaw);
  float speed = turn < runCone ? 0.9f : (turn < walkCone ? 0.5f : 0.0f);
  if (sidestepSeconds_ > 0) {
    sidestepSeconds_ -= dt;
    way = Vec3{way.z, 0, -way.x} * sidestepSide_;
    speed = 0.5f;
  }
  Input::current().moveStick("Joystick", autoplay::stickTowards(way, bodyForward, speed));
}

void AutoplayBot::backAway(Vec3 from, Vec3 threat, Vec3 bodyForward) {
  // Straight away from the zombie when the mesh allows, else the nearest
  // way round that is open; at a walk, because a running player cannot shoot.
  Vec3 away{from.x - threat.x, 0, from.z - threat.z};
  if (away.sqrMagnitude() < 1e-6f) away = Vec3{-bodyForward.x, 0, -bodyForward.z};
  away = away.normalized();
  for (float degrees : {0.0f, 45.0f, -45.0f, 90.0f, -90.0f, 135.0f, -135.0f}) {
    Vec3 way = Quat::euler(0, degrees, 0) * away;
    NavMeshHit hit;
    if (!NavMesh::raycast(from, from + way * 1.5f, hit)) {
      Input::current().moveStick("Joystick", autoplay::stickTowards(way, bodyForward, 0.5f));
      return;
    }
  }
  // Cornered: stand and fight.
  Input::current().releaseStick("Joystick");
}

ArmoredBox* AutoplayBot::nearestBox(Vec3 from, float& boxDistance) {
  std::erase_if(unreachable_, [](const Ref<ArmoredBox>& b) { return !b; });
  ArmoredBox* nearest = nullptr;
  for (ArmoredBox* b : World::current().findObjectsOfType<ArmoredBox>()) {
    if (std::find(unreachable_.begin(), unreachable_.end(), b) != unreachable_.end() || !reachable(*b, from)) continue;
    if (float d = distance(b->transform().position(), from); d < boxDistance) {
      nearest = b;
      boxDistance = d;
    }
  }
  return nearest;
}

bool AutoplayBot::fetch(ArmoredBox& box) {
  // A box it has walked to for long without taking it lies out of reach (on
  // a crate top, in a corner the mesh says is open): it leaves that one be.
  if (fetching_.get() != &box) {
    fetching_.reset(&box);
    fetchSeconds_ = 0;
  }
  fetchSeconds_ += Time::deltaTime();
  if (fetchSeconds_ <= kFetchPatience) return true;
  unreachable_.emplace_back(&box);
  fetching_.reset();
  return false;
}

void AutoplayBot::reportProgress() {
  const TimeState& t = world().time();
  if (t.frameCount == 0 || t.frameCount % kReportEveryFrames != 0) return;
  logs("AUTOPLAY: frame ", t.frameCount, ", ", clockText(t.unscaledTime), " s on the clock: ", kills_,
       " zombies down, ", deaths_, deaths_ == 1 ? " death" : " deaths");
}

void AutoplayBot::waitOnStoppedGame() {
  // The game stands still: a pause or an end screen. On an end screen, after
  // a moment, it presses on once a second as a player would: a tap on the
  // screen's button, or fire where it has none.
  if (stoppedSeconds_ == 0) {
    CharacterManager* player = World::current().findObjectOfType<CharacterManager>();
    if (player && player->_health <= 0) {
      ++deaths_;
      logs("AUTOPLAY: the player died after ", kills_, " kills (", deaths_, deaths_ == 1 ? " death" : " deaths",
           " so far)");
    }
    nextPressAt_ = kStoppedPatience;
  }
  stoppedSeconds_ += Time::unscaledDeltaTime();
  if (stoppedSeconds_ < nextPressAt_) return;
  nextPressAt_ += kPressEvery;
  // A house ad over the end screen is closed first, as a player closes it.
  if (tapScreenButton(ads::kCloseLabel) || tapScreenButton(kPlayOnLabel)) ++playAgainTaps_;
  else tap("fire");
}

bool AutoplayBot::tapScreenButton(const char* label) {
  Vec2 at;
  if (!autoplay::findScreenButton(world(), label, at)) return false;
  Input::current().touchDown(kButtonFinger, at);
  fingerOnScreen_ = true;
  fingerAt_ = at;
  return true;
}

bool AutoplayBot::reachable(const ArmoredBox& box, Vec3 from) {
  auto [it, fresh] = boxReachable_.try_emplace(box.id(), false);
  if (fresh) {
    NavMeshPath path;
    it->second = NavMesh::calculatePath(from, box.transform().position(), NavMesh::kAllAreas, path) &&
                 path.status == NavMeshPathStatus::PathComplete;
  }
  return it->second;
}

void AutoplayBot::frameUpdate() {
  ++frame_;
  releaseTaps();
  std::vector<AIZombieStateMachine*> zombies = World::current().findObjectsOfType<AIZombieStateMachine>();
  countKills(zombies);
  reportProgress();
  Camera* cam = Camera::main();
  if (!cam) return;
  Transform& eyeT = cam->transform();
  Transform& body = eyeT.root();
  const Vec3 eye = eyeT.position();
  const Vec3 forward = eyeT.forward();
  const float dt = Time::deltaTime();
  Input& in = Input::current();
  if (dt <= 0) {
    waitOnStoppedGame();
    return;
  }
  stoppedSeconds_ = 0;
  // A house ad left over the running game (one kept over a restart) takes
  // every touch meant for the controls: it is closed first, as a player
  // closes it.
  if (frame_ % kAdLookFrames == 0 && tapScreenButton(ads::kCloseLabel)) return;

  // Learn the pad's gain from what the last drag did.
  float yaw = body.eulerAngles().y;
  if (haveLastYaw_ && lastDragPixels_ != 0) gain_.observe(lastDragPixels_, deltaAngle(lastYaw_, yaw));
  lastYaw_ = yaw;
  haveLastYaw_ = true;
  lastDragPixels_ = 0;

  // Ammunition first: an empty gun is reloaded, a gun with nothing left changed.
  AmmoReading ammo = readAmmo();
  if (ammo.magazine > 0 || ammo.spare > 0) dryWeapons_ = 0;
  if (ammo.magazine == 0) {
    if (ammo.spare > 0 && frame_ - lastReloadFrame_ > 90) {
      tap("reload");
      lastReloadFrame_ = frame_;
    } else if (ammo.spare == 0 && frame_ - lastChangeFrame_ > 120) {
      // Nothing left: the next weapon on the bar, by its number key (the
      // "change" button only swaps the two favourites, which may both be dry).
      pressWeaponKey(nextWeaponSlot_);
      nextWeaponSlot_ = (nextWeaponSlot_ + 1) % kFiringSlots;
      ++dryWeapons_;
      lastChangeFrame_ = frame_;
    }
  }

  // Every weapon dry: fetch the nearest ammunition box first.
  float boxDistance = kInfinity;
  ArmoredBox* box = nearestBox(body.position(), boxDistance);
  if (box && dryWeapons_ >= kFiringSlots && fetch(*box)) {
    walkTowards(eye, body.position(), box->transform().position(), forward, body.forward());
    return;
  }

  chooseTarget(eye, zombies);
  chooseEnemy(eye);
  // A scripted enemy in sight is fought before a zombie farther off or out
  // of sight, a bomber before anything; one out of sight is walked to only
  // when no zombie is left.
  const bool zombieNearer = targetVisible_ && target_ &&
                            distance(target_->transform().position(), body.position()) <
                                distance(enemy_.aimPoint, body.position());
  const bool enemyFirst = enemy_.root && (enemyVisible_ ? enemy_.urgent || !zombieNearer : !target_);
  // Between fights, a box close by is worth the walk once the weapon in hand
  // runs low: a dropped one waits only a minute, and a bot that leaves them
  // all runs dry with none left.
  const bool low = ammo.spare >= 0 && ammo.spare <= lowSpare;
  if (box && low && !targetVisible_ && !enemyVisible_ && boxDistance < fetchDistance && fetch(*box)) {
    walkTowards(eye, body.position(), box->transform().position(), forward, body.forward());
    return;
  }
  fetching_.reset();
  if (enemyFirst) {
    Vec3 at = enemy_.root->transform().position();
    if (enemyVisible_) engage(eye, forward, body, enemy_.aimPoint, at);
    else walkTowards(eye, body.position(), at, forward, body.forward());
    return;
  }
  // Nothing in sight: on to the mission's current objective, and wait
  // there (for a hostage to come along, a timer to run, a helicopter).
  autoplay::ObjectiveGoal goal;
  if (!targetVisible_ && !enemyVisible_ && autoplay::currentObjective(body.position(), goal)) {
    Vec3 flat = goal.walkTo - body.position();
    flat.y = 0;
    if (flat.magnitude() > goal.arrive) {
      walkTowards(eye, body.position(), goal.walkTo, forward, body.forward());
      return;
    }
    in.releaseStick("Joystick");
    path_.clear();
    if (goal.lookAt) {
      autoplay::AimError e = autoplay::aimError(eye, forward, goal.look);
      look(e.yaw, e.pitch);
    } else {
      look(4.0f, 0.0f);
    }
    return;
  }
  if (!target_) {
    // No zombie left either: off to where the enemies come out, and a look
    // round there.
    Vec3 place;
    if (search_.next(body.position(), dt, place) && !search_.lingering()) {
      walkTowards(eye, body.position(), place, forward, body.forward());
      return;
    }
    in.releaseStick("Joystick");
    look(4.0f, 0.0f);
    return;
  }

  Vec3 aimPoint;
  if (targetVisible_ && inSight(eye, *target_, aimPoint)) {
    engage(eye, forward, body, aimPoint, target_->transform().position());
  } else {
    retreating_ = false;
    walkTowards(eye, body.position(), target_->transform().position(), forward, body.forward());
  }
}

void AutoplayBot::engage(Vec3 eye, Vec3 forward, Transform& body, Vec3 aimPoint, Vec3 threat) {
  Input& in = Input::current();
  float dist = distance(threat, body.position());
  autoplay::AimError e = autoplay::aimError(eye, forward, aimPoint);
  look(e.yaw, e.pitch);
  // Keep a distance from a zombie that comes too close.
  // With a margin, so a zombie at the edge of that distance does not make
  // the bot stop and go every other frame (the hands would swap between
  // their walk and idle poses and lose the shots asked for in between).
  if (dist < retreatDistance) retreating_ = true;
  else if (dist > retreatDistance + kRetreatMargin) retreating_ = false;
  if (retreating_)
    backAway(body.position(), threat, body.forward());
  else
    in.releaseStick("Joystick");
  bool onTarget = std::fabs(e.yaw) < fireCone && std::fabs(e.pitch) < fireCone * 1.5f;
  // Fire also on an empty gun: with spare magazines that reloads it.
  if (onTarget && frame_ - lastFireFrame_ >= fireTapFrames) {
    tap("fire");
    lastFireFrame_ = frame_;
    ++shotsTapped_;
  }
  // Walking resumes on a fresh path: the body may have moved far.
  path_.clear();
  sidestepSeconds_ = 0;
}

}  // namespace gs
