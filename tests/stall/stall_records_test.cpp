// Stall, member and desk records built from the server's JSON and patched as pushes patch them.
#include <gtest/gtest.h>

#include <string>

#include "framework/json/jobject.h"
#include "runtime/testing/test_world.h"
#include "stall/stall_desk_info.h"
#include "stall/stall_info.h"

namespace xq::testing {
namespace {

JObjectPtr Json(const std::string& text) {
  return JToken::Parse(text)->AsObject();
}

// Left without its closing brace so that Desk can append further keys before it closes the object.
constexpr const char* kDesk =
    R"({"index": 1, "id": 5, "stallId": 42, "validTime": 0, "coin": 300, "totalTime": 600,
        "stepTime": 60, "countDown": 30, "stepAdd": 0)";

// The text in extra goes straight after the last value, so it must begin with a comma; Stall and
// Member take theirs the same way.
std::string Desk(const std::string& extra = "") {
  std::string desk = kDesk;
  return desk.append(extra).append("}");
}

std::string Stall(const std::string& extra = "") {
  std::string stall =
      R"({"id": 42, "owner": 1, "ownerName": "A", "title": "T", "notice": "N", "createTime": 0)";
  return stall.append(extra).append("}");
}

StallMemberPtr Member(int uid, const std::string& extra = "") {
  std::string member = R"({"id": )";
  member.append(std::to_string(uid)).append(R"(, "duty": 1, "lastTime": 0)").append(extra);
  return std::make_shared<StallMemberInfo>(Json(member.append("}")));
}

class StallRecords : public ::testing::Test {
 protected:
  rt::test::World w;
};

TEST_F(StallRecords, OptionalKeysTakeTheirDefaults) {
  const StallInfo stall(Json(Stall()));
  EXPECT_EQ(stall.StallID(), "000042");
  EXPECT_EQ(stall.OnlineCount, 0);
  EXPECT_FALSE(stall.Collected);
  EXPECT_EQ(stall.MyDuty, StallDuty::Member);
  EXPECT_TRUE(stall.Desks.empty());

  const StallMemberPtr member = Member(7);
  EXPECT_FALSE(member->Blacked);
  EXPECT_FALSE(member->BanSpeak);
  EXPECT_EQ(member->StallPlayerState, StallPlayerState::Other);
  EXPECT_EQ(member->StallDeskID, -1);

  const StallDeskInfo desk(Json(Desk()));
  EXPECT_EQ(desk.OwnerID, -1);
  EXPECT_EQ(desk.Desc, "");
  EXPECT_FALSE(desk.Passwd.has_value());
  EXPECT_FALSE(desk.IsLocked());
  EXPECT_EQ(desk.DeskInfo, nullptr);
  EXPECT_EQ(desk.DeskTimeOption().StepTime, 60);
  // An explicit null for the desk is accepted by the constructor, as a missing key is.
  EXPECT_FALSE(StallDeskInfo(Json(Desk(R"(, "passwd": "", "desk": null)"))).IsLocked());
  EXPECT_TRUE(StallDeskInfo(Json(Desk(R"(, "passwd": "x")"))).IsLocked());
}

TEST_F(StallRecords, AMissingRequiredKeyBuildsNothingAndChangesNothing) {
  // Renaming one key at a time keeps the text valid JSON, so the throw comes from the absent key
  // and not from the parser. The quotes are part of the search, so a longer name containing the
  // word is not hit.
  for (const char* key : {"\"id\"", "\"title\"", "\"createTime\""}) {
    std::string broken = Stall();
    broken.replace(broken.find(key), std::string(key).size(), "\"other\"");
    EXPECT_ANY_THROW(StallInfo{Json(broken)}) << key;
  }
  StallInfo stall(Json(Stall(R"(, "online": 3)")));
  // Gives the failing init below a member list that it could have emptied.
  stall.OnMemberEnter(Member(7));
  // This object carries a new id but no title. Required keys have to be read before anything is
  // assigned, or the stall would be left with id 43 or without its member.
  EXPECT_ANY_THROW(stall.InitWithJson(Json(R"({"id": 43, "owner": 1})")));
  EXPECT_EQ(stall.ID, 42);
  EXPECT_EQ(stall.Members.size(), 1u);
  EXPECT_ANY_THROW(StallDeskInfo{Json(R"({"index": 1, "id": 5})")});
}

TEST_F(StallRecords, MembersEnterInPlaceAndTheCountNeverFallsBelowZero) {
  StallInfo stall(Json(Stall()));
  const StallMemberPtr first = Member(7);
  stall.OnMemberEnter(first);
  // Same id, new record: the entry in Members is replaced, yet the count still rises with each
  // call, from 0 to 2.
  const StallMemberPtr again = Member(7, R"(, "speak": true)");
  stall.OnMemberEnter(again);
  ASSERT_EQ(stall.Members.size(), 1u);
  EXPECT_EQ(stall.Members[0], again);
  EXPECT_EQ(stall.OnlineCount, 2);
  EXPECT_EQ(stall.MemberInfoByID(7), again);

  w.SetUnixTime(1'800'000'000);
  // Puts the count at 0 with the member still listed, so a plain decrement on leaving would give
  // -1.
  stall.UpdateOnlineCount(0);
  stall.OnMemberLeave(7);
  EXPECT_EQ(stall.OnlineCount, 0);
  // Leaving is written into the shared record itself, so the pointer held here sees it.
  EXPECT_EQ(again->StallPlayerState, StallPlayerState::Leave);
  EXPECT_EQ(again->OfflineTime, 1'800'000'000);
  stall.OnMemberLeave(99);
  EXPECT_EQ(stall.OnlineCount, 0);

  // Lookup by id also covers the blacked list, but not the list of members banned from speaking.
  stall.BlackedMembers.push_back(Member(8));
  EXPECT_NE(stall.MemberInfoByID(8), nullptr);
  stall.BanSpeakMembers.push_back(Member(9));
  EXPECT_EQ(stall.MemberInfoByID(9), nullptr);
}

TEST_F(StallRecords, ReenteringDropsDesksAndEmptiesTheMemberListsInPlace) {
  StallInfo stall(Json(Stall(std::string(R"(, "desks": [)") + Desk() + "]")));
  const StallDeskPtr kept = stall.DeskByID(5);
  ASSERT_NE(kept, nullptr);
  stall.OnMemberEnter(Member(7));
  const std::vector<StallMemberPtr>* members = &stall.Members;
  stall.InitWithJson(Json(Stall(std::string(R"(, "desks": [)") + Desk() + "]")));
  // The old record is still held by kept, so the new one cannot reuse its address and the
  // comparison proves a rebuild.
  EXPECT_NE(stall.DeskByID(5), kept);
  EXPECT_EQ(kept->ID, 5);  // the dropped record stays valid for its holder
  EXPECT_TRUE(members->empty());
  EXPECT_EQ(stall.DeskByID(6), nullptr);
}

TEST_F(StallRecords, TheLastPlayerOutClearsTheGameDeskAndTheStake) {
  StallDeskInfo desk(Json(Desk()));
  desk.OnPlayerJoin(Json(R"({"id": 70, "state": 1, "mode": 7, "watcher": 0,
      "myPlayer": {"id": 1}, "oppPlayer": {"id": 2, "side": 1}})"));
  EXPECT_TRUE(desk.HadPlayers());
  desk.OnPlayerLeave(2);
  EXPECT_TRUE(desk.HadPlayers());
  EXPECT_EQ(desk.Coin, 300);
  // Player 3 is not at this desk, so the game desk stays for player 1.
  desk.OnPlayerLeave(3);
  EXPECT_TRUE(desk.HadPlayers());
  desk.OnPlayerLeave(1);
  EXPECT_EQ(desk.DeskInfo, nullptr);
  EXPECT_EQ(desk.Coin, 0);
}

TEST_F(StallRecords, ADeskIsNamedByItsDescriptionThenItsOwner) {
  EXPECT_EQ(StallDeskInfo(Json(Desk(R"(, "desc": "Corner", "ownerName": "B")"))).GetDeskName(),
            "Corner");
  const std::string owned = StallDeskInfo(Json(Desk(R"(, "ownerName": "B")"))).GetDeskName();
  // Finding B at position 0 is a prefix test; the next line requires more text after the owner's
  // name.
  EXPECT_EQ(owned.rfind("B", 0), 0u);
  EXPECT_NE(owned, "B");
}

}  // namespace
}  // namespace xq::testing
