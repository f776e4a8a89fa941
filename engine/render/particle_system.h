// Particle systems: blood bursts, muzzle flashes, sparks, explosions, fire,
// shells. Particles move in game time (a paused game freezes them), fall
// with gravity, change colour and size over their life and may collide with
// the world; collisions are reported to components.
//
// Scene data (every field optional):
//   {"type": "ParticleSystem", "duration": 1, "looping": false, "playOnAwake": false,
//    "startLifetime": 0.6, "startSpeed": 4, "startSize": 0.08, "startColor": [0.5, 0, 0, 1],
//    "startLifetimeRandom": 0.3, "startSpeedRandom": 0.5, "startSizeRandom": 0.4,
//    "gravityModifier": 1, "drag": 0.5, "maxParticles": 200, "emissionRate": 0,
//    "bursts": [{"time": 0, "count": 30}], "simulationSpace": 1,
//    "shape": 0, "shapeAngle": 25, "shapeRadius": 0.05,
//    "colorOverLifetime": [[1, 1, 1, 1], [1, 1, 1, 0]], "sizeOverLifetime": 0.5,
//    "renderMode": 0, "lengthScale": 2, "material": "blood_particles",
//    "collision": true, "collidesWith": ["Default", "Player"], "bounce": 0.2,
//    "lifetimeLoss": 0.5, "sendCollisionMessages": true}
// simulationSpace: 0 local (particles follow the object), 1 world.
// shape: 0 cone along +z, 1 sphere, 2 hemisphere (up). renderMode: 0 camera-
// facing billboards, 1 stretched along velocity (sparks, tracers).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/description.h"
#include "engine/core/field_codec.h"
#include "engine/core/record_fields.h"
#include "engine/render/material.h"

namespace gs {

enum class SimulationSpace { Local = 0, World = 1 };
enum class ParticleShape { Cone = 0, Sphere = 1, Hemisphere = 2 };
enum class ParticleRenderMode { Billboard = 0, Stretched = 1 };

struct ParticleBurst {
  float time = 0;  // seconds into the cycle [>= 0]
  int count = 10;  // particles [>= 0]

  static void describe(DescribeRecord<ParticleBurst>& d);
};
template <>
struct FieldCodec<ParticleBurst> : RecordCodec<ParticleBurst> {};

struct Particle {
  Vec3 position;  // in the simulation space
  Vec3 velocity;
  float age = 0;
  float lifetime = 1;
  float size = 0.1f;
  Color color;
  float rotation = 0;  // degrees, around the view axis
};

// What a particle hit, as the world's collision query reports it.
struct ParticleHit {
  Vec3 point;
  Vec3 normal;
  SceneObject* object = nullptr;
};
// Casts a segment against the world's colliders under a layer mask; the
// physics module installs it (ParticleSystem::setCollisionQuery). Without
// one, particles do not collide.
using ParticleCollisionQuery = std::function<bool(Vec3 from, Vec3 to, int layerMask, ParticleHit& hit)>;

// Components that want to hear about particle collisions implement this:
// those on the particle system's object hear what its particles hit, and
// those on the hit object hear which particle system's object hit them.
class ParticleCollisionListener {
 public:
  virtual ~ParticleCollisionListener() = default;
  virtual void onParticleCollision(SceneObject& other) = 0;
};

class ParticleSystem final : public Component {
  GS_COMPONENT(ParticleSystem, Component)

 public:
  static void describe(Describe<ParticleSystem>& d);

  // Main module.
  float duration = 5.0f;  // seconds of one cycle
  bool looping = true;
  bool playOnAwake = true;
  float startLifetime = 1.0f;  // seconds
  float startSpeed = 5.0f;     // metres per second
  float startSize = 0.2f;      // metres
  Color startColor{1, 1, 1, 1};
  // Each particle's value varies down by up to this fraction [0, 1].
  float startLifetimeRandom = 0.0f;
  float startSpeedRandom = 0.0f;
  float startSizeRandom = 0.0f;
  float gravityModifier = 0.0f;  // times 9.81 m/s^2 downwards
  float drag = 0.0f;             // fraction of speed lost per second [0, 10]
  int maxParticles = 1000;       // before the quality level's budget
  SimulationSpace simulationSpace = SimulationSpace::Local;
  // Emission.
  float emissionRate = 10.0f;  // particles per second while playing
  std::vector<ParticleBurst> bursts;
  // Shape.
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25.0f;   // cone half angle, degrees
  float shapeRadius = 0.1f;   // metres
  // Over lifetime: colour keys spread evenly from birth to death (multiplied
  // with the start colour); the size at death as a fraction of the start size.
  std::vector<Color> colorOverLifetime;
  float sizeOverLifetime = 1.0f;
  // Rendering.
  ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
  float lengthScale = 2.0f;  // stretched: length per metre-per-second of speed
  MaterialPtr material;
  // Collision.
  bool collision = false;
  LayerMask collidesWith{-1};
  float bounce = 0.3f;         // fraction of the normal speed kept [0, 1]
  float lifetimeLoss = 0.0f;   // fraction of lifetime lost per hit [0, 1]
  bool sendCollisionMessages = true;

  // Operations (also named for scene data: "Play", "Stop", "Clear", "Emit").
  void Play();
  // Stops emitting; living particles finish their lives.
  void Stop();
  void Clear();
  // Emits `count` particles at once, whether playing or not.
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool isAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Particle positions are in the world or in this object's space.
  Vec3 particleWorldPosition(const Particle& p) const;
  // The limit after the quality level's particle budget.
  int effectiveMaxParticles() const;

  // Advances the simulation by game seconds (the frame update does this).
  void simulate(float seconds);

  static void setCollisionQuery(ParticleCollisionQuery query);
  static const ParticleCollisionQuery& collisionQuery();

  void onCreated() override;
  void onEnabled() override;
  void frameUpdate() override;
  void onDisabled() override;

 private:
  void emitOne();
  void collide(Particle& p, Vec3 previousWorld);
  bool playing_ = false;
  float cycleTime_ = 0;
  float emitCarry_ = 0;
  std::size_t nextBurst_ = 0;
  std::uint64_t rng_ = 0x9E3779B97F4A7C15ull;
  std::vector<Particle> particles_;
};

}  // namespace gs
