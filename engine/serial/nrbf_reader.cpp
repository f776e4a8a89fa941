// Record-by-record decoding of a save-record stream (see nrbf_reader.h).
//
// Objects are collected in slots, one per object id in the order the ids are
// first mentioned, so a reference to an object written later simply names a
// slot that is filled afterwards. Once the end record is reached every slot
// must be filled, and the graph as a whole is checked (types, cycles) before
// it is handed out.
#include "engine/serial/nrbf_reader.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/serial/byte_reader.h"
#include "engine/serial/graph_check.h"
#include "engine/serial/nrbf_wire.h"
#include "engine/serial/utf8.h"

namespace gs::serial {
namespace {

using wire::BinaryType;
using wire::RecordType;

// Decodes a save stream into a graph in one forward pass, refusing record kinds the save format
// leaves out. Parser works in three stages: the header, the records up to the end record, then
// checks on the whole graph. An object's handler claims the slot of its id, reads its content,
// which may recurse into objects written in place, and fills the slot last. Class and array
// records also draw on budgets shared by the whole stream. Steps return false on failure, and the
// first error recorded is the one reported. The two entry points differ in whether a schema is
// applied.
bool isRecord(std::uint8_t code, RecordType type) { return code == static_cast<std::uint8_t>(type); }

std::string inQuotes(std::string_view text) { return "'" + std::string(text) + "'"; }

// Member names and types shared by every object of one class.
struct ClassMetadata {
  std::string className;
  std::vector<MemberLayout> members;
  std::int64_t nameBytes = 0;  // what each object of the class copies
};

// Good for one run: run() moves the graph or the error out, and the budgets are not refilled. The
// input bytes and the schema are borrowed and must outlive the parser.
class Parser {
 public:
  Parser(std::span<const std::uint8_t> bytes, const RecordSchema* schema, const ReadLimits& limits)
      : in_(bytes),
        schema_(schema),
        limits_(limits),
        valuesLeft_(limits.maxValues),
        nameBytesLeft_(limits.maxNameBytes) {}

  Result<Graph> run() {
    // Tested before anything is read, so an oversized stream costs no parsing.
    if (in_.remaining() > limits_.maxInputBytes) {
      return Error{"the stream is " + std::to_string(in_.remaining()) + " bytes, more than the limit of " +
                       std::to_string(limits_.maxInputBytes),
                   0};
    }
    std::int32_t rootId = 0;
    // The stages run strictly left to right, each relying on the one before. Dereferencing error_
    // needs every false return to have gone through failAt; a new step that returns false without
    // recording an error would break this.
    if (!readHeader(rootId) || !readTopLevel() || !finish(rootId)) return std::move(*error_);
    return std::move(graph_);
  }

 private:
  // --- Errors -------------------------------------------------------------

  bool failAt(std::size_t offset, std::string message) {
    // Keeps the first error, which lies closest to the cause. The constant false lets callers
    // write `return failAt(...)`.
    if (!error_) error_ = Error{std::move(message), offset};
    return false;
  }
  bool fail(std::string message) { return failAt(in_.offset(), std::move(message)); }
  bool need(bool read, std::string_view what) {
    return read || fail("the stream ends inside " + std::string(what));
  }
  // As need(), for a subject worded only when the stream has ended: values
  // are read by the thousand and most never need a message.
  template <class Describe>
  bool needFor(bool read, Describe describe) {
    // `describe` is called only when the read failed, so the usual path builds no strings.
    return read || fail("the stream ends inside " + describe());
  }

  // --- Stream frame -------------------------------------------------------

  bool readHeader(std::int32_t& rootId) {
    std::uint8_t code = 0;
    if (!in_.u8(code)) return fail("the stream is empty");
    if (!isRecord(code, RecordType::SerializedStreamHeader)) {
      return failAt(0, "not a save record: the stream does not start with a serialisation header");
    }
    std::int32_t headerId = 0, major = 0, minor = 0;
    if (!need(in_.i32(rootId) && in_.i32(headerId) && in_.i32(major) && in_.i32(minor), "the header")) {
      return false;
    }
    if (major != wire::kMajorVersion || minor != wire::kMinorVersion) {
      // Offset 1 is where the header's fields begin, right after its record type byte.
      return failAt(1, "format version " + std::to_string(major) + "." + std::to_string(minor) +
                           " is not supported (only 1.0)");
    }
    if (rootId == 0) return failAt(1, "the header names no root object");
    return true;
  }

