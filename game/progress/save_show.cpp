// Record files as JSON for the save command.
#include "game/progress/save_show.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/serial/calendar.h"
#include "engine/serial/nrbf_reader.h"
#include "game/progress/record_file.h"

namespace gs {

using namespace serial;
using OrderedJson = nlohmann::ordered_json;

namespace {

// The match is on the exact class name. The pointer refers to a schema the caller supplied, and
// nullptr means the file is of none of these kinds.
const RecordSchema* schemaForRoot(std::string_view className, RecordFileKinds kinds) {
  for (const RecordSchema* schema : kinds)
    if (schema->rootClass == className) return schema;
  return nullptr;
}

// Without a default case the compiler can warn when an enumerator is added; a value outside the
// enum ends at the last return as Unspecified.
std::string_view kindName(DateTimeKind kind) {
  switch (kind) {
    case DateTimeKind::Utc: return "Utc";
    case DateTimeKind::Local: return "Local";
    case DateTimeKind::LocalAmbiguousDst: return "LocalAmbiguousDst";
    case DateTimeKind::Unspecified: break;
  }
  return "Unspecified";
}

// The shortest text that reads back as the same float, so 0.1 shows as 0.1.
OrderedJson floatJson(float value) {
  // JSON has no number for these; their names keep what the file holds.
  if (std::isnan(value)) return "NaN";
  // Returned as strings, which is how JsonWriter::value recognises a float that needs a note.
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char text[32];
  // Without a precision, to_chars writes the shortest text that gives back this float. Widening
  // 0.1f to double instead would show 0.10000000149011612.
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  if (ec != std::errc()) return static_cast<double>(value);
  // The text has no terminating zero, so its length comes from `end`. Parsing makes a JSON number
  // of it rather than a quoted string; 3.0f gives "3" and shows as 3. The last argument turns
  // parse exceptions off.
  return OrderedJson::parse(std::string_view(text, end - text), nullptr, false);
}

// The reader has refused cycles and bounded the nesting, so this recursion ends.
class JsonWriter {
 public:
  // Only a reference is kept, so the graph must outlive the writer.
  explicit JsonWriter(const Graph& graph) : graph_(graph) {}

  // One line per member whose value JSON cannot hold as it is.
  std::vector<std::string> notes;

  // Tries each kind of node in turn. A node referred to from two places is written out in full at
  // both, so the JSON does not show that they share it.
  OrderedJson node(Reference ref) {
    if (!ref) return nullptr;
    if (const auto* object = graph_.get<ClassObject>(ref)) {
      OrderedJson out = OrderedJson::object();
      // ordered_json keeps insertion order, so members appear in the order the object holds them.
      for (const Member& member : object->members) out[member.name] = value(member.name, member.value);
      return out;
    }
    if (const auto* array = graph_.get<BoolArray>(ref)) {
      OrderedJson out = OrderedJson::array();
      for (bool b : array->values) out.push_back(b);
      return out;
    }
    if (const auto* array = graph_.get<Int32Array>(ref)) return OrderedJson(array->values);
    if (const auto* array = graph_.get<ObjectArray>(ref)) {
      OrderedJson out = OrderedJson::array();
      for (Reference element : array->elements) out.push_back(node(element));
      return out;
    }
    if (const auto* text = graph_.get<Text>(ref)) return text->value;
    return nullptr;
  }

 private:
  // Every alternative must produce the same type for std::visit, hence the explicit return type. A
  // reference leads back into node(), which is how nested records are reached.
  OrderedJson value(const std::string& name, const Value& v) {
    return std::visit(
        [&](const auto& held) -> OrderedJson {
          using T = std::decay_t<decltype(held)>;
          if constexpr (std::is_same_v<T, Reference>) return node(held);
          else if constexpr (std::is_same_v<T, float>) {
            OrderedJson shown = floatJson(held);
            // floatJson gives a string only for NaN and the infinities. The note carries the
            // member's name alone, so the same member in two array entries gives two notes that
            // may read alike.
            if (shown.is_string()) {
              notes.push_back(name + " holds " + shown.get<std::string>() +
                              ", which JSON has no number for; it is shown as that text");
            }
            return shown;
          }
          else if constexpr (std::is_same_v<T, DateTime>)
            return OrderedJson{{"text", isoText(held)}, {"kind", kindName(held.kind)}, {"ticks", held.ticks}};
          else return held;
        },
        v);
  }

