/*
 * Checks splitting, number shortening, weighted drawing and network state. The first two are pure
 * functions; drawing and reachability go through the current test world, so those tests build one
 * first.
 */
#include "framework/util/utils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "runtime/testing/test_world.h"

namespace xq {
namespace {

using ::testing::ElementsAre;

TEST(Utils, Str2ArrKeepsEmptyPiecesAndReportsConverterErrors) {
  // ParseInt accepts the blank before 2.
  EXPECT_THAT(Utils::Str2Arr("1, 2,30", Utils::ParseInt, ','), ElementsAre(1, 2, 30));
  EXPECT_THAT(Utils::Str2Arr("-4", Utils::ParseInt, ','), ElementsAre(-4));
  const auto pieces = Utils::Str2Arr(
      "a||b|", [](std::string_view s) { return std::string(s); }, '|');
  EXPECT_THAT(pieces, ElementsAre("a", "", "b", ""));
  // The splitter keeps empty pieces, so it is the converter that rejects the gap here. A number
  // too large for int raises the same exception as a letter.
  EXPECT_THROW(Utils::Str2Arr("1,,3", Utils::ParseInt, ','), std::invalid_argument);
  EXPECT_THROW(Utils::Str2Arr("1,x", Utils::ParseInt, ','), std::invalid_argument);
  EXPECT_THROW(Utils::Str2Arr("1,99999999999", Utils::ParseInt, ','), std::invalid_argument);
}

// Digits past the second decimal are cut, not rounded: 12345 gives 12.34a. The letter counts the
// groups of three removed, so 1 with 21 zeros is seven groups, or g.
TEST(Utils, FormatBigIntShortensAfterThreeDigits) {
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0"},
      {999, "999"},
      {1234, "1.23a"},
      {12345, "12.34a"},
      {123456, "123.45a"},
      {1234567, "1.23b"},
      {-98765, "-98.76a"},
  };
  for (const auto& [n, expected] : cases) EXPECT_EQ(Utils::FormatBigInt(n), expected) << n;
  // The text overload takes numbers that do not fit in 64 bits.
  EXPECT_EQ(Utils::FormatBigInt("1000000000000000000000"), "1.00g");
  EXPECT_EQ(Utils::GetA_Z(1), 'a');
  EXPECT_EQ(Utils::GetA_Z(26), 'z');
}

struct Prize : IRandomItem {
  Prize(std::string n, int w) : name(std::move(n)), weight(w) {}
  int Weight() const override { return weight; }
  std::string name;
  int weight;
};

TEST(Utils, RandomListDrawsByWeight) {
  rt::test::World w({.seed = 7});
  const std::vector<Prize> prizes{{"never", 0}, {"rare", 1}, {"common", 9}};
  const auto picks = Utils::RandomList(prizes, 2000);
  ASSERT_EQ(picks.size(), 2000u);
  int rare = 0;
  // The picks are pointers to prizes, not copies.
  for (const Prize* p : picks) {
    EXPECT_NE(p->name, "never");
    rare += p->name == "rare";
  }
  // Weight 1 out of 10 should come up about 200 times in 2000 draws; the limits leave 80 either
  // way, and the seed is fixed.
  EXPECT_GT(rare, 120);
  EXPECT_LT(rare, 280);
  // With no weight to draw from, the result is empty although three were asked for.
  EXPECT_TRUE(Utils::RandomList(std::vector<Prize>{{"none", 0}}, 3).empty());
}

TEST(Utils, GetRandomAndReachabilityReadTheWorld) {
  rt::test::World w;
  EXPECT_FALSE(Utils::GetRandom(0));
  EXPECT_TRUE(Utils::GetRandom(1.01f));
  EXPECT_TRUE(Utils::NetIsConnect());
  w.world().app().SetInternetReachable(false);
  EXPECT_FALSE(Utils::NetIsConnect());
}

}  // namespace
}  // namespace xq
