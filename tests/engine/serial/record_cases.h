// Looks up the shared record cases by name, for value-parameterised suites.
#pragma once

#include <string>
#include <vector>

#include "tests/engine/serial/game_records.h"

namespace gs::serial::testing {

std::vector<std::string> recordCaseNames();
RecordCase recordCaseNamed(const std::string& name);
// The class of the case's root object.
std::string rootClassOf(const Graph& graph);

}  // namespace gs::serial::testing