  // Reads records up to the end record, which must be the stream's last byte. Libraries and
  // objects may alternate freely, as long as a library comes before the first class that names it.
  bool readTopLevel() {
    for (;;) {
      const std::size_t start = in_.offset();
      std::uint8_t code = 0;
      if (!in_.u8(code)) return fail("the stream ends before its end record");
      if (isRecord(code, RecordType::MessageEnd)) break;
      if (isRecord(code, RecordType::BinaryLibrary)) {
        if (!readLibrary()) return false;
        continue;
      }
      if (!isObjectRecord(code)) return failAt(start, misplaced(code, "an object"));
      // Nobody needs the reference to a top-level object: its slot keeps it, and finish() gathers
      // all slots into the graph.
      Reference ignored;
      if (!readObject(code, start, 0, ignored)) return false;
    }
    if (!in_.atEnd()) {
      return fail(std::to_string(in_.remaining()) + " bytes follow the end record");
    }
    return true;
  }

  // The records that carry an object id and fill a slot. Strings are among them, so they can be
  // shared by reference like any other object.
  static bool isObjectRecord(std::uint8_t code) {
    return isRecord(code, RecordType::ClassWithMembersAndTypes) || isRecord(code, RecordType::ClassWithId) ||
           isRecord(code, RecordType::BinaryArray) || isRecord(code, RecordType::ArraySinglePrimitive) ||
           isRecord(code, RecordType::ArraySingleObject) || isRecord(code, RecordType::BinaryObjectString);
  }

  // Words three cases differently: a code with no known name, a record of the format in the wrong
  // place, and a known record kind that the save format does not use.
  static std::string misplaced(std::uint8_t code, std::string_view expected) {
    if (wire::recordTypeName(code).empty()) {
      return "unknown record type " + std::to_string(code) + " where " + std::string(expected) +
             " was expected";
    }
    switch (static_cast<RecordType>(code)) {
      case RecordType::ObjectNull:
      case RecordType::ObjectNullMultiple:
      case RecordType::ObjectNullMultiple256:
      case RecordType::MemberReference:
      case RecordType::SerializedStreamHeader:
      case RecordType::MessageEnd:
        return "a record of type " + std::string(wire::recordTypeName(code)) + " stands where " +
               std::string(expected) + " was expected";
      // Callers have dealt with object and library records before asking, so what arrives here is
      // a kind this reader does not accept anywhere.
      default: return std::string(wire::recordTypeName(code)) + " records are not part of the save format";
    }
  }

  bool finish(std::int32_t rootId) {
    // Must come before the nodes are moved out below, which dereferences each slot's node. A
    // member that refers to object 7 in a stream without a record for 7 ends here, reported at the
    // first mention.
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      if (!slots_[i].node) {
        return failAt(slots_[i].offset,
                      "object " + std::to_string(slots_[i].id) + " is referred to but never written");
      }
    }
    // Looks the id up without slotFor, which would add an empty slot for an unknown root.
    auto root = slotOfId_.find(rootId);
    if (root == slotOfId_.end()) {
      return failAt(1, "the header names root object " + std::to_string(rootId) +
                           ", which the stream does not contain");
    }
    graph_.library = library_;
    graph_.root = NodeId{root->second};
    graph_.nodes.reserve(slots_.size());
    // Nodes go over in slot order, so node index equals slot index. This keeps the NodeIds handed
    // out during parsing valid, and lets a fault's node index find its offset in slots_ below.
    for (Slot& slot : slots_) graph_.nodes.push_back(std::move(*slot.node));
    if (auto fault = checkGraph(graph_)) {
      const Slot& slot = slots_[fault->node.index];
      return failAt(slot.offset, "object " + std::to_string(slot.id) + ": " + fault->message);
    }
    // Without a schema, a root of any kind is accepted.
    if (schema_ != nullptr) {
      const ClassObject* object = graph_.rootObject();
      if (object == nullptr || object->className != schema_->rootClass) {
        return failAt(slots_[graph_.root.index].offset,
                      "the root object is not of class " + schema_->rootClass);
      }
    }
    return true;
  }

  // --- Objects and slots ----------------------------------------------------

  struct Slot {
    std::int32_t id = 0;
    std::size_t offset = 0;  // record that defines it, or first mention until then
    // Kept apart from `node`, which is filled only after nested objects have been read. In
    // between, an object with id 1 that contains another record with id 1 must still be refused.
    bool opened = false;     // its record has started
    std::optional<Node> node;
  };

  // Finds the slot of an id, adding an empty one at its first mention. Ids 9, 4, 9 get slots 0, 1,
  // 0, so ids may be sparse or negative while indexes stay dense.
  bool slotFor(std::int32_t id, std::size_t offset, std::uint32_t& slot) {
    if (id == 0) return failAt(offset, "object id 0 is not allowed");
    // The id enters the map before the limit is tested. On failure that entry has no slot behind
    // it, which does no harm because the error ends the parse.
    auto [found, isNew] = slotOfId_.try_emplace(id, static_cast<std::uint32_t>(slots_.size()));
    if (isNew) {
      if (slots_.size() >= static_cast<std::size_t>(limits_.maxObjects)) {
        return failAt(offset, "more than " + std::to_string(limits_.maxObjects) + " objects");
      }
      slots_.push_back(Slot{id, offset, false, std::nullopt});
    }
    // Callers keep the index, not a reference: slots_ may reallocate while nested objects are
    // read.
    slot = found->second;
    return true;
  }

