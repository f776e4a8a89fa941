// Any record described with GS_RECORD_FIELDS (record_fields.h) straight to
// and from its save-record bytes, without building a graph in between.
//
// Writing lays the stream out exactly as engine/serial's writer would for the
// record's graph (and so as the reference serialiser does): the same records,
// the same object numbers, the same bytes. It reuses the caller's buffer.
//
// Reading takes one pass over the bytes and allocates nothing per member:
// values go straight into the record, references wait in a short list until
// the object they name arrives, and every rule the full reader checks is
// checked on the way. It reads streams laid out the way this game and the
// reference serialiser write them; for any other form, and for any stream
// that breaks a rule, it steps aside and the full reader of engine/serial
// decides, so what is accepted and every error message stay the full
// reader's.
//
// A record's arrays hold at most one kind of record; that record holds only
// primitives (GameData and its WeaponPower entries).
// Depends on record_fields.h, record_graph_codec.h and engine/serial.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serial/byte_writer.h"
#include "engine/serial/nrbf_reader.h"
#include "engine/serial/nrbf_wire.h"
#include "engine/serial/utf8.h"
#include "game/progress/record_fields.h"
#include "game/progress/record_graph_codec.h"

namespace gs {

namespace record_codec_detail {

using serial::wire::RecordType;

// The library record always takes object number 2: the root is numbered 1 as
// it is looked up, and the library is written just before the root's class.
inline constexpr std::int32_t kLibraryId = 2;

template <class List>
struct ElementOf;
template <>
struct ElementOf<RecordTypeList<void>> {
  using type = void;
};
template <class First, class... Rest>
struct ElementOf<RecordTypeList<First, Rest...>> {
  using Later = typename ElementOf<RecordTypeList<Rest...>>::type;
  using type = std::conditional_t<IsRecordArray<First>::value, typename IsRecordArray<First>::Record, Later>;
  static_assert(!IsRecordArray<First>::value || std::is_void_v<Later> ||
                    std::is_same_v<typename IsRecordArray<First>::Record, Later>,
                "a record's arrays hold one kind of record");
};

// The record type Record's arrays hold, or void.
template <class Record>
using Element = typename ElementOf<typename RecordAccess::FieldTypes<Record>::type>::type;

// A class record's bytes after its object number: class name, member count,
// names, type codes, type details and the library number.
template <class Record>
const std::vector<std::uint8_t>& classRecordBody() {
  static const std::vector<std::uint8_t> body = [] {
    std::vector<std::uint8_t> bytes;
    serial::ByteWriter out(bytes);
    const serial::ClassLayout& layout = recordLayout<Record>();
    out.lengthPrefixed(layout.className);
    out.i32(static_cast<std::int32_t>(layout.members.size()));
    for (const serial::MemberLayout& member : layout.members) out.lengthPrefixed(member.name);
    for (const serial::MemberLayout& member : layout.members) {
      serial::wire::BinaryType code = serial::wire::BinaryType::Primitive;
      if (member.type.kind == serial::MemberKind::PrimitiveArray) code = serial::wire::BinaryType::PrimitiveArray;
      if (member.type.kind == serial::MemberKind::Class) code = serial::wire::BinaryType::Class;
      out.u8(static_cast<std::uint8_t>(code));
    }
    for (const serial::MemberLayout& member : layout.members) {
      if (member.type.kind == serial::MemberKind::Class) {
        out.lengthPrefixed(member.type.className);
        out.i32(kLibraryId);
      } else {
        out.u8(static_cast<std::uint8_t>(member.type.primitive));
      }
    }
    out.i32(kLibraryId);
    return bytes;
  }();
  return body;
}

// A BinaryArray of Element's class, after its length: element type code,
// class name and library number.
template <class Element>
const std::vector<std::uint8_t>& classArrayTail() {
  static const std::vector<std::uint8_t> tail = [] {
    std::vector<std::uint8_t> bytes;
    serial::ByteWriter out(bytes);
    out.u8(static_cast<std::uint8_t>(serial::wire::BinaryType::Class));
    out.lengthPrefixed(RecordAccess::className<Element>());
    out.i32(kLibraryId);
    return bytes;
  }();
  return tail;
}

// The file's byte order, little-endian, from the machine's.
template <class Bits>
Bits littleEndian(Bits bits) {
  if constexpr (std::endian::native == std::endian::big) {
    Bits swapped = 0;
    for (std::size_t i = 0; i < sizeof bits; ++i) swapped = static_cast<Bits>((swapped << 8) | ((bits >> (8 * i)) & 0xFF));
    return swapped;
  }
  return bits;
}

// Appends little-endian values, a few bytes at a time.
class Appender {
 public:
  explicit Appender(std::vector<std::uint8_t>& out) : out_(out) {}

