/*
 * Checks that the packaged configuration deciphers to the values of its deployed JSON source, and
 * that a client started on the generated assets passes them on to the update address and the TV
 * switch. The cipher keys are state shared by the whole process: each test installs them before
 * anything reads the package and clears them at its end. The tests that make a client also install
 * the assembly first, since that connects the framework's TV switch to the configuration.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/client_assembly.h"
#include "core/client/client.h"
#include "core/client/client_config.h"
#include "framework/json/jtoken.h"
#include "framework/storage/cipher_settings_file.h"
#include "framework/storage/file_bytes.h"
#include "framework/ui/widgets/tv_mode.h"
#include "platform/gamecenter/zgame_center.h"
#include "runtime/testing/test_world.h"

namespace xq {
namespace {

TEST(PackagedClientConfig, IsTheDeployedSourceEncipheredWithTheDeployedKeys) {
  rt::test::World world;  // captures the log
  std::string error;
  auto keys = CipherSettingsFile::Read(XQ_DEPLOY_DIR "/CipherKeys.json", error);
  ASSERT_TRUE(keys) << error;
  CipherSettings::Install(keys);

  const auto packaged = ReadFileBytes(XQ_GENERATED_ASSETS "/ClientConfig.txt");
  ASSERT_TRUE(packaged);
  const auto source = JObject::Parse(*ReadFileBytes(XQ_DEPLOY_DIR "/ClientConfig.json"));
  auto config = ClientConfig::FromPackaged(*packaged);
  EXPECT_EQ(config->ServerURL, (*source)["ServerURL"]->OptString());
  EXPECT_EQ(config->GameCenterURL, (*source)["GameCenterURL"]->OptString());
  EXPECT_EQ(config->KavoAdURL, (*source)["KavoAdURL"]->OptString());
  // A source without a version code would make -1 the expected value.
  EXPECT_EQ(config->VersionCode, (*source)["VersionCode"]->OptInt(-1));
  // Equal fields are not enough: reading the package must not have logged an error either.
  EXPECT_FALSE(world.HasLog("ClientConfig", rt::LogLevel::Error));
  // Every address of the default deployment stays on this machine.
  EXPECT_EQ(config->ServerURL.rfind("ws://127.0.0.1:", 0), 0u);
  // Searching backwards from position 0 can match only at the very start, so this tests the
  // prefix.
  EXPECT_EQ(config->GameCenterURL.rfind("http://127.0.0.1:", 0), 0u);
  EXPECT_EQ(config->KavoAdURL.rfind("http://127.0.0.1:", 0), 0u);
  CipherSettings::Install(std::nullopt);
}

// The update address is the configured game centre address with "/api/update/check" added, so the
// second check also shows that the centre reads the client's configuration.
TEST(PackagedClientConfig, IsLoadedByTheNewClient) {
  rt::test::World world({.assets = XQ_GENERATED_ASSETS});
  std::string error;
  CipherSettings::Install(CipherSettingsFile::Read(XQ_DEPLOY_DIR "/CipherKeys.json", error));
  InstallClientAssembly();
  Client* client = Client::Create();
  EXPECT_EQ(client->Config->GameCenterURL, "http://127.0.0.1:10080");
  EXPECT_EQ(ZGameCenter::CheckUpdateURL(), "http://127.0.0.1:10080/api/update/check");
  EXPECT_FALSE(world.HasLog("ClientConfig", rt::LogLevel::Error));
  CipherSettings::Install(std::nullopt);
}

// The framework cannot see the configuration: the assembly tells it whether this is the TV build.
// The program's --tv: every client made while the override stands is the TV build, the one a
// restart makes included; without it the switch stays as packaged (off).
TEST(PackagedClientConfig, TheTvOverrideHoldsForEveryLaterClient) {
  rt::test::World world({.assets = XQ_GENERATED_ASSETS});
  std::string error;
  CipherSettings::Install(CipherSettingsFile::Read(XQ_DEPLOY_DIR "/CipherKeys.json", error));
  InstallClientAssembly();
  ClientConfig::SetPackagedOverride(JObject::Parse(R"({"TVMode": true})"));
  // The second round stands for a restart: the first client is destroyed and the world stepped
  // before another is made, and the override must still hold.
  for (int client = 0; client < 2; ++client) {
    Client::Create();
    EXPECT_TRUE(TvMode::IsOn()) << client;
    Client::Ins()->Destroy();
    world.Step();
  }
  // The override outlives the clients, so it is dropped before the last one is made; that client
  // then shows the packaged value, and later tests don't inherit the TV build.
  ClientConfig::SetPackagedOverride(nullptr);
  Client::Create();
  EXPECT_FALSE(TvMode::IsOn());
  CipherSettings::Install(std::nullopt);
}

// The switch is read live, not fixed when the client is made: changing TVMode on the same client
// turns it on and then off again. With no client it reads as off.
TEST(PackagedClientConfig, TheTvBuildSwitchOfTheFrameworkFollowsIt) {
  rt::test::World world({.assets = XQ_GENERATED_ASSETS});
  std::string error;
  CipherSettings::Install(CipherSettingsFile::Read(XQ_DEPLOY_DIR "/CipherKeys.json", error));
  InstallClientAssembly();
  EXPECT_FALSE(TvMode::IsOn());  // no client yet
  Client* client = Client::Create();
  for (bool tv : {true, false}) {
    client->Config->TVMode = tv;
    EXPECT_EQ(TvMode::IsOn(), tv);
  }
  CipherSettings::Install(std::nullopt);
}

}  // namespace
}  // namespace xq
