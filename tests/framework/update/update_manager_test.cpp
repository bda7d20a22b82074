/*
 * Tests the update manager against a fake HTTP backend and a temporary folder. Init reads the
 * enciphered local index, a check posts the client's versions, and the reply's type leads to a
 * main package, a list of patches or a verification of the files on disk. GotoPatchUpdate then
 * works through the pending list and asks the service again if something changed. Tests queue
 * check replies and download contents first, run a fixed number of updates, and then compare
 * listener calls, requests and files. Init must come before a check, and again before a further
 * independent one.
 */
#include "framework/update/update_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "framework/storage/cipher_settings.h"
#include "framework/storage/des_util.h"
#include "framework/storage/file_bytes.h"
#include "framework/storage/md5_util.h"
#include "runtime/core/log.h"
#include "tests/framework/update/recording_listener.h"
#include "tests/support/files/temp_folder.h"
#include "tests/support/http/fake_http_backend.h"
#include "tests/support/http/loopback_http_server.h"
#include "tests/support/storage/test_cipher_keys.h"

namespace xq {
namespace {

namespace fs = std::filesystem;
using test::FakeHttpBackend;
using test::RecordingListener;

// The responder tells checks from downloads by this address alone; any other URL counts as a patch
// download.
constexpr const char* kCheckUrl = "http://center.test/api/update/check";

class UpdateManagerTest : public ::testing::Test {
 protected:
  UpdateManagerTest() {
    // The folder has to exist before Init, because tests put files and an index into it first.
    fs::create_directories(root_ / "Update");
    auto backend = std::make_unique<FakeHttpBackend>();
    // Taken before the backend is moved into the HttpManager, which owns it from then on. The
    // pointer is good for as long as http_ lives.
    fake_ = backend.get();
    fake_->SetResponder(
        [this](const HttpRequestData& request) -> std::optional<FakeHttpBackend::Reply> {
          if (request.url == kCheckUrl) {
            // Recorded before the reply is looked up, so a check that gets no answer is still
            // counted.
            checks.push_back(test::ParseForm(request.body).at("P"));
            if (checkReplies.empty()) return std::nullopt;  // left running
            auto reply = checkReplies.front();
            // Replies are used up in order, so a test that expects two checks can give each its
            // own answer. Once the queue is empty, a flow's calls end with "finish".
            checkReplies.erase(checkReplies.begin());
            return reply;
          }
          downloads.push_back(request.url);
          const auto found = files.find(request.url);
          // A URL without content fails with an error text, so a download the test didn't plan for
          // shows up as a failure.
          if (found == files.end()) return FakeHttpBackend::Reply{"", "HTTP 404"};
          return FakeHttpBackend::Reply{found->second, ""};
        });
    // The clock stands at 0, so nothing measured with it can run out during a test.
    http_ = std::make_unique<HttpManager>(std::move(backend), [] { return 0.0; });
    manager_ = std::make_unique<UpdateManager>(UpdateManager::Services{
        [this]() -> HttpManager& { return *http_; }, root_ / "Update", [this] { ++folderRereads; },
        [this](const std::string& url) { opened.push_back(url); }});
  }
  fs::path Download(const std::string& name) const { return root_ / "Update" / name; }
  void WriteFile(const fs::path& path, const std::string& text) const {
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string ReadFile(const fs::path& path) { return ReadFileBytes(path).value_or(""); }
  // Enciphers the text as the manager expects to find it. The keys installed by keys_ must be in
  // place, and the result is dereferenced without a check.
  void WriteLocalIndex(const std::string& json) const {
    WriteFile(Download(".patchIndex"), *DESUtil::DefaultEncrypt(json));
  }
  // Runs frames until nothing is pending (the fake answers at once, so a few suffice).
  void Frames(int count = 20) {
    for (int i = 0; i < count; ++i) http_->Update();
  }
  // Sends the same custom field each time and then runs the frames. Without a queued reply the
  // request is still pending on return.
  void Check() {
    auto custom = JObject::New();
    custom->Add("appId", "xq");
    manager_->CheckUpdate(kCheckUrl, custom, &listener);
    Frames();
  }

  // Wraps the payload in the "P" envelope of a successful answer. A refusal carries "E" instead
  // and is written out by hand.
  static FakeHttpBackend::Reply Reply(const std::string& p) { return {R"({"P":)" + p + "}", ""}; }

  // The order of these members matters: root_ is taken from folder_, and manager_ comes after
  // http_ so that it is destroyed first.
  const test::TempFolder folder_{"update-test"};
  const test::InstalledTestKeys keys_;
  const fs::path root_ = folder_.path();
  FakeHttpBackend* fake_ = nullptr;
  std::unique_ptr<HttpManager> http_;
  std::unique_ptr<UpdateManager> manager_;
  RecordingListener listener;
  std::vector<FakeHttpBackend::Reply> checkReplies;
  std::vector<std::string> checks;
  std::vector<std::string> downloads;
  std::map<std::string, std::string> files;  // download URL -> content
  std::vector<std::string> opened;
  // Counts how often the manager asks for the download folder to be read again.
  int folderRereads = 0;
};

TEST_F(UpdateManagerTest, DisabledDoesNothing) {
  WriteFile(Download("UI_!_GameBoard"), "patched");
  manager_->Init(101, false);
  Check();
  manager_->GotoPatchUpdate();
  EXPECT_TRUE(fake_->exchanges.empty());
  EXPECT_TRUE(listener.calls.empty());
  // -1 means switched off, while an enabled client without patches reports 0. The patched file
  // stays as well: a disabled manager doesn't clean up.
  EXPECT_EQ(manager_->PatchVersionCode(), -1);
  EXPECT_TRUE(fs::exists(Download("UI_!_GameBoard")));
}

TEST_F(UpdateManagerTest, LocalIndexOfAnotherVersionOrUnreadableWipesTheFolder) {
  struct Case {
    std::string index;  // enciphered unless it starts with '!'
    bool wiped;
    int patchVersion;
  };
  const Case cases[] = {
      {R"({"Version":100,"PatchVersion":4,"URL":"","Patches":{}})", true, 0},
      {R"({"Version":101,"PatchVersion":4,"URL":"","Patches":{}})", false, 4},
      {"!not enciphered", true, 0},
  };
  // Init gets 101 each time. The index made for 100 is dropped with its files and the patch
  // version falls to 0, while the one for 101 keeps both its file and its 4. Each case writes the
  // file anew because the one before may have wiped it.
  for (const Case& c : cases) {
    WriteFile(Download("UI_!_GameBoard"), "patched");
    // Written as plain text, so deciphering has to fail.
    if (c.index[0] == '!') {
      WriteFile(Download(".patchIndex"), c.index);
    } else {
      WriteLocalIndex(c.index);
    }
    manager_->Init(101, true);
    EXPECT_EQ(fs::exists(Download("UI_!_GameBoard")), !c.wiped) << c.index;
    EXPECT_EQ(manager_->PatchVersionCode(), c.patchVersion) << c.index;
  }
}

TEST_F(UpdateManagerTest, CheckPostsVersionsAndCustomDataOncePerInit) {
  WriteLocalIndex(R"({"Version":101,"PatchVersion":4,"URL":"","Patches":{}})");
  manager_->Init(101, true);
  Check();
  // The first check has no reply queued and is still pending. The second must not send another
  // request.
  Check();
  ASSERT_EQ(checks.size(), 1u);
  // Compared as text, so the order counts too: the versions come first and the custom fields after
  // them.
  EXPECT_EQ(checks[0], R"({"version":101,"patchVersion":4,"appId":"xq"})");
}

TEST_F(UpdateManagerTest, PatchUpdateDownloadsOnlyNewAndNewerAndVerifiesEach) {
  // Three local states to meet the offer: a file already at the offered version, one that is
  // behind, and one the offer deletes.
  WriteLocalIndex(R"({"Version":101,"PatchVersion":1,"URL":"","Patches":{
      "Same":{"Version":2,"Size":1,"MD5":")" +
                  MD5Util::GetMD5("same") + R"("},
      "Newer":{"Version":1,"Size":1,"MD5":"00"},
      "Gone":{"Version":1,"Size":1,"MD5":"00"}}})");
  WriteFile(Download("Same"), "same");
  WriteFile(Download("Newer"), "old");
  WriteFile(Download("Gone"), "old");
  manager_->Init(101, true);
  files["http://cdn.test/Newer/2"] = "new";
  files["http://cdn.test/UI_!_GameBoard/1"] = "board";
  const std::string md5New = MD5Util::GetMD5("new");
  const std::string md5Board = MD5Util::GetMD5("board");
  // Same differs only in its MD5, and the version decides, so it isn't fetched. Three entries
  // carry names that can't be used as patch files: a path out of the folder, the index's temporary
  // file and another patch's temporary file.
  checkReplies.push_back(
      Reply(R"({"Type":2,"PatchVersion":2,"Info":"notes","URL":"http://cdn.test/{0}/{1}","Patches":{
      "Same":{"Version":2,"Size":1,"MD5":"ff"},
      "Newer":{"Version":2,"Size":1.5,"MD5":")" +
            md5New + R"("},
      "Gone":{"Version":2,"Size":9,"MD5":""},
      "../evil":{"Version":1,"Size":1,"MD5":"00"},
      ".patchIndex.part":{"Version":1,"Size":1,"MD5":"00"},
      "Newer.part":{"Version":1,"Size":1,"MD5":"00"},
      "UI_!_GameBoard":{"Version":1,"Size":0.5,"MD5":")" +
            md5Board + R"("}}})"));
  Check();
  // The total counts Same although it won't be fetched. It leaves out Gone's 9, because an empty
  // MD5 marks a deletion, and the entries with refused names.
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"patch:notes:30"}));  // 1 + 1.5 + 0.5

  manager_->GotoPatchUpdate();
  Frames();
  // Gone is handled without a request, and the rest are fetched in the order of the offer with
  // name and version filled in.
  EXPECT_EQ(downloads, (std::vector<std::string>{"http://cdn.test/Newer/2",
                                                 "http://cdn.test/UI_!_GameBoard/1"}));
  EXPECT_EQ(ReadFile(Download("Newer")), "new");
  EXPECT_EQ(ReadFile(Download("UI_!_GameBoard")), "board");
  EXPECT_EQ(ReadFile(Download("Same")), "same");
  EXPECT_FALSE(fs::exists(Download("Gone")));
  EXPECT_FALSE(fs::exists(root_ / "evil"));
  // The folder is read again once for the whole round, not once per file.
  EXPECT_EQ(folderRereads, 1);
  EXPECT_EQ(manager_->PatchVersionCode(), 2);
  // The first call is the offer checked above. Deletions count as steps too, which makes the total
  // three with only two downloads.
  EXPECT_EQ(std::vector<std::string>(listener.calls.begin() + 1, listener.calls.end()),
            (std::vector<std::string>{"done:Newer:1/3", "done:Gone:2/3", "done:UI_!_GameBoard:3/3",
                                      "finish"}));
  ASSERT_EQ(checks.size(), 2u);  // the finished download asks again at once
  // The patch version from the offer is already in use for the next check. No reply is queued for
  // it, so the calls stop at "finish".
  EXPECT_EQ(checks[1], R"({"version":101,"patchVersion":2,"appId":"xq"})");

  // The local index on disk now names the downloads and belongs to this version.
  const auto stored = JObject::Parse(*DESUtil::DefaultDecrypt(ReadFile(Download(".patchIndex"))));
  EXPECT_EQ((*stored)["Version"]->AsInt(), 101);
  EXPECT_EQ((*stored)["Patches"]["UI_!_GameBoard"]["MD5"]->AsString(), md5Board);
  // A deletion stays in the index as an entry with an empty MD5 instead of vanishing from it.
  EXPECT_EQ((*stored)["Patches"]["Gone"]["MD5"]->AsString(), "");
}

