/*
 * Loads the endgame chapters and their levels from packaged JSON and keeps the player's progress
 * through them. Progress lives in one JSON object on the player module, keyed by the chapter
 * number as text, and both the chapter list and a loaded chapter reach it through EndGameProgress.
 * A chapter's state is computed from that number on each call, so a write shows up at the next
 * query. Chapters and levels are numbered from 1.
 */
#include "watch/endgame/end_game_chapter.h"

#include <stdexcept>
#include <utility>

#include "core/client/client.h"
#include "core/connection/network_module.h"
#include "core/player/item_module.h"
#include "core/player/player_module.h"
#include "core/rpc/rpc_resp.h"
#include "framework/json/jarray.h"
#include "framework/json/jobject.h"
#include "framework/localization/localization.h"
#include "framework/localization/localized_util.h"
#include "framework/ui/widgets/atlas.h"
#include "framework/update/uresources.h"
#include "runtime/assets/text_asset.h"
#include "watch/endgame/end_game_level.h"

namespace xq {

namespace {

constexpr const char* kFolder = "Book/EndGame/";

PlayerModule* Player() {
  Client* client = Client::Ins();
  return client ? client->Player : nullptr;
}

JTokenPtr ParseAsset(const std::string& path) {
  const auto asset = UResources::Load<rt::TextAsset>(path);
  if (!asset) throw std::runtime_error("missing asset " + path);
  return JToken::Parse(asset->text());
}

}  // namespace

int EndGameProgress::Read(int chapter) {
  const PlayerModule* player = Player();
  // Without a player the token stays null and takes the same default as a missing entry, so
  // chapter 1 reads 1 even then.
  const JTokenPtr value = player && player->UnlockedEndGame
                              ? player->UnlockedEndGame[std::to_string(chapter)]
                              : JTokenPtr();
  if (!value || value->IsNone() || value->IsNull()) return chapter == 1 ? 1 : 0;
  return value->AsInt();
}

// Without a player the change is dropped. The entry is set before the upload so that the upload
// can include it.
void EndGameProgress::Write(int chapter, int level) {
  PlayerModule* player = Player();
  if (!player) return;
  if (!player->UnlockedEndGame) player->UnlockedEndGame = JObject::New();
  player->UnlockedEndGame->Set(std::to_string(chapter), JToken::Create(level));
  player->UploadEndGame();
}

EndGameChapterInfo::EndGameChapterInfo(int index, std::string name)
    : Index(index), Name(std::move(name)) {
  // Img stays null when the atlas does not load.
  if (const std::shared_ptr<Atlas> atlas = Atlas::Load(std::string(kFolder) + "EndGame"))
    Img = atlas->GetSprite("Img" + std::to_string(index));
}

std::vector<EndGameChapterInfo> EndGameChapterInfo::Load() {
  const JArrayPtr index = ParseAsset(std::string(kFolder) + "index")->AsArray();
  const bool zh = Localization::Language() == LanguageEnum::zh;
  std::vector<EndGameChapterInfo> chapters;
  int number = 0;
  for (const JTokenPtr& element : index) {
    ++number;
    // The name in the index is read for zh alone; other languages build a title from the chapter's
    // position.
    std::string name = zh ? element["name"]->AsString() : LocalizedUtil::t("ChapterIndex", number);
    chapters.emplace_back(number, std::move(name));
  }
  return chapters;
}

// With the limit at 90, progress 91 gives Passed and 90 gives Open; progress 0 gives Open for
// chapter 1 and Locked for chapter 2.
int EndGameChapterInfo::GetState() const {
  const int current = CurrentIndex();
  if (current > kPassedAbove) return Passed;
  if (Index == 1 || current > 0) return Open;
  return Locked;
}

void EndGameChapterInfo::UnLock(std::function<void()> onDone) const {
  if (CurrentIndex() > 0) return;
  Client* client = Client::Ins();
  if (!client || !client->Network) return;
  JObjectPtr params = JObject::New();
  params->Add("index", Index);
  // The reply handler captures the number instead of this, so it does not depend on this object
  // still existing when the reply arrives.
  const int chapter = Index;
  client->Network->Req(
      "User.UnlockEndGameChapter", std::move(params), true,
      [chapter, onDone = std::move(onDone)](const RPCResp& resp) {
        // A refused request leaves the progress as it was and never runs onDone.
        if (!resp.Success()) return;
        EndGameProgress::Write(chapter, 1);
        // The client is looked up again because it may have changed or gone while the request was
        // under way.
        Client* now = Client::Ins();
        if (const JObjectPtr item = resp.Ret->GetObject(); item && now && now->Item)
          now->Item->SetAmount(item);
        if (onDone) onDone();
      },
      false, true);
}

std::shared_ptr<EndGameChapter> EndGameChapter::Load(int index) {
  const JTokenPtr levels = ParseAsset(kFolder + std::to_string(index));
  auto chapter = std::make_shared<EndGameChapter>(index);
  const JArrayPtr list = levels->GetArray();
  if (!list) return chapter;
  int number = 0;
  for (const JTokenPtr& element : list) {
    std::optional<std::string> name = element["name"]->GetString();
    std::string fen = element["FEN"]->AsString();
    std::optional<std::vector<int>> line =
        EndGameLevel::DecodeMoveList(element["moveList"]->GetArray());
    // Levels are numbered in array order from 1, which GetLevel relies on.
    chapter->levels.push_back(std::make_shared<EndGameLevel>(chapter, ++number, std::move(name),
                                                             std::move(fen), std::move(line)));
  }
  return chapter;
}

std::shared_ptr<EndGameLevel> EndGameChapter::GetLevel(int index) const {
  // With three levels, 3 returns levels[2], while 0 and 4 return null; progress one past the end
  // therefore yields no level.
  if (index <= 0 || index > MaxIndex()) return nullptr;
  return levels[static_cast<size_t>(index - 1)];
}

}  // namespace xq
