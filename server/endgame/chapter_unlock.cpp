/*
 * Registers the handler that opens an endgame chapter for a player. The index is checked on
 * arrival, then one posted job reads the stored progress, decides between free and paid, and
 * writes coins and progress. Progress is a JSON object keyed by the chapter number as text, where
 * a value above 0 means open.
 */
#include "server/endgame/chapter_unlock.h"

#include <string>
#include <utility>

#include "framework/json/jobject.h"
#include "server/items/item_jobs.h"

namespace xq::server {
namespace {

constexpr int64_t kMaxChapter = 1000;

// The stored value of a chapter as the client reads it: chapter 1 is open without an entry.
int64_t StoredLevel(const JObjectPtr& progress, int64_t chapter) {
  const JTokenPtr value = progress[std::to_string(chapter)];
  if (value->IsNone() || value->IsNull()) return chapter == 1 ? 1 : 0;
  return value->OptLong(0);
}

}  // namespace

void AddChapterUnlock(Services& services, StoreWriter& store, const ItemRules& rules,
                      std::vector<int> chapterLevels) {
  services.Service("User").Add(
      "UnlockEndGameChapter",
      [&store, &rules, levels = std::move(chapterLevels)](const Call& call) {
        const int64_t chapter = BoundedParam(call.params, "index", 2, kMaxChapter);
        const int coin = rules.ItemOf(ItemKind::Coin);
        const int64_t cost = rules.unlockChapterCost;
        PostItemChange(store, rules, call, [=, &levels](ItemStore& items, Database&) {
          const JObjectPtr progress = JObject::OptParse(items.EndGame(), JObject::New());
          if (StoredLevel(progress, chapter) > 0) throw Refused("章节已解锁");
          // levels[0] belongs to chapter 1, so opening chapter 5 looks at levels[3], the count of
          // chapter 4. With 20 levels there, a stored 21 passes and a stored 20 does not; a
          // previous chapter beyond the list means paying.
          const size_t previous = static_cast<size_t>(chapter - 2);
          const bool passed =
              previous < levels.size() && StoredLevel(progress, chapter - 1) > levels[previous];
          const int64_t total = passed ? items.Amount(coin) : items.Add(coin, -cost);
          progress->Set(std::to_string(chapter), JToken::Create(1));
          items.SetEndGame(progress->ToString());
          return ItemObject(coin, total, passed ? 0 : -cost);
        });
      });
}

}  // namespace xq::server
