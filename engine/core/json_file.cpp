// JSON text into values through the parser's event interface, so that every
// fault, whatever kind the parser raises, arrives here with its position
// instead of as an exception.
#include "engine/core/json_file.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "engine/core/paths.h"

namespace gs {

namespace {

struct Position {
  std::size_t line = 1, column = 1;
};

// Line and column (both from 1) of the byte at `index`; the end of the text
// counts as one column past its last character.
Position positionOf(std::string_view text, std::size_t index) {
  index = std::min(index, text.size());
  Position p;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < index; ++i)
    if (text[i] == '\n') {
      ++p.line;
      lineStart = i + 1;
    }
  p.column = index - lineStart + 1;
  return p;
}

// The first opening bracket deeper than the limit, outside strings: the
// parser stops there without saying where.
std::size_t firstTooDeep(std::string_view text) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonNesting) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return text.size();
}

// The parser's own words without its exception prefix and its position
// ("[json.exception.parse_error.101] parse error at line 1, column 2: ...").
std::string plainMessage(const char* what) {
  std::string_view m(what);
  if (m.starts_with("[json.exception.")) {
    std::size_t end = m.find("] ");
    if (end != std::string_view::npos) m.remove_prefix(end + 2);
  }
  if (m.starts_with("parse error")) {
    std::size_t colon = m.find(": ");
    if (colon != std::string_view::npos) m.remove_prefix(colon + 2);
  }
  // The parser quotes what it read last, which may be a broken UTF-8
  // sequence: such bytes are written out so that the line stays valid text.
  std::string out;
  for (char c : m) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out += c;
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", byte);
      out += hex;
    }
  }
  return out;
}

// Builds the value as the parser reports it, and remembers where in the
// value a fault came (the keys and list places leading to it).
template <class Json>
class Builder final : public nlohmann::json_sax<Json> {
 public:
  using typename nlohmann::json_sax<Json>::number_integer_t;
  using typename nlohmann::json_sax<Json>::number_unsigned_t;
  using typename nlohmann::json_sax<Json>::number_float_t;
  using typename nlohmann::json_sax<Json>::string_t;
  using typename nlohmann::json_sax<Json>::binary_t;

  explicit Builder(Json& root) : root_(root) {}

  bool null() override { return put(nullptr); }
  bool boolean(bool v) override { return put(v); }
  bool number_integer(number_integer_t v) override { return put(v); }
  bool number_unsigned(number_unsigned_t v) override { return put(v); }
  bool number_float(number_float_t v, const string_t&) override { return put(v); }
  bool string(string_t& v) override {
    if (!open_.empty() && open_.back().value->is_object() && open_.back().key == "name") open_.back().name = v;
    return put(std::move(v));
  }
  bool binary(binary_t& v) override { return put(Json::binary(std::move(v))); }
  bool start_object(std::size_t) override { return open(Json::object()); }
  bool key(string_t& k) override {
    Level& top = open_.back();
    top.key = k;
    slot_ = &(*top.value)[k];
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(Json::array()); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) override {
    // A number too large for a double is reported once read whole; point at
    // its first character. Other faults are reported at the character read last.
    index_ = e.id == 406 ? position - std::min(position, token.size()) : (position > 0 ? position - 1 : 0);
    what_ = plainMessage(e.what());
    where_ = path();
    return false;
  }

  bool tooDeep() const { return tooDeep_; }
  std::size_t faultIndex() const { return index_; }
  const std::string& what() const { return what_; }
  const std::string& where() const { return where_; }

 private:
  struct Level {
    Json* value;
    std::string key;                  // of the member being read, in an object
    std::optional<std::string> name;  // the object's "name", once read
  };

  template <class V>
  bool put(V&& v) {
    place(Json(std::forward<V>(v)));
    memberDone();
    return true;
  }

  // Past a member's value, a fault belongs to the object, not to that member.
  void memberDone() {
    if (!open_.empty()) open_.back().key.clear();
  }

  Json* place(Json&& v) {
    if (open_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    Json& top = *open_.back().value;
    if (top.is_array()) {
      top.push_back(std::move(v));
      return &top.back();
    }
    *slot_ = std::move(v);
    return slot_;
  }

  bool open(Json&& container) {
    if (open_.size() >= static_cast<std::size_t>(kMaxJsonNesting)) {
      tooDeep_ = true;
      where_ = path();
      return false;
    }
    // A container being filled never moves: only the innermost one grows.
    open_.push_back({place(std::move(container)), {}, {}});
    return true;
  }

  bool close() {
    open_.pop_back();
    memberDone();
    return true;
  }

  // "objects[2].children[0].position[1] (object "Lamp")": the way down to
  // the value being read (its last few steps when it is long), and the
  // nearest object with a name on it.
  std::string path() const {
    constexpr std::size_t kShownLevels = 8;
    std::string out;
    const std::string* named = nullptr;
    const std::size_t first = open_.size() > kShownLevels ? open_.size() - kShownLevels : 0;
    if (first > 0) out = "...";
    for (std::size_t i = 0; i < open_.size(); ++i) {
      const Level& l = open_[i];
      if (l.name) named = &*l.name;
      if (i < first) continue;
      if (l.value->is_array()) {
        // A list or object being read inside the list is already in it.
        std::size_t index = l.value->size() - (i + 1 < open_.size() ? 1 : 0);
        out += "[" + std::to_string(index) + "]";
      } else if (!l.key.empty()) {
        if (!out.empty() && out != "...") out += ".";
        out += printable(l.key);
      }
    }
    if (named) out += " (object \"" + printable(*named) + "\")";
    return out;
  }

  Json& root_;
  std::vector<Level> open_;
  Json* slot_ = nullptr;
  bool tooDeep_ = false;
  std::size_t index_ = 0;
  std::string what_, where_;
};

template <class Json>
std::string parse(std::string_view text, const std::string& file, Json& out) {
  Json value;
  Builder<Json> builder(value);
  if (Json::sax_parse(text, &builder)) {
    out = std::move(value);
    return "";
  }
  std::size_t index = builder.faultIndex();
  std::string what = builder.what();
  if (builder.tooDeep()) {
    index = firstTooDeep(text);
    what = "lists and objects nest deeper than " + std::to_string(kMaxJsonNesting) + " levels";
  }
  Position p = positionOf(text, index);
  std::string message = file + ":" + std::to_string(p.line) + ":" + std::to_string(p.column) + ": " + what;
  if (!builder.where().empty()) message += ", at " + builder.where();
  return message;
}

}  // namespace

std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c == '\r') out += "\\r";
    else if (byte < 0x20 || byte == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\u%04x", byte);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

std::string parseJson(std::string_view text, const std::string& file, nlohmann::json& out) {
  return parse(text, file, out);
}

std::string parseJson(std::string_view text, const std::string& file, nlohmann::ordered_json& out) {
  return parse(text, file, out);
}

std::string readJsonFile(const std::string& path, nlohmann::json& out) {
  auto text = readFile(path);
  if (!text) return path + ": cannot be read";
  return parseJson(*text, path, out);
}

}  // namespace gs
