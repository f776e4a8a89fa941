// [UI][TouchControls] The on-screen touch controls drawn from the input
// kit: where the stick, its knob, the pad marks and the buttons land in the
// interface's batch, how holding a control changes them, the styles of scene
// data, that the drawing never takes a touch from the kit, and when they are
// drawn at all (for a touch player, never under a full-screen panel). [UI][IconImage]
// The HUD's icons from the same pictures.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_map.h"
#include "engine/render/font.h"
#include "engine/render/screen.h"
#include "engine/ui/icon_image.h"
#include "engine/ui/touch_controls.h"
#include "engine/ui/touch_icons.h"
#include "engine/ui/ui_system.h"
#include "tests/support/record_round_trip.h"

namespace gs::test {
namespace {

// A 1000 x 500 screen: the stick in the lower left (fixed base, 100 px of
// travel), the look pad on the right half, "fire" and "jump" on the pad,
// "crouch" with no place on screen.
constexpr const char* kMap = R"({
  "sticks": {"Joystick": {"area": [0, 0, 0.4, 0.6], "radius": 0.2, "floating": false}},
  "pads": {"Touchpad": {"area": [0.5, 0, 0.5, 1]}},
  "buttons": {
    "fire": {"area": [0.8, 0.1, 0.1, 0.2]},
    "jump": {"area": [0.6, 0.1, 0.1, 0.2]},
    "crouch": {"keys": ["C"]}
  }
})";

// The HUD with its touch controls, and `more` objects after it.
Json hudScene(const std::string& controls, const std::string& more = "") {
  return Json::parse(R"({"objects": [
    {"id": "hud", "name": "HUD", "components": [{"type": "Canvas", "inputEnabled": true}],
     "children": [{"id": "touch", "name": "Touch", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       {"type": "TouchControls", "id": "controls", "idleOpacity": 0.4, "pressedOpacity": 0.9,
        "controls": )" + controls + R"(}]}]})" + more + "]}");
}

constexpr const char* kStyles = R"([
  {"control": "fire", "label": "FIRE", "icon": "fire", "color": [1, 0.3, 0.2, 1]},
  {"control": "Joystick", "color": [1, 1, 1, 1]}])";

// One quad of the batch, read back from its six vertices.
struct Quad {
  Vec2 centre;
  Vec2 half;
  ScreenRect uv;
  Color color;
  Texture* texture;
};

std::vector<Quad> quadsOf(const ScreenBatch& batch) {
  std::vector<Quad> out;
  for (const ScreenDrawCommand& c : batch.commands())
    for (std::uint32_t v = c.firstVertex; v < c.firstVertex + c.vertexCount; v += 6) {
      const ScreenVertex& lo = batch.vertices()[v];
      const ScreenVertex& hi = batch.vertices()[v + 2];
      out.push_back({(lo.position + hi.position) * 0.5f, (hi.position - lo.position) * 0.5f,
                     {lo.uv.x, lo.uv.y, hi.uv.x - lo.uv.x, hi.uv.y - lo.uv.y}, lo.color, c.texture.get()});
    }
  return out;
}

bool shows(const Quad& q, TouchPicture p) {
  ScreenRect uv = touchPictureUv(p);
  return q.texture == touchPictureAtlas().get() && std::fabs(q.uv.x - uv.x) < 1e-4f && std::fabs(q.uv.y - uv.y) < 1e-4f;
}

class TouchControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::setSize(1000, 500);
    InputMap map;
    ASSERT_EQ(InputMap::parse(kMap, "test map", map), "");
    world.system<Input>().setMap(map);
    // Most cases draw what a touch player sees.
    world.system<Input>().setTouchPlayPinned(true);
  }
  void TearDown() override {
    world.system<Input>().releaseAll();
    Screen::setSize(1280, 720);
  }
  std::string load(const std::string& controls, const std::string& more = "") {
    std::string err = SceneLoader::loadSceneJson(world, hudScene(controls, more), "hud.json");
    if (err.empty()) world.step(1 / 60.f);
    return err;
  }
  std::vector<Quad> draw() {
    world.system<UiSystem>().buildBatch(batch);
    return quadsOf(batch);
  }
  // The pictures of one kind centred within `tolerance` pixels of a point.
  static std::vector<Quad> near(const std::vector<Quad>& quads, TouchPicture p, Vec2 at, float tolerance = 1) {
    std::vector<Quad> out;
    for (const Quad& q : quads)
      if (shows(q, p) && (q.centre - at).magnitude() <= tolerance) out.push_back(q);
    return out;
  }
  Input& input() { return world.system<Input>(); }
  World world;
  ScreenBatch batch;
};

