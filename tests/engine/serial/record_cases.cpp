// Name lookup over recordCases().
#include "tests/engine/serial/record_cases.h"

#include <stdexcept>

namespace gs::serial::testing {

// Lists the case names for test instantiation and finds a case again by its name.
std::vector<std::string> recordCaseNames() {
  std::vector<std::string> names;
  for (const RecordCase& record : recordCases()) names.push_back(record.name);
  return names;
}

RecordCase recordCaseNamed(const std::string& name) {
  for (RecordCase& record : recordCases()) {
    if (record.name == name) return std::move(record);
  }
  // Throwing makes a mistyped name fail the test instead of yielding an empty case.
  throw std::invalid_argument("no record case " + name);
}

std::string rootClassOf(const Graph& graph) {
  const ClassObject* root = graph.rootObject();
  // An empty name means the graph has no root class object.
  return root == nullptr ? std::string() : root->className;
}

}  // namespace gs::serial::testing
