/*
 * Runs effect components in a simulated world and checks what can be observed as time passes: play
 * state, object lifetime, drawn items and shader lookup. Each test constructs its World before
 * creating objects, moves time with Step or Advance and then reads the result. No state is shared
 * between tests, so a shader removed in one is removed only from that test's world.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "runtime/assets/shader.h"
#include "runtime/assets/sprite.h"
#include "runtime/assets/texture.h"
#include "runtime/core/gameobject.h"
#include "runtime/fx/auto_destroy.h"
#include "runtime/fx/particle_system.h"
#include "runtime/fx/particle_system_renderer.h"
#include "runtime/testing/test_world.h"
#include "runtime/ui/image.h"
#include "tests/runtime/ui/ui_fixture.h"

namespace rt::testing {
namespace {

TEST(ParticleSystem, AOneSecondEffectStopsAfterOneSecondALoopingOneDoesNot) {
  rt::test::World w;
  GameObject* once = GameObject::Create("Once");
  auto* burst = once->AddComponent<ParticleSystem>();
  burst->duration = 1;
  burst->loop = false;
  auto* endless = GameObject::Create("Loop")->AddComponent<ParticleSystem>();
  endless->duration = 1;
  EXPECT_TRUE(burst->isPlaying());  // played on awake
  w.Advance(0.9);
  EXPECT_TRUE(burst->isPlaying());
  // 0.9 + 0.1 reaches the duration of 1 exactly, so the effect has to stop on the frame that gets
  // there, not on the one after.
  w.Advance(0.1);
  EXPECT_TRUE(burst->isStopped());
  EXPECT_TRUE(endless->isPlaying());
  burst->Play();
  EXPECT_TRUE(burst->isPlaying());
  EXPECT_EQ(burst->time(), 0);
}

TEST(AutoDestroy, RemovesItsObjectAfterTheDelay) {
  rt::test::World w;
  GameObject* effect = GameObject::Create("Effect");
  effect->AddComponent<AutoDestroy>()->delay = 0.5f;
  // Checked in place of the raw pointer, which would dangle once the object is destroyed; the Ref
  // turns false.
  const Ref<GameObject> ref = effect;
  w.Advance(0.45);
  EXPECT_TRUE(ref);
  w.Advance(0.1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(w.Find("Effect"), nullptr);
}

TEST(ParticleSystemRenderer, DrawsItsSpriteOnlyWhileTheEffectPlays) {
  rt::test::World w;
  GameObject* effect = MakeChild(MakeCanvas("Canvas"), "Sparks");
  auto* system = effect->AddComponent<ParticleSystem>();
  system->duration = 0.5f;
  system->loop = false;
  auto* renderer = effect->AddComponent<ParticleSystemRenderer>();
  w.Step();
  EXPECT_TRUE(w.Render().empty());  // no sprite, nothing to show
  renderer->sprite = Sprite::Whole(
      std::make_shared<Texture2D>("Spark", 1, 1, std::vector<uint8_t>{255, 255, 255, 255}));
  system->Play();
  const auto drawn = w.Render();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].path, "Canvas/Sparks");
  // 0.6 outlasts the duration of 0.5. The sprite is still set, so the empty result comes from the
  // play state alone.
  w.Advance(0.6);
  EXPECT_TRUE(w.Render().empty());
}

TEST(Shaders, TheTableKnowsTheDefaultAndGreyShadersUntilOneIsTakenAway) {
  rt::test::World w;
  auto grey = Shader::Find("UI/Default-Grey");
  // An ASSERT, because grey is dereferenced for the material below.
  ASSERT_NE(grey, nullptr);
  EXPECT_NE(Shader::Find("UI/Default"), nullptr);
  EXPECT_EQ(Shader::Find("UI/NoSuchShader"), nullptr);

  GameObject* picture = MakeChild(MakeCanvas("Canvas"), "Picture");
  auto* image = picture->AddComponent<Image>();
  image->material = MakeMaterial(*grey);
  w.Step();
  EXPECT_TRUE(image->grey());
  ASSERT_EQ(w.Render().size(), 1u);
  EXPECT_TRUE(w.Render()[0].grey);

  w.world().Extension<ShaderTable>().Remove("UI/Default-Grey");
  EXPECT_EQ(Shader::Find("UI/Default-Grey"), nullptr);
}

}  // namespace
}  // namespace rt::testing
