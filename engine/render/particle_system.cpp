// Particle simulation: emission (rate and bursts), motion, lifetime,
// collisions and their reports.
#include "engine/render/particle_system.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_system.h"

namespace gs {

// Runs a particle effect on the CPU. Each frame simulate ages and moves the live particles, tests
// their paths against one collision query shared by all systems, emits new ones from the rate and
// the bursts, and last tells listeners about the objects hit. Play and Stop only switch the timed
// emission: particles already alive go on until their lifetime ends. Emission goes through
// emitOne, which enforces the particle cap.
GS_REGISTER_COMPONENT(ParticleSystem)

namespace {
constexpr float kGravity = 9.81f;  // m/s^2
ParticleCollisionQuery& query() {
  static ParticleCollisionQuery q;
  return q;
}
}  // namespace

void ParticleBurst::describe(DescribeRecord<ParticleBurst>& d) {
  d.called("a burst")
      .field("time", &ParticleBurst::time)
      .field("count", &ParticleBurst::count)
      .check([](const ParticleBurst& b) -> std::string {
        // Written as a negation so that NaN, which fails every comparison, is refused too.
        if (!(b.time >= 0)) return "a burst's \"time\" must be a number of seconds, 0 or more";
        if (b.count < 0) return "a burst's \"count\" must be a whole number, 0 or more";
        return "";
      });
}

// Lists the settings and four operations; running state such as cycleTime_ and particles_ is left
// out.
void ParticleSystem::describe(Describe<ParticleSystem>& d) {
  using P = ParticleSystem;
  d.field("duration", &P::duration)
      .field("looping", &P::looping)
      .field("playOnAwake", &P::playOnAwake)
      .field("startLifetime", &P::startLifetime)
      .field("startSpeed", &P::startSpeed)
      .field("startSize", &P::startSize)
      .field("startColor", &P::startColor)
      .field("startLifetimeRandom", &P::startLifetimeRandom)
      .field("startSpeedRandom", &P::startSpeedRandom)
      .field("startSizeRandom", &P::startSizeRandom)
      .field("gravityModifier", &P::gravityModifier)
      .field("drag", &P::drag)
      .field("maxParticles", &P::maxParticles)
      .field("simulationSpace", &P::simulationSpace)
      .field("emissionRate", &P::emissionRate)
      .field("bursts", &P::bursts)
      .field("shape", &P::shape)
      .field("shapeAngle", &P::shapeAngle)
      .field("shapeRadius", &P::shapeRadius)
      .field("colorOverLifetime", &P::colorOverLifetime)
      .field("sizeOverLifetime", &P::sizeOverLifetime)
      .field("renderMode", &P::renderMode)
      .field("lengthScale", &P::lengthScale)
      .field("material", &P::material)
      .field("collision", &P::collision)
      .field("collidesWith", &P::collidesWith)
      .field("bounce", &P::bounce)
      .field("lifetimeLoss", &P::lifetimeLoss)
      .field("sendCollisionMessages", &P::sendCollisionMessages)
      .op("Play", &P::Play)
      .op("Stop", &P::Stop)
      .op("Clear", &P::Clear)
      .op("Emit", &P::Emit);
}

// Applies to every system at once. Without a query, simulate skips collisions.
void ParticleSystem::setCollisionQuery(ParticleCollisionQuery q) { query() = std::move(q); }
const ParticleCollisionQuery& ParticleSystem::collisionQuery() { return query(); }

void ParticleSystem::onCreated() {
  // Each system draws its own random stream, so effects never shift the
  // game's seeded random numbers.
  rng_ ^= static_cast<std::uint64_t>(id()) * 0x2545F4914F6CDD1Dull;
}

void ParticleSystem::onEnabled() {
  world().system<RenderSystem>().add(*this);
  if (playOnAwake) Play();
}

void ParticleSystem::onDisabled() {
  // A hidden effect stops; its particles vanish with it.
  playing_ = false;
  particles_.clear();
  if (auto* rs = world().findSystem<RenderSystem>()) rs->remove(*this);
}

// Does nothing while already playing; after Stop it starts the cycle again from 0.
void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  cycleTime_ = 0;
  emitCarry_ = 0;
  nextBurst_ = 0;
  // nextBurst_ only moves forward within a cycle, so bursts must be in time order. Equal times
  // keep their listed order.
  std::stable_sort(bursts.begin(), bursts.end(), [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

// Scales the cap by the quality budget and rounds to nearest: 1000 at a budget of 0.25 gives 250.
// A negative maxParticles counts as 0.
int ParticleSystem::effectiveMaxParticles() const {
  float budget = clamp01(QualitySettings::current().particleBudget);
  return std::max(0, static_cast<int>(static_cast<float>(std::max(maxParticles, 0)) * budget + 0.5f));
}

// Works whether or not the system is playing. Particles beyond the cap are dropped, not postponed.
void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) emitOne();
}

Vec3 ParticleSystem::particleWorldPosition(const Particle& p) const {
  return simulationSpace == SimulationSpace::World ? p.position : transform().transformPoint(p.position);
}

void ParticleSystem::emitOne() {
  if (static_cast<int>(particles_.size()) >= effectiveMaxParticles()) return;
  auto random01 = [this]() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 7;
    rng_ ^= rng_ << 17;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(rng_ >> 40) / static_cast<float>(1ull << 24);
  };
  // Randomness only lowers the value: 2 with randomness 0.5 gives something above 1 and up to 2.
  auto vary = [&](float value, float randomness) { return value * (1.0f - clamp01(randomness) * random01()); };

