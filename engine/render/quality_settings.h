// Quality levels: how much the renderer spends per frame. Stepped up and
// down at run time (the game's automatic frame-rate adjustment does so).
//
// Levels, lowest first, each with
//   resolutionScale  fraction of the screen's pixels the 3-D view renders [0.25, 1]
//   particleBudget   fraction of each system's maxParticles [0, 1]
//   pixelLights      lights shading each pixel besides the moon [0, 8]
//   shadows          the moon casts shadows
//   perPixelFog      fog per pixel (else per vertex)
// Defaults: "Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic";
// content/settings/quality.json may replace them:
//   {"levels": [{"name": "Fast", "resolutionScale": 0.6, ...}], "default": 3}
#pragma once

#include <string>
#include <vector>

namespace gs {

struct QualityLevel {
  std::string name;
  float resolutionScale = 1.0f;
  float particleBudget = 1.0f;
  int pixelLights = 8;
  bool shadows = true;
  bool perPixelFog = true;
};

namespace QualitySettings {
const std::vector<QualityLevel>& levels();
int levelCount();
std::vector<std::string> names();
int getQualityLevel();
const QualityLevel& current();
// Sets the level, clamped to the range. applyExpensiveChanges allows work
// such as rebuilding render targets at once (otherwise on the next resize).
void setQualityLevel(int level, bool applyExpensiveChanges = true);
void increaseLevel(bool applyExpensiveChanges = true);
void decreaseLevel(bool applyExpensiveChanges = true);
// Replaces the levels (from content or a test); returns "" or the problem.
std::string load(const std::string& path);
void setLevels(std::vector<QualityLevel> levels, int current);
// Bumped on every change; the device rebuilds targets when it moves.
unsigned revision();
}  // namespace QualitySettings

}  // namespace gs
