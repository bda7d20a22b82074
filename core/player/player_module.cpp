/*
 * Keeps the local player's state: Init sets a placeholder profile, then the login reply is applied
 * in separate parts for account, endgame progress and profile. Screens follow through the static
 * events, fired after the fields are written.
 */
#include "core/player/player_module.h"

#include "framework/localization/localized_util.h"

namespace xq {

const ClientEvent PlayerModule::EventMineInfoChanged;
const ClientEvent PlayerModule::EventCoinChanged;
const ClientEvent PlayerModule::EventBambooChanged;
const ClientEvent MeInfo::EvtGetData;

std::string_view PlayerModule::ModuleName() const {
  return "PlayerModule";
}

void PlayerModule::Init(const JsonLiteDB& /*db*/, std::function<void()> done) {
  ReadMyInfo();
  LoginOut = false;
  done();
}

void PlayerModule::ReadMyInfo() {
  // The fresh value has no coin or bamboo record either, so balances count as 0 until
  // MeInfo::InitInfo attaches them.
  Me = MeInfo{};
  Me.ID = -1;
  Me.Name = LocalizedUtil::t("MOD_PLAYER_READ_MINE");
  Me.Avatar = JToken::Create(2);
  Me.RScore = Me.NScore = Me.SScore = 0;
  EventMineInfoChanged.Trigger();
}

void PlayerModule::SaveMyInfo() {
  EventMineInfoChanged.Trigger();
}

void PlayerModule::ApplyLoginAccount(const JObjectPtr& result) {
  RemoveAdv = result["removeAdv"]->OptLong(0);
  Today = xq::Today(result["today"]->OptObject(nullptr));
  Local = result["location"]->GetString();
  ID = result["id"]->AsInt();
  NewAccount = result["newAccount"]->OptBool(false);
}

void PlayerModule::ApplyLoginEndGame(const JObjectPtr& result) {
  UnlockedEndGame = result["endGame"]->OptObject();
}

void PlayerModule::ApplyLoginProfile(const JObjectPtr& result) {
  Me.ID = result["id"]->AsInt();
  Me.Name = result["name"]->AsString();
  Me.Avatar = result["avatar"];
  Me.NScore = result["nScore"]->AsInt();
  Me.RScore = result["rScore"]->AsInt();
  // Comes last, so listeners see the complete profile and not a mix of old and new fields.
  SaveMyInfo();
}

std::string PlayerModule::GetLocal() const {
  return Local && !Local->empty() ? *Local : "全国";
}

void PlayerModule::ChangeLocal(const std::string& province, const std::string& city) {
  // Two names "A" and "B" give "A|B". With either missing the value is an empty text, not an unset
  // one, so ShowLocalTip turns false while GetLocal still answers with the default.
  Local = province.empty() || city.empty() ? std::string() : province + "|" + city;
  UploadLocal();
}

}  // namespace xq