// The service answers every check alike. A round that changes something is verified by a
// check at once; one that changes nothing ends the checks.
TEST_F(UpdateManagerTest, OnlyARoundThatChangedSomethingIsCheckedAgain) {
  // The same text goes into the local index and the offers, so these entries can't differ by
  // accident. It includes a deletion, which alone must not count as a change.
  const std::string same = R"("Same":{"Version":2,"Size":1,"MD5":")" + MD5Util::GetMD5("same") +
                           R"("},"Dropped":{"Version":1,"Size":0,"MD5":""})";
  const struct {
    const char* name;
    std::string offered;  // "P" of every check's answer
    size_t checks;
  } cases[] = {
      {"what the client has", R"({"Type":2,"PatchVersion":4,"Patches":{)" + same + "}}", 1},
      {"a newer patch version", R"({"Type":2,"PatchVersion":5,"Patches":{)" + same + "}}", 2},
      {"a new file",
       R"({"Type":2,"PatchVersion":4,"URL":"http://cdn.test/{0}","Patches":{)" + same +
           R"(,"New":{"Version":1,"Size":1,"MD5":")" + MD5Util::GetMD5("new") + R"("}}})",
       2},
  };
  files["http://cdn.test/New"] = "new";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteLocalIndex(R"({"Version":101,"PatchVersion":4,"URL":"","Patches":{)" + same + "}}");
    // Removes what another case may have downloaded, so that "a new file" is really new.
    fs::remove(Download("New"));
    WriteFile(Download("Same"), "same");
    // Dated back, so that a rewrite with the same content still shows.
    const auto stored = fs::file_time_type::clock::now() - std::chrono::hours(24);
    // Set after the index is written and before Init, so a later time can only come from the
    // manager.
    fs::last_write_time(Download(".patchIndex"), stored);
    auto log = std::make_shared<rt::CaptureSink>();
    // The previous sink is kept and put back after the rounds, before the checks below read the
    // captured lines.
    const auto previousSink = rt::Log::SetSink(log);
    listener.calls.clear();
    checks.clear();
    // More replies than a correct run uses, so that checks which fail to stop show up as a wrong
    // count and not as a pending request.
    checkReplies.assign(10, Reply(c.offered));
    manager_->Init(101, true);
    Check();
    // As the root menu does: every patch list found is fetched at once.
    for (int round = 0; round < 10 && listener.calls.back().starts_with("patch:"); ++round) {
      manager_->GotoPatchUpdate();
      Frames();
    }
    rt::Log::SetSink(previousSink);
    // With the newer patch version, the first round stores 5 in place of 4. The second check then
    // offers nothing that differs, so the count is 2. The unchanged offer ends after 1.
    EXPECT_EQ(checks.size(), c.checks);
    EXPECT_EQ(listener.calls.back(), "finish");
    int stops = 0;
    for (const auto& line : log->Lines())
      stops += line.text.find("no further update check") != std::string::npos;
    // The log line must appear once per run, whether the first round changed something or not.
    EXPECT_EQ(stops, 1);
    if (c.checks == 1) {
      // A round without changes must leave the index file alone, even if the content would be the
      // same.
      EXPECT_EQ(fs::last_write_time(Download(".patchIndex")), stored) << "rewritten";
    }
  }
}

