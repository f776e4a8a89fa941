// Where animation assets live: a plain name is looked up in the asset kind's
// folder under content/anim/, a name ending in ".json" is a path relative to
// content/ (so other subsystems can keep their controllers beside their own
// content). Names never climb out of the content folder.
//
// Depends on: core/paths.h.
#pragma once

#include <string>
#include <string_view>

namespace gs::anim {

// The file for an asset name, or "" with the reason in `error`.
std::string assetPath(std::string_view folder, std::string_view name, std::string* error);

}  // namespace gs::anim
