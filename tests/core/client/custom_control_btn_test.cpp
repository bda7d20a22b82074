/*
 * Checks that a control shows or hides its game object by the configuration switch named in its
 * key, for as long as the control exists.
 */
#include "core/client/custom_control_btn.h"

#include <gtest/gtest.h>

#include "core/client/client.h"
#include "core/client/client_config.h"
#include "framework/json/jtoken.h"
#include "runtime/core/gameobject.h"
#include "runtime/testing/test_world.h"

namespace xq {
namespace {

TEST(CustomControlBtn, FollowsItsConfigurationSwitchUntilDestroyed) {
  rt::test::World w;
  Client* client = Client::Create();
  ClientConfig& config = *client->Config;
  rt::GameObject* shop = rt::GameObject::Create("Shop");
  auto* control = shop->AddComponent<CustomControlBtn>();
  control->key = "ShowShop";
  w.Step();
  EXPECT_TRUE(shop->activeSelf());  // absent: shown

  struct Case {
    const char* json;
    bool shown;
  } cases[] = {
      {R"({"ShowShop": false})", false},
      {R"({"ShowShop": true})", true},
      {R"({"ShowShop": "False"})", false},
      {R"({"ShowShop": "true"})", true},
  };
  // All cases share one object and alternate between hidden and shown, so each update must flip
  // the state left by the one before.
  for (const Case& c : cases) {
    config.UpdateServerConfig(JObject::Parse(c.json));
    EXPECT_EQ(shop->activeSelf(), c.shown) << c.json;
  }

  // The last case left the shop shown, so if the control were still listening, the next update
  // would hide it.
  rt::Destroy(control);
  config.UpdateServerConfig(JObject::Parse(R"({"ShowShop": false})"));
  EXPECT_TRUE(shop->activeSelf());
}

}  // namespace
}  // namespace xq
