// The navigation system: mesh build and cache on scene load, mesh queries,
// and the crowd that moves the agents (see navigation_system.h).
#include "engine/nav/navigation_system.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_build.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/shape_geometry.h"

namespace gs {

using nav_detail::NavMeshPtr;

namespace {

// Turns the scene's static colliders into a Detour mesh, answers point, path and ray queries on
// it, and moves the registered agents over it with a Detour crowd. build() makes the mesh, or
// reads it from the cache, then sets up the query and crowd and places the agents already known.
// An agent's record outlives its crowd slot, so agents may register before a mesh exists and keep
// their targets through a rebuild. animate() then runs each frame: it takes in transform changes,
// updates the crowd, applies velocity overrides and writes transforms and views back.
constexpr int kMaxAgents = 1024;
// Bounds both the polygons of a path and the corners of its straight line. A calculated path that
// needs more polygons is cut off and comes out as partial.
constexpr int kMaxPathPolys = 256;
// How far from the agent's feet its position is searched on the mesh, metres.
constexpr float kPlacementExtents[3] = {2.0f, 4.0f, 2.0f};
// A transform moved further than this by code re-places its agent; shorter
// moves slide it along the mesh, keeping its path. Metres.
constexpr float kSlideLimit = 2.0f;

struct CrowdDeleter {
  void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};
struct QueryDeleter {
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

void toArray(Vec3 v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
Vec3 fromArray(const float* a) { return {a[0], a[1], a[2]}; }

// An area mask of -1 has bit 0 set and lets polygons through. A mask of 2 gives 2 & 1 = 0, so the
// include flags are 0 and Detour passes no polygon.
dtQueryFilter filterFor(int areaMask) {
  dtQueryFilter f;
  // Area 0 ("Walkable") is the only one; a mask without it finds nothing.
  f.setIncludeFlags((areaMask & 1) ? 0xffff : 0);
  f.setExcludeFlags(0);
  return f;
}

// Padded to 16 digits, so every name has the same length: 255 becomes 00000000000000ff. The
// buffer's 17th byte holds the terminating zero.
std::string hexOf(std::uint64_t h) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

// "Level 1/a" becomes "Level_1_a". Different names can end up the same, which does no harm in a
// cache path because the geometry hash follows the name. The cast is needed because isalnum is
// undefined for negative char values.
std::string fileSafe(const std::string& name) {
  std::string out;
  for (char c : name) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
  return out.empty() ? "scene" : out;
}

}  // namespace

struct NavigationSystem::Impl {
  // Members are destroyed in reverse order, so the crowd and the query go before the mesh they
  // point into. Keep the mesh declared first.
  NavMeshPtr mesh;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd;

  struct AgentRecord {
    NavMeshAgent* agent = nullptr;
    // -1 while the agent is not in the crowd: before a mesh exists, off the mesh, or when the
    // crowd is full.
    int slot = -1;
    bool hasTarget = false;
    // The polygon the target was snapped to. animate() compares it with the last polygon of the
    // corridor to tell a complete path from a partial one.
    dtPolyRef targetRef = 0;
    // Feet position as of the system's last write to the transform. A difference seen at the next
    // update means that other code moved the object.
    Vec3 lastWritten;
    // Holds for one crowd update: animate() clears it once the velocity has been applied.
    bool hasOverride = false;
    Vec3 overrideVelocity;
    bool warnedOffMesh = false;
    AgentView view;
    // Remaining distance, measured on demand once per update.
    mutable bool remainingKnown = false;
    // Valid only while remainingKnown is set. A new request and each crowd update clear that flag.
    mutable float remaining = kInfinity;
  };
  // Records keep their address while others come and go, which view() relies on when it hands out
  // a pointer into one.
  std::unordered_map<const NavMeshAgent*, AgentRecord> agents;
  // Holds exactly the keys of `agents`; addAgent() and removeAgent() change both together. The
  // loops look records up with operator[], which would create one with a null agent if the two
  // ever differed.
  std::vector<NavMeshAgent*> order;  // agents by identity, for a stable update order
  mutable std::vector<float> cornerScratch;  // remainingOf's straight path, kept between calls

  bool ready() const { return mesh && query && crowd; }

