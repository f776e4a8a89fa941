// [UI] Anchored layout, hit testing, pointer routing and scene-data
// bindings of buttons, sliders and toggles, scrolling lists and text.
#include <gtest/gtest.h>

#include "engine/core/description.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "engine/render/text_layout.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"

namespace gs::test {

// Records the operations the interface calls.
class UiProbe final : public Component {
  GS_COMPONENT(UiProbe, Component)
 public:
  static void describe(Describe<UiProbe>& d) {
    d.op("SelectGun", &UiProbe::SelectGun).op("SetVolume", &UiProbe::SetVolume).op("Consent", &UiProbe::Consent)
        .op("Back", &UiProbe::Back);
  }
  std::vector<std::string> calls;
  void SelectGun(int n) { calls.push_back("SelectGun " + std::to_string(n)); }
  void SetVolume(float v) { calls.push_back("SetVolume " + std::to_string(v).substr(0, 4)); }
  void Consent(bool on) { calls.push_back(on ? "Consent on" : "Consent off"); }
  void Back() { calls.push_back("Back"); }
};
GS_REGISTER_COMPONENT(UiProbe)

namespace {

// A menu at the reference size: a shop button, a volume slider, a consent
// toggle, all bound in scene data; a pause canvas above it.
const char* kMenu = R"({"objects": [
  {"id": "menu", "name": "Menu", "components": [{"type": "UiProbe", "id": "probe"}]},
  {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas", "id": "canvas.c", "sortingOrder": 0}],
   "children": [
    {"id": "gun", "name": "Gun2", "components": [
       {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
        "anchoredPosition": [20, -20], "sizeDelta": [200, 80]},
       {"type": "Image", "color": [0.2, 0.2, 0.2, 1]},
       {"type": "Button", "id": "gun.button", "onClick": [{"target": "menu", "op": "SelectGun", "arg": 2}]}],
     "children": [{"id": "gun.label", "name": "Label", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       {"type": "Text", "text": "<b>SMG</b>", "alignment": 4}]}]},
    {"id": "vol", "name": "Volume", "components": [
       {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [400, 40]},
       {"type": "Image"},
       {"type": "Slider", "id": "vol.slider", "value": 7, "minValue": 0, "maxValue": 1,
        "fillRect": "vol.fill", "onValueChanged": [{"target": "menu", "op": "SetVolume"}]}],
     "children": [{"id": "vol.fill", "name": "Fill", "components": [{"type": "RectTransform", "sizeDelta": [0, 0]}]}]},
    {"id": "gdpr", "name": "Consent", "components": [
       {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
        "anchoredPosition": [-20, 20], "sizeDelta": [60, 60]},
       {"type": "Image"},
       {"type": "Toggle", "id": "gdpr.toggle", "isOn": true, "graphic": "gdpr.check",
        "onValueChanged": [{"target": "menu", "op": "Consent"}]}],
     "children": [{"id": "gdpr.check", "name": "Check", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-10, -10]},
       {"type": "Image", "id": "gdpr.check.image", "color": [0, 1, 0, 1]}]}]}]},
  {"id": "pause", "name": "Pause", "components": [{"type": "Canvas", "id": "pause.c", "sortingOrder": 5}],
   "children": [{"id": "back", "name": "Back", "components": [
       {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
        "anchoredPosition": [20, -20], "sizeDelta": [100, 40]},
       {"type": "Image"},
       {"type": "Button", "onClick": [{"target": "menu", "op": "Back"}]}]}]}
]})";

class Interface : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::setSize(1920, 1080);  // 1.5 times the reference size
    std::string err = SceneLoader::loadSceneJson(world, Json::parse(kMenu), "menu.json");
    ASSERT_EQ(err, "");
    world.step(1.0f / 60.0f);
    probe = world.findObjectOfType<UiProbe>();
    ui = &world.system<UiSystem>();
  }
  void TearDown() override { Screen::setSize(1280, 720); }
  Vec2 centreOf(const char* path) {
    ScreenRect r = world.find(path)->getComponent<RectTransform>()->screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  void click(Vec2 p, int pointer = 0) {
    ui->pointerDown(pointer, p);
    ui->pointerUp(pointer, p);
  }
  World world;
  UiProbe* probe = nullptr;
  UiSystem* ui = nullptr;
};

TEST_F(Interface, ShouldPlaceAnchoredRectanglesAtTheCanvasScale) {
  EXPECT_FLOAT_EQ(world.find("Canvas")->getComponent<Canvas>()->scaleFactor(), 1.5f);
  ScreenRect gun = world.find("Canvas/Gun2")->getComponent<RectTransform>()->screenRect();
  EXPECT_FLOAT_EQ(gun.x, 30);
  EXPECT_FLOAT_EQ(gun.y, 1080 - 30 - 120);
  EXPECT_FLOAT_EQ(gun.width, 300);
  // A stretched child fills its parent; a scaled parent scales it too.
  ScreenRect label = world.find("Canvas/Gun2/Label")->getComponent<RectTransform>()->screenRect();
  EXPECT_FLOAT_EQ(label.width, gun.width);
  world.find("Canvas/Gun2")->transform().setLocalScale({2, 1, 1});
  ScreenRect scaled = world.find("Canvas/Gun2/Label")->getComponent<RectTransform>()->screenRect();
  EXPECT_FLOAT_EQ(scaled.width, 600);
  EXPECT_FLOAT_EQ(scaled.x, 30);  // scaled about the pivot at the upper left
}

