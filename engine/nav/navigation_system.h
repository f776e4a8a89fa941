// The navigation of one World (Recast/Detour underneath): the scene's mesh,
// built from its static geometry when the scene loads and cached on disk,
// and the crowd that moves every enabled NavMeshAgent.
//
// Static geometry: enabled, solid colliders without a rigid body, on layers
// of the build settings' layer mask, not on an object with (or below one
// with) a NavMeshAgent or CharacterController. A NavMeshSurface component in
// the scene gives the build settings; without one the defaults hold.
//
// Cache: <data dir>/navmesh/<scene>-<hash>.bin, the hash taken over the
// geometry and the build settings, so an unchanged scene loads its mesh
// instead of building it. A damaged cache file is rebuilt (with a log line).
//
// Each frame, after the frame updates and before animation:
//   1. Agents whose transforms were moved by code follow them on the mesh.
//   2. New destinations and parameter changes go to the crowd.
//   3. The crowd plans paths (a bounded number of search steps per update),
//      steers every agent around the others and moves it.
//   4. Velocity overrides (root motion) replace the crowd's move.
//   5. Agents write their positions (and rotations) to their transforms.
//
// Depends on: core/world.h, nav_mesh.h; Recast, Detour, DetourCrowd (private).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"

namespace gs {

class NavMeshAgent;

struct NavMeshBuildSettings {
  float agentRadius = 0.5f;     // metres. [Limit: > 0]
  float agentHeight = 2.0f;     // metres. [Limit: > 0]
  float agentMaxClimb = 0.4f;   // tallest ledge walked up, metres. [Limit: >= 0]
  float agentMaxSlope = 45.0f;  // degrees. [Limit: 0..90]
  float cellSize = 0.2f;        // horizontal voxel, metres. [Limit: > 0]
  float cellHeight = 0.1f;      // vertical voxel, metres. [Limit: > 0]
  int tileSize = 64;            // cells per tile side. [Limit: 16..256]
  float minRegionArea = 2.0f;   // smaller islands are dropped, m². [Limit: >= 0]
  int layerMask = -1;           // layers whose colliders make the floor and walls
  // Returns "" or which value is out of its range.
  std::string validate() const;
};

// How the last mesh came to be.
enum class NavMeshSource { None, Built, Cache };

class NavigationSystem final : public WorldSystem {
 public:
  explicit NavigationSystem(World& world);
  ~NavigationSystem() override;

  // Before animation (order 0), after the frame updates.
  int order() const override { return -100; }
  void animate(float frameSeconds) override;
  void sceneLoaded(const Scene& scene) override;
  void sceneUnloading(const Scene& scene) override;

  // Builds (or loads from the cache) the mesh of the world's static geometry.
  // `cacheKey` names the cache file ("" = no cache). Returns "" or what failed.
  std::string build(const NavMeshBuildSettings& settings, const std::string& cacheKey = "");
  void clear();
  bool hasMesh() const;
  NavMeshSource lastSource() const { return lastSource_; }
  // Milliseconds the last build or cache load took.
  double lastBuildMilliseconds() const { return lastBuildMs_; }
  const std::string& lastCachePath() const { return lastCachePath_; }
  const NavMeshBuildSettings& settings() const { return settings_; }

  // Mesh queries (NavMesh:: forwards here).
  bool samplePosition(Vec3 source, NavMeshHit& hit, float maxDistance, int areaMask) const;
  bool calculatePath(Vec3 source, Vec3 target, int areaMask, NavMeshPath& path) const;
  bool raycast(Vec3 source, Vec3 target, NavMeshHit& hit, int areaMask) const;

  std::size_t agentCount() const;

  // Called by NavMeshAgent.
  void addAgent(NavMeshAgent& agent);
  void removeAgent(NavMeshAgent& agent);
  void agentParamsChanged(NavMeshAgent& agent);
  bool requestDestination(NavMeshAgent& agent, Vec3 target);
  void resetAgentPath(NavMeshAgent& agent);
  bool warpAgent(NavMeshAgent& agent, Vec3 position);
  void setAgentVelocity(NavMeshAgent& agent, Vec3 v);
  float remainingDistance(const NavMeshAgent& agent) const;
  struct AgentView;
  const AgentView* view(const NavMeshAgent& agent) const;

  struct Impl;

 private:
  World& world_;
  NavMeshSource lastSource_ = NavMeshSource::None;
  double lastBuildMs_ = 0;
  std::string lastCachePath_;
  NavMeshBuildSettings settings_;
  std::unique_ptr<Impl> impl_;
};

// What an agent reads back from the crowd (kept by the system per agent).
struct NavigationSystem::AgentView {
  bool onMesh = false;
  bool pathPending = false;
  bool hasPath = false;
  bool pathStale = false;
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  Vec3 position;
  Vec3 velocity;
  Vec3 desiredVelocity;
  Vec3 steeringTarget;
};

}  // namespace gs
