// The stand-in game server's speed on 127.0.0.1: visitor logins a second (each a store
// transaction committed before its answer), and the round trip of a small request with 200
// connections open, as p50 and p99 in microseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "runtime/core/log.h"
#include "server/game_server.h"
#include "tests/support/ws/ws_test_client.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kConnections = 200;

class DropSink final : public rt::LogSink {
 public:
  void Write(const rt::LogLine&) override {}
};

// A server on free ports with a fresh data folder and 200 open connections.
struct OpenServer {
  OpenServer() {
    rt::Log::SetSink(std::make_shared<DropSink>());
    folder =
        std::filesystem::temp_directory_path() / ("xqserver_bench_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    xq::server::ServerOptions options;
    options.dataFolder = folder;
    options.wsPort = 0;
    options.httpPort = 0;
    options.settings.requestsPerSecond = 1e9;  // measure the server, not its rate rule
    options.settings.requestBurst = 1e9;
    server = std::make_unique<xq::server::GameServer>(options);
    server->Start();
    for (int i = 0; i < kConnections; ++i)
      clients.push_back(std::make_unique<xq::test::WsTestClient>(server->WsPort()));
  }
  ~OpenServer() {
    clients.clear();
    server.reset();
    std::filesystem::remove_all(folder);
    rt::Log::SetSink(nullptr);
  }

  std::filesystem::path folder;
  std::unique_ptr<xq::server::GameServer> server;
  std::vector<std::unique_ptr<xq::test::WsTestClient>> clients;
};

std::string OnlineFrame(int64_t device) {
  return R"({"T":"Req","ID":1,"A":"User.Online","P":{"udid":"bench-)" + std::to_string(device) +
         R"("}})";
}

// Each iteration: 200 new devices log in at once, one on each connection.
void BM_VisitorLogins(benchmark::State& state) {
  OpenServer open;
  int64_t device = 0;
  for (auto _ : state) {
    for (const auto& client : open.clients) client->Send(OnlineFrame(++device));
    for (const auto& client : open.clients) benchmark::DoNotOptimize(client->Receive());
  }
  state.SetItemsProcessed(state.iterations() * kConnections);
}
BENCHMARK(BM_VisitorLogins)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each iteration: one small request and its answer, on the next of the 200 connections.
void BM_RoundTripWith200Open(benchmark::State& state) {
  OpenServer open;
  int64_t device = 0;
  for (const auto& client : open.clients) {
    client->Send(OnlineFrame(++device));
    client->Receive();
  }
  std::vector<double> micros;
  size_t next = 0;
  for (auto _ : state) {
    xq::test::WsTestClient& client = *open.clients[next++ % open.clients.size()];
    const auto start = Clock::now();
    client.Send(R"({"T":"Req","ID":2,"A":"TimeBox.Query"})");
    benchmark::DoNotOptimize(client.Receive());
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  std::sort(micros.begin(), micros.end());
  if (!micros.empty()) {
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
  }
}
BENCHMARK(BM_RoundTripWith200Open)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
