// Any record described with GS_RECORD_FIELDS (record_fields.h) from the
// save-record graph engine/serial's full reader makes: the way in for files
// laid out in a form the one-pass reader (record_codec.h) leaves to it. A
// node referred to from two members (or two array slots) comes back as one
// shared array (or entry); null arrays and null entries stay null.
// Depends on record_fields.h and engine/serial (record_graph.h, result.h).
#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/serial/record_graph.h"
#include "engine/serial/result.h"
#include "game/progress/record_fields.h"

namespace gs {

namespace record_graph_detail {

// Turns graph nodes back into shared arrays, one per distinct node.
class Reader {
 public:
  explicit Reader(const serial::Graph& graph) : graph_(graph) {}

  std::string error;

  template <class Record>
  void object(const serial::ClassObject& object, Record& record) {
    RecordAccess::forEachField(record, [&](std::string_view name, auto& member) {
      if (error.empty()) read(object, name, member);
    });
  }

 private:
  template <class T>
  void primitive(const serial::ClassObject& object, std::string_view name, T& out, const char* type) {
    std::optional<T> value = object.get<T>(name);
    if (!value) return fail(std::string(name) + " is missing or not a " + type);
    out = *value;
  }
  void read(const serial::ClassObject& o, std::string_view name, bool& out) { primitive(o, name, out, "Boolean"); }
  void read(const serial::ClassObject& o, std::string_view name, int& out) { primitive(o, name, out, "Int32"); }
  void read(const serial::ClassObject& o, std::string_view name, float& out) { primitive(o, name, out, "Single"); }
  void read(const serial::ClassObject& o, std::string_view name, serial::DateTime& out) {
    primitive(o, name, out, "DateTime");
  }
  void read(const serial::ClassObject& o, std::string_view name, SharedArray<bool>& out) {
    array<serial::BoolArray>(o, name, out, [](const serial::BoolArray& a) { return SharedArray<bool>(a.values); });
  }
  void read(const serial::ClassObject& o, std::string_view name, SharedArray<int>& out) {
    array<serial::Int32Array>(o, name, out, [](const serial::Int32Array& a) {
      return SharedArray<int>(std::vector<int>(a.values.begin(), a.values.end()));
    });
  }
  template <class Element>
  void read(const serial::ClassObject& o, std::string_view name, SharedArray<std::shared_ptr<Element>>& out) {
    array<serial::ObjectArray>(o, name, out, [&](const serial::ObjectArray& a) {
      auto result = SharedArray<std::shared_ptr<Element>>::ofSize(a.elements.size());
      for (std::size_t i = 0; i < a.elements.size() && error.empty(); ++i) {
        result[i] = entry<Element>(a.elements[i], name);
      }
      return result;
    });
  }

  template <class Node, class Array, class Convert>
  void array(const serial::ClassObject& object, std::string_view name, Array& out, Convert convert) {
    std::optional<serial::Reference> ref = object.get<serial::Reference>(name);
    if (!ref) return fail(std::string(name) + " is missing or not an array");
    if (!*ref) {
      out = Array();
      return;
    }
    if (const Array* known = seen<Array>(**ref)) {
      out = *known;
      return;
    }
    const Node* node = graph_.get<Node>(*ref);
    if (!node) return fail(std::string(name) + " refers to something that is not the expected array");
    out = convert(*node);
    seen_.emplace((*ref)->index, out);
  }

  template <class Element>
  std::shared_ptr<Element> entry(serial::Reference ref, std::string_view arrayName) {
    if (!ref) return nullptr;
    if (const auto* known = seen<std::shared_ptr<Element>>(*ref)) return *known;
    const serial::ClassObject* node = graph_.get<serial::ClassObject>(ref);
    if (!node || node->className != RecordAccess::className<Element>()) {
      fail(std::string(arrayName) + " holds something that is not a " + std::string(RecordAccess::className<Element>()));
      return nullptr;
    }
    auto made = std::make_shared<Element>();
    object(*node, *made);
    seen_.emplace(ref->index, made);
    return made;
  }

  // What a node already turned into, when it was of this kind.
  template <class T>
  const T* seen(serial::NodeId node) const {
    auto found = seen_.find(node.index);
    return found == seen_.end() ? nullptr : std::any_cast<T>(&found->second);
  }

  void fail(std::string message) {
    if (error.empty()) error = std::move(message);
  }

  const serial::Graph& graph_;
  // Node index to the shared array or entry made from it.
  std::map<std::uint32_t, std::any> seen_;
};

}  // namespace record_graph_detail

template <class Record>
serial::Result<Record> recordFromGraph(const serial::Graph& graph) {
  const serial::ClassObject* root = graph.rootObject();
  if (!root || root->className != RecordAccess::className<Record>()) {
    return serial::Error{"the file does not hold a " + std::string(RecordAccess::className<Record>()), {}};
  }
  Record record;
  record_graph_detail::Reader reader(graph);
  reader.object(*root, record);
  if (!reader.error.empty()) return serial::Error{std::string(RecordAccess::className<Record>()) + ": " + reader.error, {}};
  return record;
}

}  // namespace gs
