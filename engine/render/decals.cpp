// Laying, fading and dropping the stains.
#include "engine/render/decals.h"

#include <algorithm>
#include <cmath>

namespace gs {

namespace {

const Color kStainColor{0.3f, 0.015f, 0.01f, 0.95f};

// The stain's strength for the vertex colours, in steps, so a fading stain
// is uploaded again only a few times a second.
constexpr float kFadeSteps = 24;

}  // namespace

Decals::Decals() : material_(std::make_shared<Material>(Shader::standard(), "Blood Stain")) {
  material_->setColor(kStainColor);
  material_->setTexture("_MainTex", Texture::find("blood_stain"));
  material_->setFloat("_Glossiness", 0.55f);
  material_->setFloat("_RenderQueue", 3000);
}

void Decals::add(Vec3 point, Vec3 normal, float size, float now) {
  if (normal.sqrMagnitude() < 1e-12f || !(size > 0)) return;
  Vec3 n = normal.normalized();
  // Two axes along the surface, turned by a different angle for each stain.
  Vec3 helper = std::fabs(n.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
  Vec3 a = cross(helper, n).normalized(), b = cross(n, a);
  float spin = static_cast<float>(laid_++ * 2654435761u % 360u) * kDeg2Rad;
  Vec3 u = (a * std::cos(spin) + b * std::sin(spin)) * (size * 0.5f);
  Vec3 v = cross(n, u);
  Vec3 c = point + n * kLift;
  std::vector<Vertex> quad = {{c - u - v, n, {0, 0}, Color::white()},
                              {c + u - v, n, {1, 0}, Color::white()},
                              {c + u + v, n, {1, 1}, Color::white()},
                              {c - u + v, n, {0, 1}, Color::white()}};
  std::vector<std::uint32_t> idx = {0, 1, 2, 0, 2, 3};
  orientOutward(quad, idx);
  Stain s;
  s.point = point;
  s.normal = n;
  s.size = size;
  s.born = now;
  s.mesh = std::make_shared<Mesh>("stain");
  s.mesh->addTriangles(quad, idx);
  s.bounds = s.mesh->bounds();
  if (static_cast<int>(stains_.size()) >= kMaxStains) stains_.erase(stains_.begin());
  stains_.push_back(std::move(s));
}

void Decals::update(float now) {
  for (Stain& s : stains_) {
    float age = now - s.born;
    float strength = age <= kHoldSeconds ? 1.0f : clamp01(1 - (age - kHoldSeconds) / kFadeSeconds);
    strength = std::ceil(strength * kFadeSteps) / kFadeSteps;
    if (strength == s.strength) continue;
    s.strength = strength;
    s.mesh->setColors({1, 1, 1, strength});
  }
  stains_.erase(std::remove_if(stains_.begin(), stains_.end(), [](const Stain& s) { return s.strength <= 0; }),
                stains_.end());
}

}  // namespace gs
