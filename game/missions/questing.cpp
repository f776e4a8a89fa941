// The quest graph: events, paths and the ordering walk.
#include "game/missions/questing.h"

#include <cstdio>
#include <random>

#include "engine/core/log.h"
#include "game/missions/quest_button.h"

namespace gs {

// Holds a mission's objectives as a graph of events joined by directed paths and looked up by id.
// Callers add events, join them with AddPath, then run BFS to number them; QuestManager picks the
// next objective by those numbers. newGuid builds each id from 128 random bits, six of them
// overwritten by the version and variant fields.
std::string newGuid() {
  // Ids only have to differ from each other, not follow the game's seed.
  static std::mt19937_64 generator{std::random_device{}()};
  std::uint64_t hi = generator(), lo = generator();
  hi = (hi & ~0xF000ull) | 0x4000ull;                   // version 4
  lo = (lo & ~(0xC000ull << 48)) | (0x8000ull << 48);    // RFC 4122 variant
  // 32 hex digits, four hyphens and the ending null make 37.
  char text[37];
  std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(hi >> 32),
                static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0xFFFF),
                static_cast<unsigned>(lo >> 48), static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFull));
  return text;
}

// No space is added before the number: "Search Tank" and 1 give "Search Tank1", while "Objective "
// and 1 give "Objective 1".
QuestEvent::QuestEvent(const std::string& n, int N, const std::string& d, SceneObject* l)
    : name(n + std::to_string(N) + d), description(d), id(newGuid()), location(l) {}

QuestEvent::QuestEvent(const std::string& n, int N, SceneObject* l)
    : name(n + std::to_string(N)), id(newGuid()), location(l) {}

void QuestEvent::UpdateQuestEvent(EventStatus es) {
  status = es;
  if (QuestButton* row = button.get()) row->UpdateButton(es);
}

QuestEvent* Questing::AddQuestEvent(const std::string& n, int N, const std::string& d, SceneObject* l) {
  // Each event is allocated on its own, so the pointer handed out stays valid when the vector
  // grows.
  questEvents.push_back(std::make_unique<QuestEvent>(n, N, d, l));
  return questEvents.back().get();
}

QuestEvent* Questing::AddObjectiveQuestEvent(const std::string& n, int N, SceneObject* l) {
  questEvents.push_back(std::make_unique<QuestEvent>(n, N, l));
  return questEvents.back().get();
}

void Questing::AddPath(const std::string& fromQuestEvent, const std::string& toQuestEvent) {
  QuestEvent* from = FindQuestEvent(fromQuestEvent);
  QuestEvent* to = FindQuestEvent(toQuestEvent);
  if (!from || !to) return;
  from->pathlist.push_back(QuestPath{from, to});
}

QuestEvent* Questing::FindQuestEvent(const std::string& id) const {
  for (const auto& e : questEvents)
    if (e->id == id) return e.get();
  return nullptr;
}

// Recurses along each path, depth first. An order of -1 means not yet numbered, so loops end here
// and an event reached twice keeps its first number.
void Questing::BFS(const std::string& id, int orderNumber) {
  QuestEvent* event = FindQuestEvent(id);
  if (!event) return;
  event->order = orderNumber;
  for (const QuestPath& path : event->pathlist)
    if (path.endEvent && path.endEvent->order == -1) BFS(path.endEvent->id, orderNumber + 1);
}

void Questing::PrintPath() const {
  for (const auto& e : questEvents) logs(e->name, " ", e->order);
}

}  // namespace gs
