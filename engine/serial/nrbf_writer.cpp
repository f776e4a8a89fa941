// Record-by-record encoding of a save-record graph (see nrbf_writer.h).
#include "engine/serial/nrbf_writer.h"

#include <deque>
#include <limits>
#include <map>
#include <string>
#include <type_traits>

#include "engine/serial/byte_writer.h"
#include "engine/serial/graph_check.h"
#include "engine/serial/nrbf_wire.h"

namespace gs::serial {
namespace {

using wire::BinaryType;
using wire::RecordType;

// Encodes a graph breadth first, starting from the root. Writing an object writes its values, and
// a reference met there for the first time gives its target a number and either writes it at once,
// if it is a string, or queues it. The numbers in ids_ are therefore fixed before the queued
// records exist, which lets a reference point forward in the stream. Objects, the library record
// and repeated look-ups all draw on nextId_, so moving any lookUp or ensureLibrary call changes
// the ids that follow. An instance holds the state of one stream and is run once.
class Writer {
 public:
  Writer(const Graph& graph, std::vector<std::uint8_t>& out)
      : graph_(graph), out_(out), ids_(graph.nodes.size(), 0) {}

  void run() {
    record(RecordType::SerializedStreamHeader);
    out_.i32(1);  // the root is always object 1
    out_.i32(wire::kHeaderId);
    out_.i32(wire::kMajorVersion);
    out_.i32(wire::kMinorVersion);
    // Takes number 1, matching the root id already written in the header; it has to come before
    // any other look-up.
    lookUp(graph_.root.index);
    pending_.push_back(graph_.root.index);
    // writeObject may add to the queue while it drains. A node is queued only when it is first
    // numbered, so shared objects are written once and cycles still end.
    while (!pending_.empty()) {
      const std::uint32_t node = pending_.front();
      pending_.pop_front();
      writeObject(node);
    }
    record(RecordType::MessageEnd);
  }

 private:
  void record(RecordType type) { out_.u8(static_cast<std::uint8_t>(type)); }

  // Numbering as the reference serialiser does it: every look-up of an
  // object uses up a number, even of an object already numbered, unless it is
  // the object looked up just before. New objects take the number in hand.
  // Only so do our ids, and so our bytes, match its files.
  bool lookUp(std::uint32_t index) {
    // Example: looking up A, B, A, C uses numbers 1 to 4. The second A burns 3 and keeps id 1, so
    // C gets 4; A, A, C would give C number 2.
    if (previous_ == index) return false;
    const std::int32_t number = nextId_++;
    previous_ = index;
    if (ids_[index] != 0) return false;
    ids_[index] = number;
    return true;
  }

  void writeObject(std::uint32_t index) {
    const std::int32_t id = ids_[index];
    const Node& node = graph_.nodes[index];
    if (const auto* object = std::get_if<ClassObject>(&node)) {
      writeClass(*object, id);
    } else if (const auto* bools = std::get_if<BoolArray>(&node)) {
      primitiveArrayHeader(id, bools->values.size(), PrimitiveType::Boolean);
      for (bool value : bools->values) out_.u8(value ? 1 : 0);
    } else if (const auto* ints = std::get_if<Int32Array>(&node)) {
      primitiveArrayHeader(id, ints->values.size(), PrimitiveType::Int32);
      for (std::int32_t value : ints->values) out_.i32(value);
    } else if (const auto* array = std::get_if<ObjectArray>(&node)) {
      writeObjectArray(*array, id);
    } else {
      writeString(std::get<Text>(node), id);
    }
  }

  void primitiveArrayHeader(std::int32_t id, std::size_t length, PrimitiveType type) {
    record(RecordType::ArraySinglePrimitive);
    out_.i32(id);
    out_.i32(static_cast<std::int32_t>(length));
    out_.u8(static_cast<std::uint8_t>(type));
  }

  void writeString(const Text& text, std::int32_t id) {
    record(RecordType::BinaryObjectString);
    out_.i32(id);
    out_.lengthPrefixed(text.value);
  }

  // The library record goes out just before the first record that names it.
  void ensureLibrary() {
    // Zero can mark "not written yet" because numbering starts at 1.
    if (libraryId_ != 0) return;
    libraryId_ = nextId_++;
    // The library's number breaks a run of look-ups of the same object, so the next look-up uses
    // up a number whatever it finds.
    previous_ = kNoNode;
    record(RecordType::BinaryLibrary);
    out_.i32(libraryId_);
    out_.lengthPrefixed(graph_.library);
  }

  // The first object of a class carries the member list; later ones point
  // back at it.
  void writeClass(const ClassObject& object, std::int32_t id) {
    // The short form carries no member list, so its values are decoded by the first object's list:
    // objects sharing a class name must have the same members in the same order.
    if (auto known = metadata_.find(object.className); known != metadata_.end()) {
      record(RecordType::ClassWithId);
      out_.i32(id);
      out_.i32(known->second);
    } else {
      // Must come before the class record starts, or the library record would land in the middle
      // of it. For a class as root this makes the root 1 and the library 2.
      ensureLibrary();
      metadata_.emplace(object.className, id);
      record(RecordType::ClassWithMembersAndTypes);
      out_.i32(id);
      out_.lengthPrefixed(object.className);
      out_.i32(static_cast<std::int32_t>(object.members.size()));
      // Names, type codes and type details go out as three separate runs, not member by member,
      // hence the three loops.
      for (const Member& member : object.members) out_.lengthPrefixed(member.name);
      for (const Member& member : object.members) out_.u8(static_cast<std::uint8_t>(binaryType(member.type)));
      for (const Member& member : object.members) writeTypeDetail(member.type);
      out_.i32(libraryId_);
    }
    for (const Member& member : object.members) writeValue(member.value);
  }

