// The house-advert service on the HTTP port: adverts in turn, the claims of each device, the
// pictures, and what it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "server/adverts/advert_catalogue.h"
#include "server/adverts/form_body.h"
#include "tests/server/http_probe.h"
#include "tests/server/server_fixture.h"
#include "tests/support/tool/run_tool.h"

namespace xq::test {
namespace {

// Asks a running server for adverts and claims their rewards over HTTP, comparing the replies with
// the catalogue loaded straight from disk. Here code 1 is success and 0 a refusal, and both come
// with HTTP status 200. The server keeps the turn of the adverts and the claims between requests,
// so the order of the requests within a test matters. Two tests need no server: one parses form
// bodies, the other runs the picture generator and compares its files with the catalogue.
class AdvertServiceTest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    StartServer();
  }

  // Gives null when the body is no JSON object, so callers assert the reply before they index it.
  JObjectPtr Post(const std::string& path, const std::string& form) {
    const HttpResult result = HttpRequest(server_->HttpPort(), "POST", path, form);
    EXPECT_EQ(result.status, 200u) << form;
    return JObject::OptParse(result.body, nullptr);
  }

  // The picture address must be absolute and point at this very server. The base is cut off,
  // because HttpRequest takes the port and the path separately.
  std::string Picture(const std::string& img) {
    const std::string base = "http://127.0.0.1:" + std::to_string(server_->HttpPort());
    EXPECT_EQ(img.rfind(base, 0), 0u) << img;
    const HttpResult got = HttpRequest(server_->HttpPort(), "GET", img.substr(base.size()));
    EXPECT_EQ(got.status, 200u);
    return got.body;
  }
};

TEST_F(AdvertServiceTest, AdvertsComeInTurnAndAClaimIsStoredOncePerDevice) {
  const auto catalogue = server::AdvertCatalogue::Load(XQ_SERVER_ADVERTS);
  const size_t count = catalogue.adverts.size();
  // With a single advert the first two replies could not differ, as is expected below.
  ASSERT_GE(count, 2u);
  std::vector<int> ids;
  // Asks once more than there are adverts. With three of them the fourth reply must show the first
  // advert again, so ids[3] equals ids[0].
  for (size_t i = 0; i <= count; ++i) {
    const JObjectPtr reply = Post("/api/Adv/get_adv", "app_id=xiangqi-desktop&udid=dev+1");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply["code"]->AsInt(), 1);
    const JObjectPtr data = reply["data"]->AsObject();
    EXPECT_EQ(data->Keys(), (std::vector<std::string>{"id", "type", "url", "img", "rewarded"}));
    EXPECT_FALSE(data["rewarded"]->AsBool());
    ids.push_back(data["id"]->AsInt());
    const server::HouseAdvert* advert = catalogue.Find(ids.back());
    // The next lines read through this pointer, so an id that is not in the catalogue has to end
    // the test here.
    ASSERT_NE(advert, nullptr);
    EXPECT_EQ(data["url"]->AsString(), advert->url);
    // Compares the bytes served with the bytes of the catalogue, not just their size.
    EXPECT_EQ(Picture(data["img"]->AsString()), advert->pictureBytes);
  }
  EXPECT_NE(ids[0], ids[1]);
  EXPECT_EQ(ids[0], ids[count]);

  const std::string claim = "app_id=xiangqi-desktop&udid=dev+1&adv_id=" + std::to_string(ids[0]);
  const JObjectPtr first = Post("/api/Adv/get_adv_reward", claim);
  // The whole text is compared, which fixes the order of the members and the empty message.
  EXPECT_EQ(first->ToString(), R"({"code":1,"msg":"","data":{"reward":true}})");
  // The same claim a second time is refused with a message.
  const JObjectPtr again = Post("/api/Adv/get_adv_reward", claim);
  EXPECT_EQ(again["code"]->AsInt(), 0);
  EXPECT_FALSE(again["msg"]->AsString().empty());

  // The claim marks that advert for that device only.
  for (size_t i = 0; i < count; ++i) {
    for (const char* device : {"dev+1", "dev+2"}) {
      const JObjectPtr data =
          Post("/api/Adv/get_adv", std::string("app_id=xiangqi-desktop&udid=") + device)["data"]
              ->AsObject();
      // The expected flag is worked out from the advert that came back, so the check does not rely
      // on which advert is next in turn for which device.
      const bool claimed = data["id"]->AsInt() == ids[0] && std::string(device) == "dev+1";
      EXPECT_EQ(data["rewarded"]->AsBool(), claimed) << device << " " << data["id"]->AsInt();
    }
  }
}

