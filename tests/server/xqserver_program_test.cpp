// The xqserver program as a child process: start-up line, flags, signals, the folder lock,
// and a crash in the middle of logins.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <condition_variable>
#include <fstream>
#include <latch>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "tests/server/http_probe.h"
#include "tests/server/server_process.h"
#include "tests/support/files/temp_folder.h"
#include "tests/support/ws/ws_test_client.h"

namespace xq::test {
namespace {

using namespace std::chrono_literals;

// Runs the server program as a child process, talks to it over its ports and judges it by its exit
// status, its error output and the files it leaves. Both ports are passed as 0 so that the system
// picks free ones and servers can run side by side; the real numbers are then read from the
// ServerProcess. Expected statuses are 0 after SIGTERM or SIGINT, 1 when the start is refused, 2
// for bad flags and the negative signal number after a kill. Logs and the database are read only
// after Wait, when the process can no longer write to them.
std::vector<std::string> OnFreePorts(const TempFolder& folder) {
  return {"--data", folder.path().string(), "--port", "0", "--http-port", "0"};
}

TEST(XqserverProgram, PrintsItsAddressesAndEndsCleanlyOnEitherSignal) {
  // Each signal gets its own folder and process, because the server has ended by the time the next
  // round begins.
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    TempFolder folder;
    ServerProcess server(OnFreePorts(folder));
    ASSERT_TRUE(server.Started()) << server.Line();
    EXPECT_NE(server.WsPort(), 0);
    EXPECT_NE(server.HttpPort(), 0);
    WsTestClient client(server.WsPort());
    ASSERT_TRUE(client.Send(R"({"T":"Ping","P":1})"));
    EXPECT_EQ(client.Receive(), R"({"T":"Pong","P":1})");
    server.Signal(signal);
    EXPECT_EQ(server.Wait(), 0);
  }
}

TEST(XqserverProgram, BadFlagsPrintTheUsageAndExitWith2) {
  TempFolder folder;
  // The rows cover an unknown flag, a flag without its value, a port above 65535, a number with
  // trailing text, a negative port, empty paths and an argument that belongs to no flag.
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus", "1"},      {"--port"},     {"--port", "70000"}, {"--port", "12x"},
      {"--http-port", "-1"}, {"--data", ""}, {"--assets", ""},    {"stray"}};
  for (const auto& args : bad) {
    SCOPED_TRACE(args.front());
    ServerProcess server(args);
    EXPECT_FALSE(server.Started());
    EXPECT_EQ(server.Wait(), 2);
  }
}

TEST(XqserverProgram, AnAssetsFolderWithoutTheItemTableStopsTheStart) {
  TempFolder folder;
  std::vector<std::string> args = OnFreePorts(folder);
  args.insert(args.end(), {"--assets", (folder.path() / "nowhere").string()});
  const std::string errors = (folder.path() / "errors.txt").string();
  // The second argument names the file that receives the error output of the child, which is read
  // back below.
  ServerProcess server(args, errors);
  EXPECT_FALSE(server.Started());
  EXPECT_EQ(server.Wait(), 1);
  std::ifstream in(errors);
  std::stringstream text;
  text << in.rdbuf();
  // The message has to name the file that was not found, so that a wrong folder can be recognised
  // from the output.
  EXPECT_NE(text.str().find("Data.json"), std::string::npos) << text.str();
}

TEST(XqserverProgram, ASecondServerOnTheSameFolderRefusesToStart) {
  TempFolder folder;
  ServerProcess first(OnFreePorts(folder));
  ASSERT_TRUE(first.Started());
  // Each process gets its own free ports, so the folder is the one thing these two can clash over.
  // The third server starts in another folder while the first is still running, which confirms it.
  ServerProcess second(OnFreePorts(folder));
  EXPECT_FALSE(second.Started());
  EXPECT_EQ(second.Wait(), 1);
  TempFolder elsewhere;
  ServerProcess third(OnFreePorts(elsewhere));
  EXPECT_TRUE(third.Started());
}

