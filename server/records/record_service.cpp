/*
 * Answers requests about finished games by handing a database job to PostItemChange; the job
 * either returns the JSON reply or throws Refused with a text for the player. A game counts as a
 * record only once it has an end time, and both requests apply that test before anything else.
 * Viewing gathers the game row, both players and the collected mark into one object, while
 * collecting adds one row per player and record.
 */
#include "server/records/record_service.h"

#include <chrono>

#include "framework/json/jarray.h"
#include "framework/json/jobject.h"
#include "server/items/item_jobs.h"
#include "server/store/player_store.h"

namespace xq::server {
namespace {

constexpr std::string_view kNoRecord = "棋谱不存在";
constexpr std::string_view kCollected = "已收藏过该棋谱";

int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

bool RecordExists(Database& db, int64_t id) {
  // A game still being played has a null ended_at and is treated just like an id that does not
  // exist.
  Statement find = db.Prepare("SELECT 1 FROM game_records WHERE id = ?1 AND ended_at IS NOT NULL");
  find.Bind(1, id);
  return find.Step();
}

bool Collected(Database& db, int64_t player, int64_t record) {
  Statement find =
      db.Prepare("SELECT 1 FROM record_collects WHERE player_id = ?1 AND record_id = ?2");
  find.Bind(1, player).Bind(2, record);
  return find.Step();
}

JTokenPtr PlayerJson(Database& db, int64_t id) {
  const std::optional<PlayerRow> row = PlayerStore(db).Load(id);
  // A player who cannot be loaded becomes JSON null, so "players" keeps two entries and red stays
  // first, black second.
  if (!row) return JToken::Create(nullptr);
  const JObjectPtr json = JObject::New();
  json->Add("id", row->id);
  json->Add("name", row->name);
  json->Add("avatar", row->avatar);
  json->Add("rScore", row->rScore);
  json->Add("nScore", row->nScore);
  return json;
}

void ViewRecord(const Call& call, StoreWriter& store, const ItemRules& rules) {
  const int64_t id = call.params.Long("id");
  const int64_t player = call.player.value_or(0);
  // The lambda copies the ids because it may outlive this call; it must not refer to `call` or to
  // locals here.
  PostItemChange(store, rules, call, [id, player](ItemStore&, Database& db) -> JTokenPtr {
    Statement read = db.Prepare(
        "SELECT start_fen, moves, result, winner, red_id, black_id FROM game_records "
        "WHERE id = ?1 AND ended_at IS NOT NULL");
    read.Bind(1, id);
    if (!read.Step()) throw Refused(std::string(kNoRecord));
    const JObjectPtr result = JObject::New();
    result->Add("id", id);
    result->Add("fen", read.Text(0));
    // The column holds JSON text; parsing it puts the moves into the reply as JSON rather than as
    // a quoted string.
    result->Add("moveList", JToken::Parse(read.Text(1)));
    result->Add("result", read.Int(2));
    result->Add("winner", read.Int(3));
    const int64_t red = read.Int(4), black = read.Int(5);
    const JArrayPtr players = JArray::New();
    players->Add(PlayerJson(db, red));
    players->Add(PlayerJson(db, black));
    result->Add("players", players);
    result->Add("collect", Collected(db, player, id));
    return result;
  });
}

void Collect(const Call& call, StoreWriter& store, const ItemRules& rules) {
  const int64_t id = call.params.Long("id");
  const int64_t player = call.player.value_or(0);
  PostItemChange(store, rules, call, [id, player](ItemStore&, Database& db) -> JTokenPtr {
    if (!RecordExists(db, id)) throw Refused(std::string(kNoRecord));
    // The table's primary key is the pair (player, record), so a second insert would fail as a
    // database error. Asking first turns that case into a refusal the player can read.
    if (Collected(db, player, id)) throw Refused(std::string(kCollected));
    Statement add = db.Prepare(
        "INSERT INTO record_collects (player_id, record_id, collected_at) VALUES (?1, ?2, ?3)");
    add.Bind(1, player).Bind(2, id).Bind(3, NowSeconds());
    add.Run();
    return JObject::New();
  });
}

}  // namespace

void AddRecordService(Services& services, StoreWriter& store, const ItemRules& rules) {
  HandlerTable& records = services.Service("Record");
  // Both handlers hold `store` and `rules` by reference, so these must outlive the handler table.
  records.Add("ViewRecord", [&store, &rules](const Call& call) { ViewRecord(call, store, rules); });
  records.Add("Collect", [&store, &rules](const Call& call) { Collect(call, store, rules); });
}

}  // namespace xq::server
