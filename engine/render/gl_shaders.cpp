// GLSL bodies shared by OpenGL 3.3 core and OpenGL ES 3.0.
//
// Lighting runs in linear colour: material and light colours are authored
// as seen on screen (sRGB) and converted on the way in; the result is tone
// mapped and encoded back at the end of each lit program, so dark night
// scenes keep detail in the shadows while lamps can glow past white.
#include "engine/render/gl_shaders.h"

namespace gs::gl {

namespace {

// The scene's fog, closed fully at the draw distance: what is not drawn
// beyond it has faded into the fog colour before. fog: mode (0 off),
// density, start, end; closeShare: the share of the draw distance over
// which it closes. Every program gets it; those without fog never call it.
const char* const kFogVisibility = R"(
float fogVisibility(vec4 fog, float d, float drawDistance, float closeShare) {
  // Squared: the last of it fades fastest, where the screen's gamma would
  // still show a few per cent of a bright object against a dark fog.
  float closing = clamp((drawDistance - d) / max(drawDistance * closeShare, 0.001), 0.0, 1.0);
  closing *= closing;
  if (fog.x < 0.5) return closing;
  float v;
  if (fog.x < 1.5) v = (fog.w - d) / max(fog.w - fog.z, 0.001);
  else if (fog.x < 2.5) v = exp(-fog.y * d);
  else {
    float e = fog.y * d;
    v = exp(-e * e);
  }
  return min(clamp(v, 0.0, 1.0), closing);
}
)";

}  // namespace

// Builds the opening of a shader's source; a body from this file goes after it, and the skinning
// defines, when wanted, go between the two. The bodies carry no version line of their own, so one
// handed over without this header is read in the compiler's default language version, where layout
// qualifiers and in/out variables fail. Both the vertex and the fragment stage need it, since each
// is compiled separately.
std::string header(Dialect dialect) {
  // The text must begin directly with the version directive: ES accepts it on the very first line
  // only, so nothing may be put before it, not even a newline. ES also gives fragment shaders no
  // default precision for float, and the fog function that follows already uses floats, so the
  // precision lines have to stand ahead of it. Desktop GLSL needs neither.
  const char* version = dialect == Dialect::Es30 ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                                 : "#version 330 core\n";
  // The fog function comes along in every source, so no body may define fogVisibility with the
  // same parameters again. For example, with a draw distance of 100, a close share of 0.2 and a
  // point 90 away, closing is (100 - 90) / 20 = 0.5, squared 0.25. Linear fog from 20 to 120 gives
  // 0.3 there, and the smaller 0.25 is returned. Nearer than 80 the closing term is 1 and only the
  // fog mode counts.
  return std::string(version) + kFogVisibility;
}

// Switches on the GS_SKINNED parts of kLitVertex: attributes 9 and 10, the bone uniforms and the
// blending of two bones. It has to stand after the version line and before the body, because the
// preprocessor reads top to bottom. kLitFragment does not test the define, and the vertex outputs
// are the same either way, so one fragment body links with both variants.
std::string skinnedDefines() {
  // The shader's array length comes from the same constant C++ code sees, so the two cannot drift
  // apart. With 32 bones u_bones has 96 rows; bone 31 starts at row 93 and uses 93 to 95. An index
  // of 32 or more would read past the array, so a mesh with more bones has to be split or reduced
  // first.
  return "#define GS_SKINNED\n#define GS_MAX_BONES " + std::to_string(kMaxSkinBones) + "\n";
}

// The model matrix arrives as four column attributes, so objects with different transforms can
// share one draw. Bone indices arrive as floats; adding 0.5 before truncation turns 2.9999 into 3,
// which is row 9. The two weights must add up to 1, as their sum also scales the bones'
// translation, and an unused second bone still needs an index in range. Without skinning, normals
// take the inverse transpose so that uneven scale keeps them perpendicular; this needs a model
// matrix that can be inverted. With per-pixel fog v_fogVisibility is just 1.0, and the fragment
// stage does its own sum.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
layout(location = 8) in float a_drawDistance;
#ifdef GS_SKINNED
// Skinned bodies: up to two bones move each vertex, and each bone's
// matrix arrives as three rows.
layout(location = 9) in vec2 a_boneIndices;
layout(location = 10) in vec2 a_boneWeights;
uniform vec4 u_bones[GS_MAX_BONES * 3];
#endif