  // Claims the slot of an object whose record starts at `offset`.
  bool openObject(std::int32_t id, std::size_t offset, std::uint32_t& slot) {
    // Works for an id already mentioned by a reference as well as for a new one; the slot is the
    // same, so earlier references need no patching.
    if (!slotFor(id, offset, slot)) return false;
    if (slots_[slot].opened) {
      return failAt(offset, "object id " + std::to_string(id) + " is used by two records");
    }
    slots_[slot].opened = true;
    // Replaces the place of first mention, so later faults point at the record itself.
    slots_[slot].offset = offset;
    return true;
  }

  bool takeNameBytes(std::int64_t count, std::size_t offset) {
    // Compares before subtracting, so the budget cannot drop below zero.
    if (count > nameBytesLeft_) {
      return failAt(offset, "the objects hold more than " + std::to_string(limits_.maxNameBytes) +
                                " bytes of class and member names");
    }
    nameBytesLeft_ -= count;
    return true;
  }

  // One budget for the whole stream, shared by class members and array elements. With 10 left, an
  // array of 11 is refused before space is set aside for it.
  bool takeValues(std::int64_t count, std::size_t offset) {
    if (count > valuesLeft_) {
      return failAt(offset, "the stream holds more than " + std::to_string(limits_.maxValues) +
                                " members and array elements");
    }
    valuesLeft_ -= count;
    return true;
  }

  // One object record, at the top level or in place of a member or element.
  bool readObject(std::uint8_t code, std::size_t start, int depth, Reference& defined) {
    // Depth is 0 at the top level and grows by one for each object written in place, so this
    // bounds the recursion. Depth equal to the limit still passes. Plain references do not recurse
    // and add nothing.
    if (depth > limits_.maxNesting) {
      return failAt(start, "records are nested more than " + std::to_string(limits_.maxNesting) + " deep");
    }
    switch (static_cast<RecordType>(code)) {
      case RecordType::ClassWithMembersAndTypes: return readClassWithTypes(start, depth, defined);
      case RecordType::ClassWithId: return readClassWithId(start, depth, defined);
      case RecordType::BinaryArray: return readBinaryArray(start, depth, defined);
      case RecordType::ArraySinglePrimitive: return readPrimitiveArray(start, defined);
      case RecordType::ArraySingleObject: return readObjectArray(start, depth, defined);
      case RecordType::BinaryObjectString: return readObjectString(start, defined);
      default: return failAt(start, misplaced(code, "an object"));
    }
  }

  // --- Strings and libraries -------------------------------------------------

  bool readString(std::string_view what, std::string& out) {
    // Reads a length in 7-bit groups, low group first, where a set high bit means another group
    // follows. Bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 = 300. The text bytes come next.
    const std::size_t start = in_.offset();
    std::uint32_t length = 0;
    for (int group = 0;; ++group) {
      std::uint8_t byte = 0;
      if (!in_.u8(byte)) return fail("the stream ends inside the length of " + std::string(what));
      // The fifth group supplies bits 28 to 30, so it can be 7 at most. This also refuses a
      // continuation bit there, which ends the loop after five bytes and keeps the shift at 28 or
      // less.
      if (group == 4 && byte > 0x07) {
        return failAt(start, "the length of " + std::string(what) + " is over 2^31 - 1");
      }
      length |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * group);
      if ((byte & 0x80) == 0) break;
    }
    if (length > static_cast<std::uint32_t>(limits_.maxStringBytes)) {
      return failAt(start, std::string(what) + " is " + std::to_string(length) +
                               " bytes, more than the limit of " + std::to_string(limits_.maxStringBytes));
    }
    std::string_view view;
    if (!need(in_.bytes(length, view), what)) return false;
    if (!isValidUtf8(view)) return failAt(start, std::string(what) + " is not valid UTF-8");
    // The view points into the input, so the text is copied; `out` is untouched unless the string
    // passed its checks.
    out.assign(view);
    return true;
  }

  bool readLibrary() {
    // The caller has already consumed the type byte; stepping back one makes errors point at the
    // start of the record.
    const std::size_t start = in_.offset() - 1;
    std::int32_t id = 0;
    std::string name;
    if (!need(in_.i32(id), "a library record") || !readString("a library name", name)) return false;
    if (id == 0) return failAt(start, "library id 0 is not allowed");
    // emplace leaves an existing entry alone and reports it, which is how a repeated id is
    // noticed.
    if (!libraries_.emplace(id, std::move(name)).second) {
      return failAt(start, "library id " + std::to_string(id) + " is declared twice");
    }
    return true;
  }

