// Finding an interface button by its label.
#include "game/autoplay/screen_button.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace gs::autoplay {

namespace {

// Turns a label into a point to tap. findScreenButton() lays out the interface, drops buttons that
// are inactive, not interactable or worded differently, then hit-tests the middle of each one
// left. The first to pass wins, and the output point is written only then.
bool sameWords(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

bool saysLabel(const Button& button, std::string_view label) {
  std::vector<Text*> texts = button.gameObject().getComponentsInChildren<Text>();
  // The object's name counts only when the button has no text at all; one whose texts say
  // something else is not matched by name.
  if (texts.empty()) return sameWords(button.gameObject().name(), label);
  // One matching text is enough, but it must match whole: "PLAY" does not find "PLAY AGAIN".
  return std::any_of(texts.begin(), texts.end(), [&](const Text* t) { return sameWords(t->getText(), label); });
}

// Whether `o` is `ancestor` or lies under it.
bool under(const SceneObject& o, const SceneObject& ancestor) {
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (&t->gameObject() == &ancestor) return true;
  return false;
}

}  // namespace

bool findScreenButton(World& world, std::string_view label, Vec2& centre) {
  UiSystem* ui = world.findSystem<UiSystem>();
  if (!ui) return false;
  ui->arrangeLayouts();
  for (Button* b : world.findObjectsOfType<Button>()) {
    if (!b->isActiveAndEnabled() || !b->interactable() || !saysLabel(*b, label)) continue;
    RectTransform* rt = b->gameObject().getComponent<RectTransform>();
    if (!rt) continue;
    ScreenRect r = rt->screenRect();
    Vec2 middle{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    // Only what a touch there would reach: the button itself or its label.
    Graphic* top = ui->raycast(middle);
    // The hit may be the label, a child of the button, so anything beneath the button counts. A
    // covered button is skipped and the search goes on, as another may carry the same label.
    if (!top || !under(top->gameObject(), b->gameObject())) continue;
    centre = middle;
    return true;
  }
  return false;
}

}  // namespace gs::autoplay
