// [Audio][AudioOnEnter] A collection's sound on entering an animation
// state, from where the animated object stands; silent without a manager.
#include <gtest/gtest.h>

#include "audio_fixture.h"
#include "engine/anim/animator.h"
#include "engine/anim/controller_asset.h"
#include "game/audio/audio_on_enter.h"

namespace gs::test {
namespace {

// Gives an animated object a controller with two states and checks that entering Attack plays a
// clip from bank 0 of its collection. The trigger Bite leads from Idle to Attack without a blend,
// so one frame is enough to enter. The tests set the trigger, step the world and read the result
// from the manager's pool.
constexpr const char* kController = R"({"parameters": [{"name": "Bite", "type": "trigger"}],
  "clips": {"still": {"length": 1, "loop": true, "bones": {}}},
  "layers": [{"name": "BaseLayer", "states": [
    {"name": "Idle", "clip": "still",
     "transitions": [{"to": "Attack", "duration": 0, "conditions": [{"parameter": "Bite", "mode": "if"}]}]},
    {"name": "Attack", "clip": "still",
     "behaviours": [{"type": "AudioOnEnter", "_audioCollection": "zombie_attacks", "_bank": 0}]}]}]})";

class AudioOnEnterTest : public AudioWorld {
 protected:
  Animator& zombie(Vec3 at) {
    SceneObject& body = world.create("Zombie");
    body.transform().setPosition(at);
    Animator& a = body.addComponent<Animator>();
    std::string error;
    auto controller = AnimatorController::fromJson(Json::parse(kController), "bite", "bite.json", &error);
    EXPECT_TRUE(controller) << error;
    a.setController(controller);
    return a;
  }
};

TEST_F(AudioOnEnterTest, ShouldPlayTheBanksSoundWhereTheAnimatedObjectStandsOnEachEntry) {
  AudioManager& m = makeManager(3);
  Animator& a = zombie({4, 0, 3});
  frames(3);
  EXPECT_FALSE(m.pool()[0]->Playing) << "nothing on entering a state without the behaviour";
  a.SetTrigger("Bite");
  frames(1);
  const AudioPoolItem& item = *m.pool()[0];
  ASSERT_TRUE(item.Playing);
  EXPECT_EQ(item.GameObject->transform().position(), Vec3(4, 0, 3));
  ASSERT_TRUE(item.AudioSource->clip());
  // Searching backwards from position 0 is a test of the prefix, so it does not matter which
  // attack clip was drawn.
  EXPECT_EQ(item.AudioSource->clip()->name().rfind("zombies/attack_", 0), 0u);
  EXPECT_EQ(item.AudioSource->output, m.GetAudioGroupFromTrackName("Zombies"));
  EXPECT_FLOAT_EQ(item.Unimportance, 25.0f / 150.0f) << "5 m away at the collection's priority 150";
  // No transition leads out of Attack, so Idle has to be forced. It gets a frame of its own before
  // the next trigger; the first sound is still playing then, which sends the second to pool()[1].
  a.Play("Idle");
  frames(1);
  a.SetTrigger("Bite");
  frames(1);
  EXPECT_TRUE(m.pool()[1]->Playing) << "entered again, played again";
}

TEST_F(AudioOnEnterTest, ShouldStaySilentWithoutAnAudioManager) {
  Animator& a = zombie({0, 0, 0});
  frames(1);
  a.SetTrigger("Bite");
  frames(2);
  EXPECT_EQ(AudioManager::instance(), nullptr);
  // A missing manager costs only the sound: the state change itself goes through.
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Attack"));
}

}  // namespace
}  // namespace gs::test
