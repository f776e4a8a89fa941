// ListPager: a scrolling list moved a page at a time.
#include "game/menus/list_pager.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/ui/scroll_rect.h"

namespace gs {

GS_REGISTER_COMPONENT(ListPager)

void ListPager::describe(Describe<ListPager>& d) {
  d.field("list", &ListPager::list).field("pageShare", &ListPager::pageShare).op("PageUp", &ListPager::PageUp)
      .op("PageDown", &ListPager::PageDown);
}

void ListPager::PageUp() { page(-1.0f); }
void ListPager::PageDown() { page(1.0f); }

void ListPager::page(float direction) {
  ScrollRect* s = list.get();
  RectTransform* content = s ? s->content.get() : nullptr;
  RectTransform* view = s ? s->gameObject().getComponent<RectTransform>() : nullptr;
  if (!content || !view) return;
  // The content's y grows as the list scrolls down.
  content->anchoredPosition.y += direction * view->rectSize().y * std::clamp(pageShare, 0.1f, 1.0f);
  s->clampContent();
}

}  // namespace gs