TEST_F(UpdateManagerTest, DownloadWithWrongMd5FailsThatPatchAndWritesNothing) {
  manager_->Init(101, true);
  files["http://cdn.test/Data"] = "tampered";
  // Data comes first and its content doesn't match its MD5. Later is there to show that the loop
  // doesn't go on to it.
  checkReplies.push_back(Reply(R"({"Type":2,"URL":"http://cdn.test/{0}","Patches":{
      "Data":{"Version":1,"Size":1,"MD5":")" +
                               MD5Util::GetMD5("genuine") + R"("},
      "Later":{"Version":1,"Size":1,"MD5":"00"}}})"));
  Check();
  manager_->GotoPatchUpdate();
  Frames();
  EXPECT_EQ(listener.calls.back(), "fail:MD5 mismatch: Data");
  EXPECT_FALSE(fs::exists(Download("Data")));
  EXPECT_EQ(downloads.size(), 1u);  // the loop stops at the failure
}

TEST_F(UpdateManagerTest, DeletionNeedsNoRequest) {
  manager_->Init(101, true);
  WriteFile(Download("Old"), "x");
  // An entry without an MD5 is a deletion. Size and Info are missing too and read as 0 and empty,
  // hence "patch::0".
  checkReplies.push_back(
      Reply(R"({"Type":2,"URL":"http://cdn.test/{0}","Patches":{"Old":{"Version":1}}})"));
  Check();
  manager_->GotoPatchUpdate();
  Frames();
  EXPECT_TRUE(downloads.empty());
  EXPECT_FALSE(fs::exists(Download("Old")));
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"patch::0", "done:Old:1/1", "finish"}));
}

