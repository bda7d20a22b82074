/*
 * Runs a desktop host over a throwaway folder with a clock that moves when a test sets it. The
 * constructor makes the folder, builds options around it and passes them to Make, which starts the
 * host and registers a recording proxy over the bridge. Call and AdvanceTo wait for the host to go
 * idle, so a test can read the proxy straight afterwards.
 */
#include "tests/host/host_fixture.h"

#include <unistd.h>

#include <fstream>
#include <stdexcept>

namespace xq::testing {

HostFixture::HostFixture(const std::string& script, bool openPages) {
  // mkdtemp overwrites the six X characters in place, so the pattern has to be a mutable string.
  std::string pattern = (std::filesystem::temp_directory_path() / "host-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  folder = pattern;
  DesktopHostOptions options = Options(script);
  options.openPages = openPages;
  Make(std::move(options));
}

HostFixture::~HostFixture() {
  // The host goes first: its clock and page callbacks capture this fixture, and its data folder is
  // about to be deleted.
  host_.reset();
  std::error_code ignored;
  // The error_code overload reports failure without throwing, which a destructor must not do.
  std::filesystem::remove_all(folder, ignored);
}

DesktopHostOptions HostFixture::Options(const std::string& script) {
  DesktopHostOptions options;
  options.dataFolder = folder;
  options.clock = [this] { return now.load(); };
  options.openPage = [this](const std::string& url) { opened.push_back(url); };
  if (!script.empty()) {
    const std::filesystem::path file = folder / "script.json";
    std::ofstream(file) << script;
    options.scriptFile = file;
  }
  return options;
}

void HostFixture::Make(DesktopHostOptions options) {
  // Destroying the old host first keeps two hosts made here from overlapping.
  host_.reset();
  host_ = std::make_unique<DesktopHost>(std::move(options));
  proxy = std::make_shared<RecordingProxy>(
      rt::HostText(Static("xiangqi.AppActivity", "getV", {int32_t{3}})), now);
  Call("setCallback", {std::static_pointer_cast<rt::HostCallbackProxy>(proxy)});
}

rt::HostValue HostFixture::Static(const std::string& className, const std::string& method,
                                  rt::HostArgs args) {
  const auto hostClass = rt::HostBridge::FindClass(className);
  if (!hostClass) throw std::runtime_error("no host class " + className);
  return hostClass->CallStatic(method, args);
}

rt::HostValue HostFixture::Call(const std::string& method, rt::HostArgs args) {
  const rt::HostValue ins = Static("DesktopNative", "ins", {});
  const auto result = std::get<std::shared_ptr<rt::HostObject>>(ins)->Call(method, args);
  host_->WaitIdle();
  return result;
}

void HostFixture::AdvanceTo(double seconds) {
  now = seconds;
  host_->WaitIdle();
}

}  // namespace xq::testing
