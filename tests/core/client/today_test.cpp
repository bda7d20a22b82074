/*
 * Builds Today from the JSON of a login reply and checks what it reads, what is set later and how
 * it prints. Missing or wrong members, and even a null reply, must give zero and empty objects
 * rather than null pointers, since Friend and OnlineGameOver are dereferenced without a check.
 * GetTodayValue finds received and set values alike, a set one taking the place of a received one.
 */
#include "core/client/today.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/json/jtoken.h"

namespace xq {

TEST(Today, ReadsTheDayStateFromTheLoginReply) {
  const Today today(JObject::Parse(
      R"({"TimeZone": 8, "Friend": {"SendCoin_5": 1}, "OnlineGameOver": {"adTimes": 2}})"));
  EXPECT_EQ(today.TimeZone, 8);
  EXPECT_EQ((*today.OnlineGameOver)["adTimes"]->OptInt(0), 2);
  JTokenPtr value;
  ASSERT_TRUE(today.GetTodayValue("SendCoin_5", value));
  EXPECT_EQ(value->OptInt(0), 1);
  EXPECT_FALSE(today.GetTodayValue("SendCoin_6", value));
  // A failed lookup writes the value too: the token found before gives way to a None token, which
  // can be read without a null check.
  EXPECT_TRUE(value->IsNone());
  EXPECT_EQ(today.ToString(), R"(TimeZone: 8, Friend: {"SendCoin_5":1})");
}

TEST(Today, MissingOrWrongMembersReadAsZeroAndEmptyObjects) {
  for (const char* json : {"{}", R"({"TimeZone": "x", "Friend": 3, "OnlineGameOver": [1]})",
                           R"({"Friend": null, "OnlineGameOver": "adTimes"})"}) {
    const Today today(JObject::Parse(json));
    EXPECT_EQ(today.TimeZone, 0) << json;
    EXPECT_EQ(today.Friend->Count(), 0) << json;
    EXPECT_EQ(today.OnlineGameOver->Count(), 0) << json;
    EXPECT_TRUE(today.friendValues.empty()) << json;
  }
  const Today none(nullptr);
  EXPECT_EQ(none.Friend->Count(), 0);
  EXPECT_EQ(none.ToString(), "TimeZone: 0, Friend: {}");
}

TEST(Today, SetValuesStayInMemoryAndLeaveFriendAsReceived) {
  Today today(JObject::Parse(R"({"Friend": {"SendCoin_5": 1}})"));
  today.SetTodayValue("SendCoin_5", JToken::Create(0));
  today.SetTodayValue("GetCoin", JToken::Create(12));
  JTokenPtr value;
  ASSERT_TRUE(today.GetTodayValue("SendCoin_5", value));
  // The fallback of -1 tells a stored 0 from a value that could not be read.
  EXPECT_EQ(value->OptInt(-1), 0);
  ASSERT_TRUE(today.GetTodayValue("GetCoin", value));
  EXPECT_EQ(value->OptInt(0), 12);
  EXPECT_EQ(today.Friend->ToString(), R"({"SendCoin_5":1})");
}

}  // namespace xq
