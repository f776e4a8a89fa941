// GLSL sources of the renderer's programs. Each is written once for both
// desktop OpenGL 3.3 core and OpenGL ES 3.0: only the first line differs.
#pragma once

#include <string>

namespace gs::gl {

enum class Dialect { Core33, Es30 };

// The version line (and precision defaults for ES) to put before a body.
std::string header(Dialect dialect);

// The most bones a skinned body's draw takes.
inline constexpr int kMaxSkinBones = 32;
// Put after the header: the lit vertex program then skins.
std::string skinnedDefines();

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;
extern const char* const kScreenVertex;
extern const char* const kScreenFragment;
extern const char* const kFullscreenVertex;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kCopyFragment;
extern const char* const kBloodFragment;

}  // namespace gs::gl
