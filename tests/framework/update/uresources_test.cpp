/*
 * Loads resources through UResources from a packaged folder, a streaming folder and a download
 * folder, and checks which one answers and how long the answer is kept. The fixture writes the
 * packaged files before the world opens; a test then puts patches under Update and has ResManager
 * re-read that folder, so later loads see them. Queued asynchronous loads and web answers are
 * checked after a world step, while a cached resource is handed over within the call. The closing
 * test runs the shared update manager in the same kind of world and checks that it stays off when
 * disabled.
 */
#include "framework/update/uresources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "framework/storage/file_bytes.h"
#include "framework/storage/md5_util.h"
#include "framework/update/res_manager.h"
#include "framework/update/update_manager.h"
#include "runtime/assets/text_asset.h"
#include "runtime/core/world.h"
#include "runtime/testing/test_world.h"
#include "tests/support/files/temp_folder.h"
#include "tests/support/http/fake_http_backend.h"

namespace xq {
namespace {

namespace fs = std::filesystem;

// A world over a small packaged folder and read-only data folder of its own.
class UResourcesTest : public ::testing::Test {
 protected:
  // The world takes its folder paths from root_, so root_ has to be filled before world_ is built.
  // Members are initialized in the order they are declared, whatever is written here.
  UResourcesTest()
      : world_(rt::test::WorldOptions{.assets = (root_ / "assets").string(),
                                      .streaming = (root_ / "streaming").string()}) {}

  // Static because it runs while root_ is being initialized, before the fixture is complete. It
  // writes the files and hands back the path in one expression, so the world starts over a folder
  // that is already filled.
  static fs::path Fill(const test::TempFolder& root) {
    root.Write("assets/UI/GameBoard.json", "packaged");
    root.Write("streaming/language.txt", "zh");
    return root.path();
  }
  // Patches lie flat in Update without an extension: a resource path has its slash written as _!_,
  // so UI/GameBoard is looked up as UI_!_GameBoard.
  fs::path Patch(const std::string& name) const {
    return fs::path(world_.dataPath()) / "Update" / name;
  }
  // Writing the file is not enough for a load to find it; ReadDownloadDir has to run afterwards to
  // take in the new name. A failed ASSERT_TRUE returns from this helper only, so the calling test
  // goes on.
  void WritePatch(const std::string& name, const std::string& text) {
    fs::create_directories(Patch(name).parent_path());
    ASSERT_TRUE(WriteFileReplacing(Patch(name), text));
    ResManager::Ins().ReadDownloadDir();
  }
  static std::string Text(const std::shared_ptr<rt::TextAsset>& asset) {
    return asset ? asset->text() : "<none>";
  }

