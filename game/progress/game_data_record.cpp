// GameData to and from the save-record graph.
#include "game/progress/game_data_record.h"

#include <cassert>
#include <map>
#include <unordered_map>

#include "engine/serial/nrbf_reader.h"
#include "engine/serial/nrbf_writer.h"
#include "game/progress/record_library.h"

namespace gs {

using namespace serial;
using namespace record_member;

namespace {

void put(ClassObject& object, std::string_view member, Value value) {
  [[maybe_unused]] bool stored = object.set(member, std::move(value));
  assert(stored && "the member list and the value types are fixed by the layout");
}

// Adds each distinct array (or weapon entry) once, so that sharing survives.
class GraphBuilder {
 public:
  explicit GraphBuilder(Graph& graph) : graph_(graph) {}

  Reference booleans(const SharedArray<bool>& array) {
    return once(array.identity(), [&] { return graph_.add(BoolArray{array.values()}); });
  }
  Reference int32s(const SharedArray<int>& array) {
    return once(array.identity(), [&] {
      return graph_.add(Int32Array{std::vector<std::int32_t>(array.begin(), array.end())});
    });
  }
  Reference weaponPowers(const WeaponPowerArray& array) {
    return once(array.identity(), [&] {
      ObjectArray out{weaponPowerLayout().className, {}};
      for (const WeaponPowerRef& entry : array) out.elements.push_back(weaponPower(entry));
      return graph_.add(std::move(out));
    });
  }

 private:
  Reference weaponPower(const WeaponPowerRef& entry) {
    return once(entry.get(), [&] {
      ClassObject power = weaponPowerLayout().makeObject();
      put(power, "Power", std::int32_t{entry->Power});
      put(power, "damage", std::int32_t{entry->damage});
      return graph_.add(std::move(power));
    });
  }
  template <class Make>
  Reference once(const void* identity, Make make) {
    if (!identity) return Reference{};
    auto found = added_.find(identity);
    if (found != added_.end()) return found->second;
    NodeId node = make();
    added_.emplace(identity, node);
    return node;
  }

  Graph& graph_;
  std::unordered_map<const void*, NodeId> added_;
};

// Turns graph nodes back into shared arrays, one per distinct node.
class GraphReader {
 public:
  explicit GraphReader(const Graph& graph) : graph_(graph) {}

  std::string error;

  bool boolean(const ClassObject& object, std::string_view name, bool& out) { return primitive(object, name, out); }
  bool int32(const ClassObject& object, std::string_view name, std::int32_t& out) { return primitive(object, name, out); }
  bool single(const ClassObject& object, std::string_view name, float& out) { return primitive(object, name, out); }

  bool booleans(const ClassObject& object, std::string_view name, SharedArray<bool>& out) {
    return array<BoolArray>(object, name, out, booleans_, [](const BoolArray& a) { return SharedArray<bool>(a.values); });
  }
  bool int32s(const ClassObject& object, std::string_view name, SharedArray<int>& out) {
    return array<Int32Array>(object, name, out, int32s_, [](const Int32Array& a) {
      return SharedArray<int>(std::vector<int>(a.values.begin(), a.values.end()));
    });
  }
  bool weaponPowers(const ClassObject& object, std::string_view name, WeaponPowerArray& out) {
    return array<ObjectArray>(object, name, out, weaponArrays_, [this, name](const ObjectArray& a) {
      WeaponPowerArray result = WeaponPowerArray::ofSize(a.elements.size());
      for (std::size_t i = 0; i < a.elements.size() && error.empty(); ++i) result[i] = weaponPower(a.elements[i], name);
      return result;
    });
  }

 private:
  template <class T>
  bool primitive(const ClassObject& object, std::string_view name, T& out) {
    std::optional<T> value = object.get<T>(name);
    if (!value) return fail(std::string(name) + " is missing or not a " + typeName<T>());
    out = *value;
    return true;
  }
  template <class T>
  static const char* typeName() {
    if constexpr (std::is_same_v<T, bool>) return "Boolean";
    else if constexpr (std::is_same_v<T, std::int32_t>) return "Int32";
    else return "Single";
  }

