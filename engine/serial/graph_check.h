// The rules every save-record graph obeys, whether it is about to be written
// or has just been read: references point at existing nodes of the kind their
// member declares, values fit their member types, every object of one class
// has the same member list, names are UTF-8, and nothing refers back to
// itself through a chain of references.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serial/record_graph.h"

namespace gs::serial {

struct GraphFault {
  NodeId node;  // the node at which the rule is broken
  std::string message;
};

std::optional<GraphFault> checkGraph(const Graph& graph);

// A member name that appears twice in a member list (of Member or
// MemberLayout), if any.
template <class Members>
std::optional<std::string_view> repeatedMemberName(const Members& members) {
  std::vector<std::string_view> names;
  names.reserve(members.size());
  for (const auto& member : members) names.push_back(member.name);
  std::sort(names.begin(), names.end());
  auto repeated = std::adjacent_find(names.begin(), names.end());
  if (repeated == names.end()) return std::nullopt;
  return *repeated;
}

}  // namespace gs::serial
