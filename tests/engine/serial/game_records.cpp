// Layouts and builders of the game's save records (see game_records.h).
#include "tests/engine/serial/game_records.h"

#include <bit>
#include <limits>
#include <stdexcept>
#include <utility>


namespace gs::serial::testing {
namespace {

// A misspelt member name must fail loudly, not leave the default behind.
void put(ClassObject& object, std::string_view member, Value value) {
  // The result of `set` is the only sign that nothing was stored, and the message covers a value
  // of the wrong type as well as an unknown name. Throwing here stops the builder before a
  // half-filled record gets into a graph.
  if (!object.set(member, std::move(value))) {
    throw std::logic_error("no member " + std::string(member) + " of that type in " + object.className);
  }
}

MemberLayout boolean(std::string name) { return {std::move(name), MemberType::of(PrimitiveType::Boolean)}; }
MemberLayout int32(std::string name) { return {std::move(name), MemberType::of(PrimitiveType::Int32)}; }
MemberLayout single(std::string name) { return {std::move(name), MemberType::of(PrimitiveType::Single)}; }
MemberLayout dateTime(std::string name) { return {std::move(name), MemberType::of(PrimitiveType::DateTime)}; }
MemberLayout booleans(std::string name) {
  return {std::move(name), MemberType::arrayOf(PrimitiveType::Boolean)};
}
MemberLayout int32s(std::string name) { return {std::move(name), MemberType::arrayOf(PrimitiveType::Int32)}; }

// The builders start from this graph, so their records carry the same library name. The root is
// still unset here; each builder sets it last, once the record itself has been added.
Graph emptyGraph() {
  Graph graph;
  graph.library = std::string(kRecordsLibrary);
  return graph;
}

// An absent optional becomes a null reference and adds no node, while an empty vector still adds
// an array of no elements, so null and empty stay distinct. Each call with a value adds a new
// array; to share one, keep the returned reference and use it twice, as makeGameData does for
// `players`.
Reference addBools(Graph& graph, const std::optional<std::vector<bool>>& values) {
  if (!values) return Reference{};
  return graph.add(BoolArray{*values});
}

// Keeps null and empty apart in the same way as addBools.
Reference addInts(Graph& graph, const std::optional<std::vector<std::int32_t>>& values) {
  if (!values) return Reference{};
  return graph.add(Int32Array{*values});
}

// Adds a separate object on each call, even for equal values. A caller that wants two places to
// share one object has to reuse the returned id.
NodeId addWeaponPower(Graph& graph, WeaponPowerValues values) {
  ClassObject power = weaponPowerLayout().makeObject();
  put(power, "Power", values.power);
  put(power, "damage", values.damage);
  return graph.add(std::move(power));
}

// Adds the distinct objects first and then an array that points at them. With two objects and
// slots {0, -1, 1, -1}, the array gets four elements: the first object, null, the second object,
// null.
Reference addWeaponSlots(Graph& graph, const std::optional<WeaponSlots>& wp) {
  if (!wp) return Reference{};
  // Ids are kept in the order of `wp->objects`, so a slot's number is also the position of its
  // object's id here.
  std::vector<NodeId> objects;
  for (const WeaponPowerValues& values : wp->objects) objects.push_back(addWeaponPower(graph, values));
  ObjectArray array{"WeaponPower", {}};
  // Any negative slot gives null, not just -1. A slot past the last object makes `at` throw
  // instead of reading beyond the vector, and a repeated slot number repeats the same id, which is
  // what makes the object shared.
  for (int slot : wp->slots) array.elements.push_back(slot < 0 ? Reference{} : Reference{objects.at(slot)});
  return graph.add(std::move(array));
}

// Copies the bit pattern unchanged, which allows an exact NaN or subnormal that a decimal literal
// would not spell out plainly.
float fromBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

}  // namespace

const ClassLayout& weaponPowerLayout() {
  // The static is built on the first call and lives until the program ends, so callers may hold
  // the returned reference, and schemaFor can take its address.
  static const ClassLayout layout{"WeaponPower", {int32("Power"), int32("damage")}};
  return layout;
}

// The strings are the stored names and must stay exactly as spelt, leading underscores included.
// makeGameData looks members up by these strings, so a name changed here alone makes `put` throw.
const ClassLayout& gameDataLayout() {
  // The format stores member values by position, following the class's member list, so moving an
  // entry changes the bytes even though every name and type stays the same.
  static const ClassLayout layout{"GameData",
                                  {boolean("isGameStartedFirstTime"),
                                   int32("secondaryWeapon"),
                                   int32("primaryWeapon"),
                                   boolean("isMusicOn"),
                                   int32("PlayerXP"),
                                   boolean("doubleCoins"),
                                   int32("currentLevel"),
                                   int32("selectedPlayer"),
                                   int32("selectedWeapon"),
                                   int32("_coins"),
                                   int32("highScore"),
                                   int32("_killed"),
                                   booleans("players"),
                                   booleans("levels"),
                                   booleans("weapons"),
                                   int32s("WeaponUpgradeLevel"),
                                   booleans("achievements"),
                                   booleans("collectedItems"),
                                   single("TotalTimePlayed"),
                                   int32("rewardCounter"),
                                   single("_BgV"),
                                   single("_SfxV"),
                                   int32("_HeadShots"),
                                   int32("_toucSensitivity"),
                                   {"wp", MemberType::arrayOfClass("WeaponPower")},
                                   single("_masterVolume")}};
  return layout;
}

const ClassLayout& saveRewardActiveLayout() {
  static const ClassLayout layout{"SaveRewardActive", {int32("timePass"), int32("index")}};
  return layout;
}

// Has the same member types as SaveDaily and differs only in the class name and the second
// member's name, so those names alone tell the two records apart.
const ClassLayout& saveDateTimeLayout() {
  static const ClassLayout layout{"SaveDateTime", {dateTime("time"), int32("index")}};
  return layout;
}

const ClassLayout& saveDailyLayout() {
  static const ClassLayout layout{"SaveDaily", {dateTime("time"), int32("dia")}};
  return layout;
}

// Adds the member kinds the game's own records lack: strings, a 64-bit integer, a single class
// reference and an array of plain objects. `name` and `alias`, like `codes` and `codesAgain`, have
// matching types so that one node can fill both.
const ClassLayout& interopProbeLayout() {
  static const ClassLayout layout{"InteropProbe",
                                  {{"name", MemberType::string()},
                                   {"alias", MemberType::string()},
                                   {"missing", MemberType::string()},
                                   {"big", MemberType::of(PrimitiveType::Int64)},
                                   dateTime("utc"),
                                   dateTime("plain"),
                                   {"single", MemberType::classNamed("WeaponPower")},
                                   {"items", MemberType::objectArray()},
                                   int32s("codes"),
                                   int32s("codesAgain"),
                                   booleans("flags")}};
  return layout;
}

// Collects the root's layout and those of the classes its members refer to: "SaveDaily" gives one
// class, "GameData" two. A name that matches no layout in the list is not an error here; the
// schema then has that root name and no classes.
RecordSchema schemaFor(std::string_view rootClass) {
  RecordSchema schema{std::string(rootClass), {}};
  for (const ClassLayout* layout : {&gameDataLayout(), &saveRewardActiveLayout(), &saveDateTimeLayout(),
                                    &saveDailyLayout(), &interopProbeLayout()}) {
    if (layout->className == rootClass) schema.classes.push_back(*layout);
  }
  // Only these two have members that hold WeaponPower objects. A new root class with such a member
  // has to be added to this condition as well as to the list above.
  if (rootClass == "GameData" || rootClass == "InteropProbe") schema.classes.push_back(weaponPowerLayout());
  return schema;
}

// A count of 14 gives one true followed by 13 false. The check keeps a count of zero from writing
// to an element that does not exist.
std::vector<bool> GameDataValues::firstUnlocked(std::size_t count) {
  std::vector<bool> values(count, false);
  if (count > 0) values[0] = true;
  return values;
}

Graph makeGameData(const GameDataValues& v) {
  Graph graph = emptyGraph();
  ClassObject data = gameDataLayout().makeObject();
  put(data, "isGameStartedFirstTime", v.isGameStartedFirstTime);
  put(data, "secondaryWeapon", v.secondaryWeapon);
  put(data, "primaryWeapon", v.primaryWeapon);
  put(data, "isMusicOn", v.isMusicOn);
  put(data, "PlayerXP", v.PlayerXP);
  put(data, "doubleCoins", v.doubleCoins);
  put(data, "currentLevel", v.currentLevel);
  put(data, "selectedPlayer", v.selectedPlayer);
  put(data, "selectedWeapon", v.selectedWeapon);
  put(data, "_coins", v.coins);
  put(data, "highScore", v.highScore);
  put(data, "_killed", v.killed);
  // Kept in a variable so that `levels` can take the very same reference below; a second addBools
  // call would create an equal but separate array.
  const Reference players = addBools(graph, v.players);
  put(data, "players", players);
  // When the arrays are shared, `v.levels` is ignored and no array is added for it, so `levels`
  // has the length and contents of `players`.
  put(data, "levels", v.levelsSharePlayers ? players : addBools(graph, v.levels));
  put(data, "weapons", addBools(graph, v.weapons));
  put(data, "WeaponUpgradeLevel", addInts(graph, v.WeaponUpgradeLevel));
  put(data, "achievements", addBools(graph, v.achievements));
  put(data, "collectedItems", addBools(graph, v.collectedItems));
  put(data, "TotalTimePlayed", v.TotalTimePlayed);
  put(data, "rewardCounter", v.rewardCounter);
  put(data, "_BgV", v.BgV);
  put(data, "_SfxV", v.SfxV);
  put(data, "_HeadShots", v.HeadShots);
  put(data, "_toucSensitivity", v.toucSensitivity);
  put(data, "wp", addWeaponSlots(graph, v.wp));
  put(data, "_masterVolume", v.masterVolume);
  // The record goes in last because its members need the references returned when the arrays were
  // added. It is moved from here, so any further `put` has to come before this line.
  graph.root = graph.add(std::move(data));
  return graph;
}

Graph makeSaveRewardActive(std::int32_t timePass, std::int32_t index) {
  Graph graph = emptyGraph();
  ClassObject record = saveRewardActiveLayout().makeObject();
  put(record, "timePass", timePass);
  put(record, "index", index);
  graph.root = graph.add(std::move(record));
  return graph;
}

Graph makeSaveDateTime(DateTime time, std::int32_t index) {
  Graph graph = emptyGraph();
  ClassObject record = saveDateTimeLayout().makeObject();
  put(record, "time", time);
  put(record, "index", index);
  graph.root = graph.add(std::move(record));
  return graph;
}

Graph makeSaveDaily(DateTime time, std::int32_t dia) {
  Graph graph = emptyGraph();
  ClassObject record = saveDailyLayout().makeObject();
  put(record, "time", time);
  put(record, "dia", dia);
  graph.root = graph.add(std::move(record));
  return graph;
}

// `single` comes before `items` and is also an element of it, so the array,
// written after the object, refers back to it; the 300 nulls take the long
// run-of-nulls record.
Graph makeInteropProbe() {
  Graph graph = emptyGraph();
  ClassObject probe = interopProbeLayout().makeObject();
  // Mixes characters of one, two, three and four bytes in UTF-8, so the length in bytes differs
  // from the number of characters. The four-byte one also needs a surrogate pair in the UTF-16
  // strings of C#.
  const NodeId name =
      graph.add(Text{"Grave Shift \xE2\x80\x94 nuit \xC3\xA9ternelle \xF0\x9F\xA7\x9F \"q\" \\"});
  put(probe, "name", name);
  // Two members point at one text node. The member `missing` is deliberately given no value
  // anywhere in this function and keeps what makeObject gave it.
  put(probe, "alias", name);
  put(probe, "big", std::numeric_limits<std::int64_t>::min());
  // Together with the next line this covers both ends of the tick range, each with a different
  // kind.
  put(probe, "utc", DateTime{kMaxDateTimeTicks, DateTimeKind::Utc});
  put(probe, "plain", DateTime{0, DateTimeKind::Unspecified});
  // This one id is used three times: in `single`, and as the first and the last element of
  // `items`.
  const NodeId shared = addWeaponPower(graph, {7, -7});
  put(probe, "single", shared);
  ObjectArray items{"", {shared, Reference{}, addWeaponPower(graph, {8, 80})}};
  // The resize appends 300 default references, which are null, taking the array from 3 to 303
  // elements. The shared object added next ends the run and makes 304.
  items.elements.resize(items.elements.size() + 300);
  items.elements.push_back(shared);
  put(probe, "items", graph.add(std::move(items)));
  const NodeId codes = graph.add(Int32Array{{std::numeric_limits<std::int32_t>::min(), -1, 0, 1}});
  put(probe, "codes", codes);
  put(probe, "codesAgain", codes);
  // An array with no elements, which is still a node of its own and not a null reference.
  put(probe, "flags", graph.add(BoolArray{{}}));
  graph.root = graph.add(std::move(probe));
  return graph;
}

// The base that recordCases copies for its later GameData cases, so a change here alters those as
// well. Members not set here, such as `players`, `achievements` and `currentLevel`, keep their
// first-start defaults.
GameDataValues fullGameData() {
  GameDataValues v;
  v.secondaryWeapon = 2;
  v.primaryWeapon = 3;
  v.PlayerXP = 1250;
  v.selectedWeapon = 1;
  v.coins = 98'765;
  v.highScore = 4'321;
  v.killed = 777;
  v.levels = std::vector<bool>{true,  true,  true,  true,  true,  false, false,
                               false, false, false, false, false, false, false};
  v.weapons = std::vector<bool>{true, true, true, true};
  v.WeaponUpgradeLevel = std::vector<std::int32_t>{3, 2, 1, 0};
  // Floats in this range are 1/1024 apart, so the member holds the nearest value and not exactly
  // this decimal. A text form has to print enough digits to give the same float back; 0.25 and
  // 0.75 below are exact.
  v.TotalTimePlayed = 12'345.678f;
  v.rewardCounter = 5;
  v.BgV = 0.25f;
  v.SfxV = 0.75f;
  v.HeadShots = 99;
  v.toucSensitivity = 7;
  v.wp = WeaponSlots{{{10, 20}, {15, 30}, {20, 45}, {30, 60}}, {0, 1, 2, 3}};
  v.masterVolume = 1.0f;
  return v;
}

// Names must be unique and fit for a file name, since the seed writer saves each case as the name
// plus ".dat" and a repeated name would overwrite the earlier seed.
std::vector<RecordCase> recordCases() {
  std::vector<RecordCase> cases;
  cases.push_back({"GameDataFirstStart", makeGameData(GameDataValues{})});
  cases.push_back({"GameDataFull", makeGameData(fullGameData())});

  GameDataValues extremes = fullGameData();
  extremes.isGameStartedFirstTime = true;
  extremes.isMusicOn = true;
  extremes.doubleCoins = true;
  extremes.coins = std::numeric_limits<std::int32_t>::max();
  extremes.killed = std::numeric_limits<std::int32_t>::min();
  extremes.currentLevel = -1;
  // A NaN is unequal even to itself, so a round trip has to be judged by listing or bytes, not by
  // comparing floats.
  extremes.TotalTimePlayed = fromBits(0x7fc00000);  // NaN
  // Equal to 0.0f in a comparison and different only in the sign bit, so a lost sign shows only in
  // the bytes or the text.
  extremes.BgV = -0.0f;
  extremes.SfxV = fromBits(0x00000001);  // the smallest subnormal
  extremes.masterVolume = std::numeric_limits<float>::infinity();
  extremes.wp = WeaponSlots{
      {{std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()}}, {0}};
  cases.push_back({"GameDataExtremeValues", makeGameData(extremes)});

  GameDataValues singleNulls = fullGameData();
  // Every null stands alone here, either between two objects or at the end, so each run has a
  // length of one.
  singleNulls.wp = WeaponSlots{{{1, 2}, {3, 4}}, {0, -1, 1, -1}};
  cases.push_back({"GameDataWeaponSlotsWithNulls", makeGameData(singleNulls)});

  GameDataValues nullRuns = fullGameData();
  // The runs of nulls are 2, 3, 255 and 256 long. 255 is the largest count that fits in one byte
  // and 256 the first that needs the wider record, so the last two test both sides of that limit.
  nullRuns.wp = WeaponSlots{{{1, 2}, {3, 4}, {5, 6}}, {-1, -1, 0, -1, -1, -1, 1}};
  nullRuns.wp->slots.insert(nullRuns.wp->slots.end(), 255, -1);
  // Without this object the runs on either side would merge into a single one of 511.
  nullRuns.wp->slots.push_back(2);
  nullRuns.wp->slots.insert(nullRuns.wp->slots.end(), 256, -1);
  cases.push_back({"GameDataWeaponSlotsWithNullRuns", makeGameData(nullRuns)});

  GameDataValues allNull = fullGameData();
  // Gives an array of four nulls with no object behind it, which differs from a null `wp`.
  allNull.wp = WeaponSlots{{}, {-1, -1, -1, -1}};
  cases.push_back({"GameDataWeaponSlotsAllNull", makeGameData(allNull)});

  GameDataValues shared = fullGameData();
  // The third object is numbered after a look-up of the first, which uses up
  // a number in the reference serialiser.
  shared.wp = WeaponSlots{{{10, 20}, {30, 40}, {50, 60}}, {0, 0, 1, 0, 2}};
  // The 14 levels set by fullGameData are dropped in this case: `levels` reads as the six elements
  // of `players`.
  shared.levelsSharePlayers = true;
  cases.push_back({"GameDataSharedObjects", makeGameData(shared)});

  GameDataValues empty = fullGameData();
  empty.players = std::vector<bool>{};
  empty.WeaponUpgradeLevel = std::vector<std::int32_t>{};
  empty.achievements.reset();
  empty.collectedItems.reset();
  // The optional holds a value, so `wp` becomes an array of length zero; `reset`, as used above,
  // would make it null.
  empty.wp = WeaponSlots{};
  cases.push_back({"GameDataEmptyAndNullArrays", makeGameData(empty)});

  cases.push_back({"SaveRewardActiveFresh", makeSaveRewardActive(0, 0)});
  cases.push_back(
      {"SaveRewardActiveExtremes", makeSaveRewardActive(std::numeric_limits<std::int32_t>::max(),
                                                        std::numeric_limits<std::int32_t>::min())});
  cases.push_back({"SaveDateTimeLocal", makeSaveDateTime({638'400'000'000'000'000, DateTimeKind::Local}, 2)});
  // The format packs the kind into two bits beside the ticks, so the largest tick count shows
  // whether the two stay apart.
  cases.push_back({"SaveDateTimeUtcLatest", makeSaveDateTime({kMaxDateTimeTicks, DateTimeKind::Utc}, 0)});
  cases.push_back({"SaveDailyLocal", makeSaveDaily({638'412'345'678'901'234, DateTimeKind::Local}, 4)});
  cases.push_back({"SaveDailyUnspecifiedEarliest", makeSaveDaily({0, DateTimeKind::Unspecified}, 1)});
  cases.push_back({"InteropProbe", makeInteropProbe()});
  return cases;
}

}  // namespace gs::serial::testing
