/*
 * Converts a player's profile from and to JSON and ties the local player to the bag's currency
 * records.
 */
#include "core/player/player_info.h"

#include "core/client/client.h"
#include "core/player/bag_module.h"
#include "framework/json/jobject.h"

namespace xq {

namespace {

std::optional<int> Score(const JObjectPtr& json, const char* key) {
  // The result stays optional, so a score that was not sent is not mistaken for a score of 0.
  return json[key]->GetInt();
}

}  // namespace

PlayerInfo::PlayerInfo(const JObjectPtr& json)
    : ID(json["id"]->OptInt(-1)),
      Name(json["name"]->OptString("")),
      Avatar(json["avatar"]),
      RScore(Score(json, "rScore")),
      NScore(Score(json, "nScore")),
      SScore(Score(json, "sScore")) {}

JObjectPtr PlayerInfo::ToJson() const {
  JObjectPtr out = JObject::New();
  out->Add("id", ID);
  out->Add("name", Name);
  out->Set("avatar", Avatar);
  out->Set("rScore", RScore ? JToken::Create(*RScore) : nullptr);
  out->Set("nScore", NScore ? JToken::Create(*NScore) : nullptr);
  return out;
}

void MeInfo::InitInfo() {
  if (BagModule* bag = Client::Ins() ? Client::Ins()->Bag : nullptr) {
    Coin = bag->AcquireItemInfo(ItemType::Coin);
    Bamboo = bag->AcquireItemInfo(ItemType::Bamboo);
  }
  // Comes after the attaching, so listeners find the new records; it also fires without a bag,
  // when the old ones stay.
  EvtGetData.Trigger();
}

}  // namespace xq
