/*
 * Serves the daily endgame puzzle: its state, attempts, extra tries, rankings and likes. Handlers
 * check the login and read the clock on arrival, then post a job that does the database work and
 * returns the reply, so a job that runs late still works on the day of its request. An attempt is
 * a small state machine in the player's row for the day: StartGame sets the started flag, and
 * Success or Fail demands it and clears it. The rankings are computed from those same rows on
 * request, with no table of their own.
 */
#include "server/endgame/daily_endgame_service.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "framework/json/jarray.h"
#include "framework/json/jobject.h"
#include "server/business/business_store.h"
#include "server/endgame/daily_endgame_store.h"
#include "server/items/item_jobs.h"
#include "server/store/player_store.h"

namespace xq::server {
namespace {

constexpr int64_t kFreeTries = 3;
constexpr int64_t kRankedDays = 7;
constexpr int64_t kRankRows = 50;
constexpr int64_t kDaySeconds = 86400;
constexpr int64_t kChinaOffset = 8 * 3600;
// A solution slower than a day is no solution of the day's puzzle.
constexpr int64_t kMaxTicks = kDaySeconds * 10'000'000;

// One const instance is shared by the registered handlers, and jobs refer into it. The store and
// the rules are held by reference, so both must outlive the handler table.
struct Context {
  StoreWriter& store;
  const ItemRules& rules;
  WallClock clock;
  std::vector<std::string> puzzles;
};

// yyyymmdd of the UTC+8 day.
int64_t WireDay(int64_t dayNumber) {
  // Day number times 86400 is midnight UTC; taking off eight hours gives the instant the UTC+8 day
  // begins. Day 19723 becomes 1704038400, which is 2023-12-31 16:00 UTC and so 20240101 on the
  // wire.
  const ChinaTime date = ToChinaTime(dayNumber * kDaySeconds - kChinaOffset);
  return date.year * 10000 + date.month * 100 + date.day;
}

// Today's day number, after checking that the request's "day" names today.
int64_t RequireToday(const Call& call, int64_t now) {
  const int64_t today = ToChinaTime(now).dayNumber;
  // An attempt begun before UTC+8 midnight cannot be ended after it: the old date is refused here,
  // and under the new date the player's row has no started attempt.
  if (call.params.Long("day") != WireDay(today)) throw Refused("不是今天的残局");
  return today;
}

// Whole percent, rounded down: 1 solver among 3 players gives 33. A day nobody has tried gives 0
// instead of a division by zero.
int64_t PassRate(DailyEndGameStore& day) {
  const int64_t join = day.JoinCount();
  return join > 0 ? day.PassCount() * 100 / join : 0;
}

// The player record a ranking row carries, with the row's own keys added by the caller.
JObjectPtr PlayerRowJson(Database& db, int64_t id) {
  const JObjectPtr json = JObject::New();
  const std::optional<PlayerRow> row = PlayerStore(db).Load(id);
  json->Add("id", id);
  json->Add("name", row ? row->name : std::string());
  json->Add("avatar", row ? row->avatar : 0);
  json->Add("rScore", row ? row->rScore : 0);
  json->Add("nScore", row ? row->nScore : 0);
  return json;
}

// Handlers call this first because they go on to dereference call.player when they build the job.
void RequireLogin(const Call& call) {
  if (!call.player) throw Refused("未登录");
}

void Query(const Context& c, const Call& call) {
  RequireLogin(call);
  const int64_t now = c.clock();
  PostItemChange(
      c.store, c.rules, call, [&c, player = *call.player, now](ItemStore&, Database& db) {
        const int64_t today = ToChinaTime(now).dayNumber;
        DailyEndGameStore day(db, today);
        const DailyEntry entry = day.Entry(player);
        const std::optional<PlayerRow> row = PlayerStore(db).Load(player);
        // A missing player row and a row without a location both become the empty string, which
        // makes localPass 0 further down without a query.
        const std::string location = row && row->location ? *row->location : "";
        const JObjectPtr reply = JObject::New();
        reply->Add("day", WireDay(today));
        // The day number walks through the list and wraps: with 300 puzzles, day 19723 takes entry
        // 223. The list must not be empty, and changing its length or order changes which puzzle a
        // day gets.
        reply->Add("chessboard", c.puzzles[static_cast<size_t>(today) % c.puzzles.size()]);
        reply->Add("dailyTotal", kFreeTries + entry.bought);
        reply->Add("dailyTimes", entry.times);
        reply->Add("joinCount", day.JoinCount());
        reply->Add("passCount", day.PassCount());
        reply->Add("local", location);
        reply->Add("localPass", location.empty() ? 0 : day.LocalPassCount(location));
        return reply;
      });
}

void StartGame(const Context& c, const Call& call) {
  RequireLogin(call);
  const int64_t now = c.clock();
  const int64_t today = RequireToday(call, now);
  PostItemChange(
      c.store, c.rules, call, [player = *call.player, now, today](ItemStore&, Database& db) {
        DailyEndGameStore day(db, today);
        DailyEntry entry = day.Entry(player);
        const bool vip = BusinessStore(db, player).VipLeft(now) > 0;
        // Checked before the try is counted: with 3 free and 5 bought, the eighth start passes and
        // the ninth is refused. VIP members skip the check, yet their starts still raise the
        // counter.
        if (!vip && entry.times >= kFreeTries + entry.bought) throw Refused("挑战次数不足");
        ++entry.times;
        // There is one flag and no list of attempts, so starting again while an attempt is open
        // uses another try and still leaves a single attempt to end.
        entry.started = true;
        day.Save(player, entry);
        const JObjectPtr reply = JObject::New();
        const std::vector<DailySolver> fastest = day.Solvers(1);
        // Until someone has solved the day's puzzle, the reply leaves out both keys.
        if (!fastest.empty()) {
          const std::optional<PlayerRow> row = PlayerStore(db).Load(fastest.front().player);
          reply->Add("nickname", row ? row->name : std::string());
          reply->Add("fastTime", fastest.front().time);
        }
        return reply;
      });
}

void Success(const Context& c, const Call& call) {
  RequireLogin(call);
  const int64_t today = RequireToday(call, c.clock());
  const int64_t time = BoundedParam(call.params, "time", 1, kMaxTicks);
  PostItemChange(c.store, c.rules, call,
                 [&c, player = *call.player, today, time](ItemStore& items, Database& db) {
                   DailyEndGameStore day(db, today);
                   DailyEntry entry = day.Entry(player);
                   if (!entry.started) throw Refused("没有进行中的挑战");
                   // Must be taken before bestTime is written below, since it also decides the
                   // reward and the reply.
                   const bool first = !entry.bestTime;
                   // Clearing the flag means a repeated Success is refused until another StartGame
                   // has used a try.
                   entry.started = false;
                   // A slower repeat keeps the old record: with a best of 500, a time of 700
                   // changes nothing and 400 replaces it.
                   if (first || time < *entry.bestTime) entry.bestTime = time;
                   // Saved before the reply is built, because RankOf and PassRate read the table
                   // and would otherwise miss this solution.
                   day.Save(player, entry);
                   if (first) items.Add(c.rules.ItemOf(ItemKind::Coin), c.rules.dailyEndGameWin);
                   const JObjectPtr reply = JObject::New();
                   reply->Add("rank", day.RankOf(player));
                   reply->Add("passRate", PassRate(day));
                   reply->Add("firstToday", first);
                   return reply;
                 });
}

void Fail(const Context& c, const Call& call) {
  RequireLogin(call);
  const int64_t today = RequireToday(call, c.clock());
  PostItemChange(c.store, c.rules, call, [player = *call.player, today](ItemStore&, Database& db) {
    DailyEndGameStore day(db, today);
    DailyEntry entry = day.Entry(player);
    if (!entry.started) throw Refused("没有进行中的挑战");
    // Only the flag changes. The try stays used, and a best time from an earlier attempt the same
    // day survives a later failure.
    entry.started = false;
    day.Save(player, entry);
    const JObjectPtr reply = JObject::New();
    reply->Add("passRate", PassRate(day));
    reply->Add("friendPass", 0);
    return reply;
  });
}

void BuyTicket(const Context& c, const Call& call) {
  RequireLogin(call);
  const int64_t today = ToChinaTime(c.clock()).dayNumber;
  PostItemChange(c.store, c.rules, call,
                 [&c, player = *call.player, today](ItemStore& items, Database& db) {
                   // One purchase is a bundle: at a price of 10 and 3 tries a bundle, 30 coins go
                   // and bought grows by 3.
                   const int64_t cost = c.rules.endGameTicketPrice * c.rules.endGameBuyTimes;
                   const int64_t coins = items.Add(c.rules.ItemOf(ItemKind::Coin), -cost);
                   DailyEndGameStore day(db, today);
                   DailyEntry entry = day.Entry(player);
                   // The tries are added to today's row, so unused ones do not carry over to the
                   // next day. Buying before playing creates a row with no tries used.
                   entry.bought += c.rules.endGameBuyTimes;
                   day.Save(player, entry);
                   const JObjectPtr reply = JObject::New();
                   reply->Add("dailyTotal", kFreeTries + entry.bought);
                   reply->Add("coin", coins);
                   return reply;
                 });
}

JObjectPtr DayRank(Database& db, int64_t player, int64_t dayNumber) {
  DailyEndGameStore day(db, dayNumber);
  const JObjectPtr my = JObject::New();
  const DailyEntry entry = day.Entry(player);
  // Without a try that day, "my" stays an empty object. After tries without a solution it holds
  // index 0, time 0 and finish false.
  if (entry.times > 0) {
    my->Add("index", day.RankOf(player));
    my->Add("time", entry.bestTime.value_or(0));
    my->Add("finish", entry.bestTime.has_value());
  }
  const JArrayPtr list = JArray::New();
  int64_t index = 0;
  // The list stops at 50 rows, while the player's own index above is counted over all solvers and
  // may be larger.
  for (const DailySolver& solver : day.Solvers(kRankRows)) {
    const JObjectPtr row = PlayerRowJson(db, solver.player);
    row->Add("index", ++index);
    row->Add("time", solver.time);
    row->Add("finish", true);
    list->Add(row);
  }
  const JObjectPtr result = JObject::New();
  // Here the day is the Unix second at which the UTC+8 day begins, not the yyyymmdd number that
  // Query sends.
  result->Add("day", dayNumber * kDaySeconds - kChinaOffset);
  result->Add("my", my);
  result->Add("list", list);
  return result;
}

void GetDayRank(const Context& c, const Call& call) {
  RequireLogin(call);
  const int64_t today = ToChinaTime(c.clock()).dayNumber;
  PostItemChange(c.store, c.rules, call, [player = *call.player, today](ItemStore&, Database& db) {
    const JArrayPtr days = JArray::New();
    // Today comes first, then the six days before it. Each day loads up to 50 player records, so
    // one request may make 350 lookups within a single job.
    for (int64_t back = 0; back < kRankedDays; ++back) days->Add(DayRank(db, player, today - back));
    return days;
  });
}

void GetTotalRank(const Context& c, const Call& call) {
  RequireLogin(call);
  const int64_t today = ToChinaTime(c.clock()).dayNumber;
  PostItemChange(c.store, c.rules, call, [player = *call.player, today](ItemStore&, Database& db) {
    const std::map<int64_t, int64_t> runs = LongestSolvedRuns(db);
    std::vector<std::pair<int64_t, int64_t>> order(runs.begin(), runs.end());
    // The map yields players by ascending id and the stable sort keeps that order among equal
    // runs: runs of 3, 5 and 3 for players 7, 9 and 12 rank as 9, 7, 12.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    const JObjectPtr me = JObject::New();
    // Stays 0 for a player who has never solved a puzzle; otherwise the loop replaces it.
    me->Add("index", 0);
    const auto own = runs.find(player);
    me->Add("maxEndGameWin", own == runs.end() ? 0 : own->second);
    me->Add("endGameLike", DailyLikeCount(db, player));
    const JArrayPtr list = JArray::New();
    for (size_t i = 0; i < order.size(); ++i) {
      const int64_t id = order[i].first;
      const int64_t index = static_cast<int64_t>(i) + 1;
      if (id == player) me->Set("index", JToken::Create(index));
      // The loop goes on past the last listed row because the caller's own place may still lie
      // further down.
      if (index > kRankRows) continue;
      const JObjectPtr row = PlayerRowJson(db, id);
      row->Add("index", index);
      row->Add("endGameLike", DailyLikeCount(db, id));
      row->Add("maxEndGameWin", order[i].second);
      // Tells whether the caller liked this player today, whereas endGameLike counts likes over
      // all days.
      row->Add("liked", HasDailyLike(db, player, id, today));
      list->Add(row);
    }
    const JObjectPtr result = JObject::New();
    result->Add("me", me);
    result->Add("list", list);
    return result;
  });
}

void Like(const Context& c, const Call& call) {
  RequireLogin(call);
  const int64_t today = ToChinaTime(c.clock()).dayNumber;
  const int64_t liked = call.params.Long("id");
  PostItemChange(c.store, c.rules, call,
                 [player = *call.player, today, liked](ItemStore&, Database& db) {
                   if (!PlayerStore(db).Load(liked)) throw Refused("玩家不存在");
                   if (!AddDailyLike(db, player, liked, today)) throw Refused("今天已经点过赞了");
                   // Counted after the insert, so the reply already includes the new like.
                   return JToken::Create(DailyLikeCount(db, liked));
                 });
}

}  // namespace

void AddDailyEndGameService(Services& services, StoreWriter& store, const ItemRules& rules,
                            WallClock clock, std::vector<std::string> puzzles) {
  auto context =
      std::make_shared<const Context>(Context{store, rules, std::move(clock), std::move(puzzles)});
  HandlerTable& endGame = services.Service("EndGame");
  const auto add = [&endGame, context](const char* method,
                                       void (*handler)(const Context&, const Call&)) {
    // Each registered closure holds a share of the context, which keeps it alive after this
    // function returns. Jobs only refer to it, so the handler table must stay until posted jobs
    // have run.
    endGame.Add(method, [context, handler](const Call& call) {
      // Turns a refusal thrown before the job is posted, such as a missing login or a wrong day,
      // into an error reply. Other exception types pass through to the caller.
      try {
        handler(*context, call);
      } catch (const Refused& refused) {
        call.reply.Error(refused.what());
      }
    });
  };
  add("Query", Query);
  add("StartGame", StartGame);
  add("Success", Success);
  add("Fail", Fail);
  add("BuyTicket", BuyTicket);
  add("GetDayRank", GetDayRank);
  add("GetTotalRank", GetTotalRank);
  add("Like", Like);
}

}  // namespace xq::server