  Vec3 dir, pos;
  switch (shape) {
    case ParticleShape::Cone: {
      // The square root spreads the points evenly over the disc instead of crowding them at its
      // centre.
      float a = random01() * 2 * kPi, r = std::sqrt(random01());
      // The tangent grows without limit towards 90 degrees, hence the stop at 89. Since r scales
      // both offset and lean, a 45 degree cone sends rim particles out at 45 degrees and central
      // ones straight along +z.
      float spread = std::tan(clamp(shapeAngle, 0.0f, 89.0f) * kDeg2Rad);
      pos = {std::cos(a) * r * shapeRadius, std::sin(a) * r * shapeRadius, 0};
      dir = Vec3{std::cos(a) * r * spread, std::sin(a) * r * spread, 1}.normalized();
      break;
    }
    case ParticleShape::Sphere:
    case ParticleShape::Hemisphere: {
      // A uniform height with a uniform angle covers the sphere evenly. The max keeps rounding
      // from giving the square root a negative input.
      float z = random01() * 2 - 1, a = random01() * 2 * kPi, s = std::sqrt(std::max(0.0f, 1 - z * z));
      dir = {s * std::cos(a), z, s * std::sin(a)};
      if (shape == ParticleShape::Hemisphere) dir.y = std::fabs(dir.y);
      pos = dir * (shapeRadius * random01());
      break;
    }
  }
  Particle p;
  float speed = vary(startSpeed, startSpeedRandom);
  // World particles are placed once and then ignore the object's movement; local ones follow it.
  if (simulationSpace == SimulationSpace::World) {
    p.position = transform().transformPoint(pos);
    p.velocity = transform().transformDirection(dir) * speed;
  } else {
    p.position = pos;
    p.velocity = dir * speed;
  }
  p.lifetime = std::max(vary(startLifetime, startLifetimeRandom), 1e-3f);
  p.size = vary(startSize, startSizeRandom);
  p.color = startColor;
  p.rotation = random01() * 360.0f;
  particles_.push_back(p);
}

void ParticleSystem::frameUpdate() { simulate(world().time().deltaTime); }

