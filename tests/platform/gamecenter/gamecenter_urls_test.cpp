#include "platform/gamecenter/gamecenter_urls.h"

#include <gtest/gtest.h>

namespace xq {
namespace {

TEST(PercentEncode, KeepsUnreservedAndEscapesTheRest) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"", ""},
      {"AZaz09-._~", "AZaz09-._~"},
      {"12345", "12345"},
      {"a b", "a%20b"},
      {"x&uid=1#frag?q", "x%26uid%3D1%23frag%3Fq"},
      {"a+b/c%", "a%2Bb%2Fc%25"},
      {"象", "%E8%B1%A1"},
  };
  for (const auto& c : cases) EXPECT_EQ(PercentEncode(c.in), c.out) << c.in;
}

TEST(ApiUrl, LowerCasesTheActionAndTurnsDotsIntoSlashes) {
  EXPECT_EQ(ApiUrl("https://gc.example", "Report.Upload"), "https://gc.example/api/report/upload");
  EXPECT_EQ(ApiUrl("https://gc.example", "Feedback.RedPoint"),
            "https://gc.example/api/feedback/redpoint");
  EXPECT_EQ(ApiUrl("http://127.0.0.1:9", "A.B.C"), "http://127.0.0.1:9/api/a/b/c");
}

TEST(PageUrl, JoinsEncodedParametersInOrder) {
  EXPECT_EQ(PageUrl("https://gc", "/feedback", {{"uid", "7"}}), "https://gc/feedback?uid=7");
  EXPECT_EQ(PageUrl("https://gc", "/share", {{"appId", "app 1"}, {"udid", "d&x=1"}}),
            "https://gc/share?appId=app%201&udid=d%26x%3D1");
  EXPECT_EQ(PageUrl("https://gc", "/bind", {}), "https://gc/bind");
}

}  // namespace
}  // namespace xq
