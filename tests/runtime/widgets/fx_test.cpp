#include <gtest/gtest.h>

#include "runtime/core/gameobject.h"
#include "runtime/fx/auto_destroy.h"
#include "runtime/fx/particle_system.h"
#include "runtime/testing/test_world.h"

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
  const Ref<GameObject> ref = effect;
  w.Advance(0.45);
  EXPECT_TRUE(ref);
  w.Advance(0.1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(w.Find("Effect"), nullptr);
}

}  // namespace
}  // namespace rt::testing
