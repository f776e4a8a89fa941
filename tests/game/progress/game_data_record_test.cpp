// [Progress][GameData] The record's members, accessors and byte form: the 26
// members in file order, sharing and nulls kept through a write and a read,
// and files that are not a GameData refused.
#include <gtest/gtest.h>

#include <array>

#include "engine/serial/nrbf_reader.h"
#include "game/progress/game_data_record.h"
#include "game/rewards/reward_records.h"
#include "progress_fixture.h"

namespace gs::test {
namespace {

using GameDataTest = ProgressTest;

// The layout is checked twice, first as declared names and types and then in the bytes of a
// written record, so a member moved in the list and a writer that strays from the list both fail
// here. Files already on disk depend on this order.
TEST_F(GameDataTest, TheRecordListsItsTwentySixMembersInFileOrder) {
  const std::vector<std::string> expected = {
      "isGameStartedFirstTime", "secondaryWeapon", "primaryWeapon", "isMusicOn", "PlayerXP", "doubleCoins",
      "currentLevel", "selectedPlayer", "selectedWeapon", "_coins", "highScore", "_killed", "players", "levels",
      "weapons", "WeaponUpgradeLevel", "achievements", "collectedItems", "TotalTimePlayed", "rewardCounter", "_BgV",
      "_SfxV", "_HeadShots", "_toucSensitivity", "wp", "_masterVolume"};
  std::vector<std::string> names;
  for (const auto& m : gameDataLayout().members) names.push_back(m.name);
  EXPECT_EQ(names, expected);
  std::string types;
  for (const auto& m : gameDataLayout().members) types += m.type.describe() + " ";
  EXPECT_EQ(types,
            "Boolean Int32 Int32 Boolean Int32 Boolean Int32 Int32 Int32 Int32 Int32 Int32 Boolean[] Boolean[] "
            "Boolean[] Int32[] Boolean[] Boolean[] Single Int32 Single Single Int32 Int32 WeaponPower[] Single ");
  // The entry class is compared as whole name and type pairs, so swapping Power and damage fails
  // just as a changed type would.
  EXPECT_EQ(weaponPowerLayout().members,
            (std::vector<serial::MemberLayout>{{"Power", serial::MemberType::of(serial::PrimitiveType::Int32)},
                                               {"damage", serial::MemberType::of(serial::PrimitiveType::Int32)}}));

  // And the bytes carry them in that order.
  auto bytes = GameDataRecord::write(GameData{});
  ASSERT_TRUE(bytes.ok());
  std::string text(bytes.value().begin(), bytes.value().end());
  // Each search starts where the last name ended, so a name that sits too early in the stream is
  // not found. It also keeps a short name such as "wp" from matching anything before the end of
  // "_toucSensitivity".
  std::size_t last = 0;
  for (const std::string& name : expected) {
    std::size_t at = text.find(name, last);
    ASSERT_NE(at, std::string::npos) << name;
    last = at + name.size();
  }
  // The default record has no weapon entries, so the class name found here comes from the
  // description of the wp member, not from an entry.
  EXPECT_NE(text.find("WeaponPower"), std::string::npos);
}

// Nearly all the numbers differ, so a setter that stores into a neighbour's member shows up in
// some getter; the value 2 is used twice, for touch sensitivity and the secondary weapon.
TEST_F(GameDataTest, EachAccessorReadsAndWritesItsOwnMember) {
  GameData d;
  d.setMasterVolume(0.1f);
  d.setToucSensitivity(2);
  d.setHeadShots(3);
  d.setBgV(0.4f);
  d.setSfxV(0.6f);
  d.setRewardCounter(5);
  d.SetTotalTimePlayed(7.5f);
  d.SetPrimaryWeapon(1);
  d.SetSecondaryWeapon(2);
  d.setDoubleCoins(true);
  d.setIsGameStartedFirstTime(true);
  d.setIsMusicOn(true);
  d.setSelectedPlayer(8);
  d.setSelectedWeapon(9);
  d.setCoins(10);
  d.setHighScore(11);
  d.setCurrentLevel(12);
  d.setPlayerXP(13);
  d.KilledEnemies(14);
  const GameData copy = GameDataRecord::read(GameDataRecord::write(d).value()).value();
  // The same checks run on the record as set and on its decoded copy: a failure on both points to
  // an accessor, a failure on the copy alone to the write or the read.
  for (const GameData* r : std::array<const GameData*, 2>{&d, &copy}) {
    EXPECT_FLOAT_EQ(r->getMasterVolume(), 0.1f);
    EXPECT_EQ(r->getToucSensitivity(), 2);
    EXPECT_EQ(r->getHeadShots(), 3);
    EXPECT_FLOAT_EQ(r->getBgV(), 0.4f);
    EXPECT_FLOAT_EQ(r->getSfxV(), 0.6f);
    EXPECT_EQ(r->GetRewardCounter(), 5);
    EXPECT_FLOAT_EQ(r->getTotalTimePlayed(), 7.5f);
    EXPECT_EQ(r->GetPrimaryWeapon(), 1);
    EXPECT_EQ(r->GetSecondaryWeapon(), 2);
    EXPECT_TRUE(r->getDoubleCoins());
    EXPECT_TRUE(r->getIsGameStartedFirstTime());
    EXPECT_TRUE(r->getIsMusicOn());
    EXPECT_EQ(r->getSelectedPlayer(), 8);
    EXPECT_EQ(r->getSelectedWeapon(), 9);
    EXPECT_EQ(r->getCoins(), 10);
    EXPECT_EQ(r->getHighScore(), 11);
    EXPECT_EQ(r->getCurrentLevel(-5), 12) << "the getter ignores its argument";
    EXPECT_EQ(r->getPlayerXP(), 13);
    EXPECT_EQ(r->getKilled(), 14);
    // These two were never set, and they must come back from the file as null, not as empty
    // arrays.
    EXPECT_TRUE(r->getPlayers().isNull());
    EXPECT_TRUE(r->GetWeaponSpecs().isNull());
  }
  EXPECT_TRUE(logged("toucSensitivity saved 2"));
}

TEST_F(GameDataTest, SharedArraysSharedWeaponEntriesAndNullsSurviveAWriteAndARead) {
  GameData d;
  SharedArray<bool> flags({true, false, true});
  d.setPlayers(flags);
  d.setLevels(flags);  // one array under two members
  // The smallest int is spelled as a subtraction because 2147483648 does not fit an int, and the
  // minus sign would apply only after the literal is read.
  d.setWeaponUpgradeLevel(SharedArray<int>({-1, 0, 2147483647, -2147483647 - 1}));
  auto shared = std::make_shared<WeaponPower>(WeaponPower{7, -3});
  // Slots 0 and 3 hold one object, slots 1 and 2 a run of two nulls, and slot 4 an object of its
  // own with default values.
  d.setWeaponSpecs(WeaponPowerArray({shared, nullptr, nullptr, shared, std::make_shared<WeaponPower>()}));
  d.SetTotalTimePlayed(0.1f);

  auto bytes = GameDataRecord::write(d);
  ASSERT_TRUE(bytes.ok()) << bytes.error().text();
  auto read = GameDataRecord::read(bytes.value());
  ASSERT_TRUE(read.ok()) << read.error().text();
  const GameData& r = read.value();

  // Equal contents would not be enough: two separate copies would also compare equal, so identity
  // is asked for.
  EXPECT_TRUE(r.getPlayers().sameAs(r.getLevels()));
  EXPECT_EQ(r.getLevels().values(), (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(r.getWeapons().isNull());
  EXPECT_EQ(r.GetWeaponUpgradeLevel().values(), (std::vector<int>{-1, 0, 2147483647, -2147483647 - 1}));
  const WeaponPowerArray wp = r.GetWeaponSpecs();
  ASSERT_EQ(wp.size(), 5u);
  ASSERT_TRUE(wp[0]);
  EXPECT_EQ(wp[0].get(), wp[3].get()) << "one object in two slots stays one object";
  EXPECT_EQ(wp[0]->Power, 7);
  EXPECT_EQ(wp[0]->damage, -3);
  EXPECT_FALSE(wp[1]);
  EXPECT_FALSE(wp[2]);
  EXPECT_NE(wp[4].get(), wp[0].get());
  // Exact comparison on purpose, unlike the EXPECT_FLOAT_EQ checks above, which let a few last
  // bits differ.
  EXPECT_EQ(r.getTotalTimePlayed(), 0.1f) << "floats travel bit for bit";

  // Writing what was read gives the same bytes again.
  auto again = GameDataRecord::write(r);
  ASSERT_TRUE(again.ok());
  // Comparing whole streams also covers members not checked one by one, and shows that sharing and
  // nulls are encoded the same way the second time.
  EXPECT_EQ(again.value(), bytes.value());
}

TEST_F(GameDataTest, FilesThatAreNotAGameDataAreRefusedWithAReason) {
  // This is a complete, well-formed stream of another record, so the refusal must come from its
  // class and members, not from damage.
  auto daily = writeRecord(SaveDaily{{637000000000000000, serial::DateTimeKind::Local}, 2});
  ASSERT_TRUE(daily.ok());
  auto asGameData = GameDataRecord::read(daily.value());
  ASSERT_FALSE(asGameData.ok());
  EXPECT_FALSE(asGameData.error().text().empty());

  auto good = GameDataRecord::write(GameData{}).value();
  // Tries each proper prefix, from the empty file at 0 up to one byte short; the full length is
  // left out because it is a valid file.
  for (std::size_t cut = 0; cut < good.size(); ++cut) {
    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + cut);
    EXPECT_FALSE(GameDataRecord::read(truncated).ok()) << "cut at " << cut;
  }
}

}  // namespace
}  // namespace gs::test
