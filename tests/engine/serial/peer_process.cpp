// Starting the peer through the shell, with every argument quoted.
#include "tests/engine/serial/peer_process.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace gs::serial::testing {
namespace {

// Inside single quotes the shell takes every character literally except the quote itself. Each
// quote therefore closes the string, adds an escaped quote and opens it again: it's becomes
// 'it'\''s'.
std::string shellQuoted(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

PeerRun runPeer(const std::vector<std::string>& arguments, Peer peer) {
  std::string command =
      shellQuoted(GS_MONO) + " " + shellQuoted(peer == Peer::Records ? GS_NRBF_PEER : GS_NRBF_RENAMED_PEER);
  for (const std::string& argument : arguments) command += " " + shellQuoted(argument);
  PeerRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  // The caller then sees the defaults: exit status -1 and no output.
  if (pipe == nullptr) return run;
  char buffer[4096];
  // Reads until the peer closes its output. This has to come before pclose, which waits for the
  // command to finish, while a peer facing a full pipe would wait for a reader.
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    run.output.append(buffer, got);
  }
  const int status = ::pclose(pipe);
  // A command that did not exit normally gives -1, the same as one that never started.
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void writeText(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

}  // namespace gs::serial::testing