TEST_F(UpdateManagerTest, VerificationReportsBrokenFilesAndRefetchesThem) {
  // One entry for each result of a verification: intact, altered, absent, and deleted in the index
  // but still on disk.
  WriteLocalIndex(R"({"Version":101,"PatchVersion":3,"URL":"","Patches":{
      "Good":{"Version":1,"Size":1,"MD5":")" +
                  MD5Util::GetMD5("good") + R"("},
      "Changed":{"Version":1,"Size":2,"MD5":")" +
                  MD5Util::GetMD5("changed") + R"("},
      "Missing":{"Version":1,"Size":4,"MD5":")" +
                  MD5Util::GetMD5("missing") + R"("},
      "Deleted":{"Version":1,"Size":8,"MD5":""}}})");
  WriteFile(Download("Good"), "good");
  WriteFile(Download("Changed"), "edited by hand");
  WriteFile(Download("Deleted"), "still here");
  manager_->Init(101, true);
  // Type 0 offers no patches, so what has to be repaired comes from the local index. Only the
  // download address is taken from the reply.
  checkReplies.push_back(Reply(
      R"({"Type":0,"PatchVersion":3,"Info":"fix","URL":"http://cdn.test/{0}","Patches":{}})"));
  Check();
  // The repair list is reported before the failure. Its size is 2 + 4, recorded as 60: the intact
  // file isn't in it, and the deletion's 8 counts nothing.
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"verify", "patch:fix:60", "verify-fail"}));

  files["http://cdn.test/Changed"] = "changed";
  files["http://cdn.test/Missing"] = "missing";
  // Queued for the check that follows the repair, which verifies the files again and this time
  // passes.
  checkReplies.push_back(Reply(R"({"Type":0,"PatchVersion":3})"));
  listener.calls.clear();
  manager_->GotoPatchUpdate();
  Frames();
  EXPECT_EQ(downloads,
            (std::vector<std::string>{"http://cdn.test/Changed", "http://cdn.test/Missing"}));
  EXPECT_FALSE(fs::exists(Download("Deleted")));
  EXPECT_EQ(listener.calls,
            (std::vector<std::string>{"done:Changed:1/3", "done:Missing:2/3", "done:Deleted:3/3",
                                      "finish", "verify", "verify-ok", "pass"}));
}