  // Every class of a save comes from one library: the build of the game that
  // wrote it, whichever that was. Its name is kept, not checked; the classes'
  // member lists decide whether the file is ours.
  bool useLibrary(std::int32_t id, std::size_t offset, std::string_view user) {
    auto found = libraries_.find(id);
    if (found == libraries_.end()) {
      return failAt(offset, std::string(user) + " names library " + std::to_string(id) +
                                ", which is not declared before it");
    }
    const std::string& name = found->second;
    if (library_.empty()) {
      // The first library used sets the name for the whole stream. Later ones are compared by
      // name, not id, so two ids declared with the same name count as one library.
      library_ = name;
    } else if (name != library_) {
      return failAt(offset, "classes come from more than one library (" + inQuotes(library_) + " and " +
                                inQuotes(name) + ")");
    }
    return true;
  }

  // --- Class records ---------------------------------------------------------

  bool readClassName(std::string_view what, std::string& name) {
    const std::size_t start = in_.offset();
    if (!readString(what, name)) return false;
    // A name ending in "[]" denotes an array type, which neither a class record nor an array's
    // element class may be.
    if (name.empty() || name.ends_with("[]")) {
      return failAt(start, std::string(what) + " " + inQuotes(name) + " is not a class name");
    }
    return true;
  }

  bool readClassWithTypes(std::size_t start, int depth, Reference& defined) {
    std::int32_t id = 0;
    std::uint32_t slot = 0;
    ClassMetadata metadata;
    std::int32_t count = 0;
    // Claims the slot before reading on, so any nested record that reuses this id is refused.
    if (!need(in_.i32(id), "a class record") || !openObject(id, start, slot) ||
        !readClassName("a class name", metadata.className) || !need(in_.i32(count), "a class record")) {
      return false;
    }
    // Valid until `metadata` is moved into the map at the end; nothing may use it after that.
    const std::string& className = metadata.className;
    // Must precede the resize: a negative count would turn into a huge size.
    if (count < 0 || count > limits_.maxMembers) {
      return failAt(start, "class " + className + " declares " + std::to_string(count) +
                               " members (the limit is " + std::to_string(limits_.maxMembers) + ")");
    }
    metadata.members.resize(count);
    for (MemberLayout& member : metadata.members) {
      if (!readString("a member name", member.name)) return false;
    }
    // The type codes come as one block, ahead of the extra details some of them need, so they are
    // held here until the second loop reads those details in the same order.
    std::vector<std::uint8_t> binaryTypes(count);
    for (std::uint8_t& type : binaryTypes) {
      if (!in_.u8(type)) return fail("the stream ends inside the member types of class " + className);
    }
    for (std::int32_t i = 0; i < count; ++i) {
      if (!readMemberType(binaryTypes[i], metadata.members[i], className)) return false;
    }
    std::int32_t libraryId = 0;
    // The layout is settled before any value is read, so a file with other members fails at the
    // class record rather than somewhere in its data.
    if (!need(in_.i32(libraryId), "a class record") || !useLibrary(libraryId, start, "class " + className) ||
        !checkLayout(metadata, start)) {
      return false;
    }
    // Adds up the class name, the member names and the class names in member types. A ClassWithId
    // record spends just 9 bytes before its values, yet its object copies all these names again,
    // so the sum is charged for each object.
    metadata.nameBytes = static_cast<std::int64_t>(metadata.className.size());
    for (const MemberLayout& member : metadata.members) {
      metadata.nameBytes += static_cast<std::int64_t>(member.name.size() + member.type.className.size());
    }
    // Keeps the first record of a class; checkLayout has already found later ones equal to it. It
    // reads the class name, so it must come before the move below.
    classRecordOf_.try_emplace(metadata.className, id);
    // Stored before the values are read, because an object nested in them may already refer to
    // this record for its class. Nested records can add entries meanwhile; references into an
    // unordered_map survive that.
    const ClassMetadata& stored = metadata_.emplace(id, std::move(metadata)).first->second;
    return readClassValues(stored, slot, start, depth, defined);
  }