  const Graph& graph_;
};

// Strings and nulls count as plain; only an object or an array inside the list makes this false.
// An empty list gives true.
bool allScalars(const OrderedJson& array) {
  for (const OrderedJson& element : array)
    if (element.is_structured()) return false;
  return true;
}

// Indented JSON with lists of plain values on one line, so a 40-entry list
// of flags stays readable.
void print(const OrderedJson& j, int indent, std::string& out) {
  const std::string pad(static_cast<std::size_t>(indent + 2), ' ');
  // Text that is not valid UTF-8 would make dump throw by default; the replace handler puts the
  // replacement character there instead.
  auto dumpScalar = [](const OrderedJson& v) { return v.dump(-1, ' ', false, OrderedJson::error_handler_t::replace); };
  if (j.is_object() && !j.empty()) {
    out += "{\n";
    // Counts down to find the last member, which takes no comma: with two members, `left` is 1
    // after the first and 0 after the second.
    std::size_t left = j.size();
    for (const auto& [key, value] : j.items()) {
      out += pad + dumpScalar(OrderedJson(key)) + ": ";
      print(value, indent + 2, out);
      out += --left ? ",\n" : "\n";
    }
    out += std::string(static_cast<std::size_t>(indent), ' ') + "}";
  } else if (j.is_array() && !j.empty() && !allScalars(j)) {
    // One structured element is enough to put the whole list on separate lines, plain elements and
    // nulls included.
    out += "[\n";
    for (std::size_t i = 0; i < j.size(); ++i) {
      out += pad;
      print(j[i], indent + 2, out);
      out += i + 1 < j.size() ? ",\n" : "\n";
    }
    out += std::string(static_cast<std::size_t>(indent), ' ') + "]";
  } else if (j.is_array()) {
    // Lists of plain values and empty lists end up here: 1, 2 and 3 print as [1, 2, 3], an empty
    // list as [].
    out += "[";
    for (std::size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + dumpScalar(j[i]);
    out += "]";
  } else {
    out += dumpScalar(j);
  }
}

}  // namespace

// Reads the bytes twice: once without a schema to learn the root's class, then against the schema
// for that class. The JSON is made from the second graph alone.
Result<OrderedJson> recordFileJson(std::span<const std::uint8_t> bytes, RecordFileKinds kinds,
                                   std::vector<std::string>* notes) {
  Result<Graph> any = readAnyNrbf(bytes);
  if (!any) return Error{"not a readable record file: " + any.error().text(), {}};
  const ClassObject* root = any.value().rootObject();
  if (!root) return Error{"the file's first object is not a class record", {}};
  const RecordSchema* schema = schemaForRoot(root->className, kinds);
  if (!schema) return Error{"not one of Grave Shift's record files (it holds a " + root->className + ")", {}};
  // A failure from here on means the kind is known but the content does not fit it, so the message
  // names the record class.
  Result<Graph> graph = readNrbf(bytes, *schema);
  if (!graph) return Error{"a damaged " + schema->rootClass + " record: " + graph.error().text(), {}};
  JsonWriter writer(graph.value());
  OrderedJson json = writer.node(graph.value().root);
  // Must follow node(), which fills the notes. The caller's list is replaced on success and
  // untouched on an error.
  if (notes) *notes = std::move(writer.notes);
  return json;
}

std::string recordFileText(const OrderedJson& json) {
  std::string text;
  print(json, 0, text);
  return text;
}

// Reads just the file named, with no fallback to a backup and nothing moved aside. Errors and
// notes go to stderr, so stdout carries only the JSON and can be piped.
int runSaveShow(const std::string& file, RecordFileKinds kinds) {
  const RecordFileBytes bytes = readRecordFileBytes(file);
  if (bytes.state != RecordFileBytes::State::Read) {
    std::fprintf(stderr, "graveshift: save show: %s: %s\n", file.c_str(), bytes.error.c_str());
    return 1;
  }
  std::vector<std::string> notes;
  auto json = recordFileJson({reinterpret_cast<const std::uint8_t*>(bytes.bytes.data()), bytes.bytes.size()},
                             kinds, &notes);
  if (!json) {
    std::fprintf(stderr, "graveshift: save show: %s: %s\n", file.c_str(), json.error().text().c_str());
    return 1;
  }
  // Notes do not change the result: the file is still shown and the status is 0.
  for (const std::string& note : notes) {
    std::fprintf(stderr, "graveshift: save show: %s: note: %s\n", file.c_str(), note.c_str());
  }
  std::fprintf(stdout, "%s\n", recordFileText(json.value()).c_str());
  return 0;
}

}  // namespace gs
