// Reading and checking the mission table.
#include "game/missions/mission_table.h"

#include <map>
#include <mutex>

#include "engine/core/paths.h"
#include "engine/core/scene_loader.h"

namespace gs {

namespace {

// Reads a mission table from JSON, checks it and shares it read-only under its name. A load goes
// from the cache to the file, then through fromJson, which decodes each row by the fields and
// checks its describe function lists. Errors come back as text, empty for success, and gain the
// mission's number and the file's name on the way up. The context used for decoding resolves no
// objects and only carries the file's name.
struct NoContext final : LoadContext {
  Object* resolve(const std::string&) const override { return nullptr; }
  const std::string& file() const override { return file_; }
  std::string file_;
};

}  // namespace

void MissionSpawn::describe(DescribeRecord<MissionSpawn>& d) {
  d.called("a spawn").field("area", &MissionSpawn::area).field("zombies", &MissionSpawn::zombies)
      .check([](const MissionSpawn& s) { return s.area.empty() ? "a spawn needs its \"area\"" : ""; })
      .check([](const MissionSpawn& s) {
        return s.zombies >= 1 ? std::string()
                              : "\"" + s.area + "\" puts " + std::to_string(s.zombies) + " zombies out; at least 1";
      });
}

void MissionRow::describe(DescribeRecord<MissionRow>& d) {
  using R = MissionRow;
  d.called("a mission")
      .field("name", &R::name)
      .field("date", &R::date)
      .field("location", &R::location)
      .field("task", &R::task)
      .field("kills", &R::kills)
      .field("district", &R::district)
      .field("start", &R::start)
      .field("patrol", &R::patrol)
      .field("objective", &R::objective)
      .field("spawns", &R::spawns)
      .field("variants", &R::variants)
      .field("killsOnly", &R::killsOnly)
      .field("waves", &R::waves)
      .field("enemies", &R::enemies)
      .check([](const R& row) {
        // The objective is not among these required texts: it may be empty, and MissionSetup then
        // clears the pointer's target.
        const std::pair<const char*, const std::string*> texts[] = {
            {"name", &row.name},         {"date", &row.date},   {"location", &row.location}, {"task", &row.task},
            {"district", &row.district}, {"start", &row.start}, {"patrol", &row.patrol}};
        for (const auto& [key, text] : texts)
          if (text->empty()) return std::string("needs a \"") + key + "\" text";
        return std::string();
      })
      .check([](const R& row) {
        return row.kills >= 1 ? std::string()
                              : "\"kills\" is " + std::to_string(row.kills) + "; a mission asks for at least 1";
      })
      .check([](const R& row) { return row.spawns.empty() ? "\"spawns\" names no spawn area" : ""; })
      .check([](const R& row) {
        // Spawns of 4 and 3 zombies allow up to 7 kills; a row asking for 8 is refused. More
        // zombies than kills is fine.
        if (row.zombies() >= row.kills) return std::string();
        return "puts " + std::to_string(row.zombies()) + " zombies on the streets but asks for " +
               std::to_string(row.kills) + " kills; it could never be won";
      })
      .check([](const R& row) {
        // MissionSetup picks a kind with the remainder by variants.size(), so an empty list would
        // divide by zero there. A misspelt template name stops the table here instead of costing
        // zombies during the mission.
        if (row.variants.empty()) return std::string("\"variants\" names no zombie template");
        for (const std::string& v : row.variants)
          if (!SceneLoader::templateExists(v)) return "\"variants\": there is no zombie template \"" + v + "\"";
        return std::string();
      });
}

std::string FieldCodec<RowEnemies>::decode(const Json& j, RowEnemies& v, LoadContext&) {
  // Only the outer kind is checked; the object is kept as raw JSON, so its keys are not examined
  // here.
  if (!j.is_object()) return "\"enemies\" is {\"areas\": [...], ...}, got " + jsonKind(j);
  v.value = j;
  return "";
}

int MissionRow::zombies() const {
  int n = 0;
  for (const MissionSpawn& s : spawns) n += s.zombies;
  return n;
}

std::string MissionTable::path(std::string_view name) { return contentPath("missions/" + std::string(name) + ".json"); }

const MissionRow* MissionTable::mission(int n) const {
  // The pointer leads into the table's own vector, so it holds only while the table is alive.
  return n >= 0 && n < size() ? &missions_[static_cast<std::size_t>(n)] : nullptr;
}

std::shared_ptr<const MissionTable> MissionTable::fromJson(const Json& j, std::string name, const std::string& file,
                                                           std::string* error) {
  auto fail = [&](const std::string& what) -> std::shared_ptr<const MissionTable> {
    if (error) *error = file + ": " + what;
    return nullptr;
  };
  if (!j.is_object() || !j.contains("missions") || !j["missions"].is_array())
    return fail("a mission table is {\"missions\": [...]}");
  // One unknown key, such as a misspelt one, refuses the whole table.
  for (auto& [k, v] : j.items())
    if (k != "missions" && k != "note") return fail("\"" + k + "\" is not a key of a mission table");
  const Json& rows = j["missions"];
  // A row's position is its mission number, so the count must match exactly.
  if (rows.size() != static_cast<std::size_t>(kMissionCount))
    return fail("lists " + std::to_string(rows.size()) + " missions; the game has " + std::to_string(kMissionCount));
  auto table = std::make_shared<MissionTable>();
  table->name_ = std::move(name);
  NoContext ctx;
  ctx.file_ = file;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // A fresh row each time keeps a field left out of one mission from taking the value of the
    // mission before.
    MissionRow row;
    if (std::string err = FieldCodec<MissionRow>::decode(rows[i], row, ctx); !err.empty())
      return fail("mission " + std::to_string(i) + ": " + err);
    table->missions_.push_back(std::move(row));
  }
  return table;
}