  // Reads the detail that follows for one member: a byte naming the primitive for primitives and
  // their arrays, a name and library id for classes, nothing for strings and object arrays.
  bool readMemberType(std::uint8_t code, MemberLayout& member, const std::string& className) {
    const std::size_t start = in_.offset();
    auto where = [&] { return "member " + inQuotes(member.name) + " of class " + className; };
    auto typeOf = [&] { return "the type of " + where(); };
    std::uint8_t primitive = 0;
    switch (static_cast<BinaryType>(code)) {
      case BinaryType::Primitive:
        if (!needFor(in_.u8(primitive), typeOf)) return false;
        if (!isPrimitive(primitive)) {
          return failAt(start, where() + " has primitive type " + std::to_string(primitive) +
                                   ", which is not part of the save format");
        }
        member.type = MemberType::of(static_cast<PrimitiveType>(primitive));
        return true;
      case BinaryType::PrimitiveArray:
        if (!needFor(in_.u8(primitive), typeOf)) return false;
        // Narrower than isPrimitive: a DateTime may be a member, but an array of them may not.
        if (primitive != static_cast<std::uint8_t>(PrimitiveType::Boolean) &&
            primitive != static_cast<std::uint8_t>(PrimitiveType::Int32)) {
          return failAt(start, where() + " is an array of primitive type " + std::to_string(primitive) +
                                   " (only Boolean and Int32 arrays are part of the save format)");
        }
        member.type = MemberType::arrayOf(static_cast<PrimitiveType>(primitive));
        return true;
      case BinaryType::String: member.type = MemberType::string(); return true;
      case BinaryType::ObjectArray: member.type = MemberType::objectArray(); return true;
      case BinaryType::Class: {
        std::string name;
        std::int32_t libraryId = 0;
        if (!readString("the class name of " + where(), name) || !needFor(in_.i32(libraryId), typeOf) ||
            !useLibrary(libraryId, start, where())) {
          return false;
        }
        member.type = MemberType::classNamed(std::move(name));
        // Allows one level of array. For an array type the element class is tested, otherwise the
        // name itself, and neither may be empty or end in "[]". The views look into member.type,
        // so they are taken after the name has moved there.
        std::string_view element = member.type.arrayElementClass();
        std::string_view named = element.empty() ? std::string_view(member.type.className) : element;
        if (named.empty() || named.ends_with("[]")) {
          return failAt(start, where() + " is of type " + inQuotes(member.type.className) +
                                   ", which is not a class name");
        }
        return true;
      }
      case BinaryType::Object:
      case BinaryType::SystemClass:
      case BinaryType::StringArray:
        return failAt(start, where() + " is of a kind of type (" + std::to_string(code) +
                                 ") that is not part of the save format");
    }
    // Reached by codes that match no listed kind, since the switch has no default.
    return failAt(start, where() + " has unknown type code " + std::to_string(code));
  }

  // A raw byte may hold a value the enum does not define; such a value matches no case and yields
  // false.
  static bool isPrimitive(std::uint8_t code) {
    switch (static_cast<PrimitiveType>(code)) {
      case PrimitiveType::Boolean:
      case PrimitiveType::Int32:
      case PrimitiveType::Int64:
      case PrimitiveType::Single:
      case PrimitiveType::DateTime: return true;
    }
    return false;
  }

  // The member list must be the expected one, and the same for every record
  // of one class. (Names given twice are caught with the whole graph.)
  bool checkLayout(const ClassMetadata& metadata, std::size_t start) {
    const std::string& name = metadata.className;
    if (auto first = classRecordOf_.find(name); first != classRecordOf_.end()) {
      // The lookup cannot miss: a class enters classRecordOf_ and metadata_ together, under the
      // same object id.
      if (metadata_.at(first->second).members != metadata.members) {
        return failAt(start, "two records of class " + name + " disagree on its members");
      }
    }
    // Without a schema any class is accepted, but the agreement between records of one class above
    // still holds.
    if (schema_ == nullptr) return true;
    const ClassLayout* layout = schema_->find(name);
    if (layout == nullptr) return failAt(start, "unexpected class " + inQuotes(name));
    return compareWithLayout(metadata, *layout, start);
  }

  bool compareWithLayout(const ClassMetadata& metadata, const ClassLayout& layout, std::size_t start) {
    const auto& found = metadata.members;
    const auto& expected = layout.members;
    const std::string& name = metadata.className;
    // Compares by position, so order counts. Given members a, c where a, b, c are expected, the
    // error names member 2 instead of the less helpful difference in number, which is tested last.
    for (std::size_t i = 0; i < found.size() && i < expected.size(); ++i) {
      if (found[i] != expected[i]) {
        return failAt(start, "class " + name + " member " + std::to_string(i + 1) + " is " +
                                 inQuotes(found[i].name) + " (" + found[i].type.describe() + "), expected " +
                                 inQuotes(expected[i].name) + " (" + expected[i].type.describe() + ")");
      }
    }
    if (found.size() != expected.size()) {
      return failAt(start, "class " + name + " has " + std::to_string(found.size()) + " members, expected " +
                               std::to_string(expected.size()));
    }
    return true;
  }

