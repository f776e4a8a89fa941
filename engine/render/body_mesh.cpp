// Building the smooth body: rings swept along the bones, joined into tubes,
// weighted across the joints and painted by the look.
#include "engine/render/body_mesh.h"

#include <cmath>
#include <deque>
#include <string>

#include "engine/core/random.h"

namespace gs {

namespace {

// Limb tubes, hands and feet use this count. markCloth() assumes kSegments + 1 vertices to a ring,
// so a limb tube must not be built with another number.
constexpr int kSegments = 7;        // around a limb
constexpr int kTorsoSegments = 10;  // around the torso and the head
constexpr float kUvPerMetre = 2.0f; // the body's texture tiles every half metre

const Color kBlood{0.3f, 0.02f, 0.02f, 1};
const Color kEyes{0.03f, 0.02f, 0.02f, 1};

// Up to two bones and their shares; -1 marks an empty slot, which push() turns into bone 0 with
// weight 0. push() reads kBonesPerVertex slots from here, so that constant must not exceed two.
struct Weights {
  int bone[2] = {-1, -1};
  float weight[2] = {0, 0};
};

Weights only(int bone) { return {{bone, -1}, {1, 0}}; }

// `share` of the way from bone a to bone b; a missing bone gives its share
// to the other.
Weights blend(int a, int b, float share) {
  // With both bones missing, only(-1) results and push() writes zero weight everywhere. blend(3,
  // -1, 0.3f) gives bone 3 the full weight rather than 0.7, so the sum stays 1.
  if (a < 0) return only(b);
  if (b < 0) return only(a);
  return {{a, b}, {1 - share, share}};
}

// One elliptical cross-section of a tube. Position, axes and radii are in metres in the space of
// the rest pose; `tear` is borrowed and must stay alive until tube() has run.
struct Ring {
  Vec3 centre, across, depth;  // across and depth: unit axes of the cross-section
  float radiusAcross = 0, radiusDepth = 0;
  Weights weights;
  Color color;
  float v = 0;  // texture coordinate along the part
  // A torn hem: each vertex slides along the part by its own amount (metres).
  const std::vector<float>* tear = nullptr;
  // Read only when `tear` is set, so parts without a torn hem may leave it unset.
  Vec3 along;
};

// The clamp lets callers pass a share above 1, as weather() does to get a solid core in a wound.
// Alpha always comes out as 1.
Color mix(Color a, Color b, float t) {
  t = clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}
Color scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Collects the geometry of the whole body. `vertices`, `weights` and `clothed` run in parallel:
// the same index means the same vertex in all three. Triangle indices are absolute, so one tube
// after another can be appended.
class BodyBuilder {
 public:
  std::vector<Vertex> vertices;
  std::vector<BoneWeights> weights;
  std::vector<std::uint32_t> indices;
  std::vector<bool> clothed;  // per vertex: cloth that tears may open

  // Rings joined into a tube; a capped end closes on a point beyond it.
  void tube(const std::vector<Ring>& rings, int segments, bool capStart, bool capEnd) {
    // A single ring spans no surface, so nothing is added, caps included.
    if (rings.size() < 2) return;
    std::vector<std::uint32_t> firsts;
    // Rings go in back to back, each as segments + 1 consecutive vertices, and the cap tips come
    // after all of them. markCloth() finds its vertices by this layout.
    for (const Ring& r : rings) firsts.push_back(ring(r, segments));
    for (std::size_t i = 0; i + 1 < rings.size(); ++i)
      for (int k = 0; k < segments; ++k) {
        // Two triangles per quad between neighbouring rings. With 7 segments, rings starting at 0
        // and 8, and k = 0, the corners are 0, 1, 9, 8 and the triangles 0-1-9 and 0-9-8. No
        // wrap-around is needed, because each ring repeats its first point at the end.
        std::uint32_t a = firsts[i] + k, b = a + 1, c = firsts[i + 1] + k + 1, d = firsts[i + 1] + k;
        indices.insert(indices.end(), {a, b, c, a, c, d});
      }
    if (capStart) cap(rings.front(), firsts.front(), segments, -1);
    if (capEnd) cap(rings.back(), firsts.back(), segments, 1);
  }

