/*
 * Runs a client against a scripted desktop host in step with the test world's frames. After a
 * frame the world's unscaled time is copied to the host's clock and the host's thread is waited
 * for, so delays in a script count in world time. Tests start the client, step or advance, then
 * read the host's journal.
 */
#include "tests/core/native/hosted_client.h"

#include <fstream>
#include <stdexcept>

#include "app/client_assembly.h"
#include "core/client/client.h"
#include "core/native/native_module.h"
#include "framework/storage/cipher_settings.h"
#include "runtime/core/time.h"
#include "tests/support/host/test_host_options.h"

namespace xq::testing {
HostedClient::HostedClient(const std::string& script, const std::string& data)
    : world_({.assets = XQ_NATIVE_TEST_ASSETS, .data = data}) {
  // Fixed keys for the tests, installed before a client can be started and taken away again by the
  // destructor.
  CipherSettings::Install(
      CipherSettings{{"0123456789abcdef", "fedcba9876543210"}, {"12345678", "87654321"}});
  host_ = std::make_unique<DesktopHost>(test::TestHostOptions(world_.dataPath(), script, now_));
  InstallClientAssembly();
}

HostedClient::~HostedClient() {
  host_.reset();
  CipherSettings::Install(std::nullopt);
}

void HostedClient::Start() {
  started_ = false;
  Client::Create()->Init([this] { started_ = true; });
}

void HostedClient::StartAndWait(int maxFrames) {
  Start();
  HostCatchesUp();
  for (int i = 0; i < maxFrames && !started_; ++i) Step();
  if (!started_) throw std::runtime_error("the client did not start");
}

void HostedClient::HostCatchesUp() {
  // The clock moves before the wait: the other way round, answers due by the new time would still
  // be unsent when the next frame begins.
  now_ = rt::Time::unscaledTime();
  host_->WaitIdle();
}

void HostedClient::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    host_->WaitIdle();  // what the calls since the last frame asked for, before this frame
    world_.Step();
    HostCatchesUp();
  }
}

void HostedClient::Advance(double seconds) {
  // Goes by whole frames, so it may end up to one frame past the asked time.
  const double end = rt::Time::unscaledTime() + seconds;
  while (rt::Time::unscaledTime() < end) Step();
}

Client& HostedClient::client() {
  return *Client::Ins();
}

NativeModule& HostedClient::native() {
  return *Client::Ins()->Native;
}

std::vector<JObjectPtr> HostedClient::Calls(std::string_view name) const {
  std::vector<JObjectPtr> calls;
  for (const JObjectPtr& entry : host_->Journal()) {
    if (entry["call"]->OptString() == name) calls.push_back(entry);
  }
  return calls;
}

std::vector<JObjectPtr> HostedClient::Answers(int32_t id) const {
  std::vector<JObjectPtr> answers;
  for (const JObjectPtr& entry : host_->Journal()) {
    // Entries without a callback are passed over before the id is read; -1, sent when no callback
    // was given, can be looked up too.
    if (!entry["callback"]->IsNone() && entry["callback"]->AsInt() == id) answers.push_back(entry);
  }
  return answers;
}

}  // namespace xq::testing
