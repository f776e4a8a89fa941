// [Enemies][Bomber][Snowman][Parasite] The bomber's countdown and its death, the snowman's
// hiding and reveal, the parasite's rise at any frame rate, effects and
// sounds timed to the animation, the distance-shown health bar and the
// fall at death.
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/sound/audio_clip.h"
#include "engine/sound/sound_player.h"
#include "game/enemies/enemy_blast.h"
#include "game/enemies/enemy_looks.h"
#include "game/enemies/enemy_timed_effects.h"
#include "game/enemies/snowman.h"
#include "game/enemies/suicide.h"
#include "game/missions/gp_flags.h"
#include "game/progress/player_pref.h"
#include "tests/game/enemies/enemy_fixture.h"

namespace gs::test {
namespace {

// The base layer has four states and no transitions, so an enemy stays in Idle until code plays
// another state by name. The second layer, index 1, starts at weight 0: any lean seen there must
// have been set by the enemy's own code. The tests match these state names exactly, so rename them
// in both places.
constexpr const char* kTwoLayers = R"({
  "parameters": [{"name": "hidden", "type": "bool"}],
  "layers": [{"name": "Base", "defaultState": "Idle", "states": [
      {"name": "Idle", "clip": "zombie_idle"}, {"name": "Swing", "clip": "zombie_attack"},
      {"name": "Die forward", "clip": "zombie_death"}, {"name": "Die backwards", "clip": "zombie_death"}]},
    {"name": "Lean", "weight": 0, "states": [{"name": "Lean", "clip": "zombie_run"}]}]})";

class LoneEnemiesTest : public EnemyWorld {
 protected:
  // Root motion is off so that clips cannot carry the object away from the exact distances the
  // tests place it at. The text is parsed afresh for every animator, and a parse error is reported
  // with its message.
  Animator& animated(SceneObject& o) {
    Animator& a = o.addComponent<Animator>();
    a.applyRootMotion = false;
    std::string error;
    auto c = AnimatorController::fromJson(Json::parse(kTwoLayers), "lone enemies", "test controller", &error);
    EXPECT_TRUE(c) << error;
    a.setController(c);
    return a;
  }
  struct Bomber {
    Suicide* suicide;
    EnemyHealth* health;
    Animator* animator;
  };
  // The object is put together while inactive and switched on last, so the bomber starts with its
  // position, animator and health in place.
  Bomber bomber(Vec3 at) {
    SceneObject& o = world.create("Bomber");
    o.setActive(false);
    o.transform().setPosition(at);
    Bomber b{nullptr, nullptr, &animated(o)};
    b.health = &o.addComponent<EnemyHealth>();
    b.health->bodyLifetime = 0;
    b.suicide = &o.addComponent<Suicide>();
    o.setActive(true);
    return b;
  }
  // The one frame lets the manager go through its own start before the mission is begun. Call this
  // before creating the enemies, or they spend that frame waiting in the introduction.
  GP_manager& gameplayManager() {
    GP_manager& gp = world.create("GP_Manager").addComponent<GP_manager>();
    frames(1);
    // The manager starts with the mission's introduction on, and the
    // enemies wait through it: the mission is under way at once here.
    gp._StartGame();
    return gp;
  }
  // The tag marks it as the main camera. It is left unrotated and so looks along +z: objects at
  // positive z are ahead of it, those at negative z behind.
  Camera& mainCamera(Vec3 at) {
    SceneObject& o = world.create("Main Camera");
    o.setTag("MainCamera");
    o.transform().setPosition(at);
    return o.addComponent<Camera>();
  }
};

TEST_F(LoneEnemiesTest, BomberLeansWithin30AndBlowsUpOnlyWithin3) {
  // Both limits are exclusive: at exactly 30 the bomber does not lean yet, and at exactly 3.0 it
  // leans but does not blow up. The rows at 29.9 and 2.9 lie just inside.
  struct Case {
    float distance;
    bool leans;
    bool blows;
  } cases[] = {{31, false, false}, {30, false, false}, {29.9f, true, false}, {3.0f, true, false}, {2.9f, true, true}};
  for (const Case& c : cases) {
    GP_manager& gp = gameplayManager();
    Health& player = keyboardPlayer({0, 0, 0});
    Bomber b = bomber({0, 0, c.distance});
    frames(2);
    EXPECT_EQ(b.suicide->is_suiciderNearbyShow, c.leans) << c.distance;
    EXPECT_FLOAT_EQ(b.animator->GetLayerWeight(1), c.leans ? Suicide::kLeanWeight : 0.0f) << c.distance;
    EXPECT_EQ(b.suicide->isDead, c.blows) << c.distance;
    EXPECT_EQ(b.suicide->gameObject().activeSelf(), !c.blows) << c.distance;
    // A little over the one second between blast and result. In the rows without a blast the same
    // wait shows that no result turns up late.
    seconds(1.1f);
    EXPECT_EQ(gp.resultShown(), c.blows) << c.distance << ": the mission is lost a second after the blast";
    // The next case in a world as it was.
    for (Object* o : std::initializer_list<Object*>{&gp.gameObject(), &player.gameObject(), &b.suicide->gameObject()})
      world.destroyNow(o);
    // The time scale belongs to the world and outlives the destroyed objects, so a change made
    // during one case would slow or stop the next.
    world.setTimeScale(1.0f);
  }
}

