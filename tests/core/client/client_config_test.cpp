/*
 * Checks where a client configuration gets its values: first from an encrypted JSON package, with
 * an optional override on top, then from native, server and third layers that later updates add.
 * Packaged() encrypts a JSON text under the test key and hands it to FromPackaged, and the tests
 * read the resulting fields. The override and the game center source are set through static calls
 * and outlast a single configuration, so the tests that install them also take them away again.
 */
#include "core/client/client_config.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "framework/storage/cipher_settings.h"
#include "framework/storage/des_util.h"
#include "runtime/testing/test_world.h"
#include "tests/support/storage/test_cipher_keys.h"

namespace xq {
namespace {

class ClientConfigTest : public ::testing::Test {
 protected:
  // The tests encrypt with test::kTestDesKey but give FromPackaged no key, so the matching
  // settings have to be in place before a test body runs.
  void SetUp() override { CipherSettings::Install(test::TestCipherSettings()); }
  void TearDown() override { CipherSettings::Install(std::nullopt); }

  static std::unique_ptr<ClientConfig> Packaged(const std::string& json) {
    return ClientConfig::FromPackaged(DESUtil::Encrypt(json, test::kTestDesKey));
  }

  // As a member it exists before SetUp and is destroyed after TearDown.
  rt::test::World world_;
};

JObjectPtr Obj(const std::string& json) {
  return JObject::Parse(json);
}

TEST_F(ClientConfigTest, PackagedKeysAreReadOnceWithFalseForMissingSwitches) {
  auto config = Packaged(R"({"Version":"1.2","VersionCode":57,"TVMode":true,"ZGameAppID":"gc1",
                             "ServerURL":"ws://127.0.0.1:9999","SupportAge":true})");
  EXPECT_EQ(config->Version, "1.2");
  EXPECT_EQ(config->VersionCode, 57);
  EXPECT_TRUE(config->TVMode);
  EXPECT_TRUE(config->SupportAge);
  EXPECT_FALSE(config->SupportIAP);  // initially true, but missing from the package
  EXPECT_FALSE(config->SupportIAA);
  EXPECT_EQ(config->ZGameAppID, "gc1");
  EXPECT_EQ(config->ServerURL, "ws://127.0.0.1:9999");
  // Version and VersionCode were read but are not written back, while switches that were missing
  // come out as false. The comparison is on text, so the order of the keys counts too.
  EXPECT_EQ(config->ToJson()->ToString(),
            R"({"TVMode":true,"Log":false,"ShowFPS":false,"ZGameAppID":"gc1","SupportIAP":false,)"
            R"("KVBindCard":false,"SupportAge":true,"SupportIAA":false,"IsChangeMainMenu":false,)"
            R"("ServerURL":"ws://127.0.0.1:9999"})");
}

TEST_F(ClientConfigTest, ThePackagedOverrideWinsOverThePackageForEveryLaterClient) {
  ClientConfig::SetPackagedOverride(
      Obj(R"({"ServerURL":"ws://127.0.0.1:4","TVMode":true,"AccountPassURL":"http://h:5"})"));
  // Two clients are made in turn because the override must survive its first use. It works key by
  // key: ServerURL takes the override's value, while ZGameAppID, which the override lacks, keeps
  // the packaged gc1.
  for (int client = 0; client < 2; ++client) {
    auto config = Packaged(R"({"ServerURL":"ws://127.0.0.1:9999","ZGameAppID":"gc1",)"
                           R"("FeedbackPageURL":"http://f/feedback"})");
    EXPECT_EQ(config->ServerURL, "ws://127.0.0.1:4");
    EXPECT_TRUE(config->TVMode);
    EXPECT_EQ(config->AccountPassURL, "http://h:5");
    EXPECT_EQ(config->FeedbackPageURL, "http://f/feedback");  // not overridden: packaged
    EXPECT_EQ(config->ZGameAppID, "gc1");
  }
  // A null pointer removes the override, so the packaged ServerURL counts again; left in place, it
  // would reach the configurations of later tests.
  ClientConfig::SetPackagedOverride(nullptr);
  EXPECT_EQ(Packaged(R"({"ServerURL":"ws://127.0.0.1:9999"})")->ServerURL, "ws://127.0.0.1:9999");
}

TEST_F(ClientConfigTest, AnUnreadablePackageCountsAsEmpty) {
  // Each case fails at a different step: no text, text that is not cipher text, a package that
  // decrypts to an array, and one encrypted under a key other than the installed one. All must end
  // in the same values without an exception.
  const struct {
    const char* what;
    std::optional<std::string> cipherText;
  } cases[] = {
      {"missing", std::nullopt},
      {"not cipher text", "%%%"},
      {"not an object", DESUtil::Encrypt("[1,2]", test::kTestDesKey)},
      {"another key", DESUtil::Encrypt(R"({"TVMode":true})", CipherKey{"otherKey", "iv-8byte"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto config = ClientConfig::FromPackaged(c.cipherText);
    // The last case packs TVMode as true, so false here shows that its content was not used.
    EXPECT_FALSE(config->TVMode);
    EXPECT_FALSE(config->SupportIAP);
    EXPECT_EQ(config->VersionCode, 0);
    EXPECT_EQ(config->Version, "");
    EXPECT_EQ(config->ServerURL, "ws://127.0.0.1:10000");
  }
}

TEST_F(ClientConfigTest, LayersAreReadLaterUpdatesFirstThenServerThenHost) {
  const struct {
    const char* what;
    const char *native, *server, *third;
    std::string gameTip;
  } cases[] = {
      {"later update over host", R"({"GameTip":"native"})", "{}", R"({"GameTip":"third"})",
       "third"},
      {"server over host", R"({"GameTip":"native"})", R"({"GameTip":"server"})", "{}", "server"},
      {"a null falls through", R"({"GameTip":"native"})", R"({"GameTip":"server"})",
       R"({"GameTip":null})", "server"},
      {"host alone", R"({"GameTip":"native"})", "{}", "{}", "native"},
      {"nowhere keeps the initial value", "{}", "{}", "{}", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto config = Packaged("{}");
    config->UpdateNativeConfig(Obj(c.native));
    config->UpdateServerConfig(Obj(c.server));
    config->UpdateThirdConfig(Obj(c.third));
    // The field and the lookup by key have to agree. With {"GameTip":null} in the third layer,
    // both skip it and give "server".
    EXPECT_EQ(config->GameTip, c.gameTip);
    EXPECT_EQ((*config)["GameTip"]->OptString(), c.gameTip);
  }
}

TEST_F(ClientConfigTest, LayeredValuesConvertOrKeepTheField) {
  auto config = Packaged(R"({"SupportIAP":true})");
  // A key need not match its field's name: ADAwardCoin fills AdRewardCoin and share_url fills
  // ShareURL. The text "250" becomes the number 250, while "maybe" is no bool and [1] is no
  // number.
  config->UpdateNativeConfig(Obj(R"({"SupportIAP":"False","ADAwardCoin":"250","SupportQuit":"maybe",
                                      "NewAdRewardCoin":[1],"share_url":"https://s","AdHideTime":[1,5]})"));
  // The package had set this to true, so false also shows that a layer wins over the package.
  EXPECT_FALSE(config->SupportIAP);  // bool written as text
  EXPECT_EQ(config->AdRewardCoin, 250);
  EXPECT_FALSE(config->SupportQuit);         // unconvertible: kept
  EXPECT_EQ(config->NewAdRewardCoin, 1000);  // unconvertible: kept
  EXPECT_EQ(config->ShareURL, "https://s");
  ASSERT_TRUE(config->AdHideTime);
  EXPECT_EQ(config->AdHideTime->ToString(), "[1,5]");

  auto plain = Packaged("{}");
  plain->UpdateServerConfig(Obj(R"({"GameTip":"x"})"));
  EXPECT_FALSE(plain->AdHideTime);  // none when no layer has it
  EXPECT_FALSE(plain->SupportIAP);  // missing from the package and from every layer
}

TEST_F(ClientConfigTest, EveryUpdateRunsOnChangeEvenWithoutAnObject) {
  auto config = Packaged("{}");
  int changes = 0;
  auto subscription = config->OnChange.Subscribe([&] { ++changes; });
  // A null object adds nothing to the layer but still counts as an update, so together with the
  // native update the counter reaches 2.
  config->UpdateThirdConfig(nullptr);
  config->UpdateNativeConfig(Obj(R"({"Guide":true})"));
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(config->Guide);
  config->UpdateNativeConfig(Obj(R"({"Other":1})"));  // layers grow by merging
  EXPECT_TRUE(config->Guide);
  EXPECT_EQ(config->NativeConfig->ToString(), R"({"Guide":true,"Other":1})");
}

TEST_F(ClientConfigTest, FollowsTheGameCenterWhileItLives) {
  Multicast<const JObjectPtr&> configInited;
  // Hands over the event that delivers the server configuration and two functions that supply the
  // update and feedback addresses. configInited is a local variable, so the pointer to it must be
  // withdrawn before the test returns, which the last call does.
  ClientConfig::InstallGameCenter(
      {&configInited, [] { return std::optional<std::string>("https://gc/api/update/check"); },
       [] { return std::optional<std::string>("https://gc/feedback?uid=1"); }});
  auto config = Packaged("{}");
  configInited.Invoke(Obj(R"({"WatchModeEnable":false})"));
  EXPECT_FALSE(config->WatchModeEnable);
  EXPECT_EQ(config->ServerConfig->ToString(), R"({"WatchModeEnable":false})");
  EXPECT_EQ(config->CheckUpdateURL, "https://gc/api/update/check");
  EXPECT_EQ(config->FeedbackURL, "https://gc/feedback?uid=1");
  // Destroying the configuration has to drop its subscription, since a callback left behind would
  // work on a freed object at the next Invoke.
  config.reset();
  EXPECT_EQ(configInited.Count(), 0u);
  ClientConfig::InstallGameCenter({});
}

}  // namespace
}  // namespace xq