TEST_F(TouchControlsTest, AtRestTheStickAndButtonsSitWhereTheKitPutsThem) {
  ASSERT_EQ(load(kStyles), "");
  std::vector<Quad> quads = draw();

  // The stick: base ring of the full travel at the area's centre, the knob
  // (a smaller disc) at the same place.
  StickView stick = input().stickView("Joystick");
  ASSERT_FLOAT_EQ(stick.radius, 100);
  std::vector<Quad> rings = near(quads, TouchPicture::Ring, stick.centre);
  ASSERT_EQ(rings.size(), 2u) << "the base ring and the knob's rim";
  std::vector<float> radii{rings[0].half.x, rings[1].half.x};
  std::sort(radii.begin(), radii.end());
  EXPECT_FLOAT_EQ(radii[1], 100);
  EXPECT_NEAR(radii[0], 45, 0.01);

  // Each on-screen button is a ring inside its area, with the size of the
  // area's shorter side; "fire" carries its icon, the button without a
  // style its name.
  for (const char* name : {"fire", "jump"}) {
    ControlView v = input().controlView(name);
    Vec2 centre = (v.min + v.max) * 0.5f;
    std::vector<Quad> ring = near(quads, TouchPicture::Ring, centre);
    ASSERT_EQ(ring.size(), 1u) << name;
    EXPECT_FLOAT_EQ(ring[0].half.x * 2, std::min(v.max.x - v.min.x, v.max.y - v.min.y)) << name;
    EXPECT_NEAR(ring[0].color.a, 0.4f, 1e-5) << name << " at rest shows the idle opacity";
  }
  ControlView fire = input().controlView("fire");
  EXPECT_EQ(near(quads, TouchPicture::Fire, (fire.min + fire.max) * 0.5f, 20).size(), 1u);

  // Labels are glyphs of the font, inside their buttons: "FIRE" and the
  // unstyled "JUMP".
  auto glyphsInside = [&](const ControlView& v) {
    int n = 0;
    for (const Quad& q : quads)
      if (q.texture == Font::bold()->atlas().get() && q.centre.x > v.min.x && q.centre.x < v.max.x &&
          q.centre.y > v.min.y && q.centre.y < v.max.y)
        ++n;
    return n;
  };
  if (Font::bold()) {
    EXPECT_EQ(glyphsInside(fire), 2 * 4) << "four letters, each with its dark rim";
    EXPECT_EQ(glyphsInside(input().controlView("jump")), 2 * 4);
  }

  // Nothing is drawn outside the screen, and nothing for the button that
  // has no place on it.
  for (const Quad& q : quads) {
    EXPECT_GE(q.centre.x - q.half.x, -0.5f);
    EXPECT_LE(q.centre.x + q.half.x, 1000.5f);
    EXPECT_GE(q.centre.y - q.half.y, -0.5f);
    EXPECT_LE(q.centre.y + q.half.y, 500.5f);
  }
}

TEST_F(TouchControlsTest, TheKnobFollowsTheStickAndLightsUpWhileHeld) {
  ASSERT_EQ(load(kStyles), "");
  StickView rest = input().stickView("Joystick");
  input().moveStick("Joystick", {0.6f, -0.8f});
  world.step(1 / 60.f);
  StickView held = input().stickView("Joystick");
  ASSERT_TRUE(held.pressed);
  std::vector<Quad> quads = draw();

  Vec2 knobAt = held.centre + Vec2{60, -80};
  std::vector<Quad> knob = near(quads, TouchPicture::Disc, knobAt);
  ASSERT_EQ(knob.size(), 1u) << "the knob moved to the stick's value times its travel";
  EXPECT_NEAR(knob[0].half.x, 45, 0.01);
  EXPECT_TRUE(near(quads, TouchPicture::Disc, rest.centre).size() == 1u) << "only the base stays at the centre";
  std::vector<Quad> base = near(quads, TouchPicture::Ring, held.centre);
  ASSERT_EQ(base.size(), 1u);
  EXPECT_NEAR(base[0].color.a, 0.9f, 1e-5) << "a held stick shows the pressed opacity";

  input().releaseStick("Joystick");
  world.step(1 / 60.f);
  quads = draw();
  EXPECT_EQ(near(quads, TouchPicture::Ring, rest.centre).size(), 2u) << "released, the knob is back on the base";
}

