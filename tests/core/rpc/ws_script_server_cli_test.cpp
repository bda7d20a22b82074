// The command-line scripted server: it reports its port, answers by its script file and
// prints what it received.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "core/rpc/beast_web_socket.h"
#include "core/rpc/ws_client.h"
#include "tests/support/ws/test_pki.h"

namespace xq {
namespace {

using namespace std::chrono_literals;

struct PipeClose {
  // pclose waits for the child process to end, so the test finishes only after the server has
  // exited.
  void operator()(FILE* pipe) const { pclose(pipe); }
};

// Blocks until a whole line or the end of the output arrives. An empty string means end of output
// or a read error, and a line longer than 4095 characters would come back in pieces.
std::string ReadLine(FILE* pipe) {
  char buffer[4096];
  return std::fgets(buffer, sizeof buffer, pipe) ? std::string(buffer) : std::string();
}

TEST(WsScriptServerCli, AnswersByItsScriptAndPrintsTheFramesItReceives) {
  // Declared before the pipe, so it is destroyed after it: the script object outlives the server
  // process that was given its path.
  const test::TempTextFile script(R"({"lifetime": 3,
      "rules": {"Desk.Join": {"result": {"desk": 7}}}})");
  std::unique_ptr<FILE, PipeClose> pipe(
      popen((std::string(XQ_WS_SCRIPT_SERVER) + " " + script.path()).c_str(), "r"));
  ASSERT_TRUE(pipe);
  const std::string first = ReadLine(pipe.get());
  unsigned port = 0;
  ASSERT_EQ(std::sscanf(first.c_str(), "port %u", &port), 1) << first;

  BeastWebSocketFactory factory;
  const auto start = std::chrono::steady_clock::now();
  // The clock counts milliseconds from 1000, so the link never sees a time of zero.
  WsClient link(factory, [&] {
    return 1000 + std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start)
                      .count();
  });
  link.URL = "ws://127.0.0.1:" + std::to_string(port) + "/";
  link.Connect();
  int desk = 0;
  bool asked = false;
  // The link is driven by hand through Update. The two-second limit turns a missing reply into a
  // failed check on desk instead of an endless loop.
  while (desk == 0 && std::chrono::steady_clock::now() - start < 2s) {
    link.Update();
    if (link.IsConnected() && !asked) {
      asked = true;
      link.Req("Desk.Join", nullptr,
               [&](const RPCResp& resp) { desk = resp.Ret["desk"]->OptInt(-1); });
    }
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_EQ(desk, 7);
  const std::string received = ReadLine(pipe.get());
  EXPECT_NE(received.find(R"( 1 {"T":"Req","ID":1,"A":"Desk.Join"})"), std::string::npos)
      << received;

  // What it prints keeps credentials out, as a log does.
  link.Push("User.Login", JObject::Parse(R"({"udid":"dev-9","data":{"token":"tk-1"},"tv":1})"));
  // Update comes before the blocking read, to give the link a turn to send the push.
  link.Update();
  const std::string login = ReadLine(pipe.get());
  EXPECT_NE(login.find(R"("A":"User.Login","P":{"udid":"******","data":"******","tv":1})"),
            std::string::npos)
      << login;
}

}  // namespace
}  // namespace xq