void ParticleSystem::simulate(float seconds) {
  if (seconds <= 0) return;

  // Motion and ageing.
  Vec3 gravity = Vec3{0, -kGravity * gravityModifier, 0};
  // Local velocities are in the object's axes, so gravity must be turned into them to keep pulling
  // down in the world.
  if (simulationSpace == SimulationSpace::Local) gravity = transform().inverseTransformDirection(gravity);
  // Drag 2 over 0.1 s keeps 0.8 of the speed. Without the floor, a large drag or a long step would
  // reverse the motion.
  float keep = std::max(0.0f, 1.0f - drag * seconds);
  std::vector<SceneObject*> hits;
  bool colliding = collision && query();
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += seconds;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap and i stays put, so that particle is processed next.
      // Particle order is not kept.
      particles_[i] = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity = (p.velocity + gravity * seconds) * keep;
    Vec3 before = particleWorldPosition(p);
    p.position += p.velocity * seconds;
    if (colliding) {
      ParticleHit hit;
      Vec3 after = particleWorldPosition(p);
      if (query()(before, after, collidesWith.value, hit)) {
        Vec3 n = hit.normal.normalized();
        Vec3 v = simulationSpace == SimulationSpace::World ? p.velocity : transform().transformDirection(p.velocity);
        float vn = dot(v, n);
        // Acts only when moving into the surface. Velocity (3, -4, 0) on a floor with bounce 0.5
        // has vn = -4 and becomes (3, 2, 0); bounce 0 leaves it sliding.
        if (vn < 0) v = v - n * ((1.0f + clamp01(bounce)) * vn);
        // Lifts the particle 1 cm off the surface, so its next path does not begin on it.
        Vec3 at = hit.point + n * 0.01f;
        if (simulationSpace == SimulationSpace::World) {
          p.position = at;
          p.velocity = v;
        } else {
          p.position = transform().inverseTransformPoint(at);
          p.velocity = transform().inverseTransformDirection(v);
        }
        // A loss of 1 uses up the whole lifetime, and the age test of the next step removes the
        // particle.
        p.age += p.lifetime * clamp01(lifetimeLoss);
        if (hit.object && sendCollisionMessages && std::find(hits.begin(), hits.end(), hit.object) == hits.end())
          hits.push_back(hit.object);
      }
    }
    ++i;
  }

  // Emission after the motion: new particles start this frame at age 0.
  // Bursts due in this slice of the cycle, then the steady rate.
  if (playing_) {
    if (emissionRate > 0) {
      // The fraction carries over between frames: 10 per second at 0.016 s adds 0.16 a frame, so
      // the first particle comes on the seventh.
      emitCarry_ += emissionRate * seconds;
      int n = static_cast<int>(emitCarry_);
      emitCarry_ -= static_cast<float>(n);
      Emit(n);
    }
    float start = cycleTime_;
    cycleTime_ += seconds;
    // The minimum lets the loop below finish even with a duration of 0.
    float cycle = std::max(duration, 1e-3f);
    // One step can cross the end of a cycle. With a duration of 1, going from 0.9 to 1.2 covers
    // 0.9 to 1.0, then wraps and covers 0 to 0.2. The end is exclusive, so a burst timed at or
    // after the duration never fires.
    while (true) {
      float end = std::min(cycleTime_, cycle);
      while (nextBurst_ < bursts.size() && bursts[nextBurst_].time < end && bursts[nextBurst_].time >= start) {
        Emit(bursts[nextBurst_].count);
        ++nextBurst_;
      }
      if (cycleTime_ < cycle) break;
      if (!looping) {
        playing_ = false;
        break;
      }
      cycleTime_ -= cycle;
      start = 0;
      nextBurst_ = 0;
    }
  }

  // Reports, once per object hit this frame, after the particles have moved
  // (a listener may destroy things).
  if (hits.empty()) return;
  // Held as Refs and tested again before each use, because a listener may destroy either object.
  std::vector<Ref<SceneObject>> targets(hits.begin(), hits.end());
  Ref<SceneObject> self(&gameObject());
  for (auto& target : targets) {
    if (!target || !self) continue;
    // Copies the component list, since a listener may change it during the loop.
    std::vector<Ref<Component>> mine(self->components().size());
    for (std::size_t k = 0; k < mine.size(); ++k) mine[k] = self->components()[k].get();
    for (auto& c : mine)
      if (auto* l = dynamic_cast<ParticleCollisionListener*>(c.get()); l && target) l->onParticleCollision(*target);
    if (!target || !self) continue;
    std::vector<Ref<Component>> theirs(target->components().size());
    for (std::size_t k = 0; k < theirs.size(); ++k) theirs[k] = target->components()[k].get();
    for (auto& c : theirs)
      if (auto* l = dynamic_cast<ParticleCollisionListener*>(c.get()); l && self) l->onParticleCollision(*self);
  }
}

}  // namespace gs