 private:
  std::uint32_t ring(const Ring& r, int segments) {
    auto first = static_cast<std::uint32_t>(vertices.size());
    // One vertex more than there are segments: the last lies on the first but carries the full u,
    // so the texture does not run backwards across the closing quad.
    for (int k = 0; k <= segments; ++k) {
      float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(segments);
      float ca = std::cos(a), sa = std::sin(a);
      Vec3 p = r.centre + r.across * (r.radiusAcross * ca) + r.depth * (r.radiusDepth * sa);
      // The modulo gives the repeated last vertex the slide of the first; otherwise the tube would
      // split open along its seam. `tear` needs at least `segments` entries.
      if (r.tear) p = p + r.along * (*r.tear)[static_cast<std::size_t>(k % segments)];
      // The normal of an ellipse divides by the radii instead of multiplying: with radii 0.2
      // across and 0.1 deep, at 45 degrees it leans twice as far towards depth. The floor of 1e-4
      // avoids dividing by zero. Taper along the part is not taken into account.
      Vec3 n = (r.across * (ca / std::max(r.radiusAcross, 1e-4f)) + r.depth * (sa / std::max(r.radiusDepth, 1e-4f))).normalized();
      // The mean radius stands in for the true circumference of the ellipse, so the texture keeps
      // its scale on thick and thin parts. With both radii 0.05 m the girth is 0.314 m and u ends
      // at about 0.63.
      float u = static_cast<float>(k) / static_cast<float>(segments) * 2 * kPi * 0.5f * (r.radiusAcross + r.radiusDepth) * kUvPerMetre;
      push(p, n, {u, r.v}, r.color, r.weights);
    }
    return first;
  }

  void cap(const Ring& r, std::uint32_t first, int segments, float side) {
    Vec3 along = cross(r.across, r.depth).normalized();
    // Which way "beyond the end" is: away from the tube's own middle.
    Vec3 out = along * side;
    // Taking the smaller radius keeps the cap of a flat end shallow: radii 0.05 and 0.02 put the
    // tip 0.012 m from the ring's centre.
    float reach = 0.6f * std::min(r.radiusAcross, r.radiusDepth);
    auto tip = static_cast<std::uint32_t>(vertices.size());
    // The tip shares the ring's weights and colour, so it moves with the end it closes.
    push(r.centre + out * reach, out, {0, r.v}, r.color, r.weights);
    for (int k = 0; k < segments; ++k) indices.insert(indices.end(), {tip, first + k, first + k + 1});
  }

