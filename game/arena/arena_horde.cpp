// ArenaHorde: the Arena's endless fight.
#include "game/arena/arena_horde.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"
#include "game/ai/ai_waypoint_network.h"
#include "game/ai/ai_zombie_state_machine.h"
#include "game/arena/arena_drop.h"
#include "game/player/character_manager.h"

namespace gs {

namespace {
// Keeps a roster of zombies filled up to a size that grows with the kills. onStart gathers the
// scene's zombies, routes and player and settles the limits. Each frame then walks members_, notes
// new deaths, clears bodies whose time is up and calls spawn() until the roster is full again. A
// body still lying counts as a member, so its replacement waits until it is removed. The running
// number spawned_ decides a newcomer's kind and heading and where the search for its place begins,
// so nothing here is drawn at random.
constexpr int kPlaceAttempts = 64;       // route spots tried for one newcomer
constexpr float kSnapDistance = 3.0f;    // metres from a route spot to the mesh
constexpr double kGoldenStep = 0.6180339887;  // spreads any number of spots evenly along a loop
}  // namespace

void ArenaHorde::describe(Describe<ArenaHorde>& d) {
  d.field("size", &ArenaHorde::size, Range::atLeast(0))
      .field("maxSize", &ArenaHorde::maxSize)
      .field("growEvery", &ArenaHorde::growEvery, Range::atLeast(0))
      .field("corpseSeconds", &ArenaHorde::corpseSeconds, Range::atLeast(0))
      .field("spawnClearance", &ArenaHorde::spawnClearance, Range::atLeast(0))
      .field("variants", &ArenaHorde::variants)
      .field("drop", &ArenaHorde::drop)
      .field("dropEvery", &ArenaHorde::dropEvery, Range::atLeast(0))
      .field("dropSeconds", &ArenaHorde::dropSeconds, Range::above(0))
      .field("dropBlinkSeconds", &ArenaHorde::dropBlinkSeconds, Range::atLeast(0));
}

void ArenaHorde::onStart() {
  for (AIZombieStateMachine* z : world().findObjectsOfType<AIZombieStateMachine>())
    members_.push_back({Ref<AIZombieStateMachine>(z), Ref<SceneObject>(&z->transform().root().gameObject())});
  for (AIWaypointNetwork* n : world().findObjectsOfType<AIWaypointNetwork>()) networks_.push_back(n);
  player_.reset(world().findObjectOfType<CharacterManager>());
  // A size above the scene's count is left as it is; the first frameUpdate spawns the difference.
  if (size <= 0) size = static_cast<int>(members_.size());
  // Keeps size <= maxSize, so the std::min in frameUpdate can never shrink the horde.
  maxSize = std::max(maxSize, size);
  if (!(dropSeconds > 0)) {
    logs("ArenaHorde: dropSeconds must be above 0, not ", dropSeconds, "; drops wait 60 s");
    dropSeconds = 60.0f;
  }
  // Must follow the repair of dropSeconds, which is the upper limit here: std::clamp needs its
  // lower limit not to exceed its upper one.
  dropBlinkSeconds = std::clamp(dropBlinkSeconds, 0.0f, dropSeconds);
  if (networks_.empty() || variants.empty()) log("ArenaHorde: no patrol routes or zombie kinds; the horde does not grow back");
}

// Leaves out bodies still lying, unlike members_.size(). A zombie killed since the last
// frameUpdate still counts, as diedAt is set there.
int ArenaHorde::alive() const {
  int n = 0;
  for (const Member& m : members_)
    if (m.zombie && m.diedAt < 0) ++n;
  return n;
}

void ArenaHorde::frameUpdate() {
  double now = world().time().time;
  for (auto it = members_.begin(); it != members_.end();) {
    Member& m = *it;
    if (!m.zombie) {  // removed by someone else
      it = members_.erase(it);
      continue;
    }
    // The diedAt test lets each death count once, though the body stays in the list for many
    // frames.
    if (m.diedAt < 0 && m.zombie->health() <= 0) {
      m.diedAt = now;
      ++kills_;
      if (growEvery > 0 && kills_ % growEvery == 0) size = std::min(size + 1, maxSize);
      // Decided at the death, because kills_ may have moved on by the time the body goes. With
      // dropEvery 8, the 8th and 16th kills leave a drop.
      m.leavesDrop = !drop.empty() && dropEvery > 0 && kills_ % dropEvery == 0;
    }
    if (m.diedAt >= 0 && now - m.diedAt >= corpseSeconds) {
      // Comes before the destroy, since the place is read from the body.
      if (m.leavesDrop) leaveDrop(m.zombie->transform().position());
      if (m.root) world().destroy(m.root.get());
      it = members_.erase(it);
      continue;
    }
    ++it;
  }
  if (networks_.empty() || variants.empty()) return;
  // When spawn() finds no place the loop ends for this frame and tries again in the next.
  while (static_cast<int>(members_.size()) < size)
    if (!spawn()) break;
}

void ArenaHorde::leaveDrop(Vec3 where) {
  // On the ground under the body (its root may hang above a slope or a step).
  NavMeshHit hit;
  // With no mesh within reach the drop stays at the body's own position.
  if (NavMesh::samplePosition(where, hit, kSnapDistance)) where = hit.position;
  std::string why;
  SceneObject* left = SceneLoader::instantiate(world(), drop, where, Quat::identity(), nullptr, &why);
  if (!left) {
    logs("ArenaHorde: cannot leave a ", drop, ": ", why);
    drop.clear();  // it would fail again at every drop
    return;
  }
  auto& expiry = left->addComponent<ArenaDrop>();
  expiry.lifetime = dropSeconds;
  expiry.blinkSeconds = dropBlinkSeconds;
}

bool ArenaHorde::spotFor(int index, Vec3& at, AIWaypointNetwork*& network) const {
  network = networks_[static_cast<std::size_t>(index) % networks_.size()];
  std::vector<Vec3> points;
  for (const Ref<Transform>& w : network->Waypoints)
    if (w) points.push_back(w->position());
  if (points.empty()) return false;
  // Turns the index into a place on the closed loop of waypoints: the whole part picks the leg,
  // the fraction the way along it. With 4 points, index 1 gives 0.618 * 4 = 2.47, so 47% of the
  // way from point 2 to point 3; index 3 gives 3.42, on the leg from point 3 back to point 0.
  double along = std::fmod(static_cast<double>(index) * kGoldenStep, 1.0) * static_cast<double>(points.size());
  std::size_t leg = static_cast<std::size_t>(along) % points.size();
  float t = static_cast<float>(along - std::floor(along));
  Vec3 a = points[leg], b = points[(leg + 1) % points.size()];
  NavMeshHit hit;
  if (!NavMesh::samplePosition(a + (b - a) * t, hit, kSnapDistance)) return false;
  at = hit.position;
  return true;
}

bool ArenaHorde::spawn() {
  Vec3 playerAt = player_ ? player_->transform().position() : Vec3{};
  for (int attempt = 0; attempt < kPlaceAttempts; ++attempt) {
    // Steps on by 7 to try other routes and spots. With 3 routes and spawned_ at 4, the attempts
    // use 4, 11, 18 and so routes 1, 2, 0.
    int index = spawned_ + attempt * 7;
    Vec3 at;
    AIWaypointNetwork* network = nullptr;
    if (!spotFor(index, at, network)) continue;
    if (player_ && distance(at, playerAt) < spawnClearance) continue;
    // Chosen by spawned_, not index, so that rejected spots do not upset the turn of the kinds.
    const std::string& kind = variants[static_cast<std::size_t>(spawned_) % variants.size()];
    std::string why;
    SceneObject* root = SceneLoader::instantiate(world(), kind, at,
                                                 Quat::euler(0, static_cast<float>((spawned_ * 73) % 360), 0),
                                                 nullptr, &why);
    // Raised before the name and patrol mode are set: the first newcomer is "Zombie 1" without
    // random patrol, the second "Zombie 2" with it.
    ++spawned_;
    auto* z = root ? root->getComponentInChildren<AIZombieStateMachine>() : nullptr;
    if (!z) {
      logs("ArenaHorde: cannot add a ", kind, ": ", root ? "it has no zombie state machine" : why);
      if (root) world().destroy(root);
      variants.clear();  // a broken kind would fail again every frame
      return false;
    }
    root->setName("Zombie " + std::to_string(spawned_));
    // The newcomer patrols the route it was placed on.
    z->_waypointNetwork.reset(network);
    z->_randomPatrol = spawned_ % 2 == 0;
    members_.push_back({Ref<AIZombieStateMachine>(z), Ref<SceneObject>(root)});
    return true;
  }
  // Logged once only, since frameUpdate asks again every frame while the horde is short.
  if (!noRoomLogged_) log("ArenaHorde: no place on the patrol routes for another zombie");
  noRoomLogged_ = true;
  return false;
}

GS_REGISTER_COMPONENT(ArenaHorde)

}  // namespace gs