uniform mat4 u_viewProjection;
uniform vec3 u_cameraPosition;
uniform vec4 u_mainTexST;
uniform vec4 u_fog;  // mode (0 off), density, start, end
uniform int u_fogPerVertex;
uniform float u_closeShare;

out vec3 v_worldPosition;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out float v_fogVisibility;
flat out float v_drawDistance;


void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  vec4 local = vec4(a_position, 1.0);
  vec3 localNormal = a_normal;
#ifdef GS_SKINNED
  ivec2 b = ivec2(a_boneIndices + 0.5) * 3;
  vec2 w = a_boneWeights;
  vec4 r0 = u_bones[b.x] * w.x + u_bones[b.y] * w.y;
  vec4 r1 = u_bones[b.x + 1] * w.x + u_bones[b.y + 1] * w.y;
  vec4 r2 = u_bones[b.x + 2] * w.x + u_bones[b.y + 2] * w.y;
  local = vec4(dot(r0, local), dot(r1, local), dot(r2, local), 1.0);
  localNormal = vec3(dot(r0.xyz, a_normal), dot(r1.xyz, a_normal), dot(r2.xyz, a_normal));
  // The bones carry the body into the world (its model is the identity):
  // no normal matrix to work out per vertex.
  vec4 world = local;
  v_normal = normalize(localNormal);
#else
  vec4 world = model * local;
  v_normal = normalize(transpose(inverse(mat3(model))) * localNormal);
#endif
  v_worldPosition = world.xyz;
  v_uv = a_uv * u_mainTexST.xy + u_mainTexST.zw;
  // Linear here, once a vertex, rather than once a pixel.
  v_color = vec4(pow(max(a_color.rgb, vec3(0.0)), vec3(2.2)), a_color.a);
  v_drawDistance = a_drawDistance;
  v_fogVisibility = u_fogPerVertex == 1 ? fogVisibility(u_fog, distance(world.xyz, u_cameraPosition), a_drawDistance, u_closeShare) : 1.0;
  gl_Position = u_viewProjection * world;
}
)";

// The order of steps matters: texture to linear, lighting, emission and glow, fog, exposure, tone
// curve, then encoding. Fog is mixed in before the curve, so u_fogColor must be linear. The loop
// has a fixed bound of 8, the size of the light arrays, and stops early at u_lightCount. Distance
// attenuation is the formula of lightFalloff in light_choice.cpp; change both together, or lights
// are chosen by a brightness they do not have. A spot's outer cosine must be below its inner one,
// as smoothstep is undefined otherwise. Glossiness 0.2 gives shininess 8, and 1 gives 2048.
const char* const kLitFragment = R"(
in vec3 v_worldPosition;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;  // linear
in float v_fogVisibility;
flat in float v_drawDistance;

layout(location = 0) out vec4 o_color;

// Colours arrive linear: worked out once a draw, not once a pixel. (What a
// material lacks is not skipped by flags: the software renderer runs both
// sides of a branch for a group of pixels, and the flags cost more than the
// white texture and the black emission they would skip.)

uniform vec3 u_cameraPosition;
// The lights of the objects of this draw (the same for all of them, so
// the software renderer reads each once for many pixels).
uniform int u_lightCount;
uniform vec4 u_lightPosition[8];   // xyz, w: 0 spot, 1 directional, 2 point
uniform vec4 u_lightDirection[8];  // where it shines
uniform vec4 u_lightColor[8];      // linear, times intensity
uniform vec4 u_lightParams[8];     // range, cos outer, cos inner
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform float u_reflection;
uniform float u_exposure;
uniform vec3 u_rim;
uniform vec4 u_fog;
uniform vec3 u_fogColor;
uniform int u_fogPerVertex;

uniform vec4 u_color;  // rgb linear
uniform sampler2D u_mainTex;
uniform vec3 u_emission;
uniform sampler2D u_emissionMap;
uniform sampler2D u_bumpMap;
uniform float u_bumpScale;
uniform float u_glossiness;
uniform vec3 u_inner;        // the glow's colour times its power
uniform int u_unlit;

uniform float u_closeShare;

vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }


// Normal mapping without stored tangents: the frame comes from screen-space
// derivatives of the position and texture coordinates.
vec3 perturbNormal(vec3 n, vec3 p, vec2 uv) {
  vec3 t = texture(u_bumpMap, uv).xyz * 2.0 - 1.0;
  t.xy *= u_bumpScale;
  vec3 dp1 = dFdx(p), dp2 = dFdy(p);
  vec2 duv1 = dFdx(uv), duv2 = dFdy(uv);
  vec3 dp2perp = cross(dp2, n), dp1perp = cross(n, dp1);
  vec3 T = dp2perp * duv1.x + dp1perp * duv2.x;
  vec3 B = dp2perp * duv1.y + dp1perp * duv2.y;
  float invmax = inversesqrt(max(dot(T, T), dot(B, B)) + 1e-12);
  return normalize(mat3(T * invmax, B * invmax, n) * t);
}

vec3 tonemap(vec3 x) {
  // A filmic curve: toe for the night's dark, soft shoulder for lamps.
  return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}

void main() {
  vec4 tex = texture(u_mainTex, v_uv);
  vec3 albedo = u_color.rgb * v_color.rgb * toLinear(tex.rgb);
  float alpha = u_color.a * v_color.a * tex.a;
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  if (u_bumpScale > 0.0) n = perturbNormal(n, v_worldPosition, v_uv);
  vec3 toEye = normalize(u_cameraPosition - v_worldPosition);

  vec3 lit;
  if (u_unlit == 1) {
    lit = albedo;
  } else {
    vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
    vec3 diffuse = ambient;
    vec3 specular = vec3(0.0);
    float shininess = exp2(10.0 * u_glossiness + 1.0);
    for (int i = 0; i < 8; ++i) {
      if (i >= u_lightCount) break;
      vec3 L;
      float attenuation = 1.0;
      if (u_lightPosition[i].w > 0.5 && u_lightPosition[i].w < 1.5) {
        L = -u_lightDirection[i].xyz;
      } else {
        vec3 d = u_lightPosition[i].xyz - v_worldPosition;
        float dist = length(d);
        L = d / max(dist, 1e-4);
        float r = dist / u_lightParams[i].x;
        float window = clamp(1.0 - r * r * r * r, 0.0, 1.0);
        attenuation = window * window / (1.0 + 9.0 * r * r);
        if (u_lightPosition[i].w < 0.5)
          attenuation *= smoothstep(u_lightParams[i].y, u_lightParams[i].z, dot(-L, u_lightDirection[i].xyz));
      }
      float ndl = max(dot(n, L), 0.0);
      vec3 radiance = u_lightColor[i].rgb * attenuation;
      diffuse += radiance * ndl;
      vec3 h = normalize(L + toEye);
      specular += radiance * pow(max(dot(n, h), 0.0), shininess) * ndl * u_glossiness;
    }
    // Moonlight on the edges turned away from the eye outlines a figure
    // against the dark.
    float edge = 1.0 - clamp(dot(n, toEye), 0.0, 1.0);
    diffuse += u_rim * (edge * edge * edge);
    lit = albedo * diffuse + specular * u_reflection;
  }
  lit += u_emission * texture(u_emissionMap, v_uv).rgb;
  lit += u_inner;

  float visibility = u_fogPerVertex == 1 ? v_fogVisibility
                                          : fogVisibility(u_fog, distance(v_worldPosition, u_cameraPosition), v_drawDistance, u_closeShare);
  lit = mix(u_fogColor, lit, visibility);
  o_color = vec4(pow(tonemap(lit * u_exposure), vec3(1.0 / 2.2)), alpha);
}
)";

const char* const kQuadVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_worldPosition;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_worldPosition = a_position;
  gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// Particles and 3-D text. Additive particles fade out in fog; alpha-blended
// ones sink into the fog colour.
const char* const kQuadFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in vec3 v_worldPosition;
layout(location = 0) out vec4 o_color;
uniform sampler2D u_mainTex;
uniform vec4 u_tint;
uniform int u_additive;
uniform vec3 u_cameraPosition;
uniform vec4 u_fog;
uniform vec3 u_fogColor;
uniform vec2 u_drawDistance;  // metres, and the share of it over which the fog closes

void main() {
  vec4 c = texture(u_mainTex, v_uv) * v_color * u_tint;
  float visibility = fogVisibility(u_fog, distance(v_worldPosition, u_cameraPosition), u_drawDistance.x, u_drawDistance.y);
  if (u_additive == 1) {
    o_color = vec4(c.rgb * c.a * visibility, 1.0);
  } else {
    o_color = vec4(mix(u_fogColor, c.rgb, visibility), c.a);
  }
}
)";

