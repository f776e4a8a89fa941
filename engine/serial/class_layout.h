// What a save file is expected to hold: the class of its root object and the
// exact member list of every class that may appear in it. The game declares
// each record type once as a ClassLayout; the same layout builds objects for
// writing and tells the reader which files to accept.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/serial/record_graph.h"

namespace gs::serial {

struct MemberLayout {
  std::string name;
  MemberType type;

  friend bool operator==(const MemberLayout&, const MemberLayout&) = default;
};

struct ClassLayout {
  std::string className;
  std::vector<MemberLayout> members;  // in file order

  // An object of this class with every member at its default value.
  ClassObject makeObject() const;
};

struct RecordSchema {
  // Class the root object must have.
  std::string rootClass;
  // Every class the file may contain, the root's included. Whatever code
  // library the file names for them, it is read when these match.
  std::vector<ClassLayout> classes;

  const ClassLayout* find(std::string_view className) const;
};

}  // namespace gs::serial
