// PNG files of the frame through stb_image_write.
#include <stb_image_write.h>

#include "engine/render/sdl_platform.h"

namespace gs {

// Writes 8-bit RGBA rows of width * 4 bytes without padding, and returns an empty string on
// success or else the reason for failure.
std::string writePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4)
    return "there is no picture to write";
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4))
    return "cannot write " + path;
  return "";
}

}  // namespace gs
