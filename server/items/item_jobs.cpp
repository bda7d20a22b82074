/*
 * Gives item handlers a common way to change a player's items and answer. PostItemChange wraps a
 * handler's change in a job for the store writer and turns its outcome into one reply, while the
 * helpers build item objects and check parameters.
 */
#include "server/items/item_jobs.h"

#include "server/net/server_log.h"

namespace xq::server {

void PostItemChange(StoreWriter& store, const ItemRules& rules, const Call& call,
                    ItemChange change) {
  if (!call.player) return call.reply.Error("未登录");
  // The job runs later, so it copies what it needs of the call; `rules` is only referenced and
  // must outlive it.
  store.Post(
      [&rules, player = *call.player, reply = call.reply,
       change = std::move(change)](Database& db) {
        JTokenPtr result;
        try {
          Transaction transaction(db);
          ItemStore items(db, rules, player);
          result = change(items, db);
          transaction.Commit();
        } catch (const Refused& refused) {
          return reply.Error(refused.what());
        } catch (const ShortOfItems& shortOf) {
          return reply.Error(shortOf.what());
        }
        reply.Result(std::move(result));
      },
      [reply = call.reply, action = call.action](const std::string& error) {
        LogError(action + " failed in the store: " + error);
        reply.Error("服务器内部错误");
      });
}

JObjectPtr ItemObject(int id, int64_t amount, int64_t change) {
  const JObjectPtr item = JObject::New();
  item->Add("id", id);
  item->Add("amount", amount);
  item->Add("change", change);
  return item;
}

int64_t BoundedParam(const Params& params, std::string_view key, int64_t low, int64_t high) {
  const int64_t value = params.Long(key);
  if (value < low || value > high) throw ParamError(key);
  return value;
}

}  // namespace xq::server
