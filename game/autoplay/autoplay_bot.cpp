// The autoplay bot's decisions and its touches.
#include "game/autoplay/autoplay_bot.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/ai/ai_zombie_state_machine.h"
#include "game/ai/game_scene_manager.h"
#include "game/weapons/weapon_ammo.h"

namespace gs {

GS_REGISTER_COMPONENT(AutoplayBot)

namespace {
bool isAlive(const AIZombieStateMachine& z) { return z.enabled() && z.health() > 0; }
}  // namespace

void AutoplayBot::describe(Describe<AutoplayBot>& d) {
  d.field("engageDistance", &AutoplayBot::engageDistance)
      .field("retreatDistance", &AutoplayBot::retreatDistance)
      .field("fireCone", &AutoplayBot::fireCone)
      .field("maxTurnPerFrame", &AutoplayBot::maxTurnPerFrame)
      .field("fireTapFrames", &AutoplayBot::fireTapFrames);
}

AutoplayBot::AmmoReading AutoplayBot::readAmmo() {
  // Only the weapon in hand is active, so the first active count is its own.
  WeaponAmmo* a = World::current().findObjectOfType<WeaponAmmo>();
  return a ? AmmoReading{a->bulletCount, a->Magazine} : AmmoReading{};
}

void AutoplayBot::onStart() { log("AUTOPLAY: the bot is playing"); }

void AutoplayBot::onDisabled() {
  Input& in = Input::current();
  in.releaseStick("Joystick");
  in.releasePad("Touchpad");
  releaseTaps();
}

void AutoplayBot::tap(const char* control) {
  Input::current().pressAction(control);
  heldTaps_.push_back(control);
}

void AutoplayBot::releaseTaps() {
  for (const char* c : heldTaps_) Input::current().releaseAction(c);
  heldTaps_.clear();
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

void AutoplayBot::chooseTarget(Vec3 eye) {
  // Prefer the nearest zombie in sight; otherwise the nearest one at all.
  AIZombieStateMachine* best = nullptr;
  AIZombieStateMachine* nearest = nullptr;
  float bestDist = kInfinity, nearestDist = kInfinity;
  for (AIZombieStateMachine* z : World::current().findObjectsOfType<AIZombieStateMachine>()) {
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

void AutoplayBot::look(float yawDegrees, float pitchDegrees) {
  yawDegrees = clamp(yawDegrees, -maxTurnPerFrame, maxTurnPerFrame);
  pitchDegrees = clamp(pitchDegrees, -maxTurnPerFrame, maxTurnPerFrame);
  Vec2 pixels{gain_.pixelsFor(yawDegrees), gain_.pixelsFor(pitchDegrees)};
  lastDragPixels_ = pixels.x;
  Input::current().dragPad("Touchpad", pixels);
}

void AutoplayBot::walkTowards(Vec3 eye, Vec3 from, Vec3 to, Vec3 viewForward) {
  repathTimer_ -= Time::deltaTime();
  if (repathTimer_ <= 0 || path_.empty()) {
    repathTimer_ = 0.5f;
    NavMeshPath p;
    path_.clear();
    if (NavMesh::calculatePath(from, to, NavMesh::kAllAreas, p) && p.corners.size() > 1)
      path_.assign(p.corners.begin() + 1, p.corners.end());
    else
      path_.push_back(to);
  }
  while (path_.size() > 1 && distance(Vec3{from.x, 0, from.z}, Vec3{path_.front().x, 0, path_.front().z}) < 0.8f)
    path_.erase(path_.begin());
  Vec3 next = path_.front();
  // Face the next corner with the view level.
  autoplay::AimError e = autoplay::aimError(eye, viewForward, Vec3{next.x, eye.y, next.z});
  look(e.yaw, e.pitch);
  // Walk while turning, run once facing the way; sidestep when stuck.
  float forward = std::fabs(e.yaw) < 30.0f ? 0.9f : (std::fabs(e.yaw) < 80.0f ? 0.5f : 0.0f);
  Input::current().moveStick("Joystick", Vec2{sidestep_, forward});
}

void AutoplayBot::frameUpdate() {
  ++frame_;
  releaseTaps();
  Camera* cam = Camera::main();
  if (!cam) return;
  Transform& eyeT = cam->transform();
  Transform& body = eyeT.root();
  const Vec3 eye = eyeT.position();
  const Vec3 forward = eyeT.forward();
  const float dt = Time::deltaTime();
  Input& in = Input::current();
  if (dt <= 0) return;  // paused: leave the controls alone

  // Learn the pad's gain from what the last drag did.
  float yaw = body.eulerAngles().y;
  if (haveLastYaw_ && lastDragPixels_ != 0) gain_.observe(lastDragPixels_, deltaAngle(lastYaw_, yaw));
  lastYaw_ = yaw;
  haveLastYaw_ = true;
  lastDragPixels_ = 0;

  // Ammunition first: an empty gun is reloaded, a gun with nothing left changed.
  AmmoReading ammo = readAmmo();
  if (ammo.magazine == 0) {
    if (ammo.spare > 0 && frame_ - lastReloadFrame_ > 90) {
      tap("reload");
      lastReloadFrame_ = frame_;
    } else if (ammo.spare == 0 && frame_ - lastChangeFrame_ > 120) {
      tap("change");
      lastChangeFrame_ = frame_;
    }
  }

  chooseTarget(eye);
  if (!target_) {
    in.releaseStick("Joystick");
    look(4.0f, 0.0f);  // look around
    return;
  }

  Vec3 aimPoint;
  float dist = distance(target_->transform().position(), body.position());
  if (targetVisible_ && inSight(eye, *target_, aimPoint)) {
    autoplay::AimError e = autoplay::aimError(eye, forward, aimPoint);
    look(e.yaw, e.pitch);
    // Keep a distance: back away from a zombie that comes too close, at a
    // walk, because a running player cannot shoot.
    if (dist < retreatDistance)
      in.moveStick("Joystick", Vec2{0, -0.5f});
    else
      in.releaseStick("Joystick");
    bool onTarget = std::fabs(e.yaw) < fireCone && std::fabs(e.pitch) < fireCone * 1.5f;
    // Fire also on an empty gun: with spare magazines that reloads it.
    if (onTarget && frame_ - lastFireFrame_ >= fireTapFrames) {
      tap("fire");
      lastFireFrame_ = frame_;
      ++shotsTapped_;
    }
    stuckSeconds_ = 0;
    sidestep_ = 0;
    path_.clear();
  } else {
    walkTowards(eye, body.position(), target_->transform().position(), forward);
    // A body that does not move while walking is stuck on something.
    float moved = distance(body.position(), lastPosition_);
    stuckSeconds_ = moved < 0.5f * dt ? stuckSeconds_ + dt : std::max(0.0f, stuckSeconds_ - dt);
    if (stuckSeconds_ > 1.0f) {
      sidestep_ = Random::range(0, 2) == 0 ? -0.8f : 0.8f;
      stuckSeconds_ = 0;
      repathTimer_ = 0;
      tap("jump");
    } else if (stuckSeconds_ == 0 && moved > 2.0f * dt) {
      sidestep_ = 0;
    }
  }
  lastPosition_ = body.position();
}

}  // namespace gs