  void u8(std::uint8_t value) { out_.push_back(value); }
  void record(RecordType type) { u8(static_cast<std::uint8_t>(type)); }
  void i32(std::int32_t value) { put(static_cast<std::uint32_t>(value)); }
  void i64(std::int64_t value) { put(static_cast<std::uint64_t>(value)); }
  void f32(float value) { put(std::bit_cast<std::uint32_t>(value)); }
  void bytes(std::span<const std::uint8_t> block) { out_.insert(out_.end(), block.begin(), block.end()); }
  void text(std::string_view value) {
    serial::ByteWriter(out_).lengthPrefixed(value);
  }
  // Room for `count` bytes at the end, to be filled at once.
  std::uint8_t* grow(std::size_t count) {
    const std::size_t at = out_.size();
    out_.resize(at + count);
    return out_.data() + at;
  }

 private:
  template <class Bits>
  void put(Bits bits) {
    bits = littleEndian(bits);
    std::memcpy(grow(sizeof bits), &bits, sizeof bits);
  }

  std::vector<std::uint8_t>& out_;
};

// The writer's bookkeeping, kept between writes so that a write allocates
// nothing once the first has sized it.
struct WriteScratch {
  enum class Kind : std::uint8_t { Bools, Int32s, Entries, Entry };
  struct Pending {
    Kind kind;
    const void* object;
  };
  std::vector<std::pair<const void*, std::int32_t>> numbers;
  std::vector<Pending> pending;
};

template <class Record>
class Writer {
  using Kind = WriteScratch::Kind;
  using E = Element<Record>;

 public:
  Writer(std::vector<std::uint8_t>& out, WriteScratch& scratch) : out_(out), scratch_(scratch) {
    scratch_.numbers.clear();
    scratch_.pending.clear();
  }

  std::string run(const Record& record, std::string_view library) {
    if (library.empty() || !serial::isValidUtf8(library)) return "the library name is empty or not UTF-8";
    out_.record(RecordType::SerializedStreamHeader);
    out_.i32(1);
    out_.i32(serial::wire::kHeaderId);
    out_.i32(serial::wire::kMajorVersion);
    out_.i32(serial::wire::kMinorVersion);
    lookUp(&record);
    // The library goes out just before the first record that names it.
    nextId_ = kLibraryId + 1;
    previous_ = nullptr;
    out_.record(RecordType::BinaryLibrary);
    out_.i32(kLibraryId);
    out_.text(library);
    out_.record(RecordType::ClassWithMembersAndTypes);
    out_.i32(1);
    out_.bytes(classRecordBody<Record>());
    RecordAccess::forEachField(record, [&](std::string_view, const auto& member) { value(member); });
    for (std::size_t next = 0; next < scratch_.pending.size() && error_.empty(); ++next) {
      writeObject(scratch_.pending[next]);
    }
    out_.record(RecordType::MessageEnd);
    return error_;
  }

 private:
  // Numbering as the full writer does it (see engine/serial/nrbf_writer.cpp):
  // every look-up uses up a number unless it is of the object looked up just
  // before; a new object takes the number in hand.
  bool lookUp(const void* object) {
    if (previous_ == object) return false;
    const std::int32_t number = nextId_++;
    previous_ = object;
    if (numberOf(object) != 0) return false;
    scratch_.numbers.emplace_back(object, number);
    return true;
  }
  std::int32_t numberOf(const void* object) const {
    for (const auto& [known, number] : scratch_.numbers)
      if (known == object) return number;
    return 0;
  }

  void reference(const void* object, Kind kind) {
    if (!object) return out_.record(RecordType::ObjectNull);
    if (lookUp(object)) scratch_.pending.push_back({kind, object});
    out_.record(RecordType::MemberReference);
    out_.i32(numberOf(object));
  }