  // The one place that adds vertices. It appends to all three parallel arrays at once; adding to
  // one alone would shift every later lookup.
  void push(Vec3 p, Vec3 n, Vec2 uv, Color c, const Weights& w) {
    vertices.push_back({p, n, uv, c});
    BoneWeights bw;
    for (int i = 0; i < kBonesPerVertex; ++i) {
      // An empty slot must become a valid index before the cast, as -1 would turn into 255. Bone
      // indices have to fit in a byte.
      bw.bones[i] = static_cast<std::uint8_t>(std::max(w.bone[i], 0));
      bw.weights[i] = w.bone[i] < 0 ? 0 : w.weight[i];
    }
    weights.push_back(bw);
    // Bare until told otherwise: limb() and torso() set the flag once their tube is complete.
    clothed.push_back(false);
  }
};

// The skeleton with its rest matrices, where rest[i] belongs to spec.bones[i]. The spec is held by
// reference and must outlive the rig. Only index() and parent() can answer -1; the other calls
// take a bone index unchecked, so callers test for a missing bone first.
struct Rig {
  const SkeletonSpec& spec;
  std::vector<Mat4> rest;
  int index(const std::string& name) const {
    for (std::size_t i = 0; i < spec.bones.size(); ++i)
      if (spec.bones[i].name == name) return static_cast<int>(i);
    return -1;
  }
  // The bone's own origin taken through its rest matrix, which is where its joint sits.
  Vec3 at(int bone) const { return rest[static_cast<std::size_t>(bone)].transformPoint({}); }
  Vec3 axis(int bone, Vec3 local) const { return rest[static_cast<std::size_t>(bone)].transformVector(local).normalized(); }
  Vec3 size(int bone) const { return spec.bones[static_cast<std::size_t>(bone)].size; }
  // A root's parent name matches no bone and gives -1, which blend() accepts.
  int parent(int bone) const { return index(spec.bones[static_cast<std::size_t>(bone)].parent); }
};

// A unit vector across `along`, as near `hint` as it can be.
Vec3 acrossOf(Vec3 along, Vec3 hint) {
  // Takes the share along the part out of the hint, which needs `along` to be a unit vector. If
  // the hint runs nearly parallel, too little is left to normalise and the z axis takes its place:
  // along (1, 0, 0) with the same hint gives (0, 0, 1).
  Vec3 a = hint - along * dot(hint, along);
  if (a.magnitude() < 1e-3f) a = Vec3{0, 0, 1} - along * along.z;
  return a.normalized();
}

struct Hem {
  float t = -1;  // where along the part the cloth ends (none below 0)
  Color before, after;
};

// What limb() needs to sweep one tube between two joints. Radii are x across and y deep. When the
// hem is set, its two colours replace `color`.
struct LimbSpec {
  int self = -1, end = -1;  // the bone and the bone at the limb's far end
  float startReach = 0;     // metres the limb starts before its joint (into what it hangs from)
  Vec2 startRadius, endRadius;
  // Extra thickness as a share of the radius, full at mid-length and zero at both joints.
  float bulge = 0.1f;
  Color color;
  Hem hem;
  bool capStart = true, capEnd = true;
};

// Adds the body's parts to the builder one by one, then ages them. A single random source, seeded
// from the look's detail, serves every part in call order, so adding, dropping or reordering parts
// changes the details of those after them for the same look.
class Body {
 public:
  Body(const Rig& rig, const BodyLook& look, BodyBuilder& out) : rig_(rig), look_(look), out_(out), random_(look.detail) {}

  void limb(const LimbSpec& s) {
    if (s.self < 0 || s.end < 0) return;
    Vec3 a = rig_.at(s.self), b = rig_.at(s.end);
    float length = distance(a, b);
    if (length < 1e-3f) return;
    Vec3 along = (b - a) / length;
    Vec3 across = acrossOf(along, rig_.axis(s.self, {1, 0, 0}));
    Vec3 depth = cross(along, across).normalized();
    int parent = rig_.parent(s.self);
    std::vector<float> ts;
    // An extra ring before the joint, at a negative t: a reach of 0.05 m on a limb 0.25 m long
    // gives t = -0.2.
    if (s.startReach > 0) ts.push_back(-s.startReach / length);
    // The inner rings lie where limbWeights() gives the bone full weight, so the bend is spread
    // over the first and last stretch of the limb.
    for (float t : {0.0f, 0.25f, 0.7f, 1.0f}) ts.push_back(t);
    std::vector<Ring> rings;
    // Drawn even without a hem, so the length of a sleeve or trouser leg does not shift the random
    // numbers of the parts built later.
    std::vector<float>& tear = tearFor(kSegments);
    for (std::size_t i = 0; i < ts.size(); ++i) {
      float t = ts[i];
      auto make = [&](float at, Color c) {
        // Only the radii use the clamped value. Position, texture and weights follow `at` below
        // zero, so a part reaching back past its joint keeps its starting thickness.
        float k = clamp01(at);
        float swell = 1 + s.bulge * std::sin(kPi * k);
        Ring r;
        r.centre = a + along * (length * at);
        r.across = across;
        r.depth = depth;
        r.radiusAcross = lerpUnclamped(s.startRadius.x, s.endRadius.x, k) * swell * look_.girth;
        r.radiusDepth = lerpUnclamped(s.startRadius.y, s.endRadius.y, k) * swell * look_.girth;
        r.weights = limbWeights(parent, s.self, s.end, at);
        r.color = c;
        r.v = at * length * kUvPerMetre;
        r.along = along;
        return r;
      };
      // A ring exactly at the hem counts as bare. With a hem at 0.5 the rings are cloth at 0 and
      // 0.25, the torn pair at 0.5, then skin at 0.7 and 1.
      bool cloth = s.hem.t < 0 || t < s.hem.t;
      rings.push_back(make(t, s.hem.t < 0 ? s.color : cloth ? s.hem.before : s.hem.after));
      // The hem: two rings in one place, cloth above and what shows below.
      if (s.hem.t > t && i + 1 < ts.size() && s.hem.t <= ts[i + 1]) {
        Ring upper = make(s.hem.t, s.hem.before), lower = make(s.hem.t, s.hem.after);
        // Both rings take the same tear, so cloth and skin meet along one ragged edge without a
        // gap.
        upper.tear = lower.tear = &tear;
        rings.push_back(upper);
        rings.push_back(lower);
      }
    }
    std::size_t first = out_.vertices.size();
    out_.tube(rings, kSegments, s.capStart, s.capEnd);
    markCloth(first, s.hem.t < 0 ? isCloth(s.color) : true, rings, s.hem);
  }