  template <class Node, class Array, class Convert>
  bool array(const ClassObject& object, std::string_view name, Array& out, std::map<std::uint32_t, Array>& seen,
             Convert convert) {
    std::optional<Reference> ref = object.get<Reference>(name);
    if (!ref) return fail(std::string(name) + " is missing or not an array");
    if (!*ref) {
      out = Array();
      return true;
    }
    if (auto found = seen.find((*ref)->index); found != seen.end()) {
      out = found->second;
      return true;
    }
    const Node* node = graph_.get<Node>(*ref);
    if (!node) return fail(std::string(name) + " refers to something that is not the expected array");
    Array converted = convert(*node);
    if (!error.empty()) return false;
    seen.emplace((*ref)->index, converted);
    out = converted;
    return true;
  }

  WeaponPowerRef weaponPower(Reference ref, std::string_view arrayName) {
    if (!ref) return nullptr;
    if (auto found = powers_.find(ref->index); found != powers_.end()) return found->second;
    const ClassObject* object = graph_.get<ClassObject>(ref);
    if (!object || object->className != weaponPowerLayout().className) {
      fail(std::string(arrayName) + " holds something that is not a WeaponPower");
      return nullptr;
    }
    auto power = std::make_shared<WeaponPower>();
    if (!int32(*object, "Power", power->Power) || !int32(*object, "damage", power->damage)) return nullptr;
    powers_.emplace(ref->index, power);
    return power;
  }

  bool fail(std::string message) {
    if (error.empty()) error = std::move(message);
    return false;
  }

