// Writes one valid stream per record case into the folder named on the
// command line: the fuzz target's starting corpus.
#include <fstream>
#include <iostream>

#include "engine/serial/nrbf_writer.h"
#include "tests/engine/serial/game_records.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: nrbf_fuzz_seeds FOLDER\n";
    return 1;
  }
  for (const auto& record : gs::serial::testing::recordCases()) {
    auto bytes = gs::serial::writeNrbf(record.graph);
    if (!bytes.ok()) {
      std::cerr << record.name << ": " << bytes.error().text() << "\n";
      return 1;
    }
    std::ofstream out(std::string(argv[1]) + "/" + record.name + ".dat", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.value().data()),
              static_cast<std::streamsize>(bytes.value().size()));
    if (!out) {
      std::cerr << record.name << ": cannot write the seed\n";
      return 1;
    }
  }
  return 0;
}