TEST_F(TouchControlsTest, AHeldButtonIsLitAndSinksUntilReleased) {
  ASSERT_EQ(load(kStyles), "");
  ControlView v = input().controlView("fire");
  Vec2 centre = (v.min + v.max) * 0.5f;
  auto ringOfFire = [&] {
    std::vector<Quad> ring = near(draw(), TouchPicture::Ring, centre);
    EXPECT_EQ(ring.size(), 1u);
    return ring.empty() ? Quad{} : ring[0];
  };
  Quad idle = ringOfFire();

  input().pressAction("fire");
  world.step(1 / 60.f);
  ASSERT_TRUE(input().controlView("fire").pressed);
  Quad held = ringOfFire();
  EXPECT_NEAR(held.color.a, 0.9f, 1e-5);
  EXPECT_LT(held.half.x, idle.half.x) << "the held button sinks";
  std::vector<Quad> body = near(draw(), TouchPicture::Disc, centre);
  ASSERT_EQ(body.size(), 1u);
  EXPECT_GT(body[0].color.r, body[0].color.b) << "the held body takes the red of its accent";

  input().releaseAction("fire");
  world.step(1 / 60.f);
  Quad after = ringOfFire();
  EXPECT_NEAR(after.color.a, idle.color.a, 1e-5);
  EXPECT_FLOAT_EQ(after.half.x, idle.half.x);
}

TEST_F(TouchControlsTest, HiddenControlsAreNotDrawnButStillWork) {
  ASSERT_EQ(load(R"([{"control": "fire", "hidden": true}, {"control": "Touchpad", "hidden": true}])"), "");
  ControlView v = input().controlView("fire");
  std::vector<Quad> quads = draw();
  for (const Quad& q : quads)
    EXPECT_FALSE(q.centre.x > v.min.x && q.centre.x < v.max.x && q.centre.y > v.min.y && q.centre.y < v.max.y)
        << "something drawn on the hidden fire button at " << q.centre.x << ", " << q.centre.y;
  input().pressAction("fire");
  world.step(1 / 60.f);
  EXPECT_TRUE(input().action("fire", ActionEvent::Press));
}

// The pad's marks sit at its corners inside the screen; its corners on the
// screen's own corners get none.
TEST_F(TouchControlsTest, ThePadIsMarkedOnlyWhereItMeetsTheRestOfTheScreen) {
  ASSERT_EQ(load(kStyles), "");
  std::vector<Quad> marks;
  for (const Quad& q : draw())
    if (q.texture == touchPictureAtlas().get() && std::fabs(q.uv.x - touchWhiteUv().x) < 1e-4f) marks.push_back(q);
  ASSERT_EQ(marks.size(), 4u) << "two corners, two strokes each";
  for (const Quad& q : marks) {
    EXPECT_LT(std::fabs(q.centre.x - 500), 40) << "by the pad's left edge";
    EXPECT_NEAR(q.color.a, 0.12f, 1e-5) << "the pad's marks are faint";
  }
}

TEST_F(TouchControlsTest, DrawingTheControlsNeverTakesATouchFromTheKit) {
  ASSERT_EQ(load(kStyles), "");
  ControlView v = input().controlView("fire");
  Vec2 centre = (v.min + v.max) * 0.5f;
  EXPECT_EQ(world.system<UiSystem>().raycast(centre), nullptr);
  EXPECT_FALSE(world.system<UiSystem>().isOverInterface(input().stickView("Joystick").centre));
}

// How many of the kit's pictures (rings, discs, icons) the interface draws.
int touchPictures(const std::vector<Quad>& quads) {
  return static_cast<int>(
      std::count_if(quads.begin(), quads.end(), [](const Quad& q) { return q.texture == touchPictureAtlas().get(); }));
}

TEST_F(TouchControlsTest, TheyAreDrawnForATouchPlayerOnlyOrWhereAlwaysWanted) {
  input().setTouchPlayPinned(false);
  ASSERT_EQ(load(kStyles), "");
  EXPECT_EQ(touchPictures(draw()), 0) << "a desktop player sees no touch controls";
  input().touchDown(1, {700, 250});
  world.step(1 / 60.f);
  EXPECT_GT(touchPictures(draw()), 0) << "a finger on the screen brings them";
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_W;
  input().handleEvent(key);
  world.step(1 / 60.f);
  EXPECT_EQ(touchPictures(draw()), 0) << "back at the keyboard, they go";

  // The touch settings show the controls they adjust to every player.
  TouchControls* controls = world.findObjectOfType<TouchControls>();
  ASSERT_TRUE(controls);
  controls->always = true;
  EXPECT_GT(touchPictures(draw()), 0);
}

