/*
 * Runs the update flow through the curl backend against a local server, covering what a fake
 * can't: real transfers, the byte cap and the low-speed limit. The first check offers patches, the
 * test starts the download when that offer is reported, and a second check has the files verified.
 * Requests are answered on the server's thread, while the test's own loop calls Update to move the
 * flow on. The outcome is read from the listener's journal and from the files on disk.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "framework/http/curl_http_backend.h"
#include "framework/storage/file_bytes.h"
#include "framework/storage/md5_util.h"
#include "framework/update/update_manager.h"
#include "tests/framework/update/recording_listener.h"
#include "tests/support/files/temp_folder.h"
#include "tests/support/http/loopback_http_server.h"
#include "tests/support/storage/test_cipher_keys.h"

namespace xq {
namespace {

namespace fs = std::filesystem;
using test::LoopbackHttpServer;

// The flow has ended once the check passes or something fails.
bool Ended(const std::vector<std::string>& calls) {
  // The empty test must come first, as back() needs an element. "finish" isn't an end, because the
  // verifying check still follows it.
  return !calls.empty() && (calls.back() == "pass" || calls.back().starts_with("fail:") ||
                            calls.back().starts_with("error:"));
}

// The whole flow over real HTTP: the check, each patch's download, and the check that verifies
// them, against a server on 127.0.0.1.
class UpdateFlowLoopbackTest : public ::testing::Test {
 protected:
  UpdateFlowLoopbackTest()
      : server_([this](const LoopbackHttpServer::Request& request) { return Answer(request); }),
        http_(std::make_unique<CurlHttpBackend>(), [] { return 0.0; }),
        manager_(UpdateManager::Services{[this]() -> HttpManager& { return http_; },
                                         dir_,
                                         {},
                                         {},
                                         {},
                                         {.maxReceivedBytes = 1 << 20, .lowSpeedSeconds = 1}}) {}

  // Set before the flow starts; read on the server's thread.
  std::string patches_;
  // Both the body the server sends and the source of the MD5 in the good offer, so the two agree.
  std::string board_ = "board v2";

  LoopbackHttpServer::Response Answer(const LoopbackHttpServer::Request& request) {
    if (request.target == "/api/update/check") {
      // The first check offers patches with type 2 and later ones answer 0, which starts the
      // verification. The counter is atomic because the test thread resets it while the server's
      // thread counts.
      const int type = checks_++ == 0 ? 2 : 0;
      return {200, R"({"P":{"Type":)" + std::to_string(type) +
                       R"(,"PatchVersion":5,"Info":"notes","URL":")" + server_.Url("/p/{0}?v={1}") +
                       R"(","Patches":)" + patches_ + "}}"};
    }
    // The whole target is compared, so this answer is reached only if both the name and the
    // version were filled into the URL.
    if (request.target == "/p/UI_!_GameBoard?v=2") return {200, board_};
    if (request.target == "/p/Endless?v=1")
      return {200, "", "application/octet-stream", LoopbackHttpServer::Response::Delivery::Endless};
    if (request.target == "/p/Stalled?v=1")
      return {200, "", "application/octet-stream", LoopbackHttpServer::Response::Delivery::Hang};
    return {404, "no such patch"};
  }

  // Init comes before the check, and calling it again lets one fixture run several flows. The
  // deadline keeps a flow that hangs from blocking the test run.
  void Run() {
    manager_.Init(101, true);
    manager_.CheckUpdate(server_.Url("/api/update/check"), nullptr, &journal_);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Ended(journal_.calls) && std::chrono::steady_clock::now() < deadline) {
      http_.Update();
      if (!journal_.calls.empty() && journal_.calls.back().starts_with("patch:notes")) {
        // The mark is added before the download starts, so anything reported during that call
        // lands behind it. It also stops the next turn from seeing the offer as the last entry and
        // starting the download twice.
        journal_.calls.push_back("go");
        manager_.GotoPatchUpdate();
      }
      // A short pause leaves time to the server and the transfer instead of spinning.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A failed ASSERT leaves only this helper. The calling test goes on with its own checks.
    ASSERT_TRUE(Ended(journal_.calls)) << "the flow did not end within ten seconds";
  }

  // Members are built in this order and destroyed in reverse. The folder comes before the path
  // taken from it, the check counter is there before the server that uses it and outlives it, and
  // the manager goes before the HttpManager it calls.
  const test::TempFolder folder_{"update-flow"};
  const test::InstalledTestKeys keys_;
  const fs::path dir_ = folder_.path();
  std::atomic<int> checks_{0};
  LoopbackHttpServer server_;
  HttpManager http_;
  UpdateManager manager_;
  test::RecordingListener journal_;
};

TEST_F(UpdateFlowLoopbackTest, DownloadsThePatchesThenVerifiesThem) {
  // A size of 0.1 shows up in the journal as 1, since sizes are recorded times ten.
  patches_ =
      R"({"UI_!_GameBoard":{"Version":2,"Size":0.1,"MD5":")" + MD5Util::GetMD5(board_) + R"("}})";
  Run();
  EXPECT_EQ(journal_.calls,
            (std::vector<std::string>{"patch:notes:1", "go", "done:UI_!_GameBoard:1/1", "finish",
                                      "verify", "verify-ok", "pass"}));
  EXPECT_EQ(ReadFileBytes(dir_ / "UI_!_GameBoard"), board_);
  EXPECT_EQ(manager_.PatchVersionCode(), 5);
  const auto received = server_.Received();
  // The check, the patch and the verifying check. The first reports patch version 0 and the last
  // 5, so the new version was taken over before verification.
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(test::ParseForm(received[0].body).at("P"), R"({"version":101,"patchVersion":0})");
  EXPECT_EQ(test::ParseForm(received[2].body).at("P"), R"({"version":101,"patchVersion":5})");
}

TEST_F(UpdateFlowLoopbackTest, MissingAlteredOversizedOrStalledPatchFailsAndIsNotWritten) {
  struct Case {
    std::string patches;
    std::string failure;
  };
  // For Gone, Endless and Stalled the transfer itself fails, so their digests are only filler. The
  // cap in the message is the 1 << 20 bytes set in the fixture.
  const Case cases[] = {
      {R"({"Gone":{"Version":1,"Size":1,"MD5":"0123456789abcdef0123456789abcdef"}})",
       "fail:HTTP 404"},
      {R"({"UI_!_GameBoard":{"Version":2,"Size":1,"MD5":")" + MD5Util::GetMD5("the genuine board") +
           R"("}})",
       "fail:MD5 mismatch: UI_!_GameBoard"},
      {R"({"Endless":{"Version":1,"Size":1,"MD5":"0123456789abcdef0123456789abcdef"}})",
       "fail:response larger than the cap of 1048576 bytes"},
      // No time-out guards a patch download: the low-speed limit ends it.
      {R"({"Stalled":{"Version":1,"Size":1,"MD5":"0123456789abcdef0123456789abcdef"}})",
       "fail:Operation too slow. Less than 1 bytes/sec transferred the last 1 seconds"},
  };
  for (const Case& c : cases) {
    patches_ = c.patches;
    // Without this the next case's check would get type 0 and be offered no patches.
    checks_ = 0;
    // An old "fail:" left at the end would make Run see a finished flow and stop before its first
    // Update.
    journal_.calls.clear();
    Run();
    EXPECT_EQ(journal_.calls.back(), c.failure);
    for (const char* name : {"Gone", "Endless", "Stalled"}) EXPECT_FALSE(fs::exists(dir_ / name));
    EXPECT_FALSE(fs::exists(dir_ / "UI_!_GameBoard"));
  }
}

}  // namespace
}  // namespace xq