// The player starts 10 away, too far for a blast, and comes within 1 only after the bomber was
// shot. isDead is true after a shot as well as after a blast, so the missing result and the full
// health are what prove it harmless.
TEST_F(LoneEnemiesTest, ABomberShotDeadIsHarmlessEvenWhenThePlayerWalksPast) {
  GP_manager& gp = gameplayManager();
  Health& player = keyboardPlayer({0, 0, 10});
  Bomber b = bomber({0, 0, 0});
  frames(2);
  b.health->SetDamage(100);
  frames(1);
  player.transform().setPosition({0, 0, 1});
  seconds(2);
  EXPECT_TRUE(b.suicide->isDead);
  EXPECT_FALSE(gp.resultShown());
  EXPECT_FLOAT_EQ(player.health, 100);
}

// At distance 2 the bomber is in blast range, yet with no manager to lose the mission it is only
// switched off: isDead stays false. playerDied is static and can be read without a manager.
TEST_F(LoneEnemiesTest, ABomberWithoutAGameplayManagerOnlyGoes) {
  keyboardPlayer({0, 0, 0});
  Bomber b = bomber({0, 0, 2});
  frames(2);
  EXPECT_FALSE(b.suicide->gameObject().activeSelf());
  EXPECT_FALSE(b.suicide->isDead);
  EXPECT_FALSE(GP_manager::playerDied);
}

// Rising takes both being on screen and being within seeDistance. The one at (5, 0, 70) is about
// 70.2 from the player, beyond its 60, though in view; the one at z = -20 is near enough but
// behind the camera.
TEST_F(LoneEnemiesTest, SnowmanHidesUntilSeenWithinItsDistanceThenFacesAndBlowsUp) {
  mainCamera({0, 1.6f, 0});
  Health& player = keyboardPlayer({0, 0, 0});
  auto makeSnowman = [&](Vec3 at, float seeDistance) {
    SceneObject& o = world.create("Snowman");
    o.setActive(false);
    o.transform().setPosition(at);
    // It starts facing along +x, so the later check on its forward direction can pass only if it
    // really turned.
    o.transform().setRotation(Quat::euler(0, 90, 0));
    Animator& a = animated(o);
    SphereCollider& s = o.addComponent<SphereCollider>();
    s.setIsTrigger(true);
    s.setRadius(1.0f);
    o.addComponent<Rigidbody>().setIsKinematic(true);
    world.create("Body", &o.transform()).addComponent<MeshRenderer>();
    snowman& sm = o.addComponent<snowman>();
    sm.seeDistance = seeDistance;
    sm.PlayerTag = "Player";
    o.setActive(true);
    return std::pair<snowman*, Animator*>(&sm, &a);
  };
  auto [ahead, aheadAnim] = makeSnowman({0, 0, 20}, 60);
  auto [behind, behindAnim] = makeSnowman({0, 0, -20}, 60);
  auto [far, farAnim] = makeSnowman({5, 0, 70}, 60);
  frames(1);
  EXPECT_TRUE(behindAnim->GetBool("hidden"));
  seconds(1);
  EXPECT_EQ(ahead->behaviour, "idle");
  EXPECT_FALSE(aheadAnim->GetBool("hidden"));
  EXPECT_EQ(behind->behaviour, "hidden") << "off screen";
  EXPECT_EQ(far->behaviour, "hidden") << "on screen but beyond its distance";
  // It has turned to face the player, upright.
  Vec3 facing = ahead->transform().forward();
  // The player is towards -z from here, and -0.95 allows about 18 degrees off the exact direction.
  EXPECT_LT(facing.z, -0.95f);
  EXPECT_NEAR(facing.y, 0, 1e-4f);
  // Walking into a hidden one does nothing; into the risen one blows it up.
  player.transform().setPosition({0, 0, -19.5f});
  frames(3);
  EXPECT_FALSE(behind->gameObject().destroyed());
  // The blast destroys the object, after which the plain pointer must not be used; the Ref reads
  // as null instead. At z = 19.5 the player is 0.5 from the centre, inside the trigger's radius of
  // 1.
  Ref<snowman> risen(ahead);
  player.transform().setPosition({0, 0, 19.5f});
  frames(3);
  EXPECT_FALSE(risen.get());
}