  // Reads an object that borrows its member list from an earlier record. The second id names an
  // object, not a class, and it must be one whose own record carried the types: objects read here
  // are not added to metadata_.
  bool readClassWithId(std::size_t start, int depth, Reference& defined) {
    std::int32_t id = 0;
    std::int32_t metadataId = 0;
    std::uint32_t slot = 0;
    if (!need(in_.i32(id) && in_.i32(metadataId), "a class record") || !openObject(id, start, slot)) {
      return false;
    }
    auto found = metadata_.find(metadataId);
    if (found == metadata_.end()) {
      return failAt(start, "object " + std::to_string(id) + " refers to the class of object " +
                               std::to_string(metadataId) + ", which no earlier class record declares");
    }
    return readClassValues(found->second, slot, start, depth, defined);
  }

  bool readClassValues(const ClassMetadata& metadata, std::uint32_t slot, std::size_t start, int depth,
                       Reference& defined) {
    // Charged for each object, before memory is reserved for its members.
    if (!takeValues(static_cast<std::int64_t>(metadata.members.size()), start) ||
        !takeNameBytes(metadata.nameBytes, start)) {
      return false;
    }
    ClassObject object{metadata.className, {}};
    object.members.reserve(metadata.members.size());
    for (const MemberLayout& layout : metadata.members) {
      Member member{layout.name, layout.type, Reference{}};
      // A primitive is stored as bare bytes, as its type is known from the layout. Other members
      // begin with a record type byte.
      if (layout.type.kind == MemberKind::Primitive) {
        if (!readPrimitive(layout.type.primitive, member.value,
                           [&] { return "member " + inQuotes(layout.name); })) {
          return false;
        }
      } else {
        Reference ref;
        if (!readReference(depth, ref)) return false;
        member.value = ref;
      }
      object.members.push_back(std::move(member));
    }
    // Filled once the members are complete. The slot is indexed afresh because nested objects may
    // have grown slots_.
    slots_[slot].node = std::move(object);
    defined = NodeId{slot};
    return true;
  }

  template <class Describe>
  bool readPrimitive(PrimitiveType type, Value& value, Describe what) {
    const std::size_t start = in_.offset();
    switch (type) {
      case PrimitiveType::Boolean: {
        std::uint8_t byte = 0;
        if (!needFor(in_.u8(byte), what)) return false;
        // Only 0 and 1 are accepted, so each Boolean has a single stored form.
        if (byte > 1) return failAt(start, what() + " is Boolean but holds " + std::to_string(byte));
        value = byte == 1;
        return true;
      }
      case PrimitiveType::Int32: {
        std::int32_t number = 0;
        if (!needFor(in_.i32(number), what)) return false;
        value = number;
        return true;
      }
      case PrimitiveType::Int64: {
        std::int64_t number = 0;
        if (!needFor(in_.i64(number), what)) return false;
        value = number;
        return true;
      }
      case PrimitiveType::Single: {
        float number = 0;
        if (!needFor(in_.f32(number), what)) return false;
        value = number;
        return true;
      }
      case PrimitiveType::DateTime: {
        std::int64_t raw = 0;
        if (!needFor(in_.i64(raw), what)) return false;
        // The high bits hold the kind and the low bits the ticks. Unsigned, so the shift brings in
        // zeros rather than copies of the sign bit.
        const auto bits = static_cast<std::uint64_t>(raw);
        DateTime time{static_cast<std::int64_t>(bits & wire::kDateTimeTicksMask),
                      static_cast<DateTimeKind>(bits >> wire::kDateTimeKindShift)};
        if (time.ticks > kMaxDateTimeTicks) return failAt(start, what() + " is a date-time after 9999-12-31");
        value = time;
        return true;
      }
    }
    // readMemberType admits only the types handled above; this covers a value outside the enum.
    return failAt(start, what() + " has an unknown primitive type");
  }

  // A member value that is not a primitive: null, a reference, or an object
  // written in place.
  bool readReference(int depth, Reference& out) {
    for (;;) {
      const std::size_t start = in_.offset();
      std::uint8_t code = 0;
      if (!need(in_.u8(code), "a member value")) return false;
      if (isRecord(code, RecordType::BinaryLibrary)) {
        if (!readLibrary()) return false;
        // Library records may stand ahead of a value. They are stored and the loop goes on to the
        // value itself.
        continue;
      }
      return readReferenceRecord(code, start, depth, "a member value", out);
    }
  }

  // Null, a reference or an object written in place of `expected`.
  bool readReferenceRecord(std::uint8_t code, std::size_t start, int depth, std::string_view expected,
                           Reference& out) {
    if (isRecord(code, RecordType::ObjectNull)) {
      out.reset();
      return true;
    }
    if (isRecord(code, RecordType::MemberReference)) {
      std::int32_t id = 0;
      std::uint32_t slot = 0;
      // Uses slotFor, not openObject: a reference may name an object that comes later or is still
      // being read. finish() makes sure the slot was filled in the end.
      if (!need(in_.i32(id), "a reference") || !slotFor(id, start, slot)) return false;
      out = NodeId{slot};
      return true;
    }
    // The one place where depth grows, shared by class members and array elements.
    if (isObjectRecord(code)) return readObject(code, start, depth + 1, out);
    return failAt(start, misplaced(code, expected));
  }

