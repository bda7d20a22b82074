#include "framework/json/token_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "framework/json/jtoken.h"

namespace xq {
namespace {

// An array of small objects, about `bytes` long: tens of thousands of pooled tokens per MB.
std::string Document(size_t bytes) {
  std::string text = "[";
  for (int i = 0; text.size() < bytes; ++i)
    text +=
        R"({"id":)" + std::to_string(i) + R"(,"name":"棋圣","rate":55.5,"vip":true,"m":[1,2]},)";
  return text + "0]";
}

TEST(TokenPool, ChunksPastTheKeptBytesGoBackOnceFree) {
#ifdef XQ_SANITIZED
  GTEST_SKIP() << "sanitized builds allocate tokens from the plain heap";
#endif
  const std::string text = Document(10'000'000);
  JTokenPtr doc = JToken::Parse(text);
  const int count = doc->Count();
  const size_t held = token_pool::MappedBytes();
  doc = nullptr;
  const size_t kept = token_pool::MappedBytes();
  EXPECT_LT(kept, held / 2);
  EXPECT_GE(kept, token_pool::kKeptBytes / 2);  // some stay for the next parse

  doc = JToken::Parse(text);  // the kept chunks serve first
  EXPECT_LE(token_pool::MappedBytes(), held);
  EXPECT_EQ(doc->Count(), count);
}

// Tokens freed on another thread join that thread's lists; its trims must leave the chunks
// they came from alone, since the parsing thread still allocates from them.
TEST(TokenPool, TokensFreedOnAnotherThreadStayUsable) {
  const std::string big = Document(3'000'000);
  const std::string small = Document(20'000);
  for (int round = 0; round < 3; ++round) {
    JTokenPtr doc = JToken::Parse(big);
    std::thread other([&doc, &small] {
      doc = nullptr;
      for (int i = 0; i < 200; ++i) JToken::Parse(small);
    });
    other.join();
    JTokenPtr again = JToken::Parse(big);
    ASSERT_EQ(again[5]["name"]->AsString(), "棋圣");
    ASSERT_EQ(again[again->Count() - 2]["m"][1]->AsInt(), 2);
  }
}

}  // namespace
}  // namespace xq
