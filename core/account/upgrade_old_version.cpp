/*
 * Reads the older save through typed getters that all end in GetString, and carries it over in two
 * steps, each with its own done flag in PlayerPrefsAES. Upgrade imports progress, nickname and
 * coins after a game-server login; MergeAccount asks the server to join the old account and takes
 * over the scores, name and progress it answers with. Both steps need the key localUdid, whose
 * presence marks old data. Where the server has to agree, the flag waits for its success, so a
 * failed step can run again.
 */
#include "core/account/upgrade_old_version.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/connection/network_module.h"
#include "core/player/player_module.h"
#include "framework/json/jtoken.h"
#include "framework/localization/localized_util.h"
#include "framework/storage/base64.h"
#include "framework/storage/md5_util.h"
#include "framework/storage/player_prefs_aes.h"
#include "framework/ui/dialogs/common_tip.h"
#include "framework/update/uresources.h"
#include "runtime/assets/text_asset.h"
#include "runtime/core/log.h"
#include "runtime/core/prefs.h"

namespace xq {
namespace {

constexpr const char* kImported = "OldImport2";
constexpr const char* kAccountImported = "OldAccountImport";

std::string SavePrefix() {
  const Client* client = Client::Ins();
  return client && client->Config ? client->Config->OldSavePrefix : std::string();
}

std::string StoredKey(std::string_view key) {
  return MD5Util::GetMD5(key);
}

std::string RemoveAll(std::string text, const std::string& part) {
  // An empty part is found at every position and erases nothing, so without this return the loop
  // would never end.
  if (part.empty()) return text;
  // The search resumes at the cut, since the text behind it has moved up: with the part "p_",
  // "p_1p_2" becomes "12".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) {
    text.erase(at, part.size());
  }
  return text;
}

// The whole text as a number; nothing for anything else.
template <class T>
std::optional<T> ParseWhole(const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Both tests are needed: "12a" parses as 12 but stops before the end, while an empty text
  // already fails in from_chars.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

template <class T>
T GetNumber(std::string_view key, T def) {
  // The default goes in as text, so GetString can return it for a missing or undecodable value and
  // it is parsed like a stored one.
  const std::string text = UpgradeOldVersion::GetString(key, std::to_string(def));
  if (const std::optional<T> value = ParseWhole<T>(text)) return *value;
  rt::Log::Warning("旧版本数据不是数字: " + std::string(key));
  return def;
}

PlayerModule* Player() {
  Client* client = Client::Ins();
  return client ? client->Player : nullptr;
}

// The packaged endgame chapters, numbered from 1.
int PackagedChapters() {
  const auto index = UResources::Load<rt::TextAsset>("Book/EndGame/index");
  if (!index) return 0;
  const JArrayPtr chapters = JArray::OptParse(index->text());
  return chapters ? chapters->Count() : 0;
}

}  // namespace

std::string UpgradeOldVersion::GetString(std::string_view key, std::string_view def) {
  const std::string prefix = SavePrefix();
  const std::string stored = StoredKey(key);
  if (!rt::PlayerPrefs::HasKey(stored)) return RemoveAll(std::string(def), prefix);
  const std::optional<std::string> plain = Base64Decode(rt::PlayerPrefs::GetString(stored));
  if (!plain) {
    rt::Log::Warning("旧版本数据无法解码: " + std::string(key));
    return RemoveAll(std::string(def), prefix);
  }
  return RemoveAll(*plain, prefix);
}

void UpgradeOldVersion::SetString(std::string_view key, std::string_view value) {
  // The prefix is added before encoding, because GetString decodes first and strips it afterwards.
  rt::PlayerPrefs::SetString(StoredKey(key), Base64Encode(SavePrefix() + std::string(value)));
}

int UpgradeOldVersion::GetInt(std::string_view key, int def) {
  return GetNumber<int>(key, def);
}

void UpgradeOldVersion::SetInt(std::string_view key, int value) {
  SetString(key, std::to_string(value));
}

float UpgradeOldVersion::GetFloat(std::string_view key, float def) {
  return GetNumber<float>(key, def);
}

void UpgradeOldVersion::SetFloat(std::string_view key, float value) {
  SetString(key, std::to_string(value));
}

bool UpgradeOldVersion::GetBool(std::string_view key, bool def) {
  return GetInt(key, def ? 1 : 0) != 0;
}

void UpgradeOldVersion::SetBool(std::string_view key, bool value) {
  SetInt(key, value ? 1 : 0);
}

bool UpgradeOldVersion::HasKey(std::string_view key) {
  return rt::PlayerPrefs::HasKey(StoredKey(key));
}

void UpgradeOldVersion::DeleteKey(std::string_view key) {
  rt::PlayerPrefs::DeleteKey(StoredKey(key));
}

// PassedLevels reads this sample as 95: one full chapter and 5 levels of the next. Writing
// localUdid is what makes the sample count as old data.
void UpgradeOldVersion::FakeData() {
  SetInt("coinsnum", 1234);
  for (int level = 0; level < 95; ++level) SetInt("playover" + std::to_string(level), 1);
  SetString("localUdid", "");
  SetString("localAccount", "");
  SetString("localPassword", "");
}

void UpgradeOldVersion::UpgradeAtFirstLogin() {
  // One waiting import at most, however often start-up runs before that login.
  static ListenerHandle waiting = 0;
  NetworkModule::EvtConnect.Remove(waiting);
  waiting = NetworkModule::EvtConnect.Register([](const ClientEvent&, const EventArgs&) {
    // The link also announces a connection without an account, where nothing can be paid.
    const Client* client = Client::Ins();
    if (!client || !client->Network || !client->Network->IsLogin) return;
    // The listener goes before the import starts, so a later reconnect does not set off the import
    // again.
    NetworkModule::EvtConnect.Remove(std::exchange(waiting, 0));
    Upgrade();
  });
}

int UpgradeOldVersion::PassedLevels() {
  // Counts the unbroken run from level 0; a missing level reads as -1 and ends it, so levels 0, 1
  // and 3 give 2.
  int passed = 0;
  while (passed < kOldLevels && GetInt("playover" + std::to_string(passed), -1) >= 1) ++passed;
  return passed;
}

JObjectPtr UpgradeOldVersion::ImportedProgress(int passed, int chapters) {
  const JObjectPtr imported = JObject::New();
  if (passed <= 0) return imported;
  // With 95 levels and enough chapters, full is 1: k = 0 gives chapter 2 the value 91, and k = 1
  // gives chapter 3 the value 95 % 90 + 1 = 6. At exactly 90, the last step still opens chapter 3,
  // with the value 1.
  const int full = passed / kLevelsPerChapter;
  for (int k = 0; k <= full; ++k) {
    const int chapter = kFirstImportedChapter + k;
    if (chapter > chapters) break;
    imported->Add(std::to_string(chapter),
                  k < full ? kLevelsPerChapter + 1 : passed % kLevelsPerChapter + 1);
  }
  return imported;
}

void UpgradeOldVersion::ImportEndGame(int passed) {
  PlayerModule* player = Player();
  if (passed <= 0 || !player) return;
  // Held by reference, so that an object made here is stored in the player as well.
  JObjectPtr& progress = player->UnlockedEndGame;
  if (!progress) progress = JObject::New();
  const JObjectPtr imported = ImportedProgress(passed, PackagedChapters());
  for (const auto& [chapter, value] : *imported) {
    const JTokenPtr present = progress[chapter];
    const int mine = value->AsInt();
    // The higher value wins, so progress already made is not lowered and a repeated import is
    // harmless: 40 present and 91 imported give 91.
    progress->Add(chapter, present->IsValid() ? std::max(present->OptInt(0), mine) : mine);
  }
  player->UploadEndGame();
}

void UpgradeOldVersion::Upgrade() {
  if (!HasOldData() || PlayerPrefsAES::GetBool(kImported, false)) return;
  PlayerModule* player = Player();
  if (!player) return;
  rt::Log::Info("开始导入旧版本");
  const int coins = GetInt("coinsnum", 0);
  rt::Log::Info("旧版本金币 " + std::to_string(coins));
  const int passed = PassedLevels();
  rt::Log::Info("旧版本残局闯关数 " + std::to_string(passed));
  ImportEndGame(passed);
  const std::string nick = GetString("localNickName", "");
  rt::Log::Info("旧版本昵称 " + nick);
  if (!nick.empty()) {
    player->Me.Name = nick;
    player->SaveMyInfo();
  }
  // The coins are the one part the server must take: until it has, the import stays open.
  if (coins <= 0) {
    PlayerPrefsAES::SetBool(kImported, true);
    return;
  }
  // The flag waits for the reply; after a failure the next Upgrade call goes through the whole
  // import again.
  player->GetAdCoinReward(coins, true, [](bool ok) {
    if (ok) PlayerPrefsAES::SetBool(kImported, true);
  });
}

bool UpgradeOldVersion::NeedMergeAccount() {
  return HasOldData() && !PlayerPrefsAES::GetBool(kAccountImported, false);
}

void UpgradeOldVersion::MergeAccount(std::function<void(bool)> onDone) {
  Client* client = Client::Ins();
  if (!NeedMergeAccount() || !client || !client->Network) {
    if (onDone) onDone(true);
    return;
  }
  const std::string account = Account();
  const std::string password = Password();
  const JObjectPtr params = JObject::New();
  // The account goes out only as a complete pair; if either half is empty, localUdid is sent
  // instead.
  if (!account.empty() && !password.empty()) {
    params->Add("account", account);
    params->Add("pwd", password);
  } else {
    params->Add("udid", GetString("localUdid", ""));
  }
  rt::Log::Info("开始合并账号" + account);
  client->Network->Req(
      "User.Merge", params, true,
      [account, onDone = std::move(onDone)](const RPCResp& resp) {
        if (resp.Success()) {
          rt::Log::Info("合并成功" + account);
          CommonTip::Show(LocalizedUtil::t("USER_RETURN_DIALOG_ON_BIND_CLICK_2"));
          if (PlayerModule* player = Player()) {
            const JObjectPtr reply = resp.Ret ? resp.Ret->OptObject() : JObject::New();
            // A missing score reads as 0, while a missing name or endgame object leaves the
            // present one in place.
            player->Me.RScore = reply["rScore"]->OptInt(0);
            player->Me.Name = reply["name"]->OptString(player->Me.Name);
            player->Me.NScore = reply["nScore"]->OptInt(0);
            player->UnlockedEndGame = reply["endGame"]->OptObject(player->UnlockedEndGame);
            player->UploadEndGame();
            player->SaveMyInfo();
          }
          PlayerPrefsAES::SetBool(kAccountImported, true);
        }
        if (onDone) onDone(resp.Success());
      },
      false);
}

}  // namespace xq
