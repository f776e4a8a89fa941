// JSON content files of the renderer.
#include "engine/render/content_json.h"

#include "engine/core/paths.h"

namespace gs {

std::string readJsonFile(const std::string& path, Json& out) {
  auto text = readFile(path);
  if (!text) return "cannot read " + path;
  try {
    out = Json::parse(*text);
  } catch (const std::exception& e) {
    return path + " is not valid JSON: " + e.what();
  }
  return "";
}

}  // namespace gs