  void value(bool v) { out_.u8(v ? 1 : 0); }
  void value(int v) { out_.i32(v); }
  void value(float v) { out_.f32(v); }
  void value(serial::DateTime v) {
    if (v.ticks < 0 || v.ticks > serial::kMaxDateTimeTicks || static_cast<int>(v.kind) > 3) {
      fail("a date-time outside 0001-01-01 .. 9999-12-31");
    }
    const std::uint64_t kind = static_cast<std::uint64_t>(v.kind) << serial::wire::kDateTimeKindShift;
    out_.i64(static_cast<std::int64_t>(kind | static_cast<std::uint64_t>(v.ticks)));
  }
  void value(const SharedArray<bool>& array) { reference(array.identity(), Kind::Bools); }
  void value(const SharedArray<int>& array) { reference(array.identity(), Kind::Int32s); }
  template <class Entry>
  void value(const SharedArray<std::shared_ptr<Entry>>& array) {
    reference(array.identity(), Kind::Entries);
  }

  void writeObject(WriteScratch::Pending pending) {
    const std::int32_t id = numberOf(pending.object);
    switch (pending.kind) {
      case Kind::Bools: {
        const auto& values = *static_cast<const std::vector<bool>*>(pending.object);
        if (!primitiveArrayHeader(id, values.size(), serial::PrimitiveType::Boolean)) return;
        std::uint8_t* at = out_.grow(values.size());
        for (bool value : values) *at++ = value ? 1 : 0;
        return;
      }
      case Kind::Int32s: {
        const auto& values = *static_cast<const std::vector<int>*>(pending.object);
        if (!primitiveArrayHeader(id, values.size(), serial::PrimitiveType::Int32)) return;
        for (int value : values) out_.i32(value);
        return;
      }
      case Kind::Entries:
        if constexpr (!std::is_void_v<E>) entries(id, *static_cast<const std::vector<std::shared_ptr<E>>*>(pending.object));
        return;
      case Kind::Entry:
        if constexpr (!std::is_void_v<E>) entry(id, *static_cast<const E*>(pending.object));
        return;
    }
  }

  bool primitiveArrayHeader(std::int32_t id, std::size_t length, serial::PrimitiveType type) {
    if (!fitsCount(length)) return false;
    out_.record(RecordType::ArraySinglePrimitive);
    out_.i32(id);
    out_.i32(static_cast<std::int32_t>(length));
    out_.u8(static_cast<std::uint8_t>(type));
    return true;
  }

  template <class Entry>
  void entries(std::int32_t id, const std::vector<std::shared_ptr<Entry>>& array) {
    if (!fitsCount(array.size())) return;
    out_.record(RecordType::BinaryArray);
    out_.i32(id);
    out_.u8(static_cast<std::uint8_t>(serial::wire::BinaryArrayType::Single));
    out_.i32(1);  // rank
    out_.i32(static_cast<std::int32_t>(array.size()));
    out_.bytes(classArrayTail<Entry>());
    std::int32_t nulls = 0;
    for (const std::shared_ptr<Entry>& element : array) {
      if (!element) {
        ++nulls;
        continue;
      }
      nullRun(nulls);
      nulls = 0;
      reference(element.get(), Kind::Entry);
    }
    nullRun(nulls);
  }

  void nullRun(std::int32_t count) {
    if (count == 0) return;
    if (count == 1) return out_.record(RecordType::ObjectNull);
    if (count < 256) {
      out_.record(RecordType::ObjectNullMultiple256);
      return out_.u8(static_cast<std::uint8_t>(count));
    }
    out_.record(RecordType::ObjectNullMultiple);
    out_.i32(count);
  }

  // The first entry carries its class's member list; later ones point back.
  template <class Entry>
  void entry(std::int32_t id, const Entry& object) {
    if (entryClassId_ == 0) {
      entryClassId_ = id;
      out_.record(RecordType::ClassWithMembersAndTypes);
      out_.i32(id);
      out_.bytes(classRecordBody<Entry>());
    } else {
      out_.record(RecordType::ClassWithId);
      out_.i32(id);
      out_.i32(entryClassId_);
    }
    RecordAccess::forEachField(object, [&](std::string_view, const auto& member) {
      static_assert(!IsRecordArray<std::decay_t<decltype(member)>>::value, "an entry holds primitives only");
      value(member);
    });
  }

  bool fitsCount(std::size_t count) {
    if (count <= static_cast<std::size_t>(INT32_MAX)) return true;
    fail("an array holds more than 2^31 - 1 entries");
    return false;
  }
  void fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
  }

  Appender out_;
  WriteScratch& scratch_;
  const void* previous_ = nullptr;
  std::int32_t nextId_ = 1;
  std::int32_t entryClassId_ = 0;
  std::string error_;
};

// Bounded little-endian reads; false at the end of the bytes.
class Cursor {
 public:
  explicit Cursor(std::span<const std::uint8_t> bytes) : at_(bytes.data()), end_(bytes.data() + bytes.size()) {}