  static BinaryType binaryType(const MemberType& type) {
    switch (type.kind) {
      case MemberKind::Primitive: return BinaryType::Primitive;
      case MemberKind::String: return BinaryType::String;
      case MemberKind::Class: return BinaryType::Class;
      case MemberKind::PrimitiveArray: return BinaryType::PrimitiveArray;
      case MemberKind::ObjectArray: return BinaryType::ObjectArray;
    }
    return BinaryType::Object;
  }

  void writeTypeDetail(const MemberType& type) {
    switch (type.kind) {
      case MemberKind::Primitive:
      case MemberKind::PrimitiveArray: out_.u8(static_cast<std::uint8_t>(type.primitive)); break;
      case MemberKind::Class:
        out_.lengthPrefixed(type.className);
        out_.i32(libraryId_);
        break;
      // These kinds are fully described by their type code, so no detail follows.
      case MemberKind::String:
      case MemberKind::ObjectArray: break;
    }
  }

  void writeValue(const Value& value) {
    std::visit(
        [this](const auto& held) {
          using T = std::decay_t<decltype(held)>;
          // Primitives go out bare, with no type code, since the class record has already declared
          // them.
          if constexpr (std::is_same_v<T, bool>) {
            out_.u8(held ? 1 : 0);
          } else if constexpr (std::is_same_v<T, std::int32_t>) {
            out_.i32(held);
          } else if constexpr (std::is_same_v<T, std::int64_t>) {
            out_.i64(held);
          } else if constexpr (std::is_same_v<T, float>) {
            out_.f32(held);
          } else if constexpr (std::is_same_v<T, DateTime>) {
            // Kind 1 sets bit 62, kind 2 bit 63. Ticks must fit in the low 62 bits and not be
            // negative, or the OR would alter the kind.
            const std::uint64_t kind = static_cast<std::uint64_t>(held.kind) << wire::kDateTimeKindShift;
            out_.i64(static_cast<std::int64_t>(kind | static_cast<std::uint64_t>(held.ticks)));
          } else {
            writeReference(held);
          }
        },
        value);
  }

  // A string is written where it is first met; any other object is
  // numbered there and written after the ones already waiting.
  void writeReference(const Reference& ref) {
    if (!ref) {
      record(RecordType::ObjectNull);
      return;
    }
    const std::uint32_t index = ref->index;
    // True only at the first meeting. A new string's record takes the place of the reference;
    // other new objects are queued and still get a MemberReference here.
    if (lookUp(index)) {
      if (const auto* text = std::get_if<Text>(&graph_.nodes[index])) {
        writeString(*text, ids_[index]);
        return;
      }
      pending_.push_back(index);
    }
    record(RecordType::MemberReference);
    out_.i32(ids_[index]);
  }

  void writeObjectArray(const ObjectArray& array, std::int32_t id) {
    if (array.elementClass.empty()) {
      record(RecordType::ArraySingleObject);
      out_.i32(id);
      out_.i32(static_cast<std::int32_t>(array.elements.size()));
    } else {
      ensureLibrary();
      record(RecordType::BinaryArray);
      out_.i32(id);
      out_.u8(static_cast<std::uint8_t>(wire::BinaryArrayType::Single));
      out_.i32(1);  // rank
      out_.i32(static_cast<std::int32_t>(array.elements.size()));
      out_.u8(static_cast<std::uint8_t>(BinaryType::Class));
      out_.lengthPrefixed(array.elementClass);
      out_.i32(libraryId_);
    }
    std::int32_t nulls = 0;
    // Nulls are only counted until a non-null element or the end flushes them: null, null, A, null
    // becomes a run of 2, A, then a single null.
    for (const Reference& element : array.elements) {
      if (!element) {
        ++nulls;
        continue;
      }
      writeNullRun(nulls);
      nulls = 0;
      writeReference(element);
    }
    writeNullRun(nulls);
  }

  void writeNullRun(std::int32_t count) {
    if (count == 0) return;
    if (count == 1) {
      record(RecordType::ObjectNull);
    } else if (count < 256) {
      record(RecordType::ObjectNullMultiple256);
      out_.u8(static_cast<std::uint8_t>(count));
    } else {
      record(RecordType::ObjectNullMultiple);
      out_.i32(count);
    }
  }

  const Graph& graph_;
  ByteWriter out_;
  std::vector<std::int32_t> ids_;  // 0 until the node is numbered
  static constexpr std::uint32_t kNoNode = std::numeric_limits<std::uint32_t>::max();

  std::int32_t nextId_ = 1;
  std::uint32_t previous_ = kNoNode;
  std::int32_t libraryId_ = 0;
  std::map<std::string, std::int32_t> metadata_;  // class name to the object that carried its members
  // Nodes already numbered but not yet written, oldest first.
  std::deque<std::uint32_t> pending_;
};

}  // namespace

Result<std::vector<std::uint8_t>> writeNrbf(const Graph& graph) {
  // Also keeps every node index below kNoNode, so the marker can't match a real node.
  if (graph.nodes.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - 1)) {
    return Error{"the graph has more objects than a stream can number", std::nullopt};
  }
  // Writer indexes the nodes without checks of its own, so a faulty graph is turned away before
  // any byte is produced.
  if (auto fault = checkGraph(graph)) {
    return Error{"node " + std::to_string(fault->node.index) + ": " + fault->message, std::nullopt};
  }
  std::vector<std::uint8_t> bytes;
  Writer(graph, bytes).run();
  return bytes;
}

}  // namespace gs::serial