  // The torso from under the hips to the base of the neck, each ring on
  // the bone it sits at and blended with the next.
  void torso(int hips, int spine, int chest, int upperChest, int neck) {
    if (hips < 0) return;
    std::vector<Ring> rings;
    Vec3 across = rig_.axis(hips, {1, 0, 0}), depth = rig_.axis(hips, {0, 0, 1});
    auto ringAt = [&](Vec3 c, Vec2 radius, Weights w, Color col) {
      Ring r;
      r.centre = c;
      r.across = across;
      r.depth = depth;
      r.radiusAcross = radius.x * look_.girth;
      r.radiusDepth = radius.y * look_.girth;
      r.weights = w;
      r.color = col;
      r.v = c.y * kUvPerMetre;
      r.along = {0, 1, 0};
      return r;
    };
    auto half = [&](int bone) {
      Vec3 s = rig_.size(bone);
      return Vec2{s.x * 0.5f, s.z * 0.5f};
    };
    Vec3 up{0, 1, 0};
    Vec3 h = rig_.at(hips);
    Vec2 hr = half(hips);
    rings.push_back(ringAt(h - up * 0.09f, hr * 0.8f, only(hips), look_.trousers));
    rings.push_back(ringAt(h, hr, only(hips), look_.trousers));
    int top = hips;
    if (spine >= 0) {
      Vec3 p = rig_.at(spine);
      // The waistband: trousers below, shirt above.
      Ring band = ringAt((h + p) * 0.5f, (hr + half(spine)) * 0.5f, blend(hips, spine, 0.25f), look_.trousers);
      // Two rings in one place make the colour change sharp; a single ring would fade trousers
      // into shirt over the next stretch.
      Ring shirt = band;
      shirt.color = look_.shirt;
      band.tear = shirt.tear = &tearFor(kTorsoSegments);
      rings.push_back(band);
      rings.push_back(shirt);
      rings.push_back(ringAt(p, half(spine), blend(hips, spine, 0.5f), look_.shirt));
      top = spine;
    }
    // `top` is the last bone that exists, so a missing one is bridged: without a chest, the upper
    // chest blends with the spine.
    for (int bone : {chest, upperChest}) {
      if (bone < 0) continue;
      rings.push_back(ringAt(rig_.at(bone), half(bone), blend(top, bone, 0.5f), look_.shirt));
      top = bone;
    }
    // Shoulders, then the top of the chest sloping in to the neck.
    Vec3 t = rig_.at(top);
    Vec2 tr = half(top);
    rings.push_back(ringAt(t + up * 0.09f, {tr.x * 1.02f, tr.y * 0.9f}, only(top), look_.shirt));
    rings.push_back(ringAt(t + up * 0.14f, {tr.x * 0.55f, tr.y * 0.6f}, blend(top, neck, 0.3f), look_.shirt));
    std::size_t first = out_.vertices.size();
    // With a neck the top stays open, as the neck's tube starts inside it; without one it is
    // capped.
    out_.tube(rings, kTorsoSegments, true, neck < 0);
    for (std::size_t i = first; i < out_.vertices.size(); ++i) out_.clothed[i] = true;
  }

