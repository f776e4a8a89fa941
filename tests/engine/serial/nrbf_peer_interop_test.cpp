// Our files and the reference serialiser's are the same files: for every
// record type, mono's BinaryFormatter reads what we write as the same record
// and writes it back byte for byte, and we read what it writes as the same
// record and would have written exactly its bytes. Its files under another
// library name (its assembly's) read as the same records all the same.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/serial/nrbf_reader.h"
#include "engine/serial/nrbf_writer.h"
#include "tests/engine/serial/member_listing.h"
#include "tests/engine/serial/peer_process.h"
#include "tests/engine/serial/record_cases.h"

namespace gs::serial::testing {
namespace {

namespace fs = std::filesystem;

class PeerInterop : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("gs-serial-peer-" + std::to_string(::getpid()) + "-" + GetParam());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

TEST_P(PeerInterop, TheReferenceSerialiserReadsOurFileAsTheSameRecord) {
  const RecordCase record = recordCaseNamed(GetParam());
  auto bytes = writeNrbf(record.graph);
  ASSERT_TRUE(bytes.ok()) << bytes.error().text();
  writeBytes(dir_ / "ours.dat", bytes.value());

  const PeerRun run = runPeer({"read", (dir_ / "ours.dat").string(), (dir_ / "resaved.dat").string()});
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_EQ(run.output, memberListing(record.graph) + "\n");
  EXPECT_EQ(readBytes(dir_ / "resaved.dat"), bytes.value());
}

TEST_P(PeerInterop, WeReadTheReferenceSerialisersFileAsTheSameRecord) {
  const RecordCase record = recordCaseNamed(GetParam());
  writeText(dir_ / "record.listing", memberListing(record.graph));

  const PeerRun run = runPeer({"write", (dir_ / "record.listing").string(), (dir_ / "theirs.dat").string()});
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  const std::vector<std::uint8_t> theirs = readBytes(dir_ / "theirs.dat");
  auto read = readNrbf(theirs, schemaFor(rootClassOf(record.graph)));
  ASSERT_TRUE(read.ok()) << read.error().text();
  EXPECT_EQ(memberListing(read.value()), memberListing(record.graph));
  EXPECT_EQ(theirs, writeNrbf(record.graph).value());
}

TEST_P(PeerInterop, WeReadTheReferenceSerialisersFileUnderAnotherLibraryName) {
  const RecordCase record = recordCaseNamed(GetParam());
  writeText(dir_ / "record.listing", memberListing(record.graph));

  const PeerRun run =
      runPeer({"write", (dir_ / "record.listing").string(), (dir_ / "theirs.dat").string()}, Peer::Renamed);
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  auto read = readNrbf(readBytes(dir_ / "theirs.dat"), schemaFor(rootClassOf(record.graph)));
  ASSERT_TRUE(read.ok()) << read.error().text();
  EXPECT_TRUE(read.value().library.starts_with("RenamedRecords, Version=")) << read.value().library;
  EXPECT_EQ(memberListing(read.value()), memberListing(record.graph));
}

INSTANTIATE_TEST_SUITE_P(EveryRecord, PeerInterop, ::testing::ValuesIn(recordCaseNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace gs::serial::testing
