// The program with the account pass against the stand-in server as a program of its own: the
// first run takes a visitor account through the panel and the next one logs in by itself; a new
// visitor binds a real name and plays.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "tests/server/server_process.h"
#include "tests/support/files/file_text.h"
#include "tests/support/files/temp_folder.h"
#include "tests/support/tool/client_args.h"
#include "tests/support/tool/run_tool.h"

namespace xq {
namespace {

using test::RunTool;
using test::ShellQuote;

constexpr const char* kStack = "Canvas/GameArea/SafeArea/ModMenu";
constexpr const char* kPanel = "Canvas/GameArea/SafeArea/ModMenu/Group/KVPass(Clone)";

class AccountPassEndToEnd : public ::testing::Test {
 protected:
  // The host turns the account pass on; `bindCard` asks new visitors for a real name.
  void HostConfig(bool bindCard) {
    temp.Write("host.json", std::string(R"({"answers": {"init": {"value": {"Config": {
                   "CanAutoLogin": true, "UseKavo": true, "TypeName": "desktop",
                   "KavoAppID": "xiangqi-desktop", "SupportQuit": true, "KVBindCard": )") +
                                (bindCard ? "true" : "false") + "}, \"LoginData\": null}}}}");
  }

  // One run of the program with `script`; its standard output (the dumps) is returned.
  test::ToolResult Run(const std::string& name, const std::string& script) {
    const auto file = temp.Write(name + ".rts", script);
    const std::string command =
        std::string("SDL_AUDIODRIVER=dummy ") + XQ_PROGRAM + " --headless --lang zh --data " +
        ShellQuote((temp.path() / "data").string()) + " " +
        test::ServerArgs(server.WsPort(), server.HttpPort()) + " --host-script " +
        ShellQuote((temp.path() / "host.json").string()) + " --script " +
        ShellQuote(file.string()) + " 2>>" + ShellQuote(clientLog().string());
    return RunTool(command);
  }
  std::filesystem::path clientLog() const { return temp.path() / "client.log"; }
  std::filesystem::path serverLog() const { return temp.path() / "server.log"; }

  test::TempFolder temp;
  test::ServerProcess server{
      {"--data", (temp.path() / "server").string(), "--port", "0", "--http-port", "0"},
      (temp.path() / "server.log").string()};
};

TEST_F(AccountPassEndToEnd, AVisitorOfThePanelLogsInByItselfOnTheNextRun) {
  ASSERT_TRUE(server.Started());
  HostConfig(false);
  const std::string first = std::string("wait-visible ") + kPanel + "/Panel/Login 10\n" + "click " +
                            kPanel + "/Panel/Login/VisitorBtn\n" +
                            "wait-log 已登录到服务器 20\n"
                            "step 10\n"
                            "dump " +
                            kStack + "\n";
  const auto one = Run("first", first);
  EXPECT_EQ(one.exitCode, 0) << one.out;
  EXPECT_NE(one.out.find("MainBoard(Clone) [MainBoard,"), std::string::npos) << one.out;
  EXPECT_EQ(one.out.find("KVPass(Clone)"), std::string::npos) << one.out;

  const std::string next =
      std::string("wait-log 已登录到服务器 20\n") + "step 10\n" + "dump " + kStack + "\n";
  const auto two = Run("next", next);
  EXPECT_EQ(two.exitCode, 0) << two.out;
  EXPECT_NE(two.out.find("MainBoard(Clone) [MainBoard,"), std::string::npos) << two.out;
  EXPECT_EQ(two.out.find("KVPass(Clone)"), std::string::npos) << two.out;

  const std::string served = test::FileText(serverLog());
  EXPECT_NE(served.find("HTTP /ucenter/user/login_with_visitor"), std::string::npos) << served;
  EXPECT_NE(served.find("HTTP /ucenter/user/login_with_username"), std::string::npos) << served;
  // Tokens are 32 hex digits and device ids UUIDs: neither shape stands in either log.
  for (const std::string& text : {test::FileText(clientLog()), served}) {
    EXPECT_FALSE(std::regex_search(text, std::regex("[0-9a-f]{32}"))) << text;
    EXPECT_FALSE(std::regex_search(text, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-"))) << text;
  }
}

TEST_F(AccountPassEndToEnd, ANewVisitorBindsARealNameAndPlays) {
  ASSERT_TRUE(server.Started());
  HostConfig(true);
  const std::string page = std::string(kPanel) + "/Panel/BindCard";
  const std::string script = std::string("wait-visible ") + kPanel + "/Panel/Login 10\n" +
                             "click " + kPanel + "/Panel/Login/VisitorBtn\n" + "wait-visible " +
                             page + " 10\n" + "type " + page + "/CardName 张三\n" + "type " + page +
                             "/CardID 11010519491231002x\n" + "click " + page + "/BindBtn\n" +
                             "wait-log 已登录到服务器 20\n"
                             "step 10\n"
                             "dump " +
                             kStack + "\n";
  const auto run = Run("bind", script);
  EXPECT_EQ(run.exitCode, 0) << run.out << test::FileText(clientLog());
  EXPECT_NE(run.out.find("MainBoard(Clone) [MainBoard,"), std::string::npos) << run.out;
  const std::string served = test::FileText(serverLog());
  EXPECT_NE(served.find("HTTP /auth/Check"), std::string::npos) << served;
  // The binding carries the name, the number and the token, and nothing else.
  EXPECT_NE(served.find(R"(HTTP /ucenter/user/bind_card {"cardid":"******","cardname":"******",)"
                        R"("token":"******"} -> code 0)"),
            std::string::npos)
      << served;
  for (const std::string& text : {test::FileText(clientLog()), served}) {
    EXPECT_EQ(text.find("11010519491231002x"), std::string::npos);
    EXPECT_EQ(text.find("张三"), std::string::npos);
  }
}

}  // namespace
}  // namespace xq