TEST_F(AdvertServiceTest, BadRequestsAreRefusedWithAMessage) {
  // Covers an unknown app, an empty or missing device, a broken escape, and an advert id that is
  // missing, empty, followed by a letter or not in the catalogue.
  const struct {
    const char* path;
    const char* form;
  } cases[] = {
      {"/api/Adv/get_adv", "app_id=other-app&udid=d"},
      {"/api/Adv/get_adv", "app_id=xiangqi-desktop&udid="},
      {"/api/Adv/get_adv", "app_id=xiangqi-desktop"},
      {"/api/Adv/get_adv", "app_id=xiangqi-desktop&udid=%zz"},
      {"/api/Adv/get_adv_reward", "app_id=xiangqi-desktop&udid=d"},
      {"/api/Adv/get_adv_reward", "app_id=xiangqi-desktop&udid=d&adv_id=1x"},
      {"/api/Adv/get_adv_reward", "app_id=xiangqi-desktop&udid=d&adv_id="},
      {"/api/Adv/get_adv_reward", "app_id=xiangqi-desktop&udid=d&adv_id=9999"},
      {"/api/Adv/get_adv_reward", "app_id=xiangqi-desktop&udid=&adv_id=1"},
      {"/api/Adv/get_adv_reward", "app_id=nobody&udid=d&adv_id=1"},
  };
  for (const auto& c : cases) {
    const JObjectPtr reply = Post(c.path, c.form);
    ASSERT_TRUE(reply) << c.form;
    EXPECT_EQ(reply["code"]->AsInt(), 0) << c.form;
    EXPECT_FALSE(reply["msg"]->AsString().empty()) << c.form;
  }
  // A GET gets a refusal in the JSON body here, not an HTTP error status.
  EXPECT_NE(HttpRequest(server_->HttpPort(), "GET", "/api/Adv/get_adv").body.find("\"code\":0"),
            std::string::npos);
  // The ".." would lead from the pictures to the catalogue file beside them, which must not be
  // served.
  EXPECT_EQ(HttpRequest(server_->HttpPort(), "GET", "/api/Adv/pictures/../adverts.json").status,
            404u);
  // Nothing was claimed by the refusals: the first real claim still counts.
  const JObjectPtr claim =
      Post("/api/Adv/get_adv_reward", "app_id=xiangqi-desktop&udid=d&adv_id=1");
  // Needs an advert with id 1 in the catalogue. The device "d" is the one the refused claims
  // named.
  EXPECT_EQ(claim["code"]->AsInt(), 1);
}

TEST(AdvertForm, DecodesEscapesAndBlanksAndRefusesBrokenEscapes) {
  // The second "a" replaces the first, the empty part between the two "&" is skipped, and "c"
  // without "=" gets an empty value. The three escaped bytes together are one character in UTF-8.
  const auto form = server::ParseFormBody("a=1+2&b=%E6%A3%8B&&c&a=3");
  ASSERT_TRUE(form);
  EXPECT_EQ(*form, (std::map<std::string, std::string>{{"a", "3"}, {"b", "棋"}, {"c", ""}}));
  // In turn: no digit after "%", only one digit, a letter that is no hex digit, and a broken
  // escape in a name instead of a value.
  for (const char* bad : {"a=%", "a=%4", "a=%G1", "%=1"}) {
    EXPECT_FALSE(server::ParseFormBody(bad)) << bad;
  }
}

TEST(AdvertPictures, TheGeneratorRemakesTheCommittedPictures) {
  const TempFolder out("xq-adverts");
  const ToolResult run = RunTool("/usr/bin/python3 " + ShellQuote(XQ_ART_TOOLS "/make_adverts.py") +
                                 " --out " + ShellQuote(out.path().string()));
  // Shows the tool's output on failure, since without its files nothing below can be compared.
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const auto catalogue = server::AdvertCatalogue::Load(XQ_SERVER_ADVERTS);
  std::vector<std::string> made, listed;
  for (const auto& entry : std::filesystem::directory_iterator(out.path()))
    made.push_back(entry.path().filename().string());
  for (const auto& advert : catalogue.adverts) listed.push_back(advert.picture);
  // A directory is listed in no fixed order, so both lists are sorted first. A file too many then
  // fails the comparison just as a missing one does.
  std::sort(made.begin(), made.end());
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(made, listed);
  // The pixels may differ with library versions; the size of each picture may not.
  for (const auto& advert : catalogue.adverts) {
    // The first 24 bytes are enough: a PNG file keeps its width and height in bytes 16 to 23, four
    // bytes each.
    const std::string header = advert.pictureBytes.substr(0, 24);
    std::ifstream in(out / advert.picture, std::ios::binary);
    // Starts out as zeros, so a file that cannot be read leaves a size of zero, which does not
    // match a real picture.
    std::string fresh(24, '\0');
    in.read(fresh.data(), 24);
    EXPECT_EQ(fresh.substr(16, 8), header.substr(16, 8)) << advert.picture;
  }
}

}  // namespace
}  // namespace xq::test