  bool atEnd() const { return at_ == end_; }
  std::size_t left() const { return static_cast<std::size_t>(end_ - at_); }
  bool u8(std::uint8_t& value) {
    if (at_ == end_) return false;
    value = *at_++;
    return true;
  }
  bool i32(std::int32_t& value) { return get<std::uint32_t>(value); }
  bool i64(std::int64_t& value) { return get<std::uint64_t>(value); }
  bool f32(float& value) { return get<std::uint32_t>(value); }
  // The next bytes are exactly `block`.
  bool match(std::span<const std::uint8_t> block) {
    if (left() < block.size() || std::memcmp(at_, block.data(), block.size()) != 0) return false;
    at_ += block.size();
    return true;
  }
  bool skip(std::size_t count, const std::uint8_t*& start) {
    if (left() < count) return false;
    start = at_;
    at_ += count;
    return true;
  }

 private:
  template <class Bits, class T>
  bool get(T& value) {
    if (left() < sizeof(Bits)) return false;
    Bits bits;
    std::memcpy(&bits, at_, sizeof bits);
    value = std::bit_cast<T>(littleEndian(bits));
    at_ += sizeof bits;
    return true;
  }

  const std::uint8_t* at_;
  const std::uint8_t* end_;
};

// The reader's bookkeeping, kept between reads like the writer's.
struct ReadScratch {
  enum class Kind : std::uint8_t { Bools, Int32s, Entries, Entry };
  // A member or element waiting for the object `id`.
  struct Link {
    std::int32_t id;
    Kind kind;
    void* target;
  };
  std::vector<Link> links;
  std::vector<std::int32_t> defined;
  // Objects whose class record is the entries' class, for ClassWithId.
  std::vector<std::int32_t> entryClassIds;
};

// Streams within these bounds are well inside every limit of the full
// reader, so the one pass never has to judge a limit: beyond them it steps
// aside. A real GameData has a dozen objects and about 150 values.
inline constexpr std::size_t kFastObjects = 1024;
inline constexpr std::int64_t kFastValues = 8192;

template <class Record>
class FastReader {
  using Kind = ReadScratch::Kind;
  using E = Element<Record>;

 public:
  FastReader(std::span<const std::uint8_t> bytes, ReadScratch& scratch) : in_(bytes), scratch_(scratch) {
    scratch_.links.clear();
    scratch_.defined.clear();
    scratch_.entryClassIds.clear();
  }

  bool run(Record& record) {
    if (in_.left() > serial::ReadLimits{}.maxInputBytes) return false;
    std::uint8_t code = 0;
    std::int32_t rootId = 0, headerId = 0, major = 0, minor = 0, id = 0;
    if (!in_.u8(code) || code != code_(RecordType::SerializedStreamHeader) || !in_.i32(rootId) ||
        !in_.i32(headerId) || !in_.i32(major) || !in_.i32(minor) || major != serial::wire::kMajorVersion ||
        minor != serial::wire::kMinorVersion || rootId == 0) {
      return false;
    }
    if (!library() || !in_.u8(code) || code != code_(RecordType::ClassWithMembersAndTypes) || !in_.i32(id) ||
        id != rootId || !define(id) || !in_.match(classRecordBody<Record>())) {
      return false;
    }
    bool ok = true;
    RecordAccess::forEachField(record, [&](std::string_view, auto& member) { ok = ok && value(member); });
    if (!ok) return false;
    for (;;) {
      if (!in_.u8(code)) return false;
      if (code == code_(RecordType::MessageEnd)) break;
      if (!object(code)) return false;
    }
    // Every reference found its object, and nothing follows the end.
    return in_.atEnd() && scratch_.links.empty();
  }

 private:
  static constexpr std::uint8_t code_(RecordType type) { return static_cast<std::uint8_t>(type); }

  bool library() {
    std::uint8_t code = 0;
    std::int32_t id = 0;
    std::uint32_t length = 0;
    const std::uint8_t* name = nullptr;
    if (!in_.u8(code) || code != code_(RecordType::BinaryLibrary) || !in_.i32(id) || id != kLibraryId ||
        !define(id) || !textLength(length) || length == 0 ||
        length > static_cast<std::uint32_t>(serial::ReadLimits{}.maxStringBytes) || !in_.skip(length, name)) {
      return false;
    }
    return serial::isValidUtf8({reinterpret_cast<const char*>(name), length});
  }

