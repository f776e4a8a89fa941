// Quest: the main menu's task list. 45 fixed tasks (kill zombies, score
// head shots, play minutes, clear a mission; task_rules.h), each with its
// progress in percent and a medal reward. A task at 100 or more shows its
// claim button; claiming (MM_manager::QuestTaskComplete) pays once and
// marks it completed.
//
// The rows are the panel's children named "quest1 (1)", "quest1 (2)" ...
// in child order (a gap in the numbering ends the list). Row k belongs to
// task k - 1 when the list is built and shows, by name: "Task" (label),
// "Txt_percent" (label), "slider_percentage" (slider 0..100), "Text_medal"
// (label), "Completed" (object) and "Claim" (button) with the hidden
// sliders "No" (task index) and "Price" (medal reward) its claim reads.
// The rows show the tasks furthest along first; claimed ones (-10) last.
//
// Preferences: "Temp_percentage =" + i (progress of task i), "TaskCompleted"
// + i (1 once claimed). PlayerPref::TotalQuest counts the claimable tasks.
//
// Scene data:
//   {"type": "Quest", "Target": [45 goals], "medal": [45 rewards], "TextTotalQuest": "<Text>"}
//
// Depends on: core, ui (text, slider), progress (GameController,
// PlayerPref, preference keys), task_rules.h.
#pragma once

#include <string>
#include <vector>

#include "engine/core/description.h"
#include "engine/core/record_fields.h"

namespace gs {

class Text;

// One row of the list as it is shown.
struct QuestItem {
  int No = 0;           // task index
  int Percentage = 0;   // progress; -10 for a claimed task
  int Original_Percentage = 0;
  int medal = 0;
  std::string Task;
  static void describe(DescribeRecord<QuestItem>& d);
};
template <>
struct FieldCodec<QuestItem> : RecordCodec<QuestItem> {};

class Quest : public Component {
  GS_COMPONENT(Quest, Component)

 public:
  static void describe(Describe<Quest>& d);

  std::vector<QuestItem> items;         // in display order
  std::vector<Ref<SceneObject>> quest;  // the rows, in the order found
  std::vector<int> medal;               // reward per task (medals) [Limit: >= 0]
  std::vector<int> Target;              // goal per task [Limit: >= 0]
  std::vector<std::string> QuestTaskText;
  int totalquest = 0;                   // rows found so far while building
  Ref<Text> TextTotalQuest;             // the number of claimable tasks
  int percentage_acievement = 0;
  int Percentage_accievemetn = 0;

  // Rebuilds the list from the stored progress, orders and shows it.
  void resetQuest();
  // Shows `items` in the rows.
  void SortItems();
  // What the panel does when it starts, once per scene: the task texts,
  // progress recomputed from the saved statistics, the claimable tasks
  // counted. The menu asks for it early so its own count is right.
  void prepare();

  void onStart() override;

 private:
  std::vector<SceneObject*> rows() const;
  bool prepared_ = false;
};

}  // namespace gs
