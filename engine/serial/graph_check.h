// The rules every save-record graph obeys, whether it is about to be written
// or has just been read: references point at existing nodes of the kind their
// member declares, values fit their member types, every object of one class
// has the same member list, names are UTF-8, and nothing refers back to
// itself through a chain of references.
#pragma once

#include <optional>
#include <string>

#include "engine/serial/record_graph.h"

namespace gs::serial {

struct GraphFault {
  NodeId node;  // the node at which the rule is broken
  std::string message;
};

std::optional<GraphFault> checkGraph(const Graph& graph);

}  // namespace gs::serial