// An end screen's panel covers the screen and takes every touch: the
// controls under it could not be used, so they are not drawn over it.
TEST_F(TouchControlsTest, TheyAreNotDrawnUnderAPanelOverTheWholeScreen) {
  const std::string panels = R"(,
    {"id": "end", "name": "End Screen", "components": [{"type": "Canvas", "sortingOrder": 20, "inputEnabled": true}],
     "children": [
       {"id": "panel", "name": "Panel", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         {"type": "Image", "color": [0, 0, 0, 0.7]}],
        "children": [{"id": "button", "name": "Button", "components": [
          {"type": "RectTransform", "sizeDelta": [200, 60]}, {"type": "Image"}]}]},
       {"id": "badge", "name": "Badge", "components": [
         {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [80, 80]},
         {"type": "Image"}]}]})";
  ASSERT_EQ(load(kStyles, panels), "");
  EXPECT_EQ(touchPictures(draw()), 0) << "the panel is up";
  SceneObject* panel = world.find("End Screen/Panel");
  ASSERT_TRUE(panel);
  panel->setActive(false);
  EXPECT_GT(touchPictures(draw()), 0) << "a small badge in a corner leaves them be";
  panel->setActive(true);
  EXPECT_EQ(touchPictures(draw()), 0);
}

TEST_F(TouchControlsTest, StylesInSceneDataAreChecked) {
  struct Case {
    const char* controls;
    const char* expected;  // part of the load error
  };
  const Case cases[] = {
      {R"([{"control": "fire", "icon": "rocket"}])", "unknown icon \"rocket\""},
      {R"([{"control": "fire", "size": 1.5}])", "between 0.2 and 1"},
      {R"([{"control": "fire", "lable": "FIRE"}])", "unknown member \"lable\""},
      {R"([{"label": "FIRE"}])", "needs the \"control\""},
      {R"([{"control": "fire", "color": "red"}])", "member \"color\""},
  };
  for (const Case& c : cases) {
    std::string err = SceneLoader::loadSceneJson(world, hudScene(c.controls), "hud.json");
    EXPECT_NE(err.find(c.expected), std::string::npos) << c.controls << " gave: " << err;
    EXPECT_FALSE(world.find("HUD")) << "a broken HUD leaves nothing behind";
  }
}

// A HUD icon keeps its picture square and centred in a wide rectangle, in
// its own colour; a misspelt icon is refused when the HUD is read.
TEST_F(TouchControlsTest, AHudIconDrawsItsPictureSquareAndRefusesUnknownNames) {
  auto scene = [](const char* icon) {
    return Json::parse(std::string(R"({"objects": [
      {"id": "hud", "name": "HUD", "components": [{"type": "Canvas", "referenceResolution": [1000, 500]}],
       "children": [{"id": "icon", "name": "Icon", "components": [
         {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
          "anchoredPosition": [20, -20], "sizeDelta": [60, 30]},
         {"type": "IconImage", "icon": ")") + icon + R"(", "color": [0.9, 0.1, 0.1, 1]}]}]}]})");
  };
  std::string err = SceneLoader::loadSceneJson(world, scene("heart"), "hud.json");
  EXPECT_NE(err.find("unknown icon \"heart\""), std::string::npos) << err;
  EXPECT_NE(err.find("\"health\""), std::string::npos) << "the message lists the icons there are: " << err;

  ASSERT_EQ(SceneLoader::loadSceneJson(world, scene("health"), "hud.json"), "");
  world.step(1 / 60.f);
  std::vector<Quad> crosses;
  for (const Quad& q : draw())
    if (shows(q, TouchPicture::Health)) crosses.push_back(q);
  ASSERT_EQ(crosses.size(), 1u);
  EXPECT_FLOAT_EQ(crosses[0].half.x, 15) << "as wide as the rectangle is high";
  EXPECT_FLOAT_EQ(crosses[0].half.y, 15);
  EXPECT_FLOAT_EQ(crosses[0].centre.x, 20 + 30);
  EXPECT_FLOAT_EQ(crosses[0].centre.y, 500 - 20 - 15);
  EXPECT_FLOAT_EQ(crosses[0].color.r, 0.9f);
  EXPECT_EQ(world.system<UiSystem>().raycast(crosses[0].centre), nullptr);
}

TEST(TouchControlStyles, AStyleReadsBackWhatItWritesAndRefusesAnUnknownMember) {
  IdentityContext ctx;
  expectRecordRoundTrip<TouchControlStyle>({{"control", "fire"}, {"label", "FIRE"}, {"icon", "fire"},
                                            {"color", {1, 0.5, 0.25, 1}}, {"size", 0.5}, {"hidden", true}},
                                           ctx);
}

}  // namespace
}  // namespace gs::test
