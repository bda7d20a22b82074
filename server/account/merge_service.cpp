/*
 * Merges an account of the older version into the calling player. Merge checks the parameters and
 * posts a job; the job looks the old account up, refuses one that is absent or already merged, and
 * hands its id to MergeInto. That marks the old account, raises the player's scores, combines the
 * endgame progress and answers from the stored row.
 */
#include "server/account/merge_service.h"

#include <algorithm>
#include <optional>
#include <string>

#include "server/account/old_accounts.h"
#include "server/items/item_jobs.h"
#include "server/store/player_store.h"

namespace xq::server {
namespace {

// The larger level of each chapter of both; entries that are not whole numbers are dropped.
std::string MergedEndGame(const std::string& current, const std::string& old) {
  const JObjectPtr merged = JObject::New();
  for (const std::string* text : {&current, &old}) {
    // A text that is not a JSON object counts as no progress, so the other side's chapters still
    // come through.
    const JObjectPtr progress = JObject::OptParse(*text, nullptr);
    if (!progress) continue;
    for (const auto& [chapter, level] : *progress) {
      const std::optional<int64_t> value = level->IsNumber() ? level->GetLong() : std::nullopt;
      if (!value) continue;
      // A chapter not seen yet falls back to the value itself. {"1": 3} with {"1": 5, "2": 2}
      // gives {"1": 5, "2": 2}.
      const int64_t before = merged[chapter]->OptLong(*value);
      merged->Set(chapter, JToken::Create(std::max(before, *value)));
    }
  }
  return merged->ToString();
}

JTokenPtr MergeInto(ItemStore& items, Database& db, int64_t player, int64_t old) {
  // This statement must stay on its row through both updates, because the scores and the endgame
  // text are read from it further down. The id comes from FindOldAccount in the same job, so the
  // row exists.
  Statement read =
      db.Prepare("SELECT name, r_score, n_score, end_game FROM old_accounts WHERE id = ?1");
  read.Bind(1, old);
  read.Step();
  const std::string oldName = read.Text(0);
  // This mark is what FindOldAccount reports as merged, and so what gets a second merge refused.
  db.Prepare("UPDATE old_accounts SET merged_into = ?2 WHERE id = ?1")
      .Bind(1, old)
      .Bind(2, player)
      .Run();
  // With two arguments, SQLite's max is a plain function of one row, not an aggregate.
  db.Prepare(
        "UPDATE players SET name = CASE WHEN ?2 = '' THEN name ELSE ?2 END, "
        "r_score = max(r_score, ?3), n_score = max(n_score, ?4) WHERE id = ?1")
      .Bind(1, player)
      .Bind(2, oldName)
      .Bind(3, read.Int(1))
      .Bind(4, read.Int(2))
      .Run();
  const std::string endGame = MergedEndGame(items.EndGame(), read.Text(3));
  items.SetEndGame(endGame);

  // Loaded after the update, so the answer holds the merged values: scores of 40 and 55 are
  // reported as 55.
  const PlayerRow stored = PlayerStore(db).Load(player).value();
  const JObjectPtr reply = JObject::New();
  reply->Add("rScore", stored.rScore);
  reply->Add("name", stored.name);
  reply->Add("nScore", stored.nScore);
  reply->Add("endGame", JObject::Parse(endGame));
  return reply;
}

void Merge(StoreWriter& store, const ItemRules& rules, const Call& call) {
  const std::string account = call.params.OptString("account").value_or("");
  const std::string password = call.params.OptString("pwd").value_or("");
  const std::string device = call.params.OptString("udid").value_or("");
  // A name without a password, or the reverse, is enough only when a device id comes with it; the
  // lookup then goes by device.
  if ((account.empty() || password.empty()) && device.empty()) throw ParamError("udid");
  // The job captures its inputs by value, so it does not depend on the call's parameters.
  PostItemChange(store, rules, call,
                 [account, password, device, player = call.player.value_or(0)](ItemStore& items,
                                                                               Database& db) {
                   const std::optional<OldAccountMatch> match =
                       FindOldAccount(db, account, password, device);
                   if (!match) throw Refused("没有可合并的旧账号");
                   if (match->merged) throw Refused("旧账号已合并过");
                   return MergeInto(items, db, player, match->id);
                 });
}

}  // namespace

// The handler keeps references to the store and the rules, so both must outlive the services.
void AddMergeService(Services& services, StoreWriter& store, const ItemRules& rules) {
  services.Service("User").Add("Merge",
                               [&store, &rules](const Call& call) { Merge(store, rules, call); });
}

}  // namespace xq::server
