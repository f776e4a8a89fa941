// Writes a save-record graph as one MS-NRBF stream. Objects are numbered and
// laid out the way the reference serialiser (.NET's BinaryFormatter, as mono
// carries it) lays out the same object graph: root first, then the objects it
// refers to in the order they were first met, strings in place, runs of
// nulls folded, even the numbers it skips. A file we write is byte for byte
// the file that implementation would write.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/serial/record_graph.h"
#include "engine/serial/result.h"

namespace gs::serial {

// The stream for `graph`, or an error when the graph breaks one of the rules
// of graph_check.h; only the nodes reachable from the root are written.
Result<std::vector<std::uint8_t>> writeNrbf(const Graph& graph);

}  // namespace gs::serial