TEST_F(Interface, ShouldCallTheBoundOperationWithItsArgumentOnAClick) {
  // The pause canvas's button covers the same corner; the pause is off.
  world.find("Pause")->setActive(false);
  click(centreOf("Canvas/Gun2"));
  EXPECT_EQ(probe->calls, std::vector<std::string>{"SelectGun 2"});
  // Down on the button but up elsewhere is no click.
  ui->pointerDown(0, centreOf("Canvas/Gun2"));
  EXPECT_TRUE(ui->pointerCaptured(0));
  ui->pointerUp(0, {960, 100});
  EXPECT_EQ(probe->calls.size(), 1u);
  // A button that is not interactable takes the pointer but does nothing.
  world.find("Canvas/Gun2")->getComponent<Button>()->setInteractable(false);
  EXPECT_TRUE(ui->pointerDown(0, centreOf("Canvas/Gun2")));
  ui->pointerUp(0, centreOf("Canvas/Gun2"));
  EXPECT_EQ(probe->calls.size(), 1u);
}

TEST_F(Interface, ShouldGiveTheTopCanvasThePointerAndPassItThroughWhenItsInputIsOff) {
  Vec2 corner = centreOf("Canvas/Gun2");
  ASSERT_TRUE(world.find("Pause/Back")->getComponent<RectTransform>()->screenRect().contains(corner));
  click(corner);
  EXPECT_EQ(probe->calls, std::vector<std::string>{"Back"});
  // Input off on the pause canvas: its button hears nothing, the pointer
  // reaches the menu below.
  world.find("Pause")->getComponent<Canvas>()->inputEnabled = false;
  click(corner);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Back", "SelectGun 2"}));
  // Input off on both: nothing takes it, and the game's touch controls may.
  world.find("Canvas")->getComponent<Canvas>()->inputEnabled = false;
  EXPECT_FALSE(ui->pointerDown(0, corner));
  ui->pointerUp(0, corner);
  EXPECT_EQ(probe->calls.size(), 2u);
  EXPECT_FALSE(ui->isOverInterface(corner));
}

TEST_F(Interface, ShouldLetThePointerThroughWhereNoElementIs) {
  EXPECT_FALSE(ui->pointerDown(3, {960, 300}));
  EXPECT_FALSE(ui->pointerCaptured(3));
  // A label does not take the pointer by default; its button does.
  EXPECT_EQ(ui->raycast(centreOf("Canvas/Gun2/Label"))->gameObject().name(), "Back");
}

TEST_F(Interface, ShouldClampSliderValuesAndPassThemToTheBoundSetter) {
  Slider* s = world.find("Canvas/Volume")->getComponent<Slider>();
  EXPECT_FLOAT_EQ(s->value(), 1.0f);  // scene value 7 clamped into 0..1, silently
  EXPECT_TRUE(probe->calls.empty());
  RectTransform* fill = world.find("Canvas/Volume/Fill")->getComponent<RectTransform>();
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 1.0f);
  // Press at a quarter of the bar, drag to three quarters.
  ScreenRect bar = world.find("Canvas/Volume")->getComponent<RectTransform>()->screenRect();
  ui->pointerDown(1, {bar.x + bar.width * 0.25f, bar.y + 5});
  ui->pointerMove(1, {bar.x + bar.width * 0.75f, bar.y + 5});
  ui->pointerUp(1, {bar.x + bar.width * 0.75f, bar.y + 5});
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"SetVolume 0.25", "SetVolume 0.75"}));
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.75f);
  // Setting the same value again says nothing; whole numbers round.
  s->setValue(0.75f);
  EXPECT_EQ(probe->calls.size(), 2u);
  s->setMaxValue(100);
  s->wholeNumbers = true;
  s->setValue(41.6f);
  EXPECT_FLOAT_EQ(s->value(), 42);
  s->setValueWithoutNotify(10);
  EXPECT_EQ(probe->calls.back(), "SetVolume 42.0");
}

TEST_F(Interface, ShouldFlipAToggleAndShowItsCheckMark) {
  Toggle* t = world.find("Canvas/Consent")->getComponent<Toggle>();
  Image* check = world.find("Canvas/Consent/Check")->getComponent<Image>();
  EXPECT_TRUE(t->isOn());
  EXPECT_TRUE(check->enabled());
  click(centreOf("Canvas/Consent"));
  EXPECT_FALSE(t->isOn());
  EXPECT_FALSE(check->enabled());
  click(centreOf("Canvas/Consent"));
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Consent off", "Consent on"}));
  t->setIsOnWithoutNotify(false);
  EXPECT_EQ(probe->calls.size(), 2u);
}

