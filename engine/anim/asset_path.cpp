// Resolving animation asset names to files.
#include "engine/anim/asset_path.h"

#include "engine/core/paths.h"

namespace gs::anim {

// Returns "" on failure, which callers test for; a missing file is not noticed here, since the
// path is only built.
std::string assetPath(std::string_view folder, std::string_view name, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return std::string();
  };
  if (name.empty()) return fail("an empty asset name");
  if (name.front() == '/' || name.find('\\') != std::string_view::npos)
    return fail("\"" + std::string(name) + "\" must be a name or a path inside content/");
  // Refuse any ".." component so a name cannot reach outside content/.
  std::size_t start = 0;
  // The <= lets the loop see the empty part after a trailing slash, so "walk/" is refused as well
  // as "a//b".
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    if (part == ".." || part == "." || part.empty())
      return fail("\"" + std::string(name) + "\" has an empty, \".\" or \"..\" part");
    start = end + 1;
  }
  // The folder plays no part for a ".json" name; otherwise "run" in "clips" becomes
  // anim/clips/run.json under content.
  if (name.size() > 5 && name.substr(name.size() - 5) == ".json") return contentPath(name);
  return contentPath("anim/" + std::string(folder) + "/" + std::string(name) + ".json");
}

}  // namespace gs::anim
