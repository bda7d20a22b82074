/*
 * Checks that RawDeflate and RawInflate undo each other, that the packed form carries no zlib
 * header, and that damaged input yields no value.
 */
#include "platform/gamecenter/raw_deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace xq {
namespace {

std::string Repeated(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(RawDeflate, RoundTripsBodies) {
  // The last body holds a NUL, which would end a plain literal; its length 10 is therefore given
  // by hand.
  const std::vector<std::string> bodies = {
      "",
      "{\"P\":{}}",
      "{\"P\":{\"logs\":[{\"type\":\"open\",\"sid\":\"00ff\"}],\"name\":\"象棋大师\"}}",
      Repeated("{\"type\":\"login\",\"time\":1700000000},", 5000),  // larger than one chunk
      std::string("\0\x01\xff binary", 10),
  };
  for (const std::string& body : bodies) {
    const std::optional<std::string> back = RawInflate(RawDeflate(body));
    ASSERT_TRUE(back.has_value()) << body.size();
    EXPECT_EQ(*back, body);
  }
}

TEST(RawDeflate, HasNoZlibWrapper) {
  const std::string body = Repeated("abc", 100);
  const std::string packed = RawDeflate(body);
  // The 16 spare bytes make sure that a refusal does not come from lack of room: the text needs
  // 300.
  std::vector<Bytef> out(body.size() + 16);
  uLongf out_size = static_cast<uLongf>(out.size());
  // A zlib-wrapped reader refuses a bare stream: it looks for the two-byte header.
  EXPECT_NE(uncompress(out.data(), &out_size, reinterpret_cast<const Bytef*>(packed.data()),
                       static_cast<uLong>(packed.size())),
            Z_OK);
}

TEST(RawDeflate, InflateRefusesBrokenStreams) {
  const std::string packed = RawDeflate(Repeated("record ", 400));
  // Half a stream starts well but never reaches its end, so it must give no value instead of
  // partial text.
  EXPECT_FALSE(RawInflate(packed.substr(0, packed.size() / 2)).has_value());
  EXPECT_FALSE(RawInflate("not a deflate stream at all").has_value());
  EXPECT_FALSE(RawInflate("").has_value());
}

}  // namespace
}  // namespace xq
