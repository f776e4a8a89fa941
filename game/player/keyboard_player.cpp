// The keyboard set-up: walker, step sounds, crouch, pushing loose blocks, and its look.
#include "game/player/keyboard_player.h"

#include <algorithm>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/sound/sound_player.h"
#include "game/player/health.h"
#include "game/weapons/hands/player_behavior_listener.h"

namespace gs {

namespace {
// Moves, sounds and aims a player driven by keys and mouse. The walker reads the keys each physics
// step, checks the ground under its current capsule and writes the body's velocity; the step
// sounds then follow from the walker's speed and its grounded and jumping flags. The crouch lowers
// body and camera and hands the walker the matching capsule, which changes where the ground check
// starts. Sounds, crouch and look each stop when the linked Health is at 0 or below, whereas the
// walker itself does not look at health.
void playSound(const Ref<SoundPlayer>& sound) {
  if (SoundPlayer* s = sound.get()) s->play();
}
// A set-up with no Health linked counts as alive, so its sounds, crouch and look still work.
bool aliveHealth(const Ref<Health>& health) { return !health || health->health > 0; }
}  // namespace

// ---------------------------------------------------------------- RigidbodyWalker

void RigidbodyWalker::describe(Describe<RigidbodyWalker>& d) {
  using W = RigidbodyWalker;
  d.field("forwardSpeed", &W::forwardSpeed, Range::atLeast(0))
      .field("backwardSpeed", &W::backwardSpeed, Range::atLeast(0))
      .field("strafeSpeed", &W::strafeSpeed, Range::atLeast(0))
      .field("runMultiplier", &W::runMultiplier, Range::atLeast(1))
      .field("jumpSpeed", &W::jumpSpeed, Range::atLeast(0))
      .field("groundCheckDistance", &W::groundCheckDistance, Range::atLeast(0))
      .field("capsule", &W::capsule);
}

void RigidbodyWalker::onStart() {
  body_.reset(gameObject().getComponent<Rigidbody>());
  // A capsule named in scene data wins; the one on this object is the fallback.
  if (!capsule) capsule.reset(gameObject().getComponent<CapsuleCollider>());
  // Keeps physics contacts from tipping the capsule over. The flag is added to the constraints
  // already set, so those stay in force.
  if (Rigidbody* body = body_.get()) body->setConstraints(body->constraints() | kFreezeRotation);
}

// Without a body the result is zero, which PlayerWalk takes as standing still.
Vec3 RigidbodyWalker::Velocity() const { return body_ ? body_->velocity() : Vec3{}; }

void RigidbodyWalker::frameUpdate() {
  // The press is kept here because a frame may pass without a physics step; physicsStep uses it
  // up.
  if (Input::current().key("Space", ActionEvent::Down)) jumpWanted_ = true;
}

void RigidbodyWalker::checkGround() {
  CapsuleCollider* shape = capsule.get();
  if (!shape) {
    grounded_ = false;
    return;
  }
  // A slightly thinner sphere from the centre of the capsule's lower cap, so
  // walls do not count as ground; it reaches groundCheckDistance below the feet.
  float radius = shape->radius() * 0.9f;
  // The centre of the lower cap: with height 1.8 and radius 0.3 the offset is 0.3 - 0.9 = -0.6 m
  // from the capsule's centre.
  Vec3 lowCentre = transform().transformPoint(shape->center()) +
                   Vec3::up() * (shape->radius() - shape->height() * 0.5f);
  RaycastHit hit;
  // Leaves out the player's whole layer, so the cast does not hit the player's own capsule; other
  // objects on that layer do not count as ground either.
  int mask = ~(1 << gameObject().layer());
  // With radius 0.3 the sphere has 0.27 and starts 0.03 m above the feet. It travels 0.03 + 0.1 +
  // 0.02 = 0.15 m and so ends 0.12 m below them.
  grounded_ = Physics::sphereCast(lowCentre, radius, Vec3::down(), hit,
                                  shape->radius() - radius + groundCheckDistance + 0.02f, mask,
                                  QueryTriggerInteraction::Ignore);
}

void RigidbodyWalker::physicsStep() {
  Rigidbody* body = body_.get();
  if (!body) return;
  checkGround();
  Input& input = Input::current();
  // Opposite keys held together cancel to 0.
  float ahead = (input.key("W", ActionEvent::Press) ? 1.0f : 0.0f) - (input.key("S", ActionEvent::Press) ? 1.0f : 0.0f);
  float side = (input.key("D", ActionEvent::Press) ? 1.0f : 0.0f) - (input.key("A", ActionEvent::Press) ? 1.0f : 0.0f);
  // Running needs net forward movement: Left Ctrl with S, or with a strafe key alone, has no
  // effect. Once running, the factor speeds up the strafe as well.
  running_ = input.key("Left Ctrl", ActionEvent::Press) && ahead > 0;
  float factor = running_ ? runMultiplier : 1.0f;
  Vec3 move = transform().forward() * (ahead * (ahead >= 0 ? forwardSpeed : backwardSpeed) * factor) +
              transform().right() * (side * strafeSpeed * factor);
  // The vertical part is carried over so that falls and jumps go on. The horizontal parts are
  // replaced each step, so a sideways push from outside does not last.
  Vec3 v = body->velocity();
  v.x = move.x;
  v.z = move.z;
  // Just after take-off the cast can still reach the ground, so the jump ends only when the body
  // is no longer rising.
  if (grounded_ && jumping_ && v.y <= 0) jumping_ = false;
  if (grounded_ && jumpWanted_) {
    v.y = jumpSpeed;
    jumping_ = true;
  }
  // Cleared even when no jump happened, so a press made in the air is dropped rather than saved
  // for the landing.
  jumpWanted_ = false;
  body->setVelocity(v);
}

// ---------------------------------------------------------------- PlayerWalk

void PlayerWalk::describe(Describe<PlayerWalk>& d) {
  using P = PlayerWalk;
  d.field("timer", &P::timer)
      .field("timerJump", &P::timerJump)
      .field("waitTimeWalk", &P::waitTimeWalk, Range::above(0))
      .field("waitTimeRun", &P::waitTimeRun, Range::above(0))
      .field("waitJump", &P::waitJump, Range::atLeast(0))
      .field("audioWalk", &P::audioWalk)
      .field("audioRun", &P::audioRun)
      .field("audioJump", &P::audioJump)
      .field("audioLanding", &P::audioLanding)
      .field("player", &P::player)
      .field("PlBehaviorListr", &P::PlBehaviorListr)
      .field("run", &P::run)
      .field("jump", &P::jump)
      .field("jumpPlay", &P::jumpPlay)
      .field("playerHealth", &P::playerHealth);
}

void PlayerWalk::physicsStep() {
  RigidbodyWalker* walker = player.get();
  if (!walker || !aliveHealth(playerHealth)) return;
  float step = Time::deltaTime();
  timer += step;
  timerJump += step;
  // The run state comes from the behaviour listener, not from the walker's own Running().
  run = PlBehaviorListr && PlBehaviorListr->MovementState == PlayerBehavior::Run;
  float speed = walker->Velocity().magnitude();

  if (!run) {
    // The timer keeps counting while the player stands, so after a pause longer than the wait the
    // first step sounds at once.
    if (timer >= waitTimeWalk && speed > 0.1f && !walker->Jumping()) {
      timer = 0;
      playSound(audioWalk);
    }
  } else if (walker->Grounded() && timer >= waitTimeRun && speed > 0.1f) {
    timer = 0;
    playSound(audioRun);
  }

  // jump stays set after the walker's own flag clears, until the landing below resets it; jumpPlay
  // lets the take-off sound play once per jump.
  if (walker->Jumping() || jump) {
    jump = true;
    if (!jumpPlay) {
      timerJump = 0;
      playSound(audioJump);
      jumpPlay = true;
    }
  }
  // The wait is needed because the ground check can still succeed right after take-off, which
  // would sound the landing immediately.
  if (timerJump >= waitJump && jumpPlay && walker->Grounded()) {
    playSound(audioLanding);
    jump = false;
    jumpPlay = false;
  }
}

// ---------------------------------------------------------------- PlayerSitDown

void PlayerSitDown::describe(Describe<PlayerSitDown>& d) {
  using P = PlayerSitDown;
  d.field("cameraPlayer", &P::cameraPlayer)
      .field("posSitDown", &P::posSitDown)
      .field("posStandtUp", &P::posStandtUp)
      .field("GunColUp", &P::GunColUp)
      .field("GunColDown", &P::GunColDown)
      .field("StandUp", &P::StandUp)
      .field("SitDown", &P::SitDown)
      .field("inTunnel", &P::inTunnel)
      .field("stateSitDown", &P::stateSitDown)
      .field("SetPositionSit", &P::SetPositionSit)
      .field("playerVector", &P::playerVector)
      .field("playerHealth", &P::playerHealth)
      .field("player", &P::player)
      .op("ChangingInTunnel", &P::ChangingInTunnel);
}

// Two flags make four phases. SetPositionSit tells that the body is lowered, stateSitDown that the
// camera has reached the bottom. Lowered without the bottom reached is going down, both is
// crouched, stateSitDown alone is rising, neither is standing.
void PlayerSitDown::frameUpdate() {
  Transform* camera = cameraPlayer.get();
  if (!camera || !posSitDown || !posStandtUp || !aliveHealth(playerHealth)) return;
  Transform& body = player ? player->transform() : transform();
  bool shift = Input::current().key("Left Shift", ActionEvent::Down);
  float dt = Time::deltaTime();
  auto setCapsules = [&](bool sitting) {
    if (GunColUp) GunColUp->setActive(!sitting);
    if (GunColDown) GunColDown->setActive(sitting);
    if (SitDown) SitDown->setEnabled(sitting);
    if (StandUp) StandUp->setEnabled(!sitting);
  };

  // Read before the body shifts. The camera is later put back from this copy, so one that rides on
  // the body does not jump by kBodyDrop but glides at kCameraSpeed.
  playerVector = camera->position();
  if (shift && !stateSitDown && !SetPositionSit) {
    SetPositionSit = true;
    body.translate(Vec3::down() * kBodyDrop);
  }
  // Rising waits until the camera has reached the bottom and the player is out of the tunnel. The
  // body goes up by the same amount it went down, so repeated crouches do not drift.
  if (!shift && !inTunnel && stateSitDown && SetPositionSit) {
    SetPositionSit = false;
    body.translate(Vec3::up() * kBodyDrop);
  }
  if (SetPositionSit) {
    // At 4 m/s a gap of 0.6 m takes 0.15 seconds. Heights alone are compared, so the markers'
    // sideways position does not matter.
    if (camera->position().y > posSitDown->position().y) {
      playerVector.y -= kCameraSpeed * dt;
    } else {
      stateSitDown = true;
      // The walker gets the crouched capsule once the camera arrives, although the colliders are
      // swapped from the first frame. Until then its ground check measures the standing shape.
      if (player) player->setCapsule(SitDown.get());
    }
    camera->setPosition(playerVector);
    setCapsules(true);
    // Without this return a crouched player, with stateSitDown set, would also run the rising
    // branch and have the standing capsule switched back on.
    return;
  }
  if (stateSitDown) {
    if (camera->position().y < posStandtUp->position().y) {
      playerVector.y += kCameraSpeed * dt;
    } else {
      stateSitDown = false;
      if (player) player->setCapsule(StandUp.get());
    }
    camera->setPosition(playerVector);
    setCapsules(false);
  }
}

// ---------------------------------------------------------------- PlayerCollisionDetection

void PlayerCollisionDetection::collisionEnter(const Collision& collision) {
  SceneObject* other = collision.gameObject();
  if (!other || !other->compareTag("BuildingBlock")) return;
  Vec3 centre = transform().position();
  // One body can own several colliders in reach; the list makes sure it gets the impulse once.
  std::vector<Rigidbody*> pushed;
  for (Collider* c : Physics::overlapSphere(centre, kReach)) {
    Rigidbody* body = c->attachedRigidbody();
    if (!body || std::find(pushed.begin(), pushed.end(), body) != pushed.end()) continue;
    pushed.push_back(body);
  }
  // Bodies are gathered within kReach, 1 m, while the falloff spans kPushRadius, 2.5 m, so those
  // near the edge of the reach still get a push.
  for (Rigidbody* body : pushed) body->addExplosionForce(kPushForce, centre, kPushRadius, 1.0f, ForceMode::Impulse);
}

// ---------------------------------------------------------------- WalkerLook

void WalkerLook::describe(Describe<WalkerLook>& d) {
  d.field("_look", &WalkerLook::_look).field("camera", &WalkerLook::camera).field("playerHealth", &WalkerLook::playerHealth);
}

void WalkerLook::onStart() {
  if (Transform* eye = camera.get()) _look.Init(transform(), *eye);
}

void WalkerLook::frameUpdate() {
  Transform* eye = camera.get();
  if (!eye) return;
  _look.UpdateCursorLock();
  // A stopped clock or a dead player freezes the view, while the cursor lock above keeps being
  // updated.
  if (Time::timeScale() > 0.0f && aliveHealth(playerHealth)) _look.LookRotation(transform(), *eye);
}

void WalkerLook::onDisabled() {
  // Gives the mouse back when the component goes off, provided this look was set to lock it.
  if (_look.lockCursor)
    if (Input* input = world().findSystem<Input>()) input->setMouseCaptured(false);
}

GS_REGISTER_COMPONENT(RigidbodyWalker)
GS_REGISTER_COMPONENT(PlayerWalk)
GS_REGISTER_COMPONENT(PlayerSitDown)
GS_REGISTER_COMPONENT(PlayerCollisionDetection)
GS_REGISTER_COMPONENT(WalkerLook)

}  // namespace gs
