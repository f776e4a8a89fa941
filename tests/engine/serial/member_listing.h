// The one-line text form of a record graph that the C# peer prints and parses
// too (the grammar is described in peer/MemberListing.cs), so the format tests
// can compare what each side holds, shared objects included.
#pragma once

#include <string>

#include "engine/serial/record_graph.h"

namespace gs::serial::testing {

std::string memberListing(const Graph& graph);

}  // namespace gs::serial::testing