// A file that cannot be opened gives an empty string. A check that some text is absent therefore
// needs a second one that expected text is present, as the log test has.
std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(XqserverProgram, BadInputGetsErrorsAndItsLogHoldsNoTokenOrDeviceId) {
  TempFolder folder;
  const std::filesystem::path log = folder.path() / "stderr.txt";
  ServerProcess server(OnFreePorts(folder), log.string());
  ASSERT_TRUE(server.Started());
  WsTestClient client(server.WsPort());
  // The last row needs a connection without a login, so these rows have to run before the
  // User.Online call below.
  const std::pair<std::string, std::string> bad[] = {
      {"not json", "帧格式错误: 不是JSON对象"},
      {"[1]", "帧格式错误: 不是JSON对象"},
      {R"({"T":"Req","A":"User.Online"})", "帧格式错误: ID"},
      {R"({"T":"Req","ID":2,"A":"User.Online","P":{"udid":5}})", "参数错误: udid"},
      {R"({"T":"Req","ID":3,"A":"TimeBox.Query"})", "请先登录"},
  };
  for (const auto& [text, error] : bad) {
    ASSERT_TRUE(client.Send(text));
    const JObjectPtr answer = client.ReceiveFrame();
    ASSERT_TRUE(answer) << text;
    EXPECT_EQ(answer["E"]->OptString(), error) << text;
  }
  const JObjectPtr login =
      client.Call("User.Online", JObject::Parse(R"({"udid":"program-device-77"})"));
  ASSERT_TRUE(login);
  const std::string token = login["P"]["token"]->AsString();

  WsTestClient big(server.WsPort());
  // One MiB of spaces holds no JSON at all, but it is the size that decides: the connection is
  // closed with 1009 and gets no frame error.
  big.Send(std::string(1 << 20, ' '));
  EXPECT_EQ(big.Receive(), std::nullopt);
  EXPECT_EQ(big.CloseCode(), 1009);
  // The first client is still connected and logged in after the other one was closed.
  EXPECT_TRUE(client.Call("TimeBox.Query")["E"]->IsNone());
  EXPECT_EQ(HttpRequest(server.HttpPort(), "GET", "/no/such/path").status, 404u);

  server.Signal(SIGTERM);
  ASSERT_EQ(server.Wait(), 0);
  const std::string text = FileText(log);
  EXPECT_NE(text.find("User.Online"), std::string::npos) << text;
  EXPECT_EQ(text.find("program-device-77"), std::string::npos) << text;
  EXPECT_EQ(text.find(token), std::string::npos) << text;
}

TEST(XqserverProgram, TheSettingsFileSetsTheLimits) {
  TempFolder folder;
  const std::filesystem::path settings = folder.path() / "settings.json";
  // The stream is a temporary that is flushed and closed at the end of the statement, so the file
  // is complete before the program reads it.
  std::ofstream(settings) << R"({"maxFrameBytes": 100})";
  std::vector<std::string> args = OnFreePorts(folder);
  args.insert(args.end(), {"--settings", settings.string()});
  ServerProcess server(args);
  ASSERT_TRUE(server.Started());
  WsTestClient client(server.WsPort());
  // The frame is 119 bytes long: 17 before the value, 100 for the value and 2 after it. That is
  // over the limit of 100 from the file, though far below the one MiB used in the tests of the
  // default limit.
  client.Send(R"({"T":"Ping","P":")" + std::string(100, 'x') + "\"}");
  EXPECT_EQ(client.Receive(), std::nullopt);
  EXPECT_EQ(client.CloseCode(), 1009);

  std::ofstream(settings) << R"({"maxFrameBytes": "big"})";
  ServerProcess refused(args);
  EXPECT_FALSE(refused.Started());
  EXPECT_EQ(refused.Wait(), 1);
}