TEST_F(Interface, ShouldDrawCanvasesInSortingOrderWithTextFromTheFont) {
  ScreenBatch batch;
  ui->buildBatch(batch);
  ASSERT_FALSE(batch.commands().empty());
  // The pause canvas's button is the last quad drawn.
  ScreenRect back = world.find("Pause/Back")->getComponent<RectTransform>()->screenRect();
  const ScreenVertex& last = batch.vertices()[batch.vertices().size() - 6];
  EXPECT_FLOAT_EQ(last.position.x, back.x);
  // "<b>SMG</b>": three bold glyphs, the tags not drawn.
  TextLayoutOptions o;
  o.fontSize = 24;
  TextLayout l = layoutText("<b>SMG</b>", {300, 100}, o);
  ASSERT_EQ(l.glyphs.size(), 3u);
  for (const PlacedGlyph& g : l.glyphs) EXPECT_TRUE(g.bold);
}

TEST(TextLayout, ShouldWrapAtSpacesAndAlign) {
  TextLayoutOptions o;
  o.fontSize = 20;
  o.alignment = TextAnchor::UpperCenter;
  TextLayout one = layoutText("Hunt 10 Zombies", {1000, 100}, o);
  ASSERT_EQ(one.lineCount, 1);
  TextLayout wrapped = layoutText("Hunt 10 Zombies", {one.size.x * 0.6f, 100}, o);
  EXPECT_EQ(wrapped.lineCount, 2);
  TextLayout forced = layoutText("Mission: 1\nDate: today", {1000, 100}, o);
  EXPECT_EQ(forced.lineCount, 2);
  // Centred: the line's glyphs sit around the box's middle.
  float lo = one.glyphs.front().x0, hi = one.glyphs.back().x1;
  EXPECT_NEAR((lo + hi) / 2, 500, 3);
  // Upper: the first line hangs from the top of the box.
  float top = 0;
  for (const PlacedGlyph& g : one.glyphs) top = std::max(top, g.y1);
  EXPECT_LE(top, 100);
  EXPECT_GT(top, 80);
  // Broken bytes show as '?', not as a crash.
  EXPECT_EQ(decodeUtf8("a\xff" "b"), std::u32string(U"a?b"));
}

TEST(ScrollList, ShouldStackRowsClipThemAndScrollWithinTheContent) {
  Screen::setSize(1280, 720);
  World world;
  SceneObject& canvas = world.create("Canvas");
  canvas.addComponent<Canvas>();
  SceneObject& view = world.create("List", &canvas.transform());
  auto& vrt = view.addComponent<RectTransform>();
  vrt.sizeDelta = {300, 200};  // centred: y from 260 to 460
  auto& scroll = view.addComponent<ScrollRect>();
  view.addComponent<Image>();
  SceneObject& content = world.create("Content", &view.transform());
  auto& crt = content.addComponent<RectTransform>();
  crt.anchorMin = {0, 1};
  crt.anchorMax = {1, 1};
  crt.pivot = {0.5f, 1};
  crt.sizeDelta = {0, 0};
  content.addComponent<VerticalLayout>().spacing = 10;
  scroll.content.reset(&crt);
  std::vector<Button*> rows;
  for (int i = 0; i < 6; ++i) {
    SceneObject& row = world.create("Row", &content.transform());
    row.addComponent<RectTransform>().sizeDelta = {0, 50};
    row.addComponent<Image>();
    rows.push_back(&row.addComponent<Button>());
  }
  UiSystem& ui = world.system<UiSystem>();
  ui.arrangeLayouts();
  EXPECT_FLOAT_EQ(crt.sizeDelta.y, 6 * 50 + 5 * 10);
  ScreenRect first = rows[0]->gameObject().getComponent<RectTransform>()->screenRect();
  ScreenRect fifth = rows[4]->gameObject().getComponent<RectTransform>()->screenRect();
  EXPECT_FLOAT_EQ(first.y + first.height, 460);
  EXPECT_FLOAT_EQ(first.width, 300);
  // The fifth row lies below the viewport: clipped, the pointer misses it.
  EXPECT_LT(fifth.y + fifth.height, 260);
  EXPECT_EQ(ui.raycast({640, fifth.y + 10}), nullptr);
  // Dragging up over a row scrolls the list instead of clicking the row.
  int clicks = 0;
  rows[1]->onClick.addListener([&] { ++clicks; });
  ui.pointerDown(0, {640, 380});
  ui.pointerMove(0, {640, 420});
  ui.pointerMove(0, {640, 500});
  ui.pointerUp(0, {640, 500});
  EXPECT_EQ(clicks, 0);
  EXPECT_FLOAT_EQ(crt.anchoredPosition.y, 120);
  // And never past the end.
  ui.scroll({640, 360}, -10);
  EXPECT_FLOAT_EQ(crt.anchoredPosition.y, 150);  // 350 of rows in a 200 view
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1);
  ui.scroll({640, 360}, 100);
  EXPECT_FLOAT_EQ(crt.anchoredPosition.y, 0);
}

}  // namespace
}  // namespace gs::test
