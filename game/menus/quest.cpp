// Quest: the task list's progress, count and rows.
#include "game/menus/quest.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/scene_object.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/menus/task_rules.h"
#include "game/progress/game_controller.h"
#include "game/progress/player_pref.h"
#include "game/progress/preference_keys.h"

namespace gs {

// Turns saved statistics into task percentages and draws them as a sorted list of scene rows.
// prepare does its work once: with a GameController present, it stores a percentage for each
// unclaimed task, then counts the tasks ready to claim. resetQuest calls it first, reads the
// stored percentages back into items, sorts them and lets SortItems draw items[p] in quest[p].
// After the sort a row's position no longer tells which task it shows, so the task index travels
// along in the item's No.
GS_REGISTER_COMPONENT(Quest)

namespace {

std::string rowName(int k) { return "quest1 (" + std::to_string(k) + ")"; }

bool claimed(int task) { return PlayerPrefs::GetInt(prefkey::taskCompleted(task)) == 1; }

// Gives null when the row has no child at that path. The helpers below accept null, so a row
// lacking a part still shows its others.
SceneObject* part(SceneObject& row, const char* path) {
  Transform* t = row.transform().find(path);
  return t ? &t->gameObject() : nullptr;
}
void show(SceneObject* o, bool shown) {
  if (o) o->setActive(shown);
}
void setLabel(SceneObject* o, const std::string& text) {
  if (Text* t = o ? o->getComponent<Text>() : nullptr) t->setText(text);
}
void setSlider(SceneObject* o, int value) {
  if (Slider* s = o ? o->getComponent<Slider>() : nullptr) s->setValue(static_cast<float>(value));
}

// Returns the first problem found, or an empty string when the lists fit. onStart only logs the
// result and carries on, which is why later reads of Target and medal check their bounds.
std::string listFailure(const Quest& q) {
  if (static_cast<int>(q.Target.size()) != tasks::kTaskCount || static_cast<int>(q.medal.size()) != tasks::kTaskCount)
    return "the task list needs " + std::to_string(tasks::kTaskCount) + " goals (\"Target\") and " +
           std::to_string(tasks::kTaskCount) + " rewards (\"medal\"), one per task";
  for (int v : q.Target)
    if (v < 0) return "the task list's goals must be 0 or more";
  for (int v : q.medal)
    if (v < 0) return "the task list's medal rewards must be 0 or more";
  return "";
}

}  // namespace

void QuestItem::describe(DescribeRecord<QuestItem>& d) {
  d.called("a task row").field("No", &QuestItem::No).field("Percentage", &QuestItem::Percentage)
      .field("Original_Percentage", &QuestItem::Original_Percentage).field("medal", &QuestItem::medal)
      .field("Task", &QuestItem::Task);
}

void Quest::describe(Describe<Quest>& d) {
  d.field("items", &Quest::items)
      .field("quest", &Quest::quest)
      .field("medal", &Quest::medal)
      .field("Target", &Quest::Target)
      .field("QuestTaskText", &Quest::QuestTaskText)
      .field("totalquest", &Quest::totalquest)
      .field("TextTotalQuest", &Quest::TextTotalQuest)
      .field("percentage_acievement", &Quest::percentage_acievement)
      .field("Percentage_accievemetn", &Quest::Percentage_accievemetn)
      .op("resetQuest", &Quest::resetQuest)
      .op("SortItems", &Quest::SortItems);
}

// The expected number grows only on a match, so child order matters: children numbered 1, 3, 2
// give rows 1 and 2, because 3 came up while 2 was awaited.
std::vector<SceneObject*> Quest::rows() const {
  std::vector<SceneObject*> out;
  // A row's number must follow the last one found; others are passed over.
  for (Transform* child : gameObject().transform().children())
    if (child->gameObject().name() == rowName(static_cast<int>(out.size()) + 1)) out.push_back(&child->gameObject());
  return out;
}

void Quest::onStart() {
  if (std::string why = listFailure(*this); !why.empty()) log("Quest on \"" + gameObject().name() + "\": " + why);
  prepare();
}

void Quest::prepare() {
  // Both onStart and resetQuest come through here, in either order. Statistics that change after
  // the first call do not reach the stored percentages through this object.
  if (prepared_) return;
  prepared_ = true;
  // A task beyond the end of Target gets goal 0, which progressOf turns into 0 percent for every
  // kind but missions, whose progress ignores the goal.
  auto goal = [this](int i) { return i < static_cast<int>(Target.size()) ? Target[static_cast<std::size_t>(i)] : 0; };

  QuestTaskText.assign(tasks::kTaskCount, "");
  for (int i = 0; i < tasks::kTaskCount; ++i) QuestTaskText[static_cast<std::size_t>(i)] = tasks::textOf(i, goal(i));

  // Progress from the saved statistics; a claimed task keeps its mark.
  if (GameController* gc = GameController::instance.get()) {
    // Filled by position: kills and head shots are both int, so swapping them would still compile
    // and give wrong progress.
    tasks::TaskStatistics stats{gc->TotalZombieKilled, gc->headShots, gc->TotalTimePlayed, gc->levels.values()};
    for (int i = 0; i < tasks::kTaskCount; ++i) {
      if (claimed(i)) continue;
      if (tasks::kindOf(i) == tasks::TaskKind::Mission) logs("Temp_percentage Mission i: ", i);
      PlayerPrefs::SetInt(prefkey::tempPercentage(i), tasks::progressOf(i, goal(i), stats));
    }
    PlayerPrefs::Save();
  }

  int claimable = 0;
  const std::vector<SceneObject*> found = rows();
  // Row k stands for task k here, so a task without a row is not counted even at 100 percent.
  for (int k = 0; k < static_cast<int>(found.size()); ++k)
    if (!claimed(k) && PlayerPrefs::GetInt(prefkey::tempPercentage(k)) > 99) ++claimable;
  PlayerPref::TotalQuest = claimable;
  char digits[16];
  // Pads to two digits, so 3 reads "03"; resetQuest later writes the same label unpadded.
  std::snprintf(digits, sizeof digits, "%02d", claimable);
  if (Text* t = TextTotalQuest.get()) t->setText(digits);
}

void Quest::resetQuest() {
  prepare();
  items.clear();
  quest.clear();
  totalquest = 0;
  for (SceneObject* row : rows()) {
    quest.emplace_back(row);
    QuestItem item;
    item.No = totalquest;
    // The -10 does two jobs: it sorts below any real progress, which is never negative, and it
    // selects the completed look in SortItems.
    item.Percentage = claimed(totalquest) ? -10 : PlayerPrefs::GetInt(prefkey::tempPercentage(totalquest));
    item.Task = totalquest < static_cast<int>(QuestTaskText.size()) ? QuestTaskText[static_cast<std::size_t>(totalquest)] : "";
    item.medal = totalquest < static_cast<int>(medal.size()) ? medal[static_cast<std::size_t>(totalquest)] : 0;
    items.push_back(item);
    ++totalquest;
  }
  // Furthest along first; equal progress keeps the task order.
  std::stable_sort(items.begin(), items.end(),
                   [](const QuestItem& a, const QuestItem& b) { return a.Percentage > b.Percentage; });
  SortItems();
  if (Text* t = TextTotalQuest.get()) t->setText(std::to_string(PlayerPref::TotalQuest));
}

void Quest::SortItems() {
  // Both lists are also scene fields and this method can be called by name, so their sizes need
  // not agree.
  const std::size_t shown = std::min(items.size(), quest.size());
  for (std::size_t p = 0; p < shown; ++p) {
    SceneObject* row = quest[p].get();
    if (!row) continue;
    const QuestItem& item = items[p];
    SceneObject* slider = part(*row, "slider_percentage");
    SceneObject* percent = part(*row, "Txt_percent");
    SceneObject* reward = part(*row, "Text_medal");
    SceneObject* completed = part(*row, "Completed");
    SceneObject* claim = part(*row, "Claim");
    // Rows are reused between calls, so every part is first put back to the in-progress look;
    // otherwise a row that last showed a claimed task would keep its completed mark.
    show(slider, true);
    show(percent, true);
    show(reward, true);
    show(completed, false);
    show(claim, false);
    setLabel(percent, std::to_string(item.Percentage) + "%");
    setLabel(reward, "+" + std::to_string(item.medal));
    // Claiming reads the task and reward from these sliders, so they must be set from the item and
    // not from the row's position p.
    setSlider(part(*row, "Claim/No"), item.No);
    setSlider(part(*row, "Claim/Price"), item.medal);
    setSlider(slider, item.Percentage);
    setLabel(part(*row, "Task"), item.Task);
    // Progress of 120 shows the claim button and keeps the reward, -10 shows only the completed
    // mark, and 0 to 99 keeps the slider and percent label.
    if (item.Percentage >= 100) {
      show(slider, false);
      show(percent, false);
      show(claim, true);
    } else if (item.Percentage < 0) {
      show(slider, false);
      show(percent, false);
      show(reward, false);
      show(completed, true);
    }
  }
}

}  // namespace gs
