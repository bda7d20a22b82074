/*
 * Tests how start-up depends on the host's answer to "init". The answer feeds the configuration
 * and the login module, and start-up stays in the native module until it arrives. Unusable content
 * does not hold it up, but silence does. With no host installed there is nothing to wait for, and
 * native calls give empty values.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/client_assembly.h"
#include "core/account/login_module.h"
#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/native/native_module.h"
#include "runtime/core/log.h"
#include "runtime/testing/test_world.h"
#include "tests/core/native/hosted_client.h"

namespace xq::testing {
namespace {

struct InitAnswerCase {
  const char* name;
  const char* script;
  const char* typeName;
  bool canAutoLogin;
  const char* nativeLayer;
  const char* loginData;  // "none" when there is none
};

class InitAnswer : public ::testing::TestWithParam<InitAnswerCase> {};

// "Config" in the answer becomes the configuration's native layer and so decides TypeName and
// CanAutoLogin; "LoginData" goes to the login module. Without a usable "Config" the layer is {}
// and the values are "test" and false.
TEST_P(InitAnswer, FeedsTheNativeLayerAndTheLoginModule) {
  const InitAnswerCase& c = GetParam();
  HostedClient hosted(c.script);
  hosted.StartAndWait();
  EXPECT_TRUE(hosted.world().HasLog("客户端初始化结束"));
  const ClientConfig& config = *hosted.client().Config;
  EXPECT_EQ(config.TypeName, c.typeName);
  EXPECT_EQ(config.CanAutoLogin, c.canAutoLogin);
  EXPECT_EQ(config.NativeConfig->ToString(), c.nativeLayer);
  const JObjectPtr loginData = hosted.client().Login->LoginData;
  EXPECT_EQ(loginData ? loginData->ToString() : "none", c.loginData);
}

// The first case has no script, so the host gives its own answer. In the last one an array and a
// string stand where objects belong, and both are dropped as if absent.
INSTANTIATE_TEST_SUITE_P(
    NativeStartUp, InitAnswer,
    ::testing::Values(
        InitAnswerCase{"Default", "", "desktop", true,
                       R"({"CanAutoLogin":true,"UseKavo":false,"TypeName":"desktop",)"
                       R"("KavoAppID":"xiangqi-desktop","SupportQuit":true,"SupportReview":true})",
                       "none"},
        InitAnswerCase{
            "LoginData",
            R"({"answers": {"init": {"value": {"LoginData": {"type": "visitor", "deviceid": "d1"}}}}})",
            "test", false, "{}", R"({"type":"visitor","deviceid":"d1"})"},
        // Answers that are not what they should be still let start-up go on.
        InitAnswerCase{"NotJson", R"({"answers": {"init": {"text": "oops"}}})", "test", false, "{}",
                       "none"},
        InitAnswerCase{"MembersOfTheWrongKind",
                       R"({"answers": {"init": {"value": {"Config": [1], "LoginData": "x"}}}})",
                       "test", false, "{}", "none"}),
    [](const auto& p) { return std::string(p.param.name); });

// The answer is due after 1 second: at 0.9 the ads module, which comes after the native one, must
// not have begun, and at about 1.1 the answer is out.
TEST(NativeStartUp, StartUpWaitsForTheInitAnswer) {
  HostedClient delayed(R"({"answers": {"init": {"value": {}, "delay": 1}}})");
  delayed.Start();
  delayed.Advance(0.9);
  EXPECT_FALSE(delayed.world().HasLog("Init AdsModule"));
  delayed.Advance(0.2);
  // Two more frames, one to take the answer and one to run its callback.
  delayed.Step(2);
  EXPECT_TRUE(delayed.world().HasLog("Init AdsModule"));
  EXPECT_TRUE(delayed.started());
}

TEST(NativeStartUp, AHostThatNeverAnswersHoldsStartUp) {
  HostedClient never(R"({"answers": {"init": {"never": true}}})");
  never.Start();
  never.Advance(5);
  // The last Info line names the module start-up stands at; lines of other levels are left out so
  // that they cannot hide it.
  std::string last;
  for (const rt::LogLine& line : never.world().Logs()) {
    if (line.level == rt::LogLevel::Info) last = line.text;
  }
  EXPECT_EQ(last, "Init NativeModule");
  EXPECT_FALSE(never.started());
}

// Uses a bare world, because HostedClient would install a host.
TEST(NativeStartUp, WithoutAHostStartUpGoesOnAndCallsGiveEmptyValues) {
  rt::test::World world({.assets = XQ_NATIVE_TEST_ASSETS});
  InstallClientAssembly();
  bool started = false;
  Client::Create()->Init([&] { started = true; });
  // True without a single frame stepped: Init runs through to its callback within the call.
  EXPECT_TRUE(started);
  int hostErrors = 0;
  for (const rt::LogLine& line : world.Logs()) {
    hostErrors += line.level == rt::LogLevel::Error &&
                  line.text.find("no host app is installed") != std::string::npos;
  }
  // Start-up reports the lack of a host once; the calls below log their own message, which names
  // the function not sent.
  EXPECT_EQ(hostErrors, 1);
  NativeModule& native = *Client::Ins()->Native;
  EXPECT_EQ(native.GetPkgType(), "");
  EXPECT_FALSE(native.IsVideoAdsReady(""));
  EXPECT_EQ(native.GetDeviceInfo()->ToString(), "{}");
  EXPECT_TRUE(world.HasLog("no host app; getPkgType not sent", rt::LogLevel::Error));
}

}  // namespace
}  // namespace xq::testing