  // --- Arrays ----------------------------------------------------------------

  bool readLength(std::size_t start, std::int32_t& length) {
    if (!need(in_.i32(length), "an array record")) return false;
    if (length < 0) return failAt(start, "array length " + std::to_string(length) + " is negative");
    // All length tests run before the callers size their vectors from it.
    if (length > limits_.maxArrayLength) {
      return failAt(start, "array length " + std::to_string(length) + " is over the limit of " +
                               std::to_string(limits_.maxArrayLength));
    }
    return takeValues(length, start);
  }

  bool readPrimitiveArray(std::size_t start, Reference& defined) {
    std::int32_t id = 0;
    std::int32_t length = 0;
    std::uint32_t slot = 0;
    std::uint8_t type = 0;
    // Fields are read in stream order, which && and || guarantee: id, length, element type. Zero
    // is a valid length and gives an empty array.
    if (!need(in_.i32(id), "an array record") || !openObject(id, start, slot) || !readLength(start, length) ||
        !need(in_.u8(type), "an array record")) {
      return false;
    }
    const auto count = static_cast<std::size_t>(length);
    if (type == static_cast<std::uint8_t>(PrimitiveType::Boolean)) {
      // An element takes one byte, so this proves the data is present before memory is reserved
      // for it.
      if (in_.remaining() < count) {
        return fail("the stream ends inside an array of " + std::to_string(count) + " Boolean");
      }
      BoolArray array;
      array.values.reserve(count);
      for (std::size_t i = 0; i < count; ++i) {
        Value value;
        // Goes through readPrimitive to refuse bytes other than 0 and 1.
        if (!readPrimitive(PrimitiveType::Boolean, value,
                           [i] { return "array element " + std::to_string(i); })) {
          return false;
        }
        array.values.push_back(std::get<bool>(value));
      }
      slots_[slot].node = std::move(array);
    } else if (type == static_cast<std::uint8_t>(PrimitiveType::Int32)) {
      // Divides rather than computing count * 4, which cannot overflow. With 10 bytes left, two
      // numbers fit and a length of 3 is refused.
      if (in_.remaining() / 4 < count) {
        return fail("the stream ends inside an array of " + std::to_string(count) + " Int32");
      }
      Int32Array array;
      array.values.resize(count);
      // The results can be ignored because the test above has shown that all the bytes are there.
      for (std::int32_t& value : array.values) in_.i32(value);
      slots_[slot].node = std::move(array);
    } else {
      return failAt(start, "arrays of primitive type " + std::to_string(type) +
                               " are not part of the save format (only Boolean and Int32)");
    }
    defined = NodeId{slot};
    return true;
  }

  bool readBinaryArray(std::size_t start, int depth, Reference& defined) {
    std::int32_t id = 0;
    std::uint32_t slot = 0;
    std::uint8_t arrayType = 0;
    std::int32_t rank = 0;
    if (!need(in_.i32(id), "an array record") || !openObject(id, start, slot) ||
        !need(in_.u8(arrayType) && in_.i32(rank), "an array record")) {
      return false;
    }
    // Must come before the length: with another rank or array kind, the fields that follow would
    // be laid out differently.
    if (arrayType != static_cast<std::uint8_t>(wire::BinaryArrayType::Single) || rank != 1) {
      return failAt(start, "only single-dimension arrays starting at 0 are part of the save format");
    }
    std::int32_t length = 0;
    std::uint8_t elementType = 0;
    if (!readLength(start, length) || !need(in_.u8(elementType), "an array record")) return false;
    if (elementType != static_cast<std::uint8_t>(BinaryType::Class)) {
      return failAt(start,
                    "arrays of element type " + std::to_string(elementType) +
                        " written as BinaryArray are not part of the save format (only arrays of classes)");
    }
    ObjectArray array;
    std::int32_t libraryId = 0;
    // Arrays of arrays are refused here, as readClassName rejects an element class ending in "[]".
    if (!readClassName("an array's element class", array.elementClass) ||
        !need(in_.i32(libraryId), "an array record") ||
        !useLibrary(libraryId, start, "array of " + array.elementClass)) {
      return false;
    }
    // Checked even for an empty array or one of nulls, where no class record would reveal an
    // unexpected class.
    if (schema_ != nullptr && schema_->find(array.elementClass) == nullptr) {
      return failAt(start, "unexpected class " + inQuotes(array.elementClass) + " as an array element");
    }
    if (!readElements(length, depth, array.elements)) return false;
    slots_[slot].node = std::move(array);
    defined = NodeId{slot};
    return true;
  }

