// The account pass on the HTTP port: visitor accounts, user names and passwords, the pages,
// and the game-server login with its open id and token.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/account/pass_pages.h"
#include "tests/server/http_probe.h"
#include "tests/server/pass_client.h"
#include "tests/server/server_fixture.h"

namespace xq::test {
namespace {

// Drives the account routes of a running server with form posts and checks the JSON they answer,
// where code 0 is success and 1 a refusal with a message. The open id and token of a successful
// answer are then handed on to the game server's "User.Login" or to the user centre page. Accounts
// last for the whole of a test, so later steps build on earlier registrations. A repeated visitor
// login replaces the password and the token, which makes the order of the logins matter.
class AccountPassTest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    StartServer();
  }

  // A missing answer is reported but does not end the test: an empty object takes its place, so
  // that callers can go on indexing it and read the code as -1.
  JObjectPtr Post(const std::string& route, const std::map<std::string, std::string>& fields) {
    const JObjectPtr answer = PostForm(server_->HttpPort(), "/ucenter/user/" + route, fields);
    EXPECT_TRUE(answer) << route;
    return answer ? answer : JObject::New();
  }

  // The device id alone decides the account: the same id leads back to the same visitor, another
  // id to another one.
  JObjectPtr Visitor(const std::string& device) {
    return Post("login_with_visitor", PassFields(device));
  }

  // The device id is "dev" for whatever name is given, so the name and not the device has to pick
  // the account.
  JObjectPtr NameLogin(const std::string& name, const std::string& password) {
    return Post("login_with_username", PassFields("dev", {{"username", name}, {"pwd", password}}));
  }

  JObjectPtr Register(const std::string& name, const std::string& password) {
    return Post("register_with_username",
                PassFields("dev", {{"username", name}, {"pwd", password}}));
  }

  // "User.Login" with the login data of an account-pass answer's "data".
  JObjectPtr GameLogin(const JObjectPtr& data, const std::string& appId = "xiangqi-desktop") {
    // A member missing from `data` is sent as an empty string, which leaves the refusal to the
    // server. `appId` can differ from the app the account pass was asked with, to try a token
    // under a foreign app.
    const JObjectPtr login = JObject::New();
    login->Add("type", "kavo");
    login->Add("appid", appId);
    login->Add("openid", data["open_id"]->OptString(""));
    login->Add("token", data["token"]->OptString(""));
    const JObjectPtr params = JObject::New();
    params->Add("data", login);
    return Connect()->Call("User.Login", params);
  }

  // "<code> <msg>" of an answer.
  static std::string Outcome(const JObjectPtr& answer) {
    // A success without a message comes out as "0 " with the blank kept, and an answer without a
    // code as "-1 ".
    return std::to_string(answer["code"]->OptInt(-1)) + " " + answer["msg"]->OptString("");
  }