  // An ellipsoid on the head bone, with dark eye sockets and, on some, hair.
  void head(int headBone) {
    if (headBone < 0) return;
    Vec3 s = rig_.size(headBone);
    Vec3 centre = rig_.at(headBone) + Vec3{0, s.y * 0.42f, s.z * 0.08f};
    Vec3 radius{s.x * 0.5f, s.y * 0.52f, s.z * 0.52f};
    Vec3 across = rig_.axis(headBone, {1, 0, 0}), depth = rig_.axis(headBone, {0, 0, 1}), up = rig_.axis(headBone, {0, 1, 0});
    // The hair colour is drawn whether or not there is hair, so both cases use up the same random
    // numbers.
    bool hair = random_.value() < 0.75f;
    Color hairColor = mix(Color{0.08f, 0.06f, 0.05f, 1}, Color{0.35f, 0.28f, 0.2f, 1}, random_.value());
    constexpr int kRows = 8;
    std::vector<Ring> rings;
    // Rows 0 and 8 would be the poles, where the radius is zero; the rings run from -67.5 to 67.5
    // degrees and the caps close the ends.
    for (int i = 1; i < kRows; ++i) {
      float phi = -kPi / 2 + kPi * static_cast<float>(i) / kRows;
      float c = std::cos(phi), sn = std::sin(phi);
      Ring r;
      r.centre = centre + up * (radius.y * sn);
      // The jaw narrows below the middle of the head.
      float jaw = sn < 0 ? 1 + 0.25f * sn : 1;
      r.across = across;
      r.depth = depth;
      r.radiusAcross = radius.x * c * jaw;
      r.radiusDepth = radius.z * c;
      r.weights = only(headBone);
      r.color = look_.skin;
      r.v = r.centre.y * kUvPerMetre;
      rings.push_back(r);
    }
    std::size_t first = out_.vertices.size();
    out_.tube(rings, kTorsoSegments, true, true);
    for (std::size_t i = first; i < out_.vertices.size(); ++i) {
      Vertex& v = out_.vertices[i];
      Vec3 local = v.position - centre;
      // Measured in head radii, so the limits below fit a head of any size. The eyes are tested
      // before the hair because the two ranges overlap for y between 0.2 and 0.3.
      float x = dot(local, across) / radius.x, y = dot(local, up) / radius.y, z = dot(local, depth) / radius.z;
      if (z > 0.45f && std::fabs(x) > 0.12f && std::fabs(x) < 0.65f && y > -0.2f && y < 0.3f) v.color = kEyes;
      else if (hair && y > 0.2f && z < 0.8f) v.color = hairColor;
      else if (z > 0.5f && y < -0.45f) v.color = mix(v.color, kBlood, 0.7f);  // the mouth has fed
    }
  }

