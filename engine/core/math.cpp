// Quaternion and matrix operations of math.h.
#include "engine/core/math.h"

namespace gs {

// Implements the rotation and 4x4 matrix arithmetic: building, combining, interpolating and
// inverting. toMatrix and fromMatrix link the two forms: eulerAngles and trs read a quaternion
// through its matrix, while lookRotation builds axes and converts them back. Matrices are indexed
// m[column][row], so translation sits in m[3] and a product applies its right factor first. Public
// angles are in degrees, and vectors too short to give a direction lead to a zero angle or the
// identity.
float angle(Vec3 from, Vec3 to) {
  float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0.0f;
  return std::acos(clamp(dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

float signedAngle(Vec3 from, Vec3 to, Vec3 axis) {
  float a = angle(from, to);
  // The cross product shows the side of the turn: from x to y about +z gives +90, and from y to x
  // gives -90.
  return dot(axis, cross(from, to)) < 0.0f ? -a : a;
}

Quat Quat::angleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.normalized();
  if (n.sqrMagnitude() == 0.0f) return identity();
  // A quaternion stores half the angle, so a 90 degree turn has w = cos 45 = 0.707.
  float half = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
  // The rightmost factor acts first: z, then x, then y. eulerAngles unpicks exactly this order, so
  // the two must change together.
  return angleAxis(yDeg, Vec3::up()) * angleAxis(xDeg, Vec3::right()) *
         angleAxis(zDeg, Vec3::forward());
}

Vec3 Quat::operator*(Vec3 v) const {
  // v' = v + 2w(q x v) + 2(q x (q x v))
  Vec3 q{x, y, z};
  // This short form holds only for unit quaternions, and nothing here normalizes.
  Vec3 t = cross(q, v) * 2.0f;
  return v + t * w + cross(q, t);
}

Quat Quat::normalized() const {
  float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < 1e-12f) return identity();
  return {x / m, y / m, z / m, w / m};
}

namespace {

// Rotation matrix rows of a unit quaternion.
void toMatrix(const Quat& q, float r[3][3]) {
  // The formulas assume unit length, so both callers normalize first.
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  r[0][0] = 1 - 2 * (yy + zz); r[0][1] = 2 * (xy - wz);     r[0][2] = 2 * (xz + wy);
  r[1][0] = 2 * (xy + wz);     r[1][1] = 1 - 2 * (xx + zz); r[1][2] = 2 * (yz - wx);
  r[2][0] = 2 * (xz - wy);     r[2][1] = 2 * (yz + wx);     r[2][2] = 1 - 2 * (xx + yy);
}

// Each branch computes s as four times one component, chosen to be well away from zero because the
// others are divided by it. The identity has trace 3, so s = 4 and w = 1. A half turn about x has
// trace -1 and takes the second branch, with s = 4, x = 1 and w = 0.
Quat fromMatrix(const float r[3][3]) {
  Quat q;
  float trace = r[0][0] + r[1][1] + r[2][2];
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q.w = 0.25f * s;
    q.x = (r[2][1] - r[1][2]) / s;
    q.y = (r[0][2] - r[2][0]) / s;
    q.z = (r[1][0] - r[0][1]) / s;
  } else if (r[0][0] > r[1][1] && r[0][0] > r[2][2]) {
    float s = std::sqrt(1.0f + r[0][0] - r[1][1] - r[2][2]) * 2;
    q.w = (r[2][1] - r[1][2]) / s;
    q.x = 0.25f * s;
    q.y = (r[0][1] + r[1][0]) / s;
    q.z = (r[0][2] + r[2][0]) / s;
  } else if (r[1][1] > r[2][2]) {
    float s = std::sqrt(1.0f + r[1][1] - r[0][0] - r[2][2]) * 2;
    q.w = (r[0][2] - r[2][0]) / s;
    q.x = (r[0][1] + r[1][0]) / s;
    q.y = 0.25f * s;
    q.z = (r[1][2] + r[2][1]) / s;
  } else {
    float s = std::sqrt(1.0f + r[2][2] - r[0][0] - r[1][1]) * 2;
    q.w = (r[1][0] - r[0][1]) / s;
    q.x = (r[0][2] + r[2][0]) / s;
    q.y = (r[1][2] + r[2][1]) / s;
    q.z = 0.25f * s;
  }
  return q.normalized();
}

float wrap360(float deg) {
  float d = repeat(deg, 360.0f);
  // A tiny negative angle can round to exactly 360 in float; this keeps the result below 360.
  return d >= 360.0f ? 0.0f : d;
}

}  // namespace

Vec3 Quat::eulerAngles() const {
  float r[3][3];
  toMatrix(normalized(), r);
  // This entry is the sine of the pitch; the clamp stops rounding from making asin return NaN.
  float sx = clamp(-r[1][2], -1.0f, 1.0f);
  float pitch = std::asin(sx);
  float yaw, roll;
  // Within about 0.26 degrees of straight up or down, yaw and roll turn about the same axis. The
  // other branch then sets roll to 0 and lets yaw carry the whole turn.
  if (std::fabs(sx) < 0.99999f) {
    yaw = std::atan2(r[0][2], r[2][2]);
    roll = std::atan2(r[1][0], r[1][1]);
  } else {
    yaw = std::atan2(-r[2][0], r[0][0]);
    roll = 0.0f;
  }
  return {wrap360(pitch * kRad2Deg), wrap360(yaw * kRad2Deg), wrap360(roll * kRad2Deg)};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) return identity();
  Vec3 r = cross(up, f).normalized();
  if (r.sqrMagnitude() == 0.0f) {
    // Looking straight along `up`: any right axis perpendicular to f will do.
    r = cross(std::fabs(f.x) < 0.9f ? Vec3::right() : Vec3::forward(), f);
    // The seed axis is not nearly parallel to f, so the first product is not near zero, and
    // crossing again gives a right axis perpendicular to f.
    r = cross(r, f).normalized();
    if (r.sqrMagnitude() == 0.0f) return identity();
  }
  Vec3 u = cross(f, r);
  // The columns are where the x, y and z axes end up: right, up and forward.
  float m[3][3] = {{r.x, u.x, f.x}, {r.y, u.y, f.y}, {r.z, u.z, f.z}};
  return fromMatrix(m);
}