// The loss falls in a straight line from full damage at the centre to a third at the edge, then
// drops to nothing. At 2.5 of 5 it is 60 * (1 - 1/3) = 40, at 4.9 it is 20.8, at 5.5 it is 0. Each
// row has a new player, so losses do not add up.
TEST_F(LoneEnemiesTest, BlastHurtsThePlayerWithinItsRadiusMoreNearTheCentre) {
  struct Case {
    float distance;
    float expectedLoss;
  } cases[] = {{0, 60}, {2.5f, 40}, {4.9f, 60 * (1 - (2.0f / 3) * 4.9f / 5)}, {5.5f, 0}};
  for (const Case& c : cases) {
    Health& player = keyboardPlayer({0, 0, c.distance});
    frames(1);
    SceneObject& blast = world.create("Blast");
    EnemyBlast& b = blast.addComponent<EnemyBlast>();
    b.radius = 5;
    b.damage = 60;
    frames(1);
    EXPECT_NEAR(100 - player.health, c.expectedLoss, 0.01f) << c.distance;
    world.destroyNow(&player.gameObject());
    world.destroyNow(&blast);
  }
}

// With stepY at 1 the body climbs one unit a second, whether that second is cut into 50, 20 or 7
// steps.
TEST_F(LoneEnemiesTest, ParasiteRisesAtItsOwnPaceAtAnyFrameRateAndStopsAtTheTop) {
  for (float frame : {1.0f / 50, 1.0f / 20, 1.0f / 7}) {
    SceneObject& trap = world.create("Trap");
    SceneObject& body = world.create("Parasite", &trap.transform());
    SceneObject& top = world.create("Top", &trap.transform());
    top.transform().setPosition({0, 2, 0});
    ShowParazite& p = trap.addComponent<ShowParazite>();
    p.objParazite.reset(&body.transform());
    p.EndPosition.reset(&top.transform());
    p.stepY = 1.0f;
    world.step(frame);
    EXPECT_FLOAT_EQ(body.transform().position().y, 0) << "not shown yet";
    p.show = true;
    // Counted from here because one step has already passed unshown. The small slack in the loop
    // matters: fifty float steps of 1/50 add up to slightly less than 1, and without it a 51st
    // step would run.
    double start = world.time().time;
    while (world.time().time - start < 1.0 - 1e-6) world.step(frame);
    EXPECT_NEAR(body.transform().position().y, 1.0f, 0.03f) << frame;
    // Even at the shortest frame this is 4 s, twice what the climb to 2 needs, so an overshoot
    // would show.
    for (int i = 0; i < 200; ++i) world.step(frame);
    EXPECT_FLOAT_EQ(body.transform().position().y, 2.0f) << frame;
    world.destroyNow(&trap);
  }
}

TEST_F(LoneEnemiesTest, EffectPlaysInItsPartOfEachLoopAndStopsForGoodAtDeath) {
  EnemyParts e = makeEnemy({.brain = false, .controller = kTwoLayers});
  SceneObject& fx = world.create("Breath", &e.root->transform());
  // Kept inactive until playOnAwake is off, so that only the effect component can start the
  // particles.
  fx.setActive(false);
  ParticleSystem& ps = fx.addComponent<ParticleSystem>();
  ps.playOnAwake = false;
  fx.setActive(true);
  EnemyPlayPartEffect& effect = e.root->addComponent<EnemyPlayPartEffect>();
  effect.animList = {{"Idle", 0.3f, 0.6f, Ref<ParticleSystem>(&ps)}};
  std::vector<std::pair<float, bool>> seen;  // the idle's time and whether the effect played
  for (int i = 0; i < 400; ++i) {
    frames(1);
    seen.emplace_back(e.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, ps.isPlaying());
  }
  // Makes sure the samples span more than two loops, so the window is seen to open again.
  ASSERT_GT(seen.back().first, 2.0f);
  for (std::size_t i = 1; i < seen.size(); ++i) {
    // The effect follows the time the physics step saw (the previous frame's).
    float f = seen[i - 1].first - std::floor(seen[i - 1].first);
    if (f > 0.32f && f < 0.58f) {
      EXPECT_TRUE(seen[i].second) << seen[i - 1].first;
    }
    if (f > 0.62f || f < 0.28f) {
      EXPECT_FALSE(seen[i].second) << seen[i - 1].first;
    }
  }
  e.health->SetDamage(500);
  frames(1);
  EXPECT_TRUE(effect.EnemyDeath);
  EXPECT_FALSE(ps.isPlaying());
  for (int i = 0; i < 200; ++i) {
    frames(1);
    ASSERT_FALSE(ps.isPlaying());
  }
}