  // Whether any line the server logged holds `text`.
  bool Logged(const std::string& text) const {
    // Searches for a substring, so a secret is also found in the middle of a logged address or
    // JSON text.
    for (const rt::LogLine& line : log_->Lines())
      if (line.text.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(AccountPassTest, AVisitorKeepsItsAccountAndGetsAFreshPasswordAndTokenEachTime) {
  const JObjectPtr first = Visitor("device-1");
  // Stops here on a refusal, because everything below reads the members of "data".
  ASSERT_EQ(first["code"]->OptInt(-1), 0) << first->ToString();
  const JObjectPtr data = first["data"]->AsObject();
  // The keys are compared as a list, so their order in the answer counts as well as their names.
  EXPECT_EQ(data->Keys(),
            (std::vector<std::string>{"username", "password", "open_id", "token", "id_card1"}));
  // False because no identity card has been bound to this new account.
  EXPECT_FALSE(data["id_card1"]->AsBool());

  // The second login of the same device must find the account again, while its password and token
  // are made anew.
  const JObjectPtr again = Visitor("device-1")["data"]->AsObject();
  EXPECT_EQ(again["username"]->AsString(), data["username"]->AsString());
  EXPECT_EQ(again["open_id"]->AsString(), data["open_id"]->AsString());
  EXPECT_NE(again["password"]->AsString(), data["password"]->AsString());
  EXPECT_NE(again["token"]->AsString(), data["token"]->AsString());
  EXPECT_NE(Visitor("device-2")["data"]["open_id"]->AsString(), data["open_id"]->AsString());

  // The generated name and the newest password log in, as the client's automatic login does;
  // the replaced password no longer does.
  const std::string name = data["username"]->AsString();
  // Uses the password of the second answer; the one of the first answer was replaced by that login
  // and is tried next.
  EXPECT_EQ(NameLogin(name, again["password"]->AsString())["code"]->OptInt(-1), 0);
  EXPECT_EQ(Outcome(NameLogin(name, data["password"]->AsString())), "1 用户名或密码错误");
}

TEST_F(AccountPassTest, RegistrationFollowsTheClientsRulesAndLoginEchoesTheCredentials) {
  // Names take 6 to 16 letters, digits or underscores, and passwords 6 to 16 characters of their
  // own set. The range "=" to "_" is 0x3D to 0x5F in ASCII: the backtick at 0x60 falls just past
  // it and "-" at 0x2D lies before it. The six Chinese characters have an allowed count but are no
  // allowed characters.
  const struct {
    const char* name;
    const char* password;
    bool accepted;
  } cases[] = {
      {"abc_12", "secret", true},                    // 6 characters each
      {"ABCDEFGHIJKLMNOP", "a+=>?@[]^_.,<b", true},  // 16; the "=" to "_" range and the others
      {"abc12", "secret", false},                    // 5
      {"abcdefghijklmnopq", "secret", false},        // 17
      {"abc-12", "secret", false},
      {"abc 12", "secret", false},
      {"棋手棋手棋手", "secret", false},
      {"player", "short", false},
      {"player", "has-dash", false},  // "-" is the range, not a character of its own
      {"player", "has space", false},
      {"player", "seventeen_chars_x", false},
      {"player", "back`tick", false},
  };
  // The accepted names stay registered after the loop, and the checks below need "abc_12" from the
  // first case.
  for (const auto& c : cases) {
    const JObjectPtr answer = Register(c.name, c.password);
    EXPECT_EQ(answer["code"]->OptInt(-1), c.accepted ? 0 : 1) << c.name << " " << c.password;
    if (!c.accepted) {
      // The wording of these refusals is left open; they only have to give some message.
      EXPECT_FALSE(answer["msg"]->OptString("").empty()) << c.name;
    } else {
      EXPECT_EQ(answer["data"]["username"]->AsString(), c.name);
      EXPECT_EQ(answer["data"]["password"]->AsString(), c.password);
    }
  }
  // The name is taken even though the password differs, and the refused attempt must not change
  // the stored one: the login below still uses "secret".
  EXPECT_EQ(Outcome(Register("abc_12", "another")), "1 用户名已被注册");

  const JObjectPtr login = NameLogin("abc_12", "secret");
  ASSERT_EQ(login["code"]->OptInt(-1), 0);
  EXPECT_EQ(login["data"]["username"]->AsString(), "abc_12");
  EXPECT_EQ(login["data"]["password"]->AsString(), "secret");
  // Names and passwords are compared with regard to case. An unknown name gets the same message as
  // a wrong password, so the answer does not tell which names exist.
  for (const auto& [name, password] : std::vector<std::pair<std::string, std::string>>{
           {"abc_12", "Secret"}, {"ABC_12", "secret"}, {"nobody", "secret"}})
    EXPECT_EQ(NameLogin(name, password)["msg"]->OptString(""), "用户名或密码错误") << name;
}

TEST_F(AccountPassTest, BadFormsAreRefusedWithTheirReason) {
  // Each case spoils one thing in a form and expects the message for just that field. The fields
  // given to PassFields join its standard ones or replace them, as "version" does here.
  const struct {
    const char* route;
    std::map<std::string, std::string> fields;
    const char* msg;
  } cases[] = {
      {"login_with_visitor",
       {{"appid", "other"}, {"device", "d"}, {"version", "1000000"}},
       "未知的应用"},
      {"login_with_visitor", {{"device", "d"}, {"version", "1000000"}}, "参数错误: appid"},
      {"login_with_visitor", PassFields(""), "参数错误: device"},
      {"login_with_visitor", PassFields("d", {{"version", "1.0"}}), "参数错误: version"},
      {"login_with_username", PassFields("d", {{"username", "abc_12"}}), "参数错误: pwd"},
      {"login_with_username", PassFields("d", {{"pwd", "secret"}}), "参数错误: username"},
      {"register_with_username", PassFields("d", {{"pwd", "secret"}}), "参数错误: username"},
      {"bind_card", {{"cardname", "张三"}, {"cardid", "110101199003074514"}}, "参数错误: token"},
      {"bind_card",
       {{"cardname", "张三"}, {"cardid", "110101199003074514"}, {"token", "0f"}},
       "登录已失效，请重新登录"},
  };
  for (const auto& c : cases) {
    const JObjectPtr answer = Post(c.route, c.fields);
    EXPECT_EQ(answer["code"]->OptInt(-1), 1) << c.route << " " << c.msg;
    EXPECT_EQ(answer["msg"]->OptString(""), c.msg) << c.route;
  }
  const uint16_t port = server_->HttpPort();
  // "%zz" is no valid escape, so the form as a whole is refused and no single parameter is named.
  EXPECT_EQ(Outcome(JObject::Parse(
                HttpRequest(port, "POST", "/ucenter/user/login_with_visitor", "appid=%zz").body)),
            "1 请求格式错误");
  // The login routes take POST; a GET is turned away by its HTTP status, unlike the refusals above
  // that come as JSON.
  EXPECT_EQ(HttpRequest(port, "GET", "/ucenter/user/login_with_visitor").status, 405u);
}

TEST_F(AccountPassTest, TheGameServerTakesTheNewestTokenOfAnOpenId) {
  const JObjectPtr data = Visitor("device-1")["data"]->AsObject();
  const JObjectPtr first = GameLogin(data);
  ASSERT_TRUE(first["P"]->IsObject()) << first->ToString();
  // Kept to show that later logins with a newer token reach the same player.
  const int64_t player = first["P"]["id"]->AsLong();
  EXPECT_TRUE(first["P"]["newAccount"]->AsBool());

  // A failed login comes between the two visitor logins and must not get in the way of the second.
  const JObjectPtr newer = NameLogin(data["username"]->AsString(), "wrong");
  ASSERT_EQ(newer["code"]->OptInt(-1), 1);
  // This login replaces the token in `data`, which from here on serves as the outdated one.
  const JObjectPtr fresh = Visitor("device-1")["data"]->AsObject();
  const JObjectPtr second = GameLogin(fresh);
  ASSERT_TRUE(second["P"]->IsObject()) << second->ToString();
  EXPECT_EQ(second["P"]["id"]->AsLong(), player);
  // The player was made by the first game login, so the second one finds it.
  EXPECT_FALSE(second["P"]["newAccount"]->AsBool());

  // A replaced token, another app's id, a made-up open id or an empty token are refused.
  const JObjectPtr forged = data->Copy()->AsObject();
  forged->Set("open_id", JToken::Create("0123456789abcdef0123456789abcdef"));
  const JObjectPtr emptyToken = fresh->Copy()->AsObject();
  emptyToken->Set("token", JToken::Create(""));
  // The pair of `fresh` and "other-app" carries a token that was accepted above, so its refusal
  // comes from the app id. All four get the same message, whatever was wrong.
  for (const auto& [login, appId] :
       std::vector<std::pair<JObjectPtr, std::string>>{{data, "xiangqi-desktop"},
                                                       {fresh, "other-app"},
                                                       {forged, "xiangqi-desktop"},
                                                       {emptyToken, "xiangqi-desktop"}})
    EXPECT_EQ(GameLogin(login, appId)["E"]->OptString(""), "登录已失效，请重新登录")
        << login->ToString() << " " << appId;

  // A registered account is a player of its own.
  const JObjectPtr registered = Register("player_2", "secret")["data"]->AsObject();
  const JObjectPtr other = GameLogin(registered);
  ASSERT_TRUE(other["P"]->IsObject()) << other->ToString();
  EXPECT_NE(other["P"]["id"]->AsLong(), player);
}

TEST_F(AccountPassTest, TheLogNeverHoldsPasswordsTokensOrDeviceIds) {
  const JObjectPtr visitor = Visitor("secret-device-77")["data"]->AsObject();
  const JObjectPtr registered = Register("logged_1", "pw_Never_Logged")["data"]->AsObject();
  // A wrong guess is often close to the real password, so it must stay out of the log as well.
  NameLogin("logged_1", "pw_Wrong_Guess");
  const JObjectPtr login = NameLogin("logged_1", "pw_Never_Logged")["data"]->AsObject();
  GameLogin(visitor);
  // The token travels in the address of a GET here, so a log line with the full address would give
  // it away.
  const std::string centre = "/user/my.html?data={\"openid\":\"" + login["open_id"]->AsString() +
                             "\",\"token\":\"" + login["token"]->AsString() + "\"}";
  EXPECT_EQ(HttpRequest(server_->HttpPort(), "GET", centre).status, 200u);

  // These two show that the requests and the user name do reach the log; without them an empty log
  // would pass the checks below.
  EXPECT_TRUE(Logged("/ucenter/user/login_with_username"));
  EXPECT_TRUE(Logged("logged_1"));
  // The std::string wrappers give all the elements one type, which the braced list needs. The
  // tokens of the registration and of the later login are both looked for.
  for (const std::string& secret :
       {std::string("secret-device-77"), std::string("pw_Never_Logged"),
        std::string("pw_Wrong_Guess"), visitor["password"]->AsString(),
        visitor["token"]->AsString(), registered["token"]->AsString(), login["token"]->AsString()})
    EXPECT_FALSE(Logged(secret)) << secret;
}

TEST_F(AccountPassTest, PagesAndTheUserCentreOfTheNewestToken) {
  const uint16_t port = server_->HttpPort();
  // These pages are fetched without any login data.
  for (const char* page : {"/ucenter/user/reset_password.html", "/ucenter/user/license.html",
                           "/ucenter/user/privacy.html"}) {
    const HttpResult got = HttpRequest(port, "GET", page);
    EXPECT_EQ(got.status, 200u) << page;
    EXPECT_NE(got.body.find("<html"), std::string::npos) << page;
  }
  const JObjectPtr data = Register("centre_1", "secret")["data"]->AsObject();
  // Builds the address with the JSON either raw or percent-encoded. FormBody is given an empty
  // name, so its result starts with "=", and substr(1) leaves only the encoded value.
  const auto centre = [&](const std::string& token, bool escaped) {
    const std::string json = R"({"appid":"xiangqi-desktop","device":"d","openid":")" +
                             data["open_id"]->AsString() + R"(","token":")" + token +
                             R"(","username":"centre_1","redirect":false})";
    return HttpRequest(port, "GET",
                       "/user/my.html?data=" + (escaped ? FormBody({{"", json}}).substr(1) : json));
  };
  for (const bool escaped : {false, true}) {
    const HttpResult page = centre(data["token"]->AsString(), escaped);
    EXPECT_EQ(page.status, 200u);
    // The angle brackets make sure that the name stands as the text of an element and not merely
    // somewhere in the page.
    EXPECT_NE(page.body.find(">centre_1<"), std::string::npos) << page.body;
  }
  // A wrong token, data that is no JSON and no data at all are refused alike with 403.
  EXPECT_EQ(centre("00ff", false).status, 403u);
  EXPECT_EQ(HttpRequest(port, "GET", "/user/my.html?data=nonsense").status, 403u);
  EXPECT_EQ(HttpRequest(port, "GET", "/user/my.html").status, 403u);

  // Covers the five characters that matter in HTML text and attributes. The "&" of the input must
  // be escaped once, and those of the entities must not be escaped again.
  EXPECT_EQ(server::HtmlEscaped(R"(<a href="x">'Tom' & co</a>)"),
            "&lt;a href=&quot;x&quot;&gt;&#39;Tom&#39; &amp; co&lt;/a&gt;");
}

}  // namespace
}  // namespace xq::test