Quat Quat::fromToRotation(Vec3 from, Vec3 to) {
  Vec3 a = from.normalized(), b = to.normalized();
  if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
  float d = clamp(dot(a, b), -1.0f, 1.0f);
  if (d > 0.999999f) return identity();
  // For opposite vectors both the cross product and 1 + d vanish, so a half turn about some
  // perpendicular axis is used. The second choice covers a lying along x.
  if (d < -0.999999f) {
    Vec3 axis = cross(Vec3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = cross(Vec3::up(), a);
    return angleAxis(180.0f, axis);
  }
  Vec3 c = cross(a, b);
  // Adding 1 to the cosine halves the angle once normalized: at 90 degrees the cross product has
  // length 1 and w is 1, giving 0.707 each.
  return Quat{c.x, c.y, c.z, 1.0f + d}.normalized();
}

float angle(Quat a, Quat b) {
  // q and -q are the same rotation, hence the absolute value. Differences under about 0.16 degrees
  // are reported as 0.
  float d = std::min(std::fabs(dot(a.normalized(), b.normalized())), 1.0f);
  return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quat slerp(Quat a, Quat b, float t) {
  t = clamp01(t);
  float d = dot(a, b);
  if (d < 0) {
    // Flipping the sign keeps the rotation but takes the shorter way round.
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Nearly equal inputs make the sine below approach zero, so the division is avoided by blending
  // linearly.
  if (d > 0.9995f) return lerp(a, b, t);
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
      .normalized();
}

Quat lerp(Quat a, Quat b, float t) {
  t = clamp01(t);
  if (dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
              a.w + (b.w - a.w) * t}
      .normalized();
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
  float a = angle(from, to);
  // Returning the goal itself ends the motion exactly and avoids dividing by zero.
  if (a == 0.0f) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3; the cap at 1 prevents overshoot.
  return slerp(from, to, std::min(1.0f, maxDegrees / a));
}

Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
  float r[3][3];
  toMatrix(q.normalized(), r);
  Mat4 out;
  for (int c = 0; c < 3; ++c) {
    float sc = c == 0 ? s.x : (c == 1 ? s.y : s.z);
    // Each column is a rotated axis times its own scale, so points are scaled, then rotated, then
    // moved.
    for (int row = 0; row < 3; ++row) out.m[c][row] = r[row][c] * sc;
    out.m[c][3] = 0;
  }
  out.m[3][0] = t.x;
  out.m[3][1] = t.y;
  out.m[3][2] = t.z;
  out.m[3][3] = 1;
  return out;
}

Mat4 Mat4::translation(Vec3 t) { return trs(t, Quat::identity(), Vec3::one()); }

Mat4 Mat4::perspective(float fovYDeg, float aspect, float near, float far) {
  Mat4 p;
  float f = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
  p.m[0][0] = f / aspect;
  p.m[1][1] = f;
  // The view looks along +z and w receives z, so after the divide near maps to -1 and far to +1.
  p.m[2][2] = (far + near) / (far - near);
  p.m[2][3] = 1.0f;
  p.m[3][2] = -2.0f * far * near / (far - near);
  p.m[3][3] = 0.0f;
  return p;
}

// Maps each range onto -1..1: with l = 0 and r = 800, x = 200 lands at -0.5. Equal bounds would
// divide by zero.
Mat4 Mat4::orthographic(float l, float r, float b, float t, float n, float f) {
  Mat4 o;
  o.m[0][0] = 2 / (r - l);
  o.m[1][1] = 2 / (t - b);
  o.m[2][2] = 2 / (f - n);
  o.m[3][0] = -(r + l) / (r - l);
  o.m[3][1] = -(t + b) / (t - b);
  o.m[3][2] = -(f + n) / (f - n);
  return o;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 out;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += m[k][r] * o.m[c][k];
      out.m[c][r] = s;
    }
  return out;
}

// Takes w as 1 and does no perspective divide; the Vec4 product keeps w for projections.
Vec3 Mat4::transformPoint(Vec3 p) const {
  return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
          m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
          m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

// Leaves out translation, as suits directions and offsets, but scale still applies.
Vec3 Mat4::transformVector(Vec3 v) const {
  return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z,
          m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
          m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Vec4 Mat4::operator*(Vec4 v) const {
  return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z + m[3][0] * v.w,
          m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z + m[3][1] * v.w,
          m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2] * v.w,
          m[0][3] * v.x + m[1][3] * v.y + m[2][3] * v.z + m[3][3] * v.w};
}

Mat4 Mat4::inverse() const {
  // Cofactor expansion; the matrices here are small and rarely inverted.
  const float* a = &m[0][0];
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
           a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
           a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
           a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
            a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
           a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
           a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
           a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
            a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] +
           a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
           a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
            a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
            a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
           a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] +
           a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] -
            a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] +
            a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Reuses the cofactors already computed, so the determinant costs only four products.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Mat4 out;
  // A near-singular matrix returns a default Mat4 instead of dividing. A zero scale on one axis
  // does this, and so does a uniform scale of 1e-7, whose determinant is about 1e-21.
  if (std::fabs(det) < 1e-20f) return out;
  float* o = &out.m[0][0];
  for (int i = 0; i < 16; ++i) o[i] = inv[i] / det;
  return out;
}

}  // namespace gs