TEST_F(LoneEnemiesTest, SoundStartsOncePerWindowAndAgainNextLoop) {
  EnemyParts e = makeEnemy({.brain = false, .controller = kTwoLayers});
  SoundPlayer& voice = e.root->addComponent<SoundPlayer>();
  // Three seconds of a constant level at 8000 samples a second.
  voice.setClip(std::make_shared<AudioClip>("growl", 8000, std::vector<float>(8000 * 3, 0.1f)));
  EnemyPlaySound& sound = e.root->addComponent<EnemyPlaySound>();
  sound.animList = {{"Idle", 0.2f, Ref<SoundPlayer>(&voice)}};
  float length = e.animator->GetCurrentAnimatorStateInfo(0).length;
  ASSERT_GT(length, 1.0f);
  auto stepTo = [&](float normalized) {
    while (e.animator->GetCurrentAnimatorStateInfo(0).normalizedTime < normalized) frames(1);
  };
  stepTo(0.15f);
  EXPECT_FALSE(voice.isPlaying());
  stepTo(0.35f);
  // Started as the window opened and left to play through it.
  EXPECT_TRUE(voice.isPlaying());
  // The sound began at 0.2 of the loop and this is 0.35, so about 0.15 of the length has played.
  // Restarting on every frame would keep the time near zero.
  EXPECT_GT(voice.time(), 0.1f * length);
  float before = voice.time();
  stepTo(1.35f);
  EXPECT_LT(voice.time(), before + length) << "it started again in the second loop";
  EXPECT_GT(voice.time(), 0.1f * length);
}

// The limit is exclusive, so the bar is hidden at exactly 15.0. The enemy is switched on only once
// its bar is assigned, and it finds the camera by itself.
TEST_F(LoneEnemiesTest, HealthBarShowsCloserThan15Metres) {
  Camera& cam = mainCamera({0, 0, 0});
  for (float d : {14.9f, 15.0f, 20.0f, 3.0f}) {
    SceneObject& enemy = world.create("Enemy");
    enemy.setActive(false);
    enemy.transform().setPosition({0, 0, d});
    SceneObject& bar = world.create("Bar", &enemy.transform());
    EnemyVisible& v = enemy.addComponent<EnemyVisible>();
    v.HealthBar.reset(&bar);
    enemy.setActive(true);
    frames(1);
    EXPECT_EQ(v.mainCamera.get(), &cam);
    EXPECT_EQ(bar.activeSelf(), d < 15.0f) << d;
    world.destroyNow(&enemy);
  }
}

TEST_F(LoneEnemiesTest, TheFallWaitsForDeathThenPlaysOneOfTwo) {
  int forward = 0, backwards = 0;
  for (int i = 0; i < 12; ++i) {
    // EnemyDeath is added switched off, so the enemy must stay in Idle until its death turns the
    // component on.
    EnemyParts e = makeEnemy({.brain = false, .controller = kTwoLayers, .configure = [](EnemyParts& p) {
                                p.root->addComponent<EnemyDeath>().setEnabled(false);
                              }});
    frames(3);
    ASSERT_TRUE(e.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    e.hitBox->SetDamage(200);
    frames(2);
    AnimatorStateInfo s = e.animator->GetCurrentAnimatorStateInfo(0);
    forward += s.IsName("Die forward");
    backwards += s.IsName("Die backwards");
    world.destroyNow(e.root);
  }
  // A state has one name, so a sum of 12 means every death played exactly one of the two falls.
  // The next checks need each fall at least once; with even odds, twelve alike would come about
  // once in 2048 runs.
  EXPECT_EQ(forward + backwards, 12);
  EXPECT_GT(forward, 0);
  EXPECT_GT(backwards, 0);
}

}  // namespace
}  // namespace gs::test
