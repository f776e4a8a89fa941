// Reading render content (materials, meshes, quality levels) outside a scene
// load: a load context that resolves no references, and file reading with
// clear errors.
#pragma once

#include <string>

#include "engine/core/field_codec.h"

namespace gs {

class ContentContext final : public LoadContext {
 public:
  explicit ContentContext(std::string file) : file_(std::move(file)) {}
  Object* resolve(const std::string&) const override { return nullptr; }
  const std::string& file() const override { return file_; }

 private:
  std::string file_;
};

// Parses a JSON file; "" or why it could not.
std::string readJsonFile(const std::string& path, Json& out);

}  // namespace gs