  dtCrowdAgentParams paramsOf(const NavMeshAgent& a) const {
    dtCrowdAgentParams p{};
    p.radius = a.radius();
    p.height = a.height();
    p.maxAcceleration = a.acceleration();
    // A stopped agent keeps its slot and target and only loses its speed, so it can go on later
    // without a new request.
    p.maxSpeed = a.isStopped() ? 0.0f : a.speed();
    // Both ranges grow with the agent: a radius of 0.5 looks 6 metres around for neighbours and
    // optimises its path over 15.
    p.collisionQueryRange = a.radius() * 12.0f;
    p.pathOptimizationRange = a.radius() * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    // Index of the careful avoidance setting that build() stores in the crowd.
    p.obstacleAvoidanceType = 1;
    p.queryFilterType = 0;
    return p;
  }

  // The crowd works with the point on the ground, while the transform sits baseOffset above it.
  // Every write to the transform adds the offset back.
  Vec3 feetOf(const NavMeshAgent& a) const {
    return a.transform().position() - Vec3::up() * a.baseOffset();
  }

  bool nearest(Vec3 p, const float* extents, dtPolyRef& ref, Vec3& out, int areaMask = -1) const {
    if (!query) return false;
    float c[3], n[3];
    toArray(p, c);
    dtQueryFilter f = filterFor(areaMask);
    // Detour reports success with a zero reference when the search box holds no matching polygon,
    // so the status alone is not enough. The extents are half sizes: 2, 4, 2 searches a box of 4
    // by 8 by 4 metres.
    if (dtStatusFailed(query->findNearestPoly(c, extents, &f, &ref, n)) || !ref) return false;
    out = fromArray(n);
    return true;
  }

  // Puts an agent into the crowd at the mesh point nearest its feet.
  void place(AgentRecord& r) {
    // Does nothing without a mesh or for an agent already placed, so addAgent(), build() and
    // animate() can call it without checking first.
    if (!ready() || r.slot >= 0) return;
    NavMeshAgent& a = *r.agent;
    dtPolyRef ref;
    Vec3 at;
    if (!nearest(feetOf(a), kPlacementExtents, ref, at)) {
      if (!r.warnedOffMesh) logs("NAV: ", a.gameObject().name(), " is not on the navigation mesh");
      // animate() tries again every frame, so the flag keeps the message to one until the agent
      // has been placed.
      r.warnedOffMesh = true;
      return;
    }
    float pos[3];
    toArray(at, pos);
    dtCrowdAgentParams p = paramsOf(a);
    r.slot = crowd->addAgent(pos, &p);
    if (r.slot < 0) {
      logs("NAV: the crowd is full (", kMaxAgents, " agents); ", a.gameObject().name(), " stands still");
      return;
    }
    r.warnedOffMesh = false;
    if (a.updatePosition()) a.transform().setPosition(at + Vec3::up() * a.baseOffset());
    // Read back through the transform instead of taken from `at`, so rounding in the round trip
    // does not look like a move by other code.
    r.lastWritten = feetOf(a);
    r.view = AgentView{};
    r.view.onMesh = true;
    r.view.position = at;
    r.view.steeringTarget = at;
    // A new slot starts without a target, so an agent that had one before a rebuild or a
    // re-placing asks for its destination again.
    if (r.hasTarget) request(r, a.destination());
  }

  // Leaves hasTarget alone, so the next place() resumes the journey. A caller that wants the
  // target forgotten clears it itself, as warpAgent() does.
  void unplace(AgentRecord& r) {
    if (r.slot >= 0 && crowd) crowd->removeAgent(r.slot);
    r.slot = -1;
    r.view.onMesh = false;
  }

  bool request(AgentRecord& r, Vec3 target) {
    if (!ready() || r.slot < 0) return false;
    dtPolyRef ref;
    Vec3 at;
    // The target becomes the nearest mesh point allowed by the agent's area mask. Nothing in the
    // record changes until the crowd accepts the request, so a failure leaves the earlier target
    // in force.
    if (!nearest(target, kPlacementExtents, ref, at, r.agent->areaMask())) return false;
    float pos[3];
    toArray(at, pos);
    if (!crowd->requestMoveTarget(r.slot, ref, pos)) return false;
    r.hasTarget = true;
    r.targetRef = ref;
    r.remainingKnown = false;
    // The crowd only searches for the path during its update. Until then remainingOf() answers
    // infinity, so the agent is not taken for arrived on the strength of its old path.
    r.view.pathPending = true;
    return true;
  }