  const Graph& graph_;
  std::map<std::uint32_t, SharedArray<bool>> booleans_;
  std::map<std::uint32_t, SharedArray<int>> int32s_;
  std::map<std::uint32_t, WeaponPowerArray> weaponArrays_;
  std::map<std::uint32_t, WeaponPowerRef> powers_;
};

}  // namespace

const ClassLayout& weaponPowerLayout() {
  static const ClassLayout layout{"WeaponPower", {int32("Power"), int32("damage")}};
  return layout;
}

const ClassLayout& gameDataLayout() {
  static const ClassLayout layout{
      "GameData",
      {boolean("isGameStartedFirstTime"), int32("secondaryWeapon"), int32("primaryWeapon"), boolean("isMusicOn"),
       int32("PlayerXP"), boolean("doubleCoins"), int32("currentLevel"), int32("selectedPlayer"),
       int32("selectedWeapon"), int32("_coins"), int32("highScore"), int32("_killed"), booleans("players"),
       booleans("levels"), booleans("weapons"), int32s("WeaponUpgradeLevel"), booleans("achievements"),
       booleans("collectedItems"), single("TotalTimePlayed"), int32("rewardCounter"), single("_BgV"),
       single("_SfxV"), int32("_HeadShots"), int32("_toucSensitivity"), arrayOf("wp", "WeaponPower"),
       single("_masterVolume")}};
  return layout;
}

const RecordSchema& gameDataSchema() {
  static const RecordSchema schema{gameDataLayout().className, {gameDataLayout(), weaponPowerLayout()}};
  return schema;
}

Graph GameDataRecord::toGraph(const GameData& d) {
  static_assert(sizeof(int) == sizeof(std::int32_t), "the record's whole numbers are 32-bit");
  Graph graph;
  graph.library = recordLibrary();
  GraphBuilder arrays(graph);
  ClassObject o = gameDataLayout().makeObject();
  put(o, "isGameStartedFirstTime", d.isGameStartedFirstTime);
  put(o, "secondaryWeapon", std::int32_t{d.secondaryWeapon});
  put(o, "primaryWeapon", std::int32_t{d.primaryWeapon});
  put(o, "isMusicOn", d.isMusicOn);
  put(o, "PlayerXP", std::int32_t{d.PlayerXP});
  put(o, "doubleCoins", d.doubleCoins);
  put(o, "currentLevel", std::int32_t{d.currentLevel});
  put(o, "selectedPlayer", std::int32_t{d.selectedPlayer});
  put(o, "selectedWeapon", std::int32_t{d.selectedWeapon});
  put(o, "_coins", std::int32_t{d._coins});
  put(o, "highScore", std::int32_t{d.highScore});
  put(o, "_killed", std::int32_t{d._killed});
  put(o, "players", arrays.booleans(d.players));
  put(o, "levels", arrays.booleans(d.levels));
  put(o, "weapons", arrays.booleans(d.weapons));
  put(o, "WeaponUpgradeLevel", arrays.int32s(d.WeaponUpgradeLevel));
  put(o, "achievements", arrays.booleans(d.achievements));
  put(o, "collectedItems", arrays.booleans(d.collectedItems));
  put(o, "TotalTimePlayed", d.TotalTimePlayed);
  put(o, "rewardCounter", std::int32_t{d.rewardCounter});
  put(o, "_BgV", d._BgV);
  put(o, "_SfxV", d._SfxV);
  put(o, "_HeadShots", std::int32_t{d._HeadShots});
  put(o, "_toucSensitivity", std::int32_t{d._toucSensitivity});
  put(o, "wp", arrays.weaponPowers(d.wp));
  put(o, "_masterVolume", d._masterVolume);
  graph.root = graph.add(std::move(o));
  return graph;
}

Result<GameData> GameDataRecord::fromGraph(const Graph& graph) {
  const ClassObject* o = graph.rootObject();
  if (!o || o->className != gameDataLayout().className) return Error{"the file does not hold a GameData", {}};
  GameData d;
  GraphReader r(graph);
  r.boolean(*o, "isGameStartedFirstTime", d.isGameStartedFirstTime) && r.int32(*o, "secondaryWeapon", d.secondaryWeapon) &&
      r.int32(*o, "primaryWeapon", d.primaryWeapon) && r.boolean(*o, "isMusicOn", d.isMusicOn) &&
      r.int32(*o, "PlayerXP", d.PlayerXP) && r.boolean(*o, "doubleCoins", d.doubleCoins) &&
      r.int32(*o, "currentLevel", d.currentLevel) && r.int32(*o, "selectedPlayer", d.selectedPlayer) &&
      r.int32(*o, "selectedWeapon", d.selectedWeapon) && r.int32(*o, "_coins", d._coins) &&
      r.int32(*o, "highScore", d.highScore) && r.int32(*o, "_killed", d._killed) &&
      r.booleans(*o, "players", d.players) && r.booleans(*o, "levels", d.levels) &&
      r.booleans(*o, "weapons", d.weapons) && r.int32s(*o, "WeaponUpgradeLevel", d.WeaponUpgradeLevel) &&
      r.booleans(*o, "achievements", d.achievements) && r.booleans(*o, "collectedItems", d.collectedItems) &&
      r.single(*o, "TotalTimePlayed", d.TotalTimePlayed) && r.int32(*o, "rewardCounter", d.rewardCounter) &&
      r.single(*o, "_BgV", d._BgV) && r.single(*o, "_SfxV", d._SfxV) && r.int32(*o, "_HeadShots", d._HeadShots) &&
      r.int32(*o, "_toucSensitivity", d._toucSensitivity) && r.weaponPowers(*o, "wp", d.wp) &&
      r.single(*o, "_masterVolume", d._masterVolume);
  if (!r.error.empty()) return Error{"GameData: " + r.error, {}};
  return d;
}

Result<std::vector<std::uint8_t>> GameDataRecord::write(const GameData& data) { return writeNrbf(toGraph(data)); }

Result<GameData> GameDataRecord::read(std::span<const std::uint8_t> bytes) {
  Result<Graph> graph = readNrbf(bytes, gameDataSchema());
  if (!graph) return graph.error();
  return fromGraph(graph.value());
}

}  // namespace gs