  // The order of these three matters: the folder exists first, then its files, then the world that
  // reads them. Destruction runs the other way, so the world goes before the folder it uses.
  const test::TempFolder folder_{"uresources"};
  const fs::path root_ = Fill(folder_);
  rt::test::World world_;
};

TEST_F(UResourcesTest, PatchWinsAndIsCachedUntilASceneChange) {
  // Loading the packaged text first shows that an earlier answer does not hide a patch that
  // arrives later.
  EXPECT_EQ(Text(UResources::Load<rt::TextAsset>("UI/GameBoard")), "packaged");
  WritePatch("UI_!_GameBoard", "patched");
  const auto first = UResources::Load<rt::TextAsset>("UI/GameBoard");
  EXPECT_EQ(Text(first), "patched");
  // The second load reads no file: the cached object comes back even with the file gone.
  fs::remove(Patch("UI_!_GameBoard"));
  EXPECT_EQ(UResources::Load<rt::TextAsset>("UI/GameBoard"), first);

  // The scene builds nothing; it is only there to cause a scene change, which is what empties the
  // cache.
  world_.world().RegisterScene("Scenes/Next", [](rt::Scene&) {});
  world_.LoadScene("Scenes/Next");
  world_.Step();  // one frame after the scene load the cache is emptied
  // With the cache empty and the patch file gone, the same path falls back to the packaged text.
  EXPECT_EQ(Text(UResources::Load<rt::TextAsset>("UI/GameBoard")), "packaged");
  EXPECT_EQ(UResources::Load<rt::TextAsset>("UI/Missing"), nullptr);
}

TEST_F(UResourcesTest, ConcurrentAsyncLoadsShareOneLoad) {
  WritePatch("UI_!_GameBoard", "patched");
  std::vector<std::shared_ptr<rt::Asset>> got;
  UResources::LoadAsync("UI/GameBoard", rt::AssetKind::Text,
                        [&](std::shared_ptr<rt::Asset> a) { got.push_back(a); });
  UResources::LoadAsync("UI/GameBoard", rt::AssetKind::Text,
                        [&](std::shared_ptr<rt::Asset> a) { got.push_back(a); });
  // Two callers for the same path and kind share one queue entry, and neither is called back
  // before the world steps.
  EXPECT_EQ(ResManager::Ins().AsyncLoadingQueue.size(), 1u);
  EXPECT_TRUE(got.empty());
  world_.Step();
  ASSERT_EQ(got.size(), 2u);
  ASSERT_NE(got[0], nullptr);
  // Comparing the pointers, not the texts, proves that one loaded object was handed to both
  // callers.
  EXPECT_EQ(got[0], got[1]);
  // Now cached: a third caller is answered at once.
  UResources::LoadAsync("UI/GameBoard", rt::AssetKind::Text,
                        [&](std::shared_ptr<rt::Asset> a) { got.push_back(a); });
  EXPECT_EQ(got.size(), 3u);
}

// The request is queued while only the packaged file exists, and the patch arrives before the step
// that serves it. The caller must be answered exactly once, and with the patch, so the source is
// chosen when the load runs and re-reading the folder does not drop the queue.
TEST_F(UResourcesTest, LoadWaitingWhileTheFolderIsReReadStillAnswers) {
  std::vector<std::string> got;
  UResources::LoadAsync("UI/GameBoard", rt::AssetKind::Text, [&](std::shared_ptr<rt::Asset> a) {
    got.push_back(Text(std::static_pointer_cast<rt::TextAsset>(a)));
  });
  WritePatch("UI_!_GameBoard", "patched");  // a finished download re-reads the folder
  world_.Step();
  EXPECT_EQ(got, (std::vector<std::string>{"patched"}));
}

// A streaming file is asked for with its extension but its download is stored without one, so
// language.txt finds the patch named language. A name found in neither place gives nullopt, not an
// empty text.
TEST_F(UResourcesTest, StreamingAssetPrefersADownloadNamedWithoutItsExtension) {
  EXPECT_EQ(UResources::LoadStreamingAsset("language.txt"), "zh");
  WritePatch("language", "vi");
  EXPECT_EQ(UResources::LoadStreamingAsset("language.txt"), "vi");
  EXPECT_EQ(UResources::LoadStreamingAsset("absent.txt"), std::nullopt);
  // ReqFile goes by the stored name and strips no extension, unlike LoadStreamingAsset above.
  EXPECT_TRUE(UResources::ReqFile("language"));
  EXPECT_FALSE(UResources::ReqFile("language.txt"));
}

TEST_F(UResourcesTest, UrlCacheNamesCopiesByTheUrlsMd5) {
  const fs::path dir = fs::path(world_.dataPath()) / "Avatar";
  const std::string url = "https://avatars.test/7.png";
  EXPECT_EQ(UResources::AssetCachePath(dir, url), dir / MD5Util::GetMD5(url));
  // Without a copy the URL is fetched.
  test::FakeHttpBackend* fake = nullptr;
  // The factory gives the backend away, so the raw pointer is kept to inspect the request and
  // answer it by hand. It stays null until something asks for the shared backend, which the load
  // below does.
  HttpManager::SetSharedBackendFactory([&] {
    auto backend = std::make_unique<test::FakeHttpBackend>();
    fake = backend.get();
    return backend;
  });
  std::string fetched;
  UResources::LoadAssetAsync(
      dir, url, [&](const std::optional<std::string>&, const std::string& b) { fetched = b; });
  ASSERT_NE(fake, nullptr);
  EXPECT_EQ(fake->Last().request.url, url);
  fake->Last().Succeed("from the web");
  world_.Step();
  EXPECT_EQ(fetched, "from the web");
  // The factory holds references to this test's locals, so it must not stay installed after the
  // test ends.
  HttpManager::SetSharedBackendFactory(nullptr);

  // Had the fetch above kept a copy under this URL, this save would have left it in place and the
  // read below would not give png-bytes. Fetching therefore does not fill the cache; SaveAsset
  // does.
  ASSERT_TRUE(UResources::SaveAsset(dir, url, "png-bytes"));
  EXPECT_TRUE(UResources::SaveAsset(dir, url, "other"));  // an existing copy is kept
  // Starting from a set value shows that the callback really ran and cleared it; a fresh optional
  // would be empty either way.
  std::optional<std::string> error = "unset";
  std::string bytes;
  UResources::LoadAssetAsync(dir, url,
                             [&](const std::optional<std::string>& e, const std::string& b) {
                               error = e;
                               bytes = b;
                             });
  world_.Step();
  EXPECT_EQ(error, std::nullopt);
  EXPECT_EQ(bytes, "png-bytes");
  EXPECT_TRUE(UResources::RemoveAsset(dir, url));
  EXPECT_FALSE(fs::exists(UResources::AssetCachePath(dir, url)));
}

}  // namespace
}  // namespace xq

namespace xq {
namespace {

// A disabled manager must ignore CheckUpdate even with a proper address: no request goes out and
// the patch version stays at -1. The null callbacks are never needed on this path.
TEST(SharedUpdateManager, LivesBesideTheResourceLayerAndStaysOffWhenDisabled) {
  rt::test::World world;
  test::FakeHttpBackend* fake = nullptr;
  HttpManager::SetSharedBackendFactory([&] {
    auto backend = std::make_unique<test::FakeHttpBackend>();
    fake = backend.get();
    return backend;
  });
  UpdateManager::Ins().Init(101, false);
  UpdateManager::Ins().CheckUpdate("http://center.test/api/update/check", nullptr, nullptr);
  world.Step();
  EXPECT_EQ(UpdateManager::Ins().PatchVersionCode(), -1);
  // Either no backend was ever made or the one made got no request; both count as silence.
  EXPECT_TRUE(fake == nullptr || fake->exchanges.empty());
  EXPECT_NE(rt::FindObject("UpdateManager(AUTO)"), nullptr);
  // This comes before the test's first own use of ResManager, so the object found here was brought
  // in by the update manager's calls.
  EXPECT_NE(rt::FindObject("ResManager(AUTO)"), nullptr);
  EXPECT_EQ(ResManager::Ins().DownloadDir(), std::filesystem::path(world.dataPath()) / "Update");
  EXPECT_TRUE(std::filesystem::is_directory(ResManager::Ins().DownloadDir()));
  HttpManager::SetSharedBackendFactory(nullptr);
}

}  // namespace
}  // namespace xq
