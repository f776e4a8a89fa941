// The quest graph of a mission: its objectives as events joined by paths.
// Each event has a name (a row of the objective list shows it), an order
// (1 for the first objective) and a status the row shows as an icon. The
// graph is plain data owned by the mission's QuestManager; the rows and the
// scene objects an event points at are not owned by it.
//
// Depends on: core (scene object references).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"

namespace gs {

class QuestButton;
class QuestEvent;

struct QuestPath {
  QuestEvent* startEvent = nullptr;
  QuestEvent* endEvent = nullptr;
};

class QuestEvent {
 public:
  enum class EventStatus : int { WAITING = 0, CURRENT = 1, DONE = 2 };

  // An objective with a description: the name is n, then N in decimal, then d.
  QuestEvent(const std::string& n, int N, const std::string& d, SceneObject* l);
  // An objective without one: the name is n, then N in decimal.
  QuestEvent(const std::string& n, int N, SceneObject* l);

  std::string name;
  std::optional<std::string> description;  // absent prints as empty
  std::string id;                          // a fresh GUID, the key events are found by
  int order = -1;                          // -1 until the ordering walk reaches it
  EventStatus status = EventStatus::WAITING;
  Ref<QuestButton> button;
  Ref<SceneObject> location;
  std::vector<QuestPath> pathlist;  // outgoing paths, in the order added

  void UpdateQuestEvent(EventStatus es);
  const std::string& GetId() const { return id; }
};

class Questing {
 public:
  QuestEvent* AddQuestEvent(const std::string& n, int N, const std::string& d, SceneObject* l);
  QuestEvent* AddObjectiveQuestEvent(const std::string& n, int N, SceneObject* l);
  // A path between two events by id; nothing happens when either is unknown.
  void AddPath(const std::string& fromQuestEvent, const std::string& toQuestEvent);
  QuestEvent* FindQuestEvent(const std::string& id) const;
  // Gives every event reachable from `id` the depth at which a depth-first
  // walk first reaches it, starting at orderNumber.
  void BFS(const std::string& id, int orderNumber);
  void PrintPath() const;

  // In the order added.
  std::vector<std::unique_ptr<QuestEvent>> questEvents;
};

// A canonical 36-character GUID text (version 4, random).
std::string newGuid();

}  // namespace gs