  // Whether the agent's way to its target is at most `limit` long. The way
  // never beats the straight line to its end (the corridor keeps the target
  // on its last polygon, where the way ends), so an agent farther off than
  // that needs no walk along its path; the margin covers float rounding.
  bool remainingWithin(const AgentRecord& r, float limit) const {
    // The slot must be valid here; animate() makes sure of it before calling. With a limit of 2
    // the quick test lets through straight distances up to 2.003, and the exact length decides
    // from there.
    const dtPathCorridor& c = crowd->getAgent(r.slot)->corridor;
    if (dtVdist(c.getPos(), c.getTarget()) > limit * 1.001f + 1e-3f) return false;
    return remainingOf(r) <= limit;
  }

  // Gives 0 without a target and infinity while the path is pending. Although const, it writes the
  // record's cached distance and the shared scratch buffer, so calls must not overlap on different
  // threads.
  float remainingOf(const AgentRecord& r) const {
    if (!ready() || r.slot < 0 || !r.hasTarget) return 0;
    if (r.view.pathPending) return kInfinity;
    if (r.remainingKnown) return r.remaining;
    const dtCrowdAgent* ag = crowd->getAgent(r.slot);
    const dtPathCorridor& c = ag->corridor;
    std::vector<float>& corners = cornerScratch;
    corners.resize(kMaxPathPolys * 3);
    int n = 0;
    float total = 0;
    if (c.getPathCount() > 0 &&
        dtStatusSucceed(query->findStraightPath(c.getPos(), c.getTarget(), c.getPath(), c.getPathCount(),
                                                corners.data(), nullptr, nullptr, &n, kMaxPathPolys))) {
      Vec3 prev = fromArray(c.getPos());
      // The first corner is normally the start itself and adds nothing. Corners (0,0,0), (3,0,0),
      // (3,0,4) give 0 + 3 + 4 = 7.
      for (int i = 0; i < n; ++i) {
        Vec3 p = fromArray(&corners[i * 3]);
        total += distance(prev, p);
        prev = p;
      }
    }
    r.remaining = total;
    r.remainingKnown = true;
    return total;
  }
};

NavigationSystem::NavigationSystem(World& world) : world_(world), impl_(std::make_unique<Impl>()) {}

// Agents may outlive the system, so their pointers back to it are cleared. The const_cast is
// needed because the map's keys are pointers to const.
NavigationSystem::~NavigationSystem() {
  for (auto& [a, r] : impl_->agents) const_cast<NavMeshAgent*>(a)->system_ = nullptr;
}

// Returns the first problem found, or an empty string when all is well. The float tests are
// written as negations so that NaN, which fails every comparison, is rejected too.
std::string NavMeshBuildSettings::validate() const {
  auto bad = [](const char* what, float v, const char* range) {
    return std::string(what) + " " + std::to_string(v) + " is outside " + range;
  };
  if (!(agentRadius > 0)) return bad("agentRadius", agentRadius, "(> 0)");
  if (!(agentHeight > 0)) return bad("agentHeight", agentHeight, "(> 0)");
  if (!(agentMaxClimb >= 0)) return bad("agentMaxClimb", agentMaxClimb, "(>= 0)");
  if (!(agentMaxSlope >= 0 && agentMaxSlope <= 90)) return bad("agentMaxSlope", agentMaxSlope, "(0..90)");
  if (!(cellSize > 0)) return bad("cellSize", cellSize, "(> 0)");
  if (!(cellHeight > 0)) return bad("cellHeight", cellHeight, "(> 0)");
  if (tileSize < 16 || tileSize > 256) return bad("tileSize", static_cast<float>(tileSize), "(16..256)");
  if (!(minRegionArea >= 0)) return bad("minRegionArea", minRegionArea, "(>= 0)");
  return "";
}

// Agents must leave while the crowd still exists, and the crowd and query must go before the mesh
// they point into. The records stay, so the next build() places the same agents again.
void NavigationSystem::clear() {
  for (auto& [a, r] : impl_->agents) impl_->unplace(r);
  impl_->crowd.reset();
  impl_->query.reset();
  impl_->mesh.reset();
  lastSource_ = NavMeshSource::None;
}

bool NavigationSystem::hasMesh() const { return impl_->mesh != nullptr; }

std::string NavigationSystem::build(const NavMeshBuildSettings& requested, const std::string& cacheKey) {
  auto started = std::chrono::steady_clock::now();
  // The old mesh goes first, so a build that fails leaves no mesh at all rather than one from the
  // previous scene.
  clear();
  settings_ = requested;
  if (std::string err = requested.validate(); !err.empty()) {
    logs("NAV: build settings: ", err, "; using the defaults");
    // One bad value replaces the whole set, including the layer mask, not just the field at fault.
    settings_ = NavMeshBuildSettings{};
  }

  // Static geometry: solid colliders without a body, not agents or players.
  nav_detail::Geometry geo;
  world_.forEachObject([&](SceneObject& o) {
    if (!o.activeInHierarchy() || o.destroyed()) return;
    int layer = o.layer();
    // The range check comes first because shifting a 32-bit value by 32 or more is undefined.
    // Layer 3 with mask 8 passes: 8 >> 3 is 1.
    if (layer < 0 || layer > 31 || !((static_cast<unsigned>(settings_.layerMask) >> layer) & 1u)) return;
    for (Collider* c : o.getComponents<Collider>()) {
      if (!c->isActiveAndEnabled() || c->isTrigger() || dynamic_cast<CharacterController*>(c)) continue;
      // The search through the parents also keeps out colliders on child objects of an agent or a
      // player, which move along with it.
      if (c->attachedRigidbody() || o.getComponentInParent<NavMeshAgent>() ||
          o.getComponentInParent<CharacterController>())
        continue;
      appendTriangles(*c, geo.vertices, geo.indices);
    }
  });

  // Taken after bad settings have been replaced, so it describes the mesh really built. Changed
  // geometry or settings lead to another file name, and deserialise() checks the hash again.
  std::uint64_t hash = nav_detail::hashOf(geo, settings_);
  // An empty cache key leaves the path empty, and the cache is then neither read nor written.
  lastCachePath_.clear();
  NavMeshPtr mesh;
  if (!cacheKey.empty()) {
    lastCachePath_ = dataDir() + "/navmesh/" + fileSafe(cacheKey) + "-" + hexOf(hash) + ".bin";
    // A missing file is the normal first run and goes straight to the build. One that cannot be
    // used is logged and then overwritten, as the new mesh has the same path.
    if (auto bytes = readFile(lastCachePath_)) {
      std::string why;
      mesh = nav_detail::deserialise(*bytes, hash, why);
      if (mesh) lastSource_ = NavMeshSource::Cache;
      else logs("NAV: cache ", lastCachePath_, " cannot be used (", why, "); building the mesh again");
    }
  }
  if (!mesh) {
    std::string why;
    mesh = nav_detail::buildNavMesh(geo, settings_, why);
    if (!mesh) {
      lastBuildMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
      return "NAV: no navigation mesh: " + why;
    }
    lastSource_ = NavMeshSource::Built;
    if (!lastCachePath_.empty()) {
      // The error code is not examined: if the directory cannot be made, the write below fails and
      // reports it. A failed write costs only the cache, and the mesh is used all the same.
      std::error_code ec;
      std::filesystem::create_directories(dataDir() + "/navmesh", ec);
      std::string err = writeFileAtomically(lastCachePath_, nav_detail::serialise(*mesh, hash));
      if (!err.empty()) logs("NAV: could not write the cache ", lastCachePath_, ": ", err);
    }
  }

  impl_->mesh = std::move(mesh);
  impl_->query.reset(dtAllocNavMeshQuery());
  impl_->crowd.reset(dtAllocCrowd());
  // The crowd's largest agent radius is at least 2 metres, leaving room for agents wider than the
  // build radius: 0.5 gives 2, 0.75 gives 3.
  if (!impl_->query || dtStatusFailed(impl_->query->init(impl_->mesh.get(), 4096)) || !impl_->crowd ||
      !impl_->crowd->init(kMaxAgents, std::max(2.0f, settings_.agentRadius * 4), impl_->mesh.get())) {
    clear();
    return "NAV: Detour could not set up queries and the crowd";
  }
  // Steering around each other: a cheap and a careful avoidance setting.
  dtObstacleAvoidanceParams fast{0.5f, 2.0f, 0.75f, 0.75f, 2.5f, 2.5f, 33, 5, 1, 1};
  // Differs from the first only in its last three values, which set how finely velocities are
  // sampled.
  dtObstacleAvoidanceParams good{0.5f, 2.0f, 0.75f, 0.75f, 2.5f, 2.5f, 33, 7, 2, 2};
  impl_->crowd->setObstacleAvoidanceParams(0, &fast);
  impl_->crowd->setObstacleAvoidanceParams(1, &good);
  // In identity order: the crowd's slots, and so the order it steers its
  // agents in, must not depend on where the agents were allocated.
  for (NavMeshAgent* a : impl_->order) impl_->place(impl_->agents[a]);
  lastBuildMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  return "";
}

// Without a surface component the default settings are used. A failed build is only logged: the
// scene runs on without a mesh, and queries return false.
void NavigationSystem::sceneLoaded(const Scene& scene) {
  NavMeshBuildSettings s;
  if (auto* surface = world_.findObjectOfType<NavMeshSurface>()) s = surface->buildSettings();
  std::string err = build(s, scene.name());
  if (!err.empty()) log(err);
}

// Unloading an additional scene leaves the mesh alone; only the active scene takes it along.
void NavigationSystem::sceneUnloading(const Scene& scene) {
  if (&scene == &world_.activeScene()) clear();
}

// Mesh queries.

bool NavigationSystem::samplePosition(Vec3 source, NavMeshHit& hit, float maxDistance, int areaMask) const {
  hit = NavMeshHit{};
  // A miss reports infinity, so a caller that ignores the result does not mistake the origin for a
  // mesh point.
  hit.position = Vec3{kInfinity, kInfinity, kInfinity};
  hit.distance = kInfinity;
  // The negated comparison turns away NaN as well as negative distances.
  if (!impl_->query || !(maxDistance >= 0) || !source.isFinite()) return false;
  float extents[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref;
  Vec3 at;
  if (!impl_->nearest(source, extents, ref, at, areaMask)) return false;
  float d = distance(source, at);
  // The search box reaches beyond the sphere of that radius. With maxDistance 1, a point 0.9 away
  // on both x and z lies in the box but is about 1.27 away, so it is refused.
  if (d > maxDistance + 1e-4f) return false;
  hit.position = at;
  hit.normal = Vec3::up();
  hit.distance = d;
  hit.mask = 1;
  hit.hit = true;
  return true;
}

bool NavigationSystem::calculatePath(Vec3 source, Vec3 target, int areaMask, NavMeshPath& path) const {
  // Cleared before anything can fail, so a false return never leaves the corners of an earlier
  // path.
  path.clear();
  if (!impl_->query) return false;
  dtPolyRef startRef, endRef;
  Vec3 start, end;
  if (!impl_->nearest(source, kPlacementExtents, startRef, start, areaMask) ||
      !impl_->nearest(target, kPlacementExtents, endRef, end, areaMask))
    return false;
  dtQueryFilter f = filterFor(areaMask);
  float s[3], e[3];
  toArray(start, s);
  toArray(end, e);
  std::vector<dtPolyRef> polys(kMaxPathPolys);
  int n = 0;
  dtStatus st = impl_->query->findPath(startRef, endRef, s, e, &f, polys.data(), &n, kMaxPathPolys);
  if (dtStatusFailed(st) || n == 0) return false;
  // When the target cannot be reached, Detour still succeeds and returns the way to the closest
  // polygon it found. Only the last polygon shows the difference.
  bool partial = polys[n - 1] != endRef;
  // The end has to lie on the last polygon reached for the straight path to stop there, so it is
  // pulled back from the target.
  if (partial) impl_->query->closestPointOnPoly(polys[n - 1], e, e, nullptr);
  std::vector<float> corners(kMaxPathPolys * 3);
  int nc = 0;
  impl_->query->findStraightPath(s, e, polys.data(), n, corners.data(), nullptr, nullptr, &nc, kMaxPathPolys);
  for (int i = 0; i < nc; ++i) path.corners.push_back(fromArray(&corners[i * 3]));
  path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return true;
}

bool NavigationSystem::raycast(Vec3 source, Vec3 target, NavMeshHit& hit, int areaMask) const {
  hit = NavMeshHit{};
  if (!impl_->query) return false;
  dtPolyRef startRef;
  Vec3 start;
  // Only the start is snapped to the mesh. The target is used as given and need not lie on it.
  if (!impl_->nearest(source, kPlacementExtents, startRef, start, areaMask)) return false;
  dtQueryFilter f = filterFor(areaMask);
  float s[3], e[3], normal[3] = {0, 0, 0};
  toArray(start, s);
  toArray(target, e);
  float t = 0;
  std::vector<dtPolyRef> polys(kMaxPathPolys);
  int n = 0;
  if (dtStatusFailed(impl_->query->raycast(startRef, s, e, &f, &t, normal, polys.data(), &n, kMaxPathPolys)))
    return false;
  // Detour sets t to the largest float when nothing is in the way, and to a fraction of the ray
  // when it meets an edge. From x = 0 to x = 8, t = 0.25 puts the hit at x = 2; a free ray is
  // clamped to 1 and ends at the target.
  bool blocked = t <= 1.0f;
  float tt = std::min(t, 1.0f);
  hit.position = start + (target - start) * tt;
  hit.normal = blocked ? fromArray(normal) : Vec3{};
  hit.distance = distance(start, hit.position);
  hit.mask = 1;
  hit.hit = blocked;
  return blocked;
}

std::size_t NavigationSystem::agentCount() const { return impl_->agents.size(); }

// Agents.

void NavigationSystem::addAgent(NavMeshAgent& agent) {
  // Adding an agent twice keeps its record and slot, and `fresh` prevents a second entry in the
  // order list.
  auto [it, fresh] = impl_->agents.try_emplace(&agent);
  it->second.agent = &agent;
  if (fresh) {
    impl_->order.insert(std::upper_bound(impl_->order.begin(), impl_->order.end(), &agent,
                                         [](const NavMeshAgent* x, const NavMeshAgent* y) { return x->id() < y->id(); }),
                        &agent);
  }
  agent.system_ = this;
  impl_->place(it->second);
}

void NavigationSystem::removeAgent(NavMeshAgent& agent) {
  auto it = impl_->agents.find(&agent);
  if (it == impl_->agents.end()) return;
  // The crowd slot is known only through the record, so it has to be released before the record is
  // erased.
  impl_->unplace(it->second);
  impl_->agents.erase(it);
  std::erase(impl_->order, &agent);
  agent.system_ = nullptr;
}

void NavigationSystem::agentParamsChanged(NavMeshAgent& agent) {
  auto it = impl_->agents.find(&agent);
  // An agent without a slot needs nothing here, because place() reads its parameters afresh.
  if (it == impl_->agents.end() || it->second.slot < 0) return;
  dtCrowdAgentParams p = impl_->paramsOf(agent);
  impl_->crowd->updateAgentParameters(it->second.slot, &p);
}

bool NavigationSystem::requestDestination(NavMeshAgent& agent, Vec3 target) {
  auto it = impl_->agents.find(&agent);
  if (it == impl_->agents.end()) return false;
  return impl_->request(it->second, target);
}

void NavigationSystem::resetAgentPath(NavMeshAgent& agent) {
  auto it = impl_->agents.find(&agent);
  if (it == impl_->agents.end()) return;
  Impl::AgentRecord& r = it->second;
  // Cleared even for an agent without a slot, or a later place() would request the old destination
  // again.
  r.hasTarget = false;
  r.targetRef = 0;
  r.view.pathPending = false;
  r.view.hasPath = false;
  r.view.status = NavMeshPathStatus::PathInvalid;
  if (r.slot >= 0) impl_->crowd->resetMoveTarget(r.slot);
}

bool NavigationSystem::warpAgent(NavMeshAgent& agent, Vec3 position) {
  auto it = impl_->agents.find(&agent);
  if (it == impl_->agents.end() || !impl_->ready()) return false;
  dtPolyRef ref;
  Vec3 at;
  // Checked before anything is changed, so a warp to a point off the mesh leaves the agent where
  // it was, with its path.
  if (!impl_->nearest(position, kPlacementExtents, ref, at)) return false;
  Impl::AgentRecord& r = it->second;
  impl_->unplace(r);
  r.hasTarget = false;
  // Written even if the agent does not let the system update its position, because place() takes
  // the starting point from the transform.
  agent.transform().setPosition(at + Vec3::up() * agent.baseOffset());
  impl_->place(r);
  return r.slot >= 0;
}

void NavigationSystem::setAgentVelocity(NavMeshAgent& agent, Vec3 v) {
  auto it = impl_->agents.find(&agent);
  if (it == impl_->agents.end() || !v.isFinite()) return;
  it->second.hasOverride = true;
  it->second.overrideVelocity = v;
  // Shown at once, so code that reads the velocity before the next update already sees the new
  // value.
  it->second.view.velocity = v;
}

// The pointer stays valid until the agent is removed, and its contents change with each update.
const NavigationSystem::AgentView* NavigationSystem::view(const NavMeshAgent& agent) const {
  auto it = impl_->agents.find(&agent);
  return it == impl_->agents.end() ? nullptr : &it->second.view;
}

float NavigationSystem::remainingDistance(const NavMeshAgent& agent) const {
  auto it = impl_->agents.find(&agent);
  return it == impl_->agents.end() ? kInfinity : impl_->remainingOf(it->second);
}

// The crowd's update, once per frame.
void NavigationSystem::animate(float frameSeconds) {
  if (!impl_->ready() || frameSeconds <= 0) return;
  dtCrowd& crowd = *impl_->crowd;
  dtNavMeshQuery& query = *impl_->query;
  const dtQueryFilter* filter = crowd.getFilter(0);

  // Follow transforms moved by code; brake stopped agents and those within
  // their stopping distance.
  std::vector<std::pair<Impl::AgentRecord*, Vec3>> overridden;
  for (NavMeshAgent* a : impl_->order) {
    Impl::AgentRecord& r = impl_->agents[a];
    if (r.slot < 0) {
      // Agents that were off the mesh get another try each frame, in case they have been moved
      // onto it.
      impl_->place(r);
      if (r.slot < 0) continue;
    }
    dtCrowdAgent* ag = crowd.getEditableAgent(r.slot);
    if (a->updatePosition()) {
      Vec3 feet = impl_->feetOf(*a);
      Vec3 moved = feet - r.lastWritten;
      // The limit is a squared length: 1e-8 stands for 0.1 millimetres, below which a difference
      // counts as rounding.
      if (moved.sqrMagnitude() > 1e-8f) {
        if (moved.magnitude() <= kSlideLimit) {
          float p[3];
          toArray(feet, p);
          // The corridor is moved along the mesh and keeps its path. The crowd holds the position
          // separately in npos, so both have to be brought into line.
          ag->corridor.movePosition(p, &query, filter);
          dtVcopy(ag->npos, ag->corridor.getPos());
        } else {
          impl_->unplace(r);
          impl_->place(r);
          if (r.slot < 0) continue;
          // Placing again may give another slot, so the old pointer must not be used any further.
          ag = crowd.getEditableAgent(r.slot);
        }
      }
    }
    dtCrowdAgentParams p = impl_->paramsOf(*a);
    // Only the speed drops to zero and the target stays. The parameters are made anew each frame,
    // so an agent pushed out of its stopping distance sets off again by itself. The path
    // measurement comes last because it costs the most.
    bool arrived = r.hasTarget && a->stoppingDistance() > 0 && !r.view.pathPending &&
                   ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
                   impl_->remainingWithin(r, a->stoppingDistance());
    if (arrived) p.maxSpeed = 0;
    if (!a->autoBraking()) p.updateFlags &= ~DT_CROWD_ANTICIPATE_TURNS;
    // An agent moved by root motion this frame goes where its velocity
    // takes it, whatever the crowd plans: the velocity that steering round
    // the others would choose for it is never used, so it is not sampled.
    // (Its separation stays: it bends the desired velocity the game reads.)
    if (r.hasOverride) p.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
    // Parameters go to the crowd only when something differs. The two ranges are not compared
    // because they follow from the radius, and the remaining ones are constant.
    if (p.maxSpeed != ag->params.maxSpeed || p.radius != ag->params.radius || p.height != ag->params.height ||
        p.maxAcceleration != ag->params.maxAcceleration || p.updateFlags != ag->params.updateFlags)
      crowd.updateAgentParameters(r.slot, &p);
    // The position has to be saved before the crowd update, which moves the agent by its own plan.
    if (r.hasOverride) overridden.emplace_back(&r, fromArray(ag->npos));
  }

  // Plan, steer and move.
  crowd.update(frameSeconds, nullptr);

  // Root motion: the velocity the game set moves the body instead.
  for (auto& [r, before] : overridden) {
    dtCrowdAgent* ag = crowd.getEditableAgent(r->slot);
    float target[3];
    // Starting from the saved position replaces the crowd's step instead of adding to it. A
    // velocity of 2 over 0.02 seconds aims 0.04 metres ahead, and the corridor keeps the result on
    // the mesh.
    toArray(before + r->overrideVelocity * frameSeconds, target);
    ag->corridor.movePosition(target, &query, filter);
    dtVcopy(ag->npos, ag->corridor.getPos());
    // Replaces the crowd's velocity, so the view below and the next steering step start from the
    // motion really made.
    toArray(r->overrideVelocity, ag->vel);
    r->hasOverride = false;
  }

  // Write positions and rotations; refresh what agents read back.
  for (NavMeshAgent* a : impl_->order) {
    Impl::AgentRecord& r = impl_->agents[a];
    if (r.slot < 0) continue;
    const dtCrowdAgent* ag = crowd.getAgent(r.slot);
    AgentView& v = r.view;
    v.onMesh = true;
    v.position = fromArray(ag->npos);
    v.velocity = fromArray(ag->vel);
    v.desiredVelocity = fromArray(ag->dvel);
    // The corners are stored as consecutive x, y, z, so the start of the array is the next corner.
    // Without corners the agent steers at its own position.
    v.steeringTarget = ag->ncorners > 0 ? fromArray(ag->cornerVerts) : v.position;
    switch (ag->targetState) {
      case DT_CROWDAGENT_TARGET_REQUESTING:
      case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
      case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
        v.pathPending = true;
        break;
      case DT_CROWDAGENT_TARGET_VALID:
        v.pathPending = false;
        v.hasPath = r.hasTarget;
        // Both tests are needed: the corridor must end on the polygon that was asked for, and the
        // crowd must not have marked the path as partial.
        v.status = ag->corridor.getLastPoly() == r.targetRef && !ag->partial ? NavMeshPathStatus::PathComplete
                                                                            : NavMeshPathStatus::PathPartial;
        break;
      case DT_CROWDAGENT_TARGET_FAILED:
        v.pathPending = false;
        v.hasPath = false;
        v.status = NavMeshPathStatus::PathInvalid;
        break;
      default:
        v.pathPending = false;
        v.hasPath = false;
        break;
    }
    v.pathStale = ag->targetReplan;
    // The agent has moved, so the measured distance no longer holds. The next reader measures it
    // again.
    r.remainingKnown = false;
    if (a->updatePosition()) {
      a->transform().setPosition(v.position + Vec3::up() * a->baseOffset());
      r.lastWritten = impl_->feetOf(*a);
    }
    if (a->updateRotation()) {
      // Height is dropped so that walking on a slope does not tilt the agent. The limit is
      // squared, so below 0.1 metres per second the agent keeps its heading instead of turning
      // with tiny drifts.
      Vec3 flat{v.velocity.x, 0, v.velocity.z};
      if (flat.sqrMagnitude() > 0.01f) {
        Quat want = Quat::lookRotation(flat);
        // Turns by at most angularSpeed times the frame time: 120 over 0.02 seconds allows 2.4.
        a->transform().setRotation(rotateTowards(a->transform().rotation(), want, a->angularSpeed() * frameSeconds));
      }
    }
  }
}

}  // namespace gs
