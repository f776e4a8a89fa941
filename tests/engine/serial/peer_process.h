// Runs the C# save-format peer (peer/NrbfPeer.cs) under mono and collects what
// it prints, plus small file helpers for the files it reads and writes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace gs::serial::testing {

struct PeerRun {
  int exitStatus = -1;
  std::string output;  // standard output; its standard error goes to ours
};

// The same peer, built under two assembly names (peer/nrbf_peer.cmake): its
// files name the library kRecordsLibrary, or another one.
enum class Peer { Records, Renamed };

PeerRun runPeer(const std::vector<std::string>& arguments, Peer peer = Peer::Records);

std::vector<std::uint8_t> readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
void writeText(const std::filesystem::path& path, const std::string& text);

}  // namespace gs::serial::testing