  // A length in 7-bit groups, low group first.
  bool textLength(std::uint32_t& length) {
    length = 0;
    for (int group = 0; group < 5; ++group) {
      std::uint8_t byte = 0;
      if (!in_.u8(byte) || (group == 4 && byte > 0x07)) return false;
      length |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * group);
      if ((byte & 0x80) == 0) return true;
    }
    return false;
  }

  // An object number used once, and not too many of them.
  bool define(std::int32_t id) {
    if (id == 0 || scratch_.defined.size() >= kFastObjects) return false;
    for (std::int32_t known : scratch_.defined)
      if (known == id) return false;
    scratch_.defined.push_back(id);
    return count(1);
  }
  bool count(std::int64_t values) {
    values_ += values;
    return values_ <= kFastValues;
  }

  bool value(bool& out) {
    std::uint8_t byte = 0;
    if (!in_.u8(byte) || byte > 1) return false;
    out = byte == 1;
    return count(1);
  }
  bool value(int& out) { return in_.i32(out) && count(1); }
  bool value(float& out) { return in_.f32(out) && count(1); }
  bool value(serial::DateTime& out) {
    std::int64_t raw = 0;
    if (!in_.i64(raw)) return false;
    const auto bits = static_cast<std::uint64_t>(raw);
    out = {static_cast<std::int64_t>(bits & serial::wire::kDateTimeTicksMask),
           static_cast<serial::DateTimeKind>(bits >> serial::wire::kDateTimeKindShift)};
    return out.ticks <= serial::kMaxDateTimeTicks && count(1);
  }
  bool value(SharedArray<bool>& out) { return link(Kind::Bools, &out); }
  bool value(SharedArray<int>& out) { return link(Kind::Int32s, &out); }
  template <class Entry>
  bool value(SharedArray<std::shared_ptr<Entry>>& out) {
    return link(Kind::Entries, &out);
  }

  // Null, or a reference to an object still to come: objects written in
  // place, and references back to objects already read, are the full
  // reader's to judge.
  bool link(Kind kind, void* target) {
    std::uint8_t code = 0;
    if (!in_.u8(code) || !count(1)) return false;
    if (code == code_(RecordType::ObjectNull)) return true;
    std::int32_t id = 0;
    if (code != code_(RecordType::MemberReference) || !in_.i32(id) || id == 0) return false;
    for (std::int32_t known : scratch_.defined)
      if (known == id) return false;
    for (const ReadScratch::Link& waiting : scratch_.links)
      if (waiting.id == id && waiting.kind != kind) return false;
    scratch_.links.push_back({id, kind, target});
    return true;
  }

  // Hands `made` to everything waiting for object `id` (which must wait for
  // one of `kind`), as the same shared object.
  template <class T>
  bool deliver(std::int32_t id, Kind kind, const T& made) {
    bool wanted = false;
    auto& links = scratch_.links;
    for (std::size_t i = 0; i < links.size();) {
      if (links[i].id != id) {
        ++i;
        continue;
      }
      if (links[i].kind != kind) return false;
      *static_cast<T*>(links[i].target) = made;
      wanted = true;
      links[i] = links.back();
      links.pop_back();
    }
    return wanted;
  }

  bool object(std::uint8_t code) {
    std::int32_t id = 0;
    if (!in_.i32(id) || !define(id)) return false;
    if (code == code_(RecordType::ArraySinglePrimitive)) return primitiveArray(id);
    if constexpr (!std::is_void_v<E>) {
      if (code == code_(RecordType::BinaryArray)) return entries(id);
      if (code == code_(RecordType::ClassWithMembersAndTypes)) {
        if (!in_.match(classRecordBody<E>())) return false;
        scratch_.entryClassIds.push_back(id);
        return entry(id);
      }
      if (code == code_(RecordType::ClassWithId)) {
        std::int32_t classId = 0;
        if (!in_.i32(classId)) return false;
        for (std::int32_t known : scratch_.entryClassIds)
          if (known == classId) return entry(id);
      }
    }
    return false;
  }

  bool length(std::int32_t& out) {
    return in_.i32(out) && out >= 0 && out <= serial::ReadLimits{}.maxArrayLength && count(out);
  }