TEST_F(UpdateManagerTest, RefusalsErrorsAndMainPackage) {
  struct Case {
    FakeHttpBackend::Reply reply;
    std::string call;
  };
  // The type 7 reply is valid JSON with an unknown type and must reach the listener as no call at
  // all. The main package has to stay last, because the step after the loop opens its URL.
  const Case cases[] = {
      {{"", "Couldn't resolve host name"}, "error:Couldn't resolve host name"},
      {{R"({"E":"bad app"})", ""}, "error:bad app"},
      {{"<html>", ""}, "error:the update check reply is not a JSON object"},
      {{R"({"P":{"Type":7}})", ""}, ""},
      {Reply(R"({"Type":1,"Version":102,"Info":"new!","URL":"https://store.test/xq"})"),
       "main:new!"},
  };
  for (const Case& c : cases) {
    listener.calls.clear();
    checkReplies = {c.reply};
    // A new Init for each case, since one Init allows only one check.
    manager_->Init(101, true);
    Check();
    EXPECT_EQ(listener.calls,
              c.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call});
  }
  // Opens the address remembered from the last reply through the callback that stands in for the
  // browser.
  manager_->GoToMainUpdate();
  EXPECT_EQ(opened, (std::vector<std::string>{"https://store.test/xq"}));
}

TEST_F(UpdateManagerTest, ThrowingListenerIsLoggedAndTheFlowGoesOn) {
  // Throws at the start of the verification and at the final pass, on either side of the success
  // call that is counted.
  struct Thrower final : IUpdateListener {
    void OnPassUpdate() override { throw std::runtime_error("pass"); }
    void OnFindMainUpdate(const std::string&) override {}
    void OnFindPatchUpdate(const std::string&, float) override {}
    void OnPatchDownloadProgress(const std::string&, float, int, int) override {}
    void OnPatchDownloadFail(const std::string&) override {}
    void OnPatchDownloadFinish() override {}
    void OnVerifyStart() override { throw std::runtime_error("start"); }
    void OnVerifyFail() override {}
    void OnVerifySuccess() override { ++successes; }
    void OnError(const std::string&) override {}
    // Reaches 1 only if the exception from OnVerifyStart was caught and the flow went on.
    int successes = 0;
  } thrower;
  manager_->Init(101, true);
  checkReplies.push_back(Reply(R"({"Type":0})"));
  // The manager is given the address of a local object, so the frames must run before the test
  // returns. There is no local index, so the verification has no file to fault.
  manager_->CheckUpdate(kCheckUrl, nullptr, &thrower);
  // An exception that got through from either callback would leave this call and fail the test.
  Frames();
  EXPECT_EQ(thrower.successes, 1);
}

}  // namespace
}  // namespace xq