  // A flattened paddle from the wrist (hands) or a wedge from heel to toe
  // (feet), on one bone.
  void paddle(int bone, int blendWith, Vec3 from, Vec3 to, const std::vector<Vec3>& profile, Color color) {
    if (bone < 0) return;
    float length = distance(from, to);
    if (length < 1e-3f) return;
    Vec3 along = (to - from) / length;
    Vec3 across = acrossOf(along, rig_.axis(bone, {1, 0, 0}));
    Vec3 depth = cross(along, across).normalized();
    std::vector<Ring> rings;
    for (const Vec3& p : profile) {  // x: share of the length, y, z: radii
      Ring r;
      r.centre = from + along * (length * p.x);
      r.across = across;
      r.depth = depth;
      r.radiusAcross = p.y * look_.girth;
      r.radiusDepth = p.z * look_.girth;
      // The first ring shares its weight with the neighbouring bone, so the wrist or ankle bends
      // instead of breaking; a profile should therefore start at x = 0.
      r.weights = p.x <= 0 ? blend(blendWith, bone, 0.5f) : only(bone);
      r.color = color;
      r.v = p.x * length * kUvPerMetre;
      rings.push_back(r);
    }
    out_.tube(rings, kSegments, true, true);
  }

  // Grime all over, tears in the cloth, and the wounds.
  void weather() {
    for (std::size_t i = 0; i < out_.vertices.size(); ++i) {
      Color& c = out_.vertices[i].color;
      // Runs over the finished body, so it must come after all parts. Only clothed vertices draw a
      // number for the tear.
      if (out_.clothed[i] && random_.value() < look_.tears) c = scaled(look_.skin, 0.8f);
      c = scaled(c, random_.range(0.78f, 1.08f));
    }
    if (out_.vertices.empty()) return;
    for (int w = 0; w < look_.wounds; ++w) {
      Vec3 at = out_.vertices[static_cast<std::size_t>(random_.range(0, static_cast<int>(out_.vertices.size())))].position;
      float reach = random_.range(0.06f, 0.13f);
      for (Vertex& v : out_.vertices) {
        float d = distance(v.position, at);
        // Full blood up to a sixth of the reach, then fading out: with a reach of 0.1 m, a vertex
        // 0.05 m away gets 0.6. Distance alone counts, so one wound can mark neighbouring parts.
        if (d < reach) v.color = mix(v.color, kBlood, 1.2f * (1 - d / reach));
      }
    }
  }

 private:
  Weights limbWeights(int parent, int self, int end, float t) const {
    // The parent's share grows behind the joint, from 0.5 at t = 0 to 0.7 at -0.1, and stops at
    // 0.9. At t = 1 the far bone has 0.5, the same split the next limb starts with when its parent
    // is this bone, so the two tubes stay together as the joint bends.
    if (t <= 0) return blend(self, parent, std::min(0.5f - t * 2, 0.9f));
    if (t < 0.2f) return blend(self, parent, 0.5f * (1 - t / 0.2f));
    if (t <= 0.8f) return only(self);
    return blend(self, end, 0.5f * (t - 0.8f) / 0.2f);
  }

  // Exact comparison works because ring colours are plain copies of the look's colours; a tinted
  // skin would count as cloth.
  bool isCloth(Color c) const { return c.r != look_.skin.r || c.g != look_.skin.g || c.b != look_.skin.b; }

  // `first` is the vertex count before the limb's tube was added. Cap tips lie behind the rings
  // and stay unmarked.
  void markCloth(std::size_t first, bool wholeIsCloth, const std::vector<Ring>& rings, const Hem& hem) {
    std::size_t perRing = kSegments + 1;
    for (std::size_t r = 0; r < rings.size(); ++r) {
      bool cloth = hem.t < 0 ? wholeIsCloth : isCloth(rings[r].color);
      for (std::size_t k = 0; k < perRing; ++k) {
        std::size_t i = first + r * perRing + k;
        if (i < out_.clothed.size()) out_.clothed[i] = cloth;
      }
    }
  }

  std::vector<float>& tearFor(int segments) {
    tears_.emplace_back();
    for (int k = 0; k < segments; ++k) tears_.back().push_back(random_.range(-0.035f, 0.035f));
    return tears_.back();
  }

