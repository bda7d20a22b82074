#include <gtest/gtest.h>

#include <string>

#include "core/client/client_config.h"
#include "framework/json/jtoken.h"
#include "framework/storage/cipher_settings_file.h"
#include "framework/storage/file_bytes.h"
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
  EXPECT_EQ(config->VersionCode, (*source)["VersionCode"]->OptInt(-1));
  EXPECT_FALSE(world.HasLog("ClientConfig", rt::LogLevel::Error));
  // Every address of the default deployment stays on this machine.
  EXPECT_EQ(config->ServerURL.rfind("ws://127.0.0.1:", 0), 0u);
  EXPECT_EQ(config->GameCenterURL.rfind("http://127.0.0.1:", 0), 0u);
  CipherSettings::Install(std::nullopt);
}

}  // namespace
}  // namespace xq
