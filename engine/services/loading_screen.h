// The loading screen: loads a scene by name (or build position) behind a
// full-screen panel with a progress bar. The panel shows for at least
// minimumSeconds of real time while the bar fills, then the scene changes.
// A scene that does not exist is refused with a log line and nothing shown.
//
// Scene data:
//   {"type": "LoadingScreenManager", "minimumSeconds": 1.2,
//    "panel": "loading", "progressBar": "loading.bar", "progressText": "loading.pct"}
// Without a panel of its own it draws a plain dark one ("Loading...").
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/description.h"

namespace gs {

class Image;
class Text;

class LoadingScreenManager final : public Component {
  GS_COMPONENT(LoadingScreenManager, Component)

 public:
  static void describe(Describe<LoadingScreenManager>& d);

  float minimumSeconds = 1.0f;  // real seconds the panel stays up [0, 10]
  Ref<SceneObject> panel;
  Ref<Image> progressBar;  // a filled image
  Ref<Text> progressText;

  // Starts loading; false (and a log line) when the scene is unknown or a
  // load is already under way.
  bool LoadScene(std::string sceneName);
  bool LoadSceneIndex(int buildIndex);
  bool isLoading() const { return loading_; }
  float progress() const { return progress_; }
  const std::string& target() const { return target_; }

  // The loading-screen manager of the current world, if any.
  static LoadingScreenManager* instance();

  void frameUpdate() override;
  void drawInterface() override;

 private:
  void showPanel(bool show);
  bool loading_ = false;
  float elapsed_ = 0;
  float progress_ = 0;
  std::string target_;
};

}  // namespace gs