// The first column of the first row of constant SQL, as text ("no row" when none).
std::string QueryText(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return "cannot open";
  sqlite3_stmt* query = nullptr;
  // If the SQL cannot be prepared, query stays null. The step then does not return a row and the
  // result remains "no row", while finalizing a null statement does nothing.
  sqlite3_prepare_v2(db, sql, -1, &query, nullptr);
  std::string result = "no row";
  // The column text belongs to the statement, so it is copied into result before sqlite3_finalize
  // releases it.
  if (sqlite3_step(query) == SQLITE_ROW)
    result = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
  sqlite3_finalize(query);
  sqlite3_close(db);
  return result;
}

std::string IntegrityCheck(const std::filesystem::path& file) {
  return QueryText(file, "PRAGMA integrity_check");
}

TEST(XqserverProgram, AKillDuringLoginsLosesNoAnsweredLogin) {
  constexpr int kDevices = 50;
  TempFolder folder;
  struct Login {
    int64_t id = 0;
    std::string token;
  };
  // There is one slot for each device, found by its index. A slot whose token is still empty after
  // the kill belongs to a login that never got its answer.
  std::vector<Login> answered(kDevices);
  {
    ServerProcess server(OnFreePorts(folder));
    ASSERT_TRUE(server.Started());
    std::mutex mutex;
    std::condition_variable changed;
    int answers = 0;
    std::latch connected(kDevices);  // every login is under way before the first answer
    std::vector<std::thread> devices;
    for (int i = 0; i < kDevices; ++i) {
      // The index is captured by value because the loop goes on changing it. Everything else is
      // captured by reference, so the threads must be joined before this scope ends.
      devices.emplace_back([&, i] {
        try {
          WsTestClient client(server.WsPort());
          connected.arrive_and_wait();
          const JObjectPtr reply = client.Call(
              "User.Online", JObject::Parse(R"({"udid":"crash-)" + std::to_string(i) + R"("})"));
          // A connection cut by the kill gives no usable reply. Such a login is not counted, as
          // its client was promised nothing.
          if (!reply || !reply["E"]->IsNone()) return;
          std::lock_guard lock(mutex);
          answered[i] = {reply["P"]["id"]->AsLong(), reply["P"]["token"]->AsString()};
          ++answers;
          changed.notify_all();
        } catch (const std::exception&) {
          ADD_FAILURE() << "device " << i << " could not connect";
          connected.count_down();
        }
      });
    }
    {
      std::unique_lock lock(mutex);
      // A quarter of 50 is 12 in integer division. The wait ends at the twelfth answer or after 10
      // seconds, so that the kill can strike while other logins are still open.
      changed.wait_for(lock, 10s, [&] { return answers >= kDevices / 4; });
    }
    server.Signal(SIGKILL);
    EXPECT_EQ(server.Wait(), -SIGKILL);
    // Joining comes before answered is read below, since that loop takes no lock.
    for (std::thread& device : devices) device.join();
  }
  int reconnected = 0;
  // The start on the same folder also shows that the lock of the killed process did not outlive
  // it.
  ServerProcess restarted(OnFreePorts(folder));
  ASSERT_TRUE(restarted.Started()) << restarted.Line();
  for (const Login& login : answered) {
    if (login.token.empty()) continue;
    WsTestClient client(restarted.WsPort());
    const JObjectPtr params = JObject::New();
    params->Add("id", login.id);
    params->Add("token", login.token);
    const JObjectPtr reply = client.Call("User.Reconnect", params);
    ASSERT_TRUE(reply);
    // An answered token must already have been stored when its reply went out, or this reconnect
    // would be refused.
    EXPECT_TRUE(reply["E"]->IsNone()) << reply->ToString();
    ++reconnected;
  }
  // If the wait above had timed out with few answers, the loop would have checked little or
  // nothing. This bound makes that a failure.
  EXPECT_GE(reconnected, kDevices / 4);
  restarted.Signal(SIGTERM);
  EXPECT_EQ(restarted.Wait(), 0);
  EXPECT_EQ(IntegrityCheck(folder.path() / "xqserver.db"), "ok");
}

}  // namespace
}  // namespace xq::test
