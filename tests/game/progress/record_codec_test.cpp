// [Progress][RecordCodec] Records straight to and from their bytes: the
// writer lays out exactly the stream engine/serial's writer would (whose
// bytes the reference serialiser's tests prove), and the one-pass reader
// reads what the game writes, and reads a stream only as the full reader
// would, stepping aside for everything else.
#include <gtest/gtest.h>

#include <limits>

#include "engine/serial/nrbf_reader.h"
#include "engine/serial/nrbf_writer.h"
#include "game/progress/game_data_record.h"
#include "game/progress/record_codec.h"
#include "game/progress/record_library.h"

namespace gs {

// A record of the timers' kind: a date-time and a whole number.
struct StampRecord {
// Each X entry gives a type and a name. The order counts: the date-time test fills the record by
// position, time first and then step.
#define GS_STAMP_RECORD_FIELDS(X) \
  X(serial::DateTime, time)       \
  X(int, step)
  GS_RECORD_FIELDS(StampRecord, GS_STAMP_RECORD_FIELDS)
#undef GS_STAMP_RECORD_FIELDS
};

namespace test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Gives each array member a value, where a default GameData leaves players and wp null. The other
// variants start from this record and change only what they are about.
GameData fullGameData() {
  GameData d;
  d.SetSecondaryWeapon(3);
  d.setCoins(123'456);
  d.setPlayers(SharedArray<bool>({true, true, false, false, true, false}));
  d.setLevels(SharedArray<bool>::ofSize(14, true));
  d.setWeapons(SharedArray<bool>({true, true, true, true}));
  d.setWeaponUpgradeLevel(SharedArray<int>({4, 3, 2, 1}));
  d.setAchievements(SharedArray<bool>::ofSize(8));
  d.setCollectedItems(SharedArray<bool>::ofSize(40, true));
  d.SetTotalTimePlayed(86'400.5f);
  d.setBgV(0.3f);
  d.setMasterVolume(0.9f);
  d.setWeaponSpecs(WeaponPowerArray({std::make_shared<WeaponPower>(WeaponPower{1, 2}),
                                     std::make_shared<WeaponPower>(WeaponPower{3, 4}),
                                     std::make_shared<WeaponPower>(WeaponPower{5, 6}),
                                     std::make_shared<WeaponPower>(WeaponPower{7, 8})}));
  return d;
}

// The maker is a plain function pointer, so the lambdas in the table must capture nothing, and
// each call builds a fresh record. Tests below pick entries 1, 2 and 3 by index, so new variants
// belong at the end.
struct Variant {
  const char* name;
  GameData (*make)();
};

// The shapes a record takes: shared and null arrays and entries, runs of
// nulls, extreme numbers.
const Variant kVariants[] = {
    {"first start", [] { return GameData{}; }},
    {"full", fullGameData},
    {"arrays shared by members",
     [] {
       GameData d = fullGameData();
       SharedArray<bool> flags({true, false});
       d.setPlayers(flags);
       // Copying a SharedArray copies the handle, so three members now refer to one array and the
       // stream has to say so.
       d.setLevels(flags);
       d.setAchievements(flags);
       return d;
     }},
    {"shared entries and runs of nulls",
     [] {
       GameData d = fullGameData();
       auto shared = std::make_shared<WeaponPower>(WeaponPower{-1, std::numeric_limits<int>::min()});
       WeaponPowerArray wp = WeaponPowerArray::ofSize(300);
       // With slot 1 filled next, slots 3 to 298 stay null: a run of 296, more than a one-byte
       // count can hold. The last slot then refers back to the object first met in slot 0.
       wp[0] = wp[2] = wp[299] = shared;
       wp[1] = std::make_shared<WeaponPower>(WeaponPower{std::numeric_limits<int>::max(), 0});
       d.setWeaponSpecs(wp);
       return d;
     }},
    {"empty and all-null arrays",
     [] {
       GameData d;
       // An array of length zero is not a null member, and the two must stay distinct in the
       // stream.
       d.setPlayers(SharedArray<bool>(std::vector<bool>{}));
       d.setWeaponUpgradeLevel(SharedArray<int>(std::vector<int>{}));
       d.setWeaponSpecs(WeaponPowerArray::ofSize(3));
       return d;
     }},
    {"floats that are not numbers",
     [] {
       GameData d = fullGameData();
       // NaN is unequal even to itself, so records are compared through their written bytes and
       // not field by field.
       d.setBgV(std::numeric_limits<float>::quiet_NaN());
       d.setSfxV(-std::numeric_limits<float>::infinity());
       d.setMasterVolume(std::numeric_limits<float>::denorm_min());
       return d;
     }},
};

// writeInto returns an error text that is empty on success. A failed write is recorded by EXPECT
// without stopping the caller, which then gets whatever bytes were produced.
Bytes written(const GameData& d) {
  Bytes bytes;
  EXPECT_EQ(GameDataRecord::writeInto(d, bytes), "");
  return bytes;
}

// The record as the full reader sees the bytes, written again by our writer.
std::optional<Bytes> throughTheFullReader(const Bytes& bytes) {
  // Gives nullopt at either of two stages: the bytes do not parse against the schema, or the
  // parsed graph does not convert to a GameData.
  serial::Result<serial::Graph> graph = serial::readNrbf(bytes, gameDataSchema());
  if (!graph) return std::nullopt;
  serial::Result<GameData> record = recordFromGraph<GameData>(graph.value());
  if (!record) return std::nullopt;
  return written(record.value());
}

TEST(RecordCodec, OurBytesAreTheFullWritersBytesForTheSameRecord) {
  for (const Variant& variant : kVariants) {
    SCOPED_TRACE(variant.name);
    const Bytes bytes = written(variant.make());
    // The graph is read without our schema and written back by the general writer. Getting the
    // same bytes means that both writers agree on record order, ids and null runs for this
    // variant.
    serial::Result<serial::Graph> graph = serial::readAnyNrbf(bytes);
    ASSERT_TRUE(graph.ok()) << graph.error().text();
    EXPECT_EQ(graph.value().library, recordLibrary());
    EXPECT_EQ(serial::writeNrbf(graph.value()).value(), bytes);
  }
}

TEST(RecordCodec, WhatTheGameWritesIsReadInOnePassAsTheFullReaderReadsIt) {
  for (const Variant& variant : kVariants) {
    SCOPED_TRACE(variant.name);
    const Bytes bytes = written(variant.make());
    std::optional<GameData> fast = readRecordStreamInOnePass<GameData>(bytes);
    ASSERT_TRUE(fast.has_value()) << "the one-pass reader stepped aside";
    // One byte comparison covers values, sharing and nulls together, NaN included. The full reader
    // is then held to the same bytes, so both readers agree on each variant.
    EXPECT_EQ(written(*fast), bytes);
    EXPECT_EQ(throughTheFullReader(bytes), bytes);
  }
  // Sharing is also checked on the objects themselves, so this part does not rest on the writer
  // used for the byte comparison.
  const GameData shared = readRecordStreamInOnePass<GameData>(written(kVariants[2].make())).value();
  EXPECT_TRUE(shared.getPlayers().sameAs(shared.getLevels()));
  EXPECT_TRUE(shared.getPlayers().sameAs(shared.getAchievements()));
  const WeaponPowerArray wp = readRecordStreamInOnePass<GameData>(written(kVariants[3].make())).value().GetWeaponSpecs();
  ASSERT_EQ(wp.size(), 300u);
  EXPECT_EQ(wp[0].get(), wp[2].get());
  EXPECT_EQ(wp[0].get(), wp[299].get());
  EXPECT_NE(wp[0].get(), wp[1].get());
  EXPECT_FALSE(wp[3]);
}

// Whatever a damaged byte turns into, the one pass reads a stream only when
// the full reader reads it as the same record; otherwise it steps aside and
// the full reader's verdict stands.
TEST(RecordCodec, ADamagedStreamIsReadInOnePassOnlyAsTheFullReaderReadsIt) {
  // Entry 1 has all its arrays filled, and entry 3 adds back references and a long run of nulls.
  for (const Variant& variant : {kVariants[1], kVariants[3]}) {
    SCOPED_TRACE(variant.name);
    const Bytes good = written(variant.make());
    for (std::size_t at = 0; at < good.size(); ++at) {
      // Four replacements are tried at each position: zero, one, all bits set, and the top bit
      // flipped, which turns 0x01 into 0x81. A replacement equal to the good byte is skipped, as
      // it damages nothing.
      for (std::uint8_t replacement : {std::uint8_t{0x00}, std::uint8_t{0x01}, std::uint8_t{0xFF},
                                       static_cast<std::uint8_t>(good[at] ^ 0x80)}) {
        if (replacement == good[at]) continue;
        Bytes damaged = good;
        damaged[at] = replacement;
        std::optional<GameData> fast = readRecordStreamInOnePass<GameData>(damaged);
        // Stepping aside is an accepted outcome for any damage. Only a stream that the one pass
        // did read is compared with the full reader.
        if (!fast) continue;
        std::optional<Bytes> full = throughTheFullReader(damaged);
        ASSERT_TRUE(full.has_value()) << "byte " << at << " = " << int{replacement}
                                      << ": read in one pass, refused by the full reader";
        // Some damage still leaves a readable record, such as a changed number. Both results are
        // therefore written afresh and compared with each other, not with the good bytes.
        EXPECT_EQ(written(*fast), *full) << "byte " << at << " = " << int{replacement};
      }
    }
    // Covers each length from nothing to one byte short. Here the one-pass reader must step aside,
    // whatever the full reader would say.
    for (std::size_t length = 0; length < good.size(); ++length) {
      EXPECT_FALSE(readRecordStreamInOnePass<GameData>(std::span(good).first(length))) << "cut to " << length;
    }
    Bytes longer = good;
    longer.push_back(0);
    EXPECT_FALSE(readRecordStreamInOnePass<GameData>(longer)) << "a byte after the end";
  }
}

TEST(RecordCodec, DateTimesTravelWithTheirKindAndOnlyInTheirRange) {
  // The largest tick count is itself allowed, and one more is refused below, so the test pins the
  // exact edge. The kind is one a reader could easily flatten to plain local time.
  StampRecord stamp{{serial::kMaxDateTimeTicks, serial::DateTimeKind::LocalAmbiguousDst}, -4};
  Bytes bytes;
  ASSERT_EQ(writeRecordStream(stamp, "Test", bytes), "");
  std::optional<StampRecord> read = readRecordStreamInOnePass<StampRecord>(bytes);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->time, stamp.time);
  EXPECT_EQ(read->step, -4);
  // The general writer must agree on this second record type too, which shows that the layout does
  // not depend on GameData.
  EXPECT_EQ(serial::writeNrbf(serial::readAnyNrbf(bytes).value()).value(), bytes);

  // From here the same buffer is passed to writes that must fail, so only the returned error text
  // is looked at, not the bytes.
  stamp.time.ticks = serial::kMaxDateTimeTicks + 1;
  EXPECT_NE(writeRecordStream(stamp, "Test", bytes), "") << "after 9999-12-31";
  stamp.time.ticks = -1;
  EXPECT_NE(writeRecordStream(stamp, "Test", bytes), "") << "before 0001-01-01";
  EXPECT_NE(writeRecordStream(StampRecord{}, "", bytes), "") << "no library name";
}

}  // namespace
}  // namespace test
}  // namespace gs
