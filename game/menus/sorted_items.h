// SortedItems: a small example of ordering records, kept with the task
// list it was written beside. When it starts it makes four ITEM records and
// orders them by their start position, lowest first. Nothing else reads
// them.
//
// Scene data: {"type": "SortedItems"}
//
// Depends on: core.
#pragma once

#include <string>
#include <vector>

#include "engine/core/description.h"
#include "engine/core/record_fields.h"

namespace gs {

struct ITEM {
  std::string itemName;
  std::string itemType;
  int startPos = 0;
  static void describe(DescribeRecord<ITEM>& d);
};
template <>
struct FieldCodec<ITEM> : RecordCodec<ITEM> {};

class SortedItems : public Component {
  GS_COMPONENT(SortedItems, Component)

 public:
  static void describe(Describe<SortedItems>& d);

  std::vector<ITEM> items;

  void onStart() override;
};

}  // namespace gs
