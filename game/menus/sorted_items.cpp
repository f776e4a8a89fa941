// SortedItems: four records ordered by start position.
#include "game/menus/sorted_items.h"

#include <algorithm>

namespace gs {

// Replaces items with four fixed records at start and sorts them by startPos.
GS_REGISTER_COMPONENT(SortedItems)

void ITEM::describe(DescribeRecord<ITEM>& d) {
  d.called("an item").field("itemName", &ITEM::itemName).field("itemType", &ITEM::itemType)
      .field("startPos", &ITEM::startPos);
}

void SortedItems::describe(Describe<SortedItems>& d) { d.field("items", &SortedItems::items); }

void SortedItems::onStart() {
  items = {{"ITEM64", "ITEMTYPE4", 4}, {"ITEM75", "ITEMTYPE1", 2}, {"ITEM05", "ITEMTYPE1", 5}, {"ITEM01", "ITEMTYPE1", 1}};
  // Positions 4, 2, 5, 1 become 1, 2, 4, 5, so ITEM01 comes first and ITEM05 last; equal positions
  // would keep their listed order.
  std::stable_sort(items.begin(), items.end(), [](const ITEM& a, const ITEM& b) { return a.startPos < b.startPos; });
}

}  // namespace gs
