// Reading JSON content files (scenes, templates, clips, controllers, sound
// recipes, settings, preferences): the one way the game turns JSON text into
// values. Every fault comes back as one line, "file:line:column: what",
// where the column is that of the character at fault, and nothing throws:
// a number too large for a double, a bad token, a file cut short, invalid
// UTF-8 and lists or objects nested too deep are all plain errors.
//
// Depends on: paths.h (file reading); nlohmann-json.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace gs {

// Lists and objects inside one another, counting the outermost as 1. Our
// files nest a few dozen levels at most; the limit keeps every recursive
// walk over parsed values (copies, comparisons, loaders) far from the end
// of the stack. [Limit: levels]
inline constexpr int kMaxJsonNesting = 256;

// Parses `text`, read from `file` (the name the message gives). Returns ""
// with the value in `out`, or the fault with `out` left as it was. Ordered
// values keep the members in the order the file gives them.
std::string parseJson(std::string_view text, const std::string& file, nlohmann::json& out);
std::string parseJson(std::string_view text, const std::string& file, nlohmann::ordered_json& out);

// Text read from a file, fit to quote in a one-line message: line breaks,
// tabs and other control characters are written out ("\n", "\u0001").
std::string printable(std::string_view text);

// Reads the file at `path` and parses it: "" or "path: cannot be read" or
// the parse fault.
std::string readJsonFile(const std::string& path, nlohmann::json& out);

}  // namespace gs
