#include "core/rpc/ws_client_component.h"

#include <gtest/gtest.h>

#include "runtime/core/gameobject.h"
#include "runtime/testing/test_world.h"
#include "tests/support/rpc/fake_web_socket.h"

namespace xq {
namespace {

TEST(WsClientComponent, RunsTheLinkEachFrameAndSharesItsOnOffState) {
  rt::test::World world;
  double realtime = 1.0;
  world.SetRealtime([&] { return realtime; });
  test::FakeWebSocketFactory factory;
  rt::GameObject* client = rt::GameObject::Create("Client");
  auto* component = client->AddComponent<WsClientComponent>(factory);
  WsClient& link = component->link();
  link.URL = "ws://127.0.0.1:9000/";
  link.AutoPing = true;

  link.Connect();
  factory.last().Open();
  world.Step();
  EXPECT_TRUE(link.IsConnected());
  realtime = 2.5;
  world.Step();  // a frame: the first ping, stamped with the real-time clock
  ASSERT_EQ(factory.last().sent().size(), 1u);
  EXPECT_EQ(factory.last().sent()[0], R"({"T":"Ping","P":2500})");

  component->set_enabled(false);
  EXPECT_FALSE(link.enabled());
  EXPECT_TRUE(factory.last().closedByClient());

  link.Connect();  // connecting switches the component back on
  EXPECT_TRUE(component->enabled());
  link.URL = "not an address";
  link.Close();
  link.Connect();  // and a bad address switches both off
  EXPECT_FALSE(component->enabled());
  EXPECT_TRUE(world.HasLog("[WS] URL错误:not an address", rt::LogLevel::Error));
}

}  // namespace
}  // namespace xq
