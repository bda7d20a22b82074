/*
 * Turns the update flow's callbacks into one ordered list of strings, so a test can compare a
 * whole run with a single equality check.
 */
#pragma once

#include <string>
#include <vector>

#include "framework/update/update_listener.h"

namespace xq::test {

// Writes down each listener call as a short line ("patch:<info>:<size x 10>", "done:<name>:
// <current>/<total>" for a finished patch, "fail:<error>", ...), in order.
class RecordingListener final : public IUpdateListener {
 public:
  void OnPassUpdate() override { calls.push_back("pass"); }
  void OnFindMainUpdate(const std::string& info) override { calls.push_back("main:" + info); }
  void OnFindPatchUpdate(const std::string& info, float size) override {
    // Scaling by ten and cutting off the rest keeps one decimal without printing a float: 1.5
    // becomes 15. Finer differences in size are lost.
    calls.push_back("patch:" + info + ":" + std::to_string(static_cast<int>(size * 10)));
  }
  void OnPatchDownloadProgress(const std::string& name, float progress, int current,
                               int total) override {
    // Reports below 1 are left out, since their number depends on how a transfer happens to be
    // split up.
    if (progress >= 1.0f)
      calls.push_back("done:" + name + ":" + std::to_string(current) + "/" + std::to_string(total));
  }
  void OnPatchDownloadFail(const std::string& error) override { calls.push_back("fail:" + error); }
  void OnPatchDownloadFinish() override { calls.push_back("finish"); }
  void OnVerifyStart() override { calls.push_back("verify"); }
  void OnVerifyFail() override { calls.push_back("verify-fail"); }
  void OnVerifySuccess() override { calls.push_back("verify-ok"); }
  void OnError(const std::string& error) override { calls.push_back("error:" + error); }

  // Public so that tests can clear it between rounds or add marks of their own.
  std::vector<std::string> calls;
};

}  // namespace xq::test
