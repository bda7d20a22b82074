/*
 * Pins how game-center addresses are built: percent-encoding of single values, action names turned
 * into API paths, and page links that join encoded parameters.
 */
#include "platform/gamecenter/gamecenter_urls.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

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
      {"caf\xE9", "caf%E9"},  // a Latin-1 letter: a letter in some locales, never unreserved
  };
  for (const auto& c : cases) EXPECT_EQ(PercentEncode(c.in), c.out) << c.in;
}

// Every byte, in the C locale and in any single-byte locale this machine has (where bytes above
// 127 are letters): only A-Z, a-z, 0-9 and "-._~" pass as they are.
TEST(PercentEncode, EveryByteButTheUnreservedAsciiIsEscapedInAnyLocale) {
  // Works out the expected text without the C library's character tests, which depend on the
  // locale. Byte 0xE9 splits into 14 and 9, giving "%E9".
  auto expected = [](unsigned char c) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    static constexpr char kHex[] = "0123456789ABCDEF";
    return unreserved ? std::string(1, char(c)) : std::string{'%', kHex[c >> 4], kHex[c & 0xF]};
  };
  // Copied into a string because later setlocale calls may overwrite the text the pointer refers
  // to.
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  for (const char* locale : {"C", "de_DE.ISO-8859-1", "en_US.ISO-8859-1", "fr_FR.ISO-8859-1"}) {
    // A null result means this machine lacks the locale, so it is skipped; "C" exists everywhere.
    if (std::setlocale(LC_CTYPE, locale) == nullptr) continue;
    for (int c = 0; c < 256; ++c) {
      const std::string byte(1, char(c));
      EXPECT_EQ(PercentEncode(byte), expected(static_cast<unsigned char>(c)))
          << locale << " byte " << c;
    }
  }
  // The locale belongs to the whole process, so later tests would otherwise inherit the last one
  // set.
  std::setlocale(LC_CTYPE, before.c_str());
}

TEST(ApiUrl, LowerCasesTheActionAndTurnsDotsIntoSlashes) {
  EXPECT_EQ(ApiUrl("https://gc.example", "Report.Upload"), "https://gc.example/api/report/upload");
  EXPECT_EQ(ApiUrl("https://gc.example", "Feedback.RedPoint"),
            "https://gc.example/api/feedback/redpoint");
  EXPECT_EQ(ApiUrl("http://127.0.0.1:9", "A.B.C"), "http://127.0.0.1:9/api/a/b/c");
  EXPECT_EQ(ApiUrl("https://gc", "Pay.\xC9tat"),
            "https://gc/api/pay/\xC9tat");  // only ASCII is lowered
}

// Encoding keeps a value from breaking the query: "d&x=1" becomes "d%26x%3D1" and stays one
// parameter. With no parameters there is no "?" either.
TEST(PageUrl, JoinsEncodedParametersInOrder) {
  EXPECT_EQ(PageUrl("https://gc", "/feedback", {{"uid", "7"}}), "https://gc/feedback?uid=7");
  EXPECT_EQ(PageUrl("https://gc", "/share", {{"appId", "app 1"}, {"udid", "d&x=1"}}),
            "https://gc/share?appId=app%201&udid=d%26x%3D1");
  EXPECT_EQ(PageUrl("https://gc", "/bind", {}), "https://gc/bind");
}

}  // namespace
}  // namespace xq
