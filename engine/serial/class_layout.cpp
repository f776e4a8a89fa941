// Building objects from a class layout and finding layouts by class name.
#include "engine/serial/class_layout.h"

namespace gs::serial {

ClassObject ClassLayout::makeObject() const {
  ClassObject object{className, {}};
  object.members.reserve(members.size());
  for (const MemberLayout& member : members) {
    object.members.push_back(Member{member.name, member.type, defaultValue(member.type)});
  }
  return object;
}

const ClassLayout* RecordSchema::find(std::string_view className) const {
  for (const ClassLayout& layout : classes) {
    if (layout.className == className) return &layout;
  }
  return nullptr;
}

}  // namespace gs::serial