  const Rig& rig_;
  const BodyLook& look_;
  BodyBuilder& out_;
  RandomSource random_;
  std::deque<std::vector<float>> tears_;  // a deque: rings point at them while it grows
};

}  // namespace

// Every choice comes from one source in a fixed sequence, so a seed always gives the same look,
// and a new draw in the middle changes all the values after it.
BodyLook BodyLook::fromSeed(std::uint32_t seed) {
  RandomSource r(seed * 2654435761u + 17);
  static const Color kSkins[] = {{0.46f, 0.53f, 0.4f, 1}, {0.55f, 0.52f, 0.42f, 1}, {0.42f, 0.46f, 0.5f, 1},
                                 {0.5f, 0.38f, 0.32f, 1}, {0.36f, 0.3f, 0.26f, 1},  {0.6f, 0.58f, 0.52f, 1}};
  static const Color kShirts[] = {{0.62f, 0.6f, 0.55f, 1}, {0.45f, 0.12f, 0.1f, 1},  {0.16f, 0.24f, 0.42f, 1},
                                  {0.22f, 0.3f, 0.18f, 1}, {0.3f, 0.28f, 0.26f, 1},  {0.75f, 0.42f, 0.1f, 1},
                                  {0.45f, 0.6f, 0.65f, 1}, {0.12f, 0.12f, 0.13f, 1}, {0.5f, 0.42f, 0.3f, 1}};
  static const Color kTrousers[] = {{0.16f, 0.2f, 0.32f, 1}, {0.38f, 0.33f, 0.24f, 1}, {0.1f, 0.1f, 0.11f, 1},
                                    {0.28f, 0.28f, 0.28f, 1}, {0.25f, 0.2f, 0.15f, 1}, {0.22f, 0.26f, 0.18f, 1}};
  static const Color kShoes[] = {{0.08f, 0.07f, 0.06f, 1}, {0.3f, 0.2f, 0.12f, 1}, {0.5f, 0.5f, 0.5f, 1}};
  auto pick = [&](const auto& list) { return list[r.range(0, static_cast<int>(std::size(list)))]; };
  BodyLook l;
  l.skin = pick(kSkins);
  l.shirt = pick(kShirts);
  l.trousers = pick(kTrousers);
  l.shoes = pick(kShoes);
  l.girth = r.range(0.95f, 1.3f);
  // 0 leaves the forearm almost bare; anything below 1 is the share of the forearm that the sleeve
  // covers.
  l.sleeve = r.value() < 0.4f ? 0.0f : r.range(0.5f, 1.0f);
  l.trouserLeg = r.value() < 0.2f ? r.range(0.0f, 0.5f) : 1.0f;
  l.tears = r.range(0.05f, 0.3f);
  l.wounds = r.range(1, 5);
  l.detail = r.next();
  return l;
}

std::vector<Mat4> restPoseOf(const SkeletonSpec& skeleton) {
  std::vector<Mat4> rest;
  rest.reserve(skeleton.bones.size());
  for (const BoneSpec& b : skeleton.bones) {
    Mat4 local = Mat4::trs(b.localPosition, b.localRotation, {1, 1, 1});
    Mat4 parent;
    // Only bones already placed are searched, so a parent must be listed before its children. One
    // that is not found leaves the bone with the default matrix, as for a root.
    for (std::size_t i = 0; i < rest.size(); ++i)
      if (skeleton.bones[i].name == b.parent) parent = rest[i];
    rest.push_back(parent * local);
  }
  return rest;
}

BodyMesh buildBodyMesh(const SkeletonSpec& skeleton, const BodyLook& look) {
  BodyMesh result;
  if (skeleton.bones.empty()) return result;
  Rig rig{skeleton, restPoseOf(skeleton)};
  BodyBuilder out;
  Body body(rig, look, out);
  auto bone = [&](const std::string& n) { return rig.index(n); };
  auto half = [&](int b, float k) {
    if (b < 0) return Vec2{};
    Vec3 s = rig.size(b);
    return Vec2{s.x * 0.5f * k, s.z * 0.5f * k};
  };

  int neck = bone("Neck"), headBone = bone("Head");
  body.torso(bone("Hips"), bone("Spine"), bone("Chest"), bone("UpperChest"), neck);
  body.limb({neck, headBone, 0.03f, {0.058f, 0.055f}, {0.052f, 0.05f}, 0, look.skin, {}, false, false});
  body.head(headBone);
  for (const char* side : {"Left", "Right"}) {
    std::string s = side;
    int shoulder = bone(s + "Shoulder"), upper = bone(s + "UpperArm"), lower = bone(s + "LowerArm"),
        hand = bone(s + "Hand");
    body.limb({shoulder, upper, 0.05f, half(shoulder, 1.25f), half(upper, 1.35f), 0.05f, look.shirt, {}});
    body.limb({upper, lower, 0.0f, half(upper, 1.35f), half(lower, 1.3f), 0.12f, look.shirt, {}});
    // -1 means no hem. The floor of 0.02 matters because limb() places a hem only beyond its first
    // ring at 0; a hem at exactly 0 would lose its torn edge.
    Hem sleeve{look.sleeve >= 1 ? -1 : std::max(look.sleeve, 0.02f), look.shirt, look.skin};
    body.limb({lower, hand, 0.0f, half(lower, 1.3f), half(lower, 0.85f), 0.1f, look.shirt, sleeve});
    if (hand >= 0 && lower >= 0) {
      // The hand continues the line of the forearm and starts 1 cm before the wrist, so that it
      // overlaps the sleeve or skin there.
      Vec3 wrist = rig.at(hand), dir = (wrist - rig.at(lower)).normalized();
      Vec3 hs = rig.size(hand);
      body.paddle(hand, lower, wrist - dir * 0.01f, wrist + dir * hs.y,
                  {{0, hs.x * 0.38f, hs.z * 0.5f}, {0.45f, hs.x * 0.55f, hs.z * 0.6f}, {0.8f, hs.x * 0.5f, hs.z * 0.45f},
                   {1, hs.x * 0.35f, hs.z * 0.35f}},
                  look.skin);
    }
    int upperLeg = bone(s + "UpperLeg"), lowerLeg = bone(s + "LowerLeg"), foot = bone(s + "Foot");
    body.limb({upperLeg, lowerLeg, 0.1f, half(upperLeg, 1.05f), half(lowerLeg, 1.0f), 0.1f, look.trousers, {}});
    Hem leg{look.trouserLeg >= 1 ? -1 : std::max(look.trouserLeg, 0.02f), look.trousers, look.skin};
    body.limb({lowerLeg, foot, 0.0f, half(lowerLeg, 1.0f), half(lowerLeg, 0.7f), 0.12f, look.trousers, leg});
    if (foot >= 0) {
      Vec3 f = rig.at(foot), fs = rig.size(foot), forward = rig.axis(foot, {0, 0, 1}), up = rig.axis(foot, {0, 1, 0});
      // The sole lies below the ankle joint, with 30 percent of the foot's length behind it and 70
      // percent in front.
      Vec3 heel = f - up * (fs.y * 0.55f) - forward * (fs.z * 0.3f), toe = f - up * (fs.y * 0.5f) + forward * (fs.z * 0.7f);
      body.paddle(foot, lowerLeg, heel, toe,
                  {{0, fs.x * 0.38f, fs.y * 0.55f}, {0.35f, fs.x * 0.5f, fs.y * 0.75f}, {0.8f, fs.x * 0.5f, fs.y * 0.5f},
                   {1, fs.x * 0.4f, fs.y * 0.35f}},
                  look.shoes);
    }
  }
  body.weather();

  orientOutward(out.vertices, out.indices);
  auto mesh = std::make_shared<Mesh>("body");
  mesh->addTriangles(out.vertices, out.indices, 0);
  // Weights belong to vertices by position in the list, so the vertices must go into the mesh in
  // the order they were pushed.
  mesh->setBoneWeights(std::move(out.weights));
  result.mesh = std::move(mesh);
  result.restPose = std::move(rig.rest);
  return result;
}

}  // namespace gs