  bool primitiveArray(std::int32_t id) {
    std::int32_t size = 0;
    std::uint8_t type = 0;
    const std::uint8_t* start = nullptr;
    if (!length(size) || !in_.u8(type)) return false;
    if (type == static_cast<std::uint8_t>(serial::PrimitiveType::Boolean)) {
      if (!in_.skip(static_cast<std::size_t>(size), start)) return false;
      std::vector<bool> values(static_cast<std::size_t>(size));
      for (std::int32_t i = 0; i < size; ++i) {
        if (start[i] > 1) return false;
        values[static_cast<std::size_t>(i)] = start[i] == 1;
      }
      return deliver(id, Kind::Bools, SharedArray<bool>(std::move(values)));
    }
    if (type == static_cast<std::uint8_t>(serial::PrimitiveType::Int32)) {
      if (in_.left() / 4 < static_cast<std::size_t>(size)) return false;
      std::vector<int> values(static_cast<std::size_t>(size));
      for (int& value : values) in_.i32(value);
      return deliver(id, Kind::Int32s, SharedArray<int>(std::move(values)));
    }
    return false;
  }

  bool entries(std::int32_t id) {
    std::uint8_t arrayType = 0;
    std::int32_t rank = 0, size = 0;
    if (!in_.u8(arrayType) || arrayType != static_cast<std::uint8_t>(serial::wire::BinaryArrayType::Single) ||
        !in_.i32(rank) || rank != 1 || !length(size) || !in_.match(classArrayTail<E>())) {
      return false;
    }
    auto array = SharedArray<std::shared_ptr<E>>::ofSize(static_cast<std::size_t>(size));
    // The elements stay where they are: the array is made at its full size.
    std::shared_ptr<E>* slots = array.values().data();
    for (std::int32_t at = 0; at < size;) {
      std::uint8_t code = 0;
      std::int32_t nulls = 0;
      if (!in_.u8(code)) return false;
      if (code == code_(RecordType::ObjectNull)) {
        nulls = 1;
      } else if (code == code_(RecordType::ObjectNullMultiple256)) {
        std::uint8_t run = 0;
        if (!in_.u8(run)) return false;
        nulls = run;
      } else if (code == code_(RecordType::ObjectNullMultiple)) {
        if (!in_.i32(nulls)) return false;
      } else if (code == code_(RecordType::MemberReference)) {
        std::int32_t target = 0;
        if (!in_.i32(target) || target == 0) return false;
        for (std::int32_t known : scratch_.defined)
          if (known == target) return false;
        for (const ReadScratch::Link& waiting : scratch_.links)
          if (waiting.id == target && waiting.kind != Kind::Entry) return false;
        scratch_.links.push_back({target, Kind::Entry, &slots[at]});
        ++at;
        continue;
      } else {
        return false;
      }
      if (nulls < 1 || nulls > size - at) return false;
      at += nulls;
    }
    return deliver(id, Kind::Entries, array);
  }

  bool entry(std::int32_t id) {
    auto made = std::make_shared<E>();
    bool ok = true;
    RecordAccess::forEachField(*made, [&](std::string_view, auto& member) { ok = ok && value(member); });
    return ok && deliver(id, Kind::Entry, made);
  }

  Cursor in_;
  ReadScratch& scratch_;
  std::int64_t values_ = 0;
};

}  // namespace record_codec_detail

// Writes `record` as one save-record stream naming `library` into `out`
// (cleared first, its capacity kept). Returns "" or why it cannot be written.
template <class Record>
std::string writeRecordStream(const Record& record, std::string_view library, std::vector<std::uint8_t>& out) {
  thread_local record_codec_detail::WriteScratch scratch;
  out.clear();
  return record_codec_detail::Writer<Record>(out, scratch).run(record, library);
}

// The one-pass read alone: the record, or nothing when the stream is not
// laid out the usual way or breaks a rule.
template <class Record>
std::optional<Record> readRecordStreamInOnePass(std::span<const std::uint8_t> bytes) {
  thread_local record_codec_detail::ReadScratch scratch;
  Record record;
  if (!record_codec_detail::FastReader<Record>(bytes, scratch).run(record)) return std::nullopt;
  return record;
}

// Reads a stream that holds a Record of exactly its member list, under any
// library name: in one pass when it can, else through the full reader.
template <class Record>
serial::Result<Record> readRecordStream(std::span<const std::uint8_t> bytes) {
  if (std::optional<Record> record = readRecordStreamInOnePass<Record>(bytes)) return std::move(*record);
  serial::Result<serial::Graph> graph = serial::readNrbf(bytes, recordSchema<Record>());
  if (!graph) return graph.error();
  return recordFromGraph<Record>(graph.value());
}

}  // namespace gs
