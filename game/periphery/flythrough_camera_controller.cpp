// The introductory camera flight.
#include "game/periphery/flythrough_camera_controller.h"

#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/services/ui_animation.h"

namespace gs {

// Flies a camera along two point paths by tweening one fraction, percentage, towards 1. onStart
// blanks the player's camera and queues the move, SlideTo starts the tween, and the tween reports
// back to SlidePercentage and CompleteAniamtion by name, using the same strings that describe
// registers. drawInterface turns the fraction into a position and a view direction, and completion
// undoes the blanking and destroys the flight object.
GS_REGISTER_COMPONENT(FlythroughCameraController)

void FlythroughCameraController::describe(Describe<FlythroughCameraController>& d) {
  using F = FlythroughCameraController;
  d.field("movePath", &F::movePath)
      .field("lookPath", &F::lookPath)
      .field("lookTarget", &F::lookTarget)
      .field("percentage", &F::percentage, Range{0, 1})
      .field("redPosition", &F::redPosition)
      .field("bluePosition", &F::bluePosition)
      .field("greenPosition", &F::greenPosition)
      .field("FlayingCamera", &F::FlayingCamera)
      .field("playerCamera", &F::playerCamera)
      .field("staytimeflycamera", &F::staytimeflycamera, Range::atLeast(0))
      .field("cameraFarplan", &F::cameraFarplan)
      .op("moveCAmera", &F::moveCAmera)
      .op("SlideTo", &F::SlideTo)
      .op("SlidePercentage", &F::SlidePercentage)
      .op("StartAnimation", &F::StartAnimation)
      .op("CompleteAniamtion", &F::CompleteAniamtion);
}

std::vector<Vec3> pathPoints(const std::vector<Ref<SceneObject>>& points) {
  std::vector<Vec3> out;
  // Missing points shorten the result, so drawInterface tests the size of the returned list and
  // not that of the scene's list.
  for (const auto& p : points)
    if (SceneObject* o = p.get()) out.push_back(o->transform().position());
  return out;
}

void FlythroughCameraController::onCreated() {
  // The flight drives the screen; the interface waits for it.
  if (enabled()) UIAnimation::setAutoAnimation(false);
}

void FlythroughCameraController::onStart() {
  if (SceneObject* main = world().find("Main Camera")) playerCamera.reset(main->getComponent<Camera>());
  if (Camera* c = playerCamera.get()) {
    c->farClipPlane = kFlightFarClip;
    // The flight's picture covers the player's whole view: the player's
    // camera draws nothing under it rather than the town a second time.
    playerLayers_ = c->cullingMask;
    // The mask has to be saved before this line; in the other order the empty mask would be
    // restored and the player's camera would stay blank.
    c->cullingMask = LayerMask{0};
    // Records that playerLayers_ now holds a real mask, so that completion does not write the
    // member's default onto a camera that was not blanked here.
    flying_ = true;
  }
  invoke("moveCAmera", staytimeflycamera);
}

void FlythroughCameraController::moveCAmera() { SlideTo(1.0f); }

void FlythroughCameraController::SlideTo(float position) {
  // Ends an earlier slide first, so that two tweens do not both write percentage.
  Tweens::stop(gameObject());
  StartAnimation();
  // The duration is fixed whatever the distance: a slide from 0.5 to 1 takes the same ten seconds
  // as one from 0 to 1, at half the pace.
  Tweens::value(gameObject(), percentage, position, kFlightSeconds,
                {.onUpdate = "SlidePercentage", .onComplete = "CompleteAniamtion"});
}

void FlythroughCameraController::SlidePercentage(float p) { percentage = p; }

void FlythroughCameraController::StartAnimation() { log("start animation"); }

void FlythroughCameraController::CompleteAniamtion() {
  if (Camera* c = playerCamera.get()) {
    c->farClipPlane = static_cast<float>(cameraFarplan);
    if (flying_) c->cullingMask = playerLayers_;
  }
  flying_ = false;
  if (SceneObject* flight = FlayingCamera.get()) world().destroy(flight);
}

void FlythroughCameraController::drawInterface() {
  const std::vector<Vec3> move = pathPoints(movePath), look = pathPoints(lookPath);
  // A path needs two points; with fewer the object keeps its position.
  if (move.size() >= 2) Tweens::putOnPath(gameObject(), move, percentage);
  if (look.size() >= 2) {
    if (SceneObject* target = lookTarget.get()) Tweens::putOnPath(*target, look, percentage);
    // Aimed after the move above, because the direction depends on where the object now stands.
    gameObject().transform().lookAt(Tweens::pointOnPath(look, percentage));
  }
}

}  // namespace gs