// Maps positions given in the units of u_screenSize to clip space, with y growing upwards as no
// flip is made here. On a 1280 by 720 screen the point (320, 180) becomes 0.25 * 2 - 1 = -0.5 on
// both axes, and (1280, 720) the top right corner. Both parts of u_screenSize must be above zero.
// Depth is the same for every vertex, so it cannot decide which of two overlapping pieces is in
// front.
const char* const kScreenVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screenSize;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_position / u_screenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Colours go out just as the texture and the vertices give them, with no fog, tone curve or gamma
// step, so what is drawn this way does not change with the scene's exposure. The sampler is
// u_texture here, not u_mainTex as in the other bodies that read a picture, which matters when
// uniforms are looked up by name.
const char* const kScreenFragment = R"(
in vec2 v_uv;
in vec4 v_color;
layout(location = 0) out vec4 o_color;
uniform sampler2D u_texture;
void main() { o_color = texture(u_texture, v_uv) * v_color; }
)";

// One triangle that covers the screen; v_uv runs 0..1 over it.
const char* const kFullscreenVertex = R"(
out vec2 v_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The same triangle at the far plane: the sky, drawn behind what is there.
const char* const kSkyVertex = R"(
out vec2 v_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// The night sky: the fog colour at the horizon darkening upwards, with the
// moon's disc and halo (the first directional light, seen against its beam).
const char* const kSkyFragment = R"(
in vec2 v_uv;
layout(location = 0) out vec4 o_color;
uniform mat4 u_inverseViewProjection;
uniform vec3 u_horizon;
uniform vec3 u_zenith;
uniform vec3 u_moonDirection;  // towards the moon
uniform vec3 u_moonColor;      // linear
uniform float u_exposure;
vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 tonemap(vec3 x) {
  return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}
void main() {
  vec4 far = u_inverseViewProjection * vec4(v_uv * 2.0 - 1.0, 1.0, 1.0);
  vec4 near = u_inverseViewProjection * vec4(v_uv * 2.0 - 1.0, -1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
  float up = clamp(dir.y, 0.0, 1.0);
  vec3 sky = mix(toLinear(u_horizon), toLinear(u_zenith), pow(up, 0.6));
  float m = max(dot(dir, u_moonDirection), 0.0);
  sky += u_moonColor * (smoothstep(0.9994, 0.9997, m) * 3.0 + pow(m, 24.0) * 0.06);
  o_color = vec4(pow(tonemap(sky * u_exposure), vec3(1.0 / 2.2)), 1.0);
}
)";

// Passes the picture on without any conversion; encoding it a second time would wash it out. It
// needs only v_uv, which kFullscreenVertex makes from the vertex number: (0, 0), (2, 0) and (0,
// 2), of which clipping leaves the part from 0 to 1.
const char* const kCopyFragment = R"(
in vec2 v_uv;
layout(location = 0) out vec4 o_color;
uniform sampler2D u_mainTex;
void main() { o_color = texture(u_mainTex, v_uv); }
)";

// The blood overlay: blood creeps in from the screen's edges as
// _BloodAmount grows (the splatter's alpha is its reach), and the bump map
// bends the picture behind the blood by _Distortion.
const char* const kBloodFragment = R"(
in vec2 v_uv;
layout(location = 0) out vec4 o_color;
uniform sampler2D u_mainTex;
uniform sampler2D u_bloodTex;
uniform sampler2D u_bloodBump;
uniform float u_distortion;
uniform float u_bloodAmount;
void main() {
  float amount = clamp(u_bloodAmount, 0.0, 1.0);
  vec4 blood = texture(u_bloodTex, v_uv);
  float cover = smoothstep(1.0 - amount, 1.0 - amount + 0.15, blood.a) * step(0.001, amount);
  vec2 bend = (texture(u_bloodBump, v_uv).xy * 2.0 - 1.0) * u_distortion * 0.03 * cover;
  vec3 scene = texture(u_mainTex, v_uv + bend).rgb;
  vec3 tinted = scene * vec3(0.55, 0.12, 0.1) + blood.rgb * 0.9;
  o_color = vec4(mix(scene, tinted, cover * 0.92), 1.0);
}
)";

}  // namespace gs::gl