  // The untyped form of readBinaryArray: the record names no element class, so elementClass keeps
  // its default and the schema has nothing to check here. The elements themselves are read the
  // same way.
  bool readObjectArray(std::size_t start, int depth, Reference& defined) {
    std::int32_t id = 0;
    std::int32_t length = 0;
    std::uint32_t slot = 0;
    ObjectArray array;
    if (!need(in_.i32(id), "an array record") || !openObject(id, start, slot) || !readLength(start, length) ||
        !readElements(length, depth, array.elements)) {
      return false;
    }
    slots_[slot].node = std::move(array);
    defined = NodeId{slot};
    return true;
  }

  // Elements are references, in-place objects, nulls, or runs of nulls.
  bool readElements(std::int32_t length, int depth, std::vector<Reference>& elements) {
    const auto count = static_cast<std::size_t>(length);
    elements.reserve(count);
    // One record can supply several elements. A length of 5 may be a reference, a run of three
    // nulls and an object in place. Runs that are too long are refused, so the loop stops at
    // exactly `count`.
    while (elements.size() < count) {
      const std::size_t start = in_.offset();
      std::uint8_t code = 0;
      if (!need(in_.u8(code), "an array's elements")) return false;
      std::int64_t nulls = 0;
      if (isRecord(code, RecordType::ObjectNullMultiple256)) {
        std::uint8_t run = 0;
        if (!need(in_.u8(run), "a run of nulls")) return false;
        nulls = run;
      } else if (isRecord(code, RecordType::ObjectNullMultiple)) {
        std::int32_t run = 0;
        if (!need(in_.i32(run), "a run of nulls")) return false;
        nulls = run;
      } else if (isRecord(code, RecordType::BinaryLibrary)) {
        if (!readLibrary()) return false;
        // A library record adds no element, so the count of those left stays the same.
        continue;
      } else {
        Reference element;
        if (!readReferenceRecord(code, start, depth, "an array element", element)) return false;
        elements.push_back(element);
        continue;
      }
      // Refuses empty runs, negative ones from the 32-bit form, and those longer than the space
      // left. The subtraction cannot wrap, as the loop runs only while elements are missing.
      if (nulls < 1 || nulls > static_cast<std::int64_t>(count - elements.size())) {
        return failAt(start, "a run of " + std::to_string(nulls) + " nulls does not fit the " +
                                 std::to_string(count - elements.size()) + " elements left");
      }
      // The added references are default-made, which means null.
      elements.resize(elements.size() + static_cast<std::size_t>(nulls));
    }
    return true;
  }

  // Gives a string a slot of its own, so that several members can refer to one text by its id.
  bool readObjectString(std::size_t start, Reference& defined) {
    std::int32_t id = 0;
    std::uint32_t slot = 0;
    Text text;
    if (!need(in_.i32(id), "a string record") || !openObject(id, start, slot) ||
        !readString("a string", text.value)) {
      return false;
    }
    slots_[slot].node = std::move(text);
    defined = NodeId{slot};
    return true;
  }

  ByteReader in_;
  // Null when any class is accepted.
  const RecordSchema* schema_;
  ReadLimits limits_;
  // Both budgets count down from their limits over the whole stream.
  std::int64_t valuesLeft_;
  std::int64_t nameBytesLeft_;
  std::optional<Error> error_;

  // Indexed by the values of slotOfId_. The order becomes the node order of the graph, so entries
  // must not be removed or moved.
  std::vector<Slot> slots_;
  std::unordered_map<std::int32_t, std::uint32_t> slotOfId_;
  std::unordered_map<std::int32_t, std::string> libraries_;
  // Name shared by the classes read so far; empty until the first one names its library.
  std::string library_;
  // Class records by the object that carried them, for ClassWithId.
  std::unordered_map<std::int32_t, ClassMetadata> metadata_;
  // The first class record of each class, by class name.
  std::unordered_map<std::string, std::int32_t> classRecordOf_;
  Graph graph_;
};

}  // namespace

// Accepts just the classes of `expected`, with exactly their member lists, and a root of its root
// class.
Result<Graph> readNrbf(std::span<const std::uint8_t> bytes, const RecordSchema& expected,
                       const ReadLimits& limits) {
  return Parser(bytes, &expected, limits).run();
}

// Drops the schema checks alone. The limits, the format rules and the check of the whole graph
// apply as in readNrbf, so a caller must look at class names and members itself.
Result<Graph> readAnyNrbf(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
  return Parser(bytes, nullptr, limits).run();
}

}  // namespace gs::serial