std::shared_ptr<const MissionTable> MissionTable::load(std::string_view name, std::string* error) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const MissionTable>, std::less<>> cache;
  // The lock is held through reading and decoding, so two threads asking for the same name cannot
  // both build it. The mutex is not recursive: nothing decoded inside a table may call load again.
  std::lock_guard lock(mutex);
  // A table once loaded is handed out until the program ends, so later edits to its file are not
  // seen.
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::string file = path(name);
  auto fail = [&](const std::string& what) -> std::shared_ptr<const MissionTable> {
    if (error) *error = what;
    return nullptr;
  };
  // The name becomes part of a file path, so it is checked before the file is read; building the
  // path above touches no file.
  if (!isPlainName(name)) return fail("\"" + std::string(name) + "\" is not a valid mission table name");
  std::optional<std::string> text = readFile(file);
  if (!text) return fail("there is no mission table \"" + std::string(name) + "\" (" + file + ")");
  // With exceptions switched off, bad JSON comes back as a discarded value, which the next line
  // turns into an error text.
  Json j = Json::parse(*text, nullptr, false);
  if (j.is_discarded()) return fail(file + ": malformed JSON");
  std::string why;
  auto table = fromJson(j, std::string(name), file, &why);
  if (!table) return fail(why);
  // Only a good table is stored. A failed load leaves no entry, so the next call reads the file
  // again.
  cache.emplace(std::string(name), table);
  return table;
}

std::string FieldCodec<MissionTablePtr>::decode(const Json& j, MissionTablePtr& v, LoadContext&) {
  // Null is a valid value meaning no table, so users of the field must test it, as StartMission
  // does.
  if (j.is_null()) {
    v.reset();
    return "";
  }
  if (!j.is_string()) return "expected the name of a mission table, got " + jsonKind(j);
  std::string why;
  // Loaded into a local first, so a failure leaves v with the table it had.
  MissionTablePtr table = MissionTable::load(j.get<std::string>(), &why);
  if (!table) return why;
  v = std::move(table);
  return "";
}

}  // namespace gs
