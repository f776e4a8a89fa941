// Prints a record graph in the peer's listing form: floats as their bits,
// strings as printable ASCII with UTF-16 escapes, shared objects as "@n".
#include "tests/engine/serial/member_listing.h"

#include <bit>
#include <cstdio>
#include <map>

namespace gs::serial::testing {
namespace {

// Built for one print: out_ and ordinals_ only grow, and the graph is held by reference, so it has
// to outlive the printer. Nested values append to the same out_, which keeps the listing in
// depth-first order.
class Printer {
 public:
  explicit Printer(const Graph& graph) : graph_(graph) {}

  std::string print() {
    reference(graph_.root);
    return out_;
  }

 private:
  void reference(Reference ref) {
    if (!ref) {
      out_ += "null";
      return;
    }
    // The number is taken before the node is printed, so numbers follow first appearance, not the
    // node index, and a reference back to an enclosing object ends in "@n" instead of endless
    // recursion. The root gets 0. An array whose two slots share one Link prints as
    // "[Link{next=null},@1]".
    auto [seen, isNew] = ordinals_.try_emplace(ref->index, static_cast<int>(ordinals_.size()));
    if (!isNew) {
      out_ += "@" + std::to_string(seen->second);
      return;
    }
    std::visit([this](const auto& node) { print(node); }, graph_.nodes.at(ref->index));
  }

  void print(const ClassObject& object) {
    out_ += object.className + "{";
    for (std::size_t i = 0; i < object.members.size(); ++i) {
      if (i > 0) out_ += ",";
      out_ += object.members[i].name + "=";
      std::visit([this](const auto& value) { primitive(value); }, object.members[i].value);
    }
    out_ += "}";
  }

  void print(const BoolArray& array) {
    out_ += "[";
    for (std::size_t i = 0; i < array.values.size(); ++i) {
      out_ += (i > 0 ? "," : "") + std::string(array.values[i] ? "true" : "false");
    }
    out_ += "]";
  }

  void print(const Int32Array& array) {
    out_ += "[";
    for (std::size_t i = 0; i < array.values.size(); ++i) {
      out_ += (i > 0 ? "," : "") + std::to_string(array.values[i]);
    }
    out_ += "]";
  }

  void print(const ObjectArray& array) {
    out_ += "[";
    for (std::size_t i = 0; i < array.elements.size(); ++i) {
      if (i > 0) out_ += ",";
      reference(array.elements[i]);
    }
    out_ += "]";
  }

  void print(const Text& text) {
    out_ += "\"";
    for (char16_t unit : utf16(text.value)) {
      if (unit == u'"' || unit == u'\\') {
        out_ += '\\';
        out_ += static_cast<char>(unit);
      } else if (unit >= 0x20 && unit < 0x7f) {
        out_ += static_cast<char>(unit);
      } else {
        // Six characters and the terminating zero fit in 8 bytes, because a UTF-16 unit has at
        // most four hex digits.
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(unit));
        out_ += escape;
      }
    }
    out_ += "\"";
  }

  // Strings in a graph are valid UTF-8 (the writer and the reader see to it).
  static std::u16string utf16(const std::string& text) {
    std::u16string units;
    for (std::size_t i = 0; i < text.size();) {
      const auto lead = static_cast<unsigned char>(text[i]);
      const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
      char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
      for (int k = 1; k <= extra; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
      i += extra + 1;
      if (code >= 0x10000) {
        // Code points above 0xFFFF become a surrogate pair, so they print as two escapes. U+1F600
        // leaves 0xF600, which gives D83D and DE00.
        code -= 0x10000;
        units.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
        units.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
      } else {
        units.push_back(static_cast<char16_t>(code));
      }
    }
    return units;
  }

  void primitive(bool value) { out_ += value ? "true" : "false"; }
  void primitive(std::int32_t value) { out_ += std::to_string(value); }
  void primitive(std::int64_t value) { out_ += std::to_string(value); }
  // Bits compare exactly where decimal text could round, and they keep 0 and -0 apart; 0.5 prints
  // as 0x3f000000.
  void primitive(float value) {
    char bits[16];
    std::snprintf(bits, sizeof bits, "0x%08x", std::bit_cast<std::uint32_t>(value));
    out_ += bits;
  }
  void primitive(const DateTime& value) {
    static constexpr const char* kKinds[] = {"Unspecified", "Utc", "Local", "Local"};
    out_ += std::to_string(value.ticks) + ":" + kKinds[static_cast<int>(value.kind) & 3];
  }
  void primitive(const Reference& value) { reference(value); }

  const Graph& graph_;
  std::string out_;
  // Maps a node's index in the graph to its order of first appearance, the n of "@n".
  std::map<std::uint32_t, int> ordinals_;
};

}  // namespace

std::string memberListing(const Graph& graph) { return Printer(graph).print(); }

}  // namespace gs::serial::testing
