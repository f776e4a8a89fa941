// libFuzzer target for scene and template files: arbitrary bytes are read
// as a scene, then put in the content folder as a template and made from
// it, then made as a template instance inside a scene. Beyond not crashing
// (the sanitizers watch for that), a refused file gives one line, names the
// file, and leaves no object behind. Its components are core's test probes
// and one with a field of every kind core decodes ("EveryField").
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/application.h"
#include "engine/core/curve.h"
#include "engine/core/description.h"
#include "engine/core/event.h"
#include "engine/core/json_file.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"

namespace gs::test {

enum class Mood { Calm, Alerted };

class EveryField : public Component {
  GS_COMPONENT(EveryField, Component)

 public:
  static void describe(Describe<EveryField>& d) {
    d.field("flag", &EveryField::flag)
        .field("count", &EveryField::count)
        .field("small", &EveryField::small)
        .field("mood", &EveryField::mood)
        .field("speed", &EveryField::speed)
        .field("exact", &EveryField::exact)
        .field("text", &EveryField::text)
        .field("size", &EveryField::size)
        .field("offset", &EveryField::offset)
        .field("turn", &EveryField::turn)
        .field("tint", &EveryField::tint)
        .field("mask", &EveryField::mask)
        .field("layer", &EveryField::layer)
        .field("buddy", &EveryField::buddy)
        .field("partner", &EveryField::partner)
        .field("path", &EveryField::path)
        .field("triple", &EveryField::triple)
        .field("spawn", &EveryField::spawn)
        .field("curve", &EveryField::curve)
        .field("onHit", &EveryField::onHit)
        .op("Hit", &EveryField::Hit)
        .op("Say", &EveryField::Say);
  }
  bool flag = false;
  int count = 0;
  std::uint8_t small = 0;
  Mood mood = Mood::Calm;
  float speed = 0;
  double exact = 0;
  std::string text;
  Vec2 size;
  Vec3 offset;
  Quat turn;
  Color tint;
  LayerMask mask;
  Layer layer;
  Ref<SceneObject> buddy;
  Ref<EveryField> partner;
  std::vector<Vec3> path;
  std::array<int, 3> triple{};
  Template spawn;
  AnimationCurve curve;
  Event<> onHit;
  void Hit(float amount) { speed += amount; }
  void Say(std::string line) { text = std::move(line); }
};

}  // namespace gs::test

using gs::test::EveryField;
GS_REGISTER_COMPONENT(EveryField)

namespace {

using namespace gs;

const ProjectSettings& settings() {
  static const ProjectSettings s = [] {
    ProjectSettings loaded;
    if (!ProjectSettings::load(contentPath("settings/project.json"), loaded).empty()) std::abort();
    return loaded;
  }();
  return s;
}

// A refused file is one line that names the file at fault: the scene, or
// the template file the fault is in.
void expectOneLineNamingAFile(const std::string& error) {
  if (error.empty()) return;
  if (error.find('\n') != std::string::npos || error.find(".json") == std::string::npos) std::abort();
}

// A failed load leaves the world as it was.
void loadAsScene(const Json& scene, const std::string& file) {
  World world(settings());
  const std::size_t before = world.objectCount();
  std::string error = SceneLoader::loadSceneJson(world, scene, file);
  expectOneLineNamingAFile(error);
  if (!error.empty() && world.objectCount() != before) std::abort();
}

void loadAsTemplate(std::string_view bytes) {
  const std::string path = SceneLoader::templatePath("fuzz_input");
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  SceneLoader::clearCache();
  {
    World world(settings());
    std::string error;
    SceneObject* made = SceneLoader::instantiate(world, "fuzz_input", {}, Quat::identity(), nullptr, &error);
    if (!made) {
      expectOneLineNamingAFile(error);
      if (world.objectCount() != 0) std::abort();
    }
  }
  Json instance;
  if (!parseJson(R"({"objects": [{"template": "fuzz_input", "id": "it", "name": "Instance"}]})", "instance.json",
                 instance)
           .empty())
    std::abort();
  loadAsScene(instance, "instance.json");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Application::setHeadless(true);
  setLogToStderr(false);
  settings();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Json scene;
  std::string error = parseJson(bytes, "fuzz.json", scene);
  if (!error.empty() && (error.rfind("fuzz.json:", 0) != 0 || error.find('\n') != std::string::npos)) std::abort();
  if (error.empty()) loadAsScene(scene, "fuzz.json");
  loadAsTemplate(bytes);
  return 0;
}
