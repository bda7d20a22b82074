/*
 * Drives DownloadTexture against a loopback HTTP server and checks what ends up in the picture,
 * the cache folder, the log and the callback. The fixture's server answers by request target, and
 * LoadAndWait steps the world until the asynchronous callback has run. Comparing the number of
 * requests received tells a cached copy from a second download. The last test needs neither world
 * nor server: it hands header bytes straight to PictureSize.
 */
#include "framework/ui/adapt/download_texture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "framework/update/uresources.h"
#include "runtime/assets/texture.h"
#include "runtime/testing/test_world.h"
#include "tests/support/http/loopback_http_server.h"
#include "tests/support/http/test_pictures.h"

namespace xq::testing {
namespace {

namespace fs = std::filesystem;
using Server = test::LoopbackHttpServer;

class DownloadTextureTest : public ::testing::Test {
 protected:
  DownloadTextureTest()
      : server([this](const Server::Request& r) {
          Server::Response answer;
          if (r.target == "/pixel.png") {
            answer.body = test::PixelPng();
          } else if (r.target == "/huge.png") {
            answer.body = test::HugePng();
          } else {
            answer.status = 404;
          }
          return answer;
        }),
        dir(fs::path(w.dataPath()) / "Pictures") {}

  // Steps frames until the callback ran (a few seconds of real time at most).
  bool LoadAndWait(DownloadTexture& picture) {
    bool done = false;
    picture.LoadAsync([&] { done = true; });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Real time has to pass as well as frames, because the reply comes over a socket; the short
    // sleep keeps the loop from spinning. On a timeout done is still false, and the callers'
    // ASSERT_TRUE ends the test there.
    while (!done && std::chrono::steady_clock::now() < until) {
      w.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done;
  }

  // Declared before dir, which is initialized from w.dataPath(). Destruction runs in reverse, so
  // the server goes before the world does.
  rt::test::World w;
  Server server;
  fs::path dir;
};

TEST_F(DownloadTextureTest, DownloadsOnceCachesByTheUrlsHashAndCallsBackAtOnceAfter) {
  DownloadTexture picture(dir, server.Url("/pixel.png"));
  ASSERT_TRUE(LoadAndWait(picture));
  ASSERT_TRUE(picture.Pic);
  EXPECT_EQ(picture.Pic->width(), 1);
  EXPECT_TRUE(fs::exists(UResources::AssetCachePath(dir, picture.URL)));
  EXPECT_EQ(UResources::AssetCachePath(dir, picture.URL).parent_path(), dir);

  bool done = false;
  picture.LoadAsync([&] { done = true; });
  EXPECT_TRUE(done);  // already loaded: no request
  EXPECT_EQ(server.Received().size(), 1u);

  // A new object finds the cached copy, even synchronously.
  DownloadTexture again(dir, picture.URL);
  again.Load();
  EXPECT_TRUE(again.Pic);
  EXPECT_EQ(server.Received().size(), 1u);
}

TEST_F(DownloadTextureTest, FailuresLogTwoLinesLeaveNoPictureAndStillCallBack) {
  for (const char* target : {"/missing.png", "/huge.png"}) {
    DownloadTexture picture(dir, server.Url(target));
    ASSERT_TRUE(LoadAndWait(picture)) << target;
    EXPECT_FALSE(picture.Pic) << target;
    EXPECT_TRUE(w.HasLog(picture.URL, rt::LogLevel::Error)) << target;
    // /huge.png is answered with a real body, yet the refused picture must not stay in the cache,
    // where a later object would find it.
    EXPECT_FALSE(fs::exists(UResources::AssetCachePath(dir, picture.URL))) << target;
  }
  EXPECT_TRUE(w.HasLog("Download Texture Fail! Error:", rt::LogLevel::Error));
  EXPECT_TRUE(w.HasLog("5000 x 5000 is larger than 4096 x 4096", rt::LogLevel::Error));

  DownloadTexture none(dir, "");
  bool done = false;
  none.LoadAsync([&] { done = true; });
  EXPECT_TRUE(done);
}

TEST(PictureSize, ReadsPngAndJpegHeadersAndRefusesTheRest) {
  EXPECT_EQ(PictureSize(test::PixelPng()), (std::pair{1, 1}));
  EXPECT_EQ(PictureSize(test::HugePng()), (std::pair{5000, 5000}));
  // The length is passed explicitly because the literal holds zero bytes, at which a plain C
  // string would end.
  const std::string jpeg("\xFF\xD8\xFF\xE0\x00\x04\x00\x00\xFF\xC0\x00\x11\x08\x02\x58\x03\x20",
                         17);
  EXPECT_EQ(PictureSize(jpeg), (std::pair{800, 600}));
  EXPECT_EQ(PictureSize("GIF89a"), std::nullopt);
  EXPECT_EQ(PictureSize(std::string("\xFF\xD8\xFF\xE0\x00\x01", 6)), std::nullopt);
}

}  // namespace
}  // namespace xq::testing
