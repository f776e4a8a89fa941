// The game's own project settings (tags, layers, collision matrix, build
// list) for tests that run shipped scenes and templates headless.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/paths.h"
#include "engine/core/project_settings.h"

namespace gs::test {

// Headless, with content/settings/project.json loaded (a load error fails the test).
inline ProjectSettings shippedProjectSettings() {
  Application::setHeadless(true);
  ProjectSettings s;
  EXPECT_EQ(ProjectSettings::load(contentPath("settings/project.json"), s), "");
  return s;
}

}  // namespace gs::test
