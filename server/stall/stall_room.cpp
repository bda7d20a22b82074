/*
 * Serves the stall requests in two steps. Run queues a job on the store writer, where rights are
 * checked and rows changed inside one transaction, then posts the outcome to the room's executor,
 * where presence is updated, pushes go out and the reply is sent. Who is inside which stall is
 * held only in memory, in two maps that mirror each other: present_ from stall to players and
 * stallOf_ from player to stall. Jobs must therefore leave these maps alone, and follow-ups must
 * not touch the database. Refusals are thrown from within a job and end it before the commit.
 */
#include "server/stall/stall_room.h"

#include <algorithm>
#include <boost/asio/post.hpp>
#include <memory>
#include <vector>

#include "server/items/item_jobs.h"
#include "server/net/frame_codec.h"
#include "server/net/server_log.h"
#include "server/stall/stall_json.h"

namespace xq::server {
namespace {

namespace net = boost::asio;

constexpr size_t kHotLength = 20;
constexpr int kMaxOnlineIds = 200;
constexpr size_t kPasswdLimit = 16;

constexpr std::string_view kNoStall = "棋摊不存在";
constexpr std::string_view kNotMember = "你不是该棋摊成员";
constexpr std::string_view kMasterOnly = "只有摊主可以操作";
constexpr std::string_view kNoRight = "没有权限";
constexpr std::string_view kNoTarget = "该玩家不是棋摊成员";

StallRow LiveStall(StallStore& stalls, int64_t id) {
  std::optional<StallRow> stall = stalls.Stall(id);
  if (!stall) throw Refused(std::string(kNoStall));
  return std::move(*stall);
}

StallMemberRow MemberIn(StallStore& stalls, int64_t stall, int64_t player) {
  std::optional<StallMemberRow> member = stalls.Member(stall, player);
  // A blacklisted player keeps his row, so finding one is not enough; he gets the same refusal as
  // a stranger.
  if (!member || member->black) throw Refused(std::string(kNotMember));
  return std::move(*member);
}

StallRow MastersStall(StallStore& stalls, int64_t id, int64_t player) {
  StallRow stall = LiveStall(stalls, id);
  // Mastership is decided by the stall's owner column, not by the duty in the member row.
  if (stall.owner != player) throw Refused(std::string(kMasterOnly));
  return stall;
}

// The member a master or manager acts on in a live stall: one of a lower duty.
StallMemberRow Moderated(StallStore& stalls, int64_t stall, int64_t actor, int64_t target) {
  // The tests below rely on StallDuty values rising with rank. A manager may act on a plain member
  // but not on another manager, the master or himself, since an equal duty is refused. The target
  // is read without the blacklist test of MemberIn, so that a blacklisted member can still be
  // found and released.
  LiveStall(stalls, stall);
  const StallMemberRow self = MemberIn(stalls, stall, actor);
  const std::optional<StallMemberRow> member = stalls.Member(stall, target);
  if (!member) throw Refused(std::string(kNoTarget));
  if (self.duty < StallDuty::Manager || member->duty >= self.duty)
    throw Refused(std::string(kNoRight));
  return *member;
}

// A text of `low` to `high` characters, else refused as a bad parameter.
std::string BoundedText(const Params& params, std::string_view key, size_t low, size_t high) {
  std::string text = params.String(key);
  // Limits are in characters, not bytes, and a text that cannot be counted is refused like one of
  // the wrong length. A `low` of 0 is what lets a notice or password be empty.
  const std::optional<size_t> count = CharacterCount(text);
  if (!count || *count < low || *count > high) throw ParamError(key);
  return text;
}

std::string PushAction(std::string_view method) {
  return "Stall." + std::string(method);
}

}  // namespace

StallRoom::StallRoom(ConnectionHub& hub, StoreWriter& store, net::any_io_executor executor,
                     StallRules rules, const ItemRules& items, std::function<int64_t()> unixSeconds,
                     DeskRoom& desks)
    : hub_(hub),
      store_(store),
      executor_(std::move(executor)),
      rules_(std::move(rules)),
      items_(items),
      unixSeconds_(std::move(unixSeconds)),
      desks_(desks) {}

void StallRoom::AddHandlers(Services& services) {
  HandlerTable& stall = services.Service("ChessStall");
  const auto add = [this](HandlerTable& table, const char* method,
                          void (StallRoom::*handler)(const Call&)) {
    // The stored handler keeps a bare `this`, so the room must outlive the service tables and any
    // job it has queued.
    table.Add(method, [this, handler](const Call& call) { (this->*handler)(call); });
  };
  add(stall, "Create", &StallRoom::Create);
  add(stall, "GetMyStall", &StallRoom::GetMyStall);
  add(stall, "GetHotStall", &StallRoom::GetHotStall);
  add(stall, "Enter", &StallRoom::Enter);
  add(stall, "Leave", &StallRoom::Leave);
  // Liking and unliking share one method that takes a flag, so they do not fit the signature `add`
  // expects.
  stall.Add("Collect", [this](const Call& call) { Collect(call, true); });
  stall.Add("CancelCollect", [this](const Call& call) { Collect(call, false); });
  add(stall, "GetStallOnline", &StallRoom::GetStallOnline);
  add(stall, "Delete", &StallRoom::Delete);
  add(stall, "ChangeTitleAndNotice", &StallRoom::ChangeTitleAndNotice);
  add(stall, "ClearAllDesc", &StallRoom::ClearAllDesc);
  add(stall, "GetUserList", &StallRoom::GetUserList);
  add(stall, "GetUserState", &StallRoom::GetUserState);
  add(stall, "ChangeDuty", &StallRoom::ChangeDuty);
  add(stall, "SpeakForbid", &StallRoom::SpeakForbid);
  add(stall, "Black", &StallRoom::Black);
  add(stall, "BuyDesk", &StallRoom::BuyDesk);
  HandlerTable& desk = services.Service("StallDesk");
  add(desk, "ChangeDesc", &StallRoom::ChangeDeskDesc);
  add(desk, "ChangePasswd", &StallRoom::ChangeDeskPasswd);
  add(desk, "Enter", &StallRoom::SitDown);
  add(desk, "KickPlayer", &StallRoom::KickPlayer);
  add(desk, "ChangeCoin", &StallRoom::ChangeCoin);
  add(desk, "ChangeSetting", &StallRoom::ChangeSetting);
  WrapDeskLeave(services);
}

void StallRoom::Run(const Call& call, Job job, Then then) {
  if (!call.player) return call.reply.Error("未登录");
  // The job runs later on another thread, so the player, the time and the reply are copied into
  // it. `now` is read once when the request is queued, which gives all writes of one job the same
  // time. Only the item rules are held by reference.
  store_.Post(
      [job = std::move(job), then = std::move(then), executor = executor_, &items = items_,
       player = *call.player, now = unixSeconds_(), reply = call.reply](Database& db) {
        JTokenPtr result;
        std::optional<std::string> refusal;
        // The transaction lives inside the try block, so a throw leaves it before Commit and the
        // job's writes are dropped: when the coins run short, no stall or desk remains. The two
        // caught types are ordinary answers for the player; other exceptions are not handled here
        // and end in the logged server error below.
        try {
          Transaction transaction(db);
          StallStore stalls(db);
          ItemStore bag(db, items, player);
          result = job(stalls, bag, now);
          transaction.Commit();
        } catch (const Refused& refused) {
          refusal = refused.what();
        } catch (const ShortOfItems& shortOf) {
          refusal = shortOf.what();
        }
        // Posted after the transaction's scope has closed, so `then` sees committed data and
        // pushes announce only changes that really took place. After a refusal `then` is not
        // called at all.
        net::post(executor, [then, reply, result, refusal] {
          if (refusal) return reply.Error(*refusal);
          then(result);
        });
      },
      [reply = call.reply, action = call.action](const std::string& error) {
        LogError(action + " failed in the store: " + error);
        reply.Error("服务器内部错误");
      });
}

void StallRoom::Run(const Call& call, Job job) {
  Run(call, std::move(job),
      [reply = call.reply](const JTokenPtr& result) { reply.Result(result); });
}

int64_t StallRoom::OnlineCount(int64_t stall) const {
  const auto found = present_.find(stall);
  // A missing entry means nobody is inside, because EndPresence removes a stall's set as soon as
  // it is empty.
  return found == present_.end() ? 0 : static_cast<int64_t>(found->second.size());
}

bool StallRoom::IsPresent(int64_t stall, int64_t player) const {
  const auto found = stallOf_.find(player);
  return found != stallOf_.end() && found->second == stall;
}

void StallRoom::WithOnline(const JTokenPtr& stall) const {
  // Overwrites the 0 that StallJson put there. It reads present_, so it belongs in the follow-up
  // of a job and not in the job itself.
  if (const JObjectPtr object = stall->GetObject())
    object->Set("online", JToken::Create(OnlineCount(object["id"]->AsLong())));
}

void StallRoom::MakePresent(int64_t stall, int64_t player, const JObjectPtr& member) {
  // A player is in one stall at a time: moving from stall A to stall B first ends his presence in
  // A, which tells the members there. Entering the same stall again leaves the maps as they are
  // but still pushes his entry to the others.
  if (!IsPresent(stall, player)) {
    EndPresence(player);
    present_[stall].insert(player);
    stallOf_[player] = stall;
  }
  member->Add("stallId", stall);
  PushStall(stall, "OnMemberEnter", member, player);
}

void StallRoom::EndPresence(int64_t player) {
  const auto found = stallOf_.find(player);
  // Doing nothing for an absent player lets callers use this without asking first.
  if (found == stallOf_.end()) return;
  // Copied before the erase, which invalidates `found`; the stall id is still needed for the other
  // map and for the push.
  const int64_t stall = found->second;
  stallOf_.erase(found);
  present_[stall].erase(player);
  if (present_[stall].empty()) present_.erase(stall);
  const JObjectPtr params = JObject::New();
  params->Add("stallId", stall);
  params->Add("id", player);
  // Sent after he is out of both maps, so he does not receive the news of his own leaving.
  PushStall(stall, "OnMemberLeave", params);
}

void StallRoom::LinkLost(int64_t player) {
  // A lost connection ends presence only. The membership row stays, and no last-visit time is
  // written as Leave does through Touch.
  EndPresence(player);
}

void StallRoom::PushStall(int64_t stall, std::string_view action, const JObjectPtr& params,
                          int64_t except) {
  const auto found = present_.find(stall);
  if (found == present_.end()) return;
  // The text is built once and shared by all receivers. Members who are not inside the stall get
  // nothing from this.
  const std::string text = PushText(PushAction(action), params);
  for (const int64_t player : found->second)
    if (player != except) hub_.Push(player, text);
}

void StallRoom::PushTo(int64_t player, std::string_view action, const JObjectPtr& params) {
  // Reaches the player through the hub wherever he is, whether or not he is inside the stall.
  hub_.Push(player, PushText(PushAction(action), params));
}

void StallRoom::Create(const Call& call) {
  const std::string title =
      BoundedText(call.params, "title", 1, static_cast<size_t>(rules_.titleLimit));
  const std::string notice =
      BoundedText(call.params, "notice", 0, static_cast<size_t>(rules_.noticeLimit));
  const int64_t player = *call.player;
  Run(call, [this, title, notice, player](StallStore& stalls, ItemStore& bag, int64_t now) {
    // The number of stalls created so far sets both the limit and the price. It is read inside the
    // job, so two quick requests cannot both be priced from the same count.
    const int64_t created = stalls.CreatedCount(player);
    if (created >= rules_.maxCreations) throw Refused("创建棋摊数量已达上限");
    const int64_t cost = rules_.CreateCost(created);
    const int coin = items_.ItemOf(ItemKind::Coin);
    // Payment and creation share the job's transaction, so the player never pays without getting
    // the stall, nor gets it without paying.
    const int64_t coins = bag.Add(coin, -cost);
    const StallRow stall = stalls.Create(player, title, notice, now);
    const JObjectPtr reply = JObject::New();
    reply->Add("stall", StallJson(stalls, stall, player));
    reply->Add("item", ItemObject(coin, coins, -cost));
    return reply;
  });
}

void StallRoom::GetMyStall(const Call& call) {
  const int64_t player = *call.player;
  Run(
      call,
      [player](StallStore& stalls, ItemStore&, int64_t) {
        const JArrayPtr joined = JArray::New();
        for (const StallRow& stall : stalls.JoinedStalls(player))
          joined->Add(StallJson(stalls, stall, player));
        const JArrayPtr deletes = JArray::New();
        for (const int64_t stall : stalls.TakeDeletions(player)) deletes->Add(StallIdObject(stall));
        const JObjectPtr reply = JObject::New();
        reply->Add("join", joined);
        reply->Add("deletes", deletes);
        reply->Add("create", stalls.CreatedCount(player));
        return reply;
      },
      [this, reply = call.reply](const JTokenPtr& result) {
        // Only the "join" entries are full stalls with an online count; those under "deletes"
        // carry just an id.
        for (const JTokenPtr& stall : result["join"]->OptArray()) WithOnline(stall);
        reply.Result(result);
      });
}

void StallRoom::GetHotStall(const Call& call) {
  const int64_t player = *call.player;
  Run(
      call,
      [player](StallStore& stalls, ItemStore&, int64_t) {
        // All live stalls are returned, not the top ones, because the order depends on online
        // counts that the store does not have.
        const JArrayPtr all = JArray::New();
        for (const StallRow& stall : stalls.LiveStalls())
          all->Add(StallJson(stalls, stall, player));
        return all;
      },
      [this, reply = call.reply](const JTokenPtr& result) {
        std::vector<JTokenPtr> stalls;
        for (const JTokenPtr& stall : result->OptArray()) {
          WithOnline(stall);
          stalls.push_back(stall);
        }
        // Counts must be filled in before sorting. The stable sort keeps stalls with equal counts
        // in the store's order, so the list does not shuffle between requests.
        std::stable_sort(stalls.begin(), stalls.end(), [](const JTokenPtr& a, const JTokenPtr& b) {
          return a["online"]->AsLong() > b["online"]->AsLong();
        });
        const JArrayPtr hot = JArray::New();
        // Cut only after sorting: 35 stalls give the 20 fullest, 7 stalls give all 7.
        for (size_t i = 0; i < std::min(kHotLength, stalls.size()); ++i) hot->Add(stalls[i]);
        reply.Result(hot);
      });
}

void StallRoom::Enter(const Call& call) {
  const int64_t id = call.params.Long("id");
  const int64_t player = *call.player;
  Run(
      call,
      [id, player](StallStore& stalls, ItemStore&, int64_t now) {
        const StallRow stall = LiveStall(stalls, id);
        const std::optional<StallMemberRow> known = stalls.Member(id, player);
        // Tested before Join, so a blacklisted player's attempt changes nothing in the store.
        if (known && known->black) throw Refused("你已被该棋摊拉黑");
        stalls.Join(id, player, now);
        const JObjectPtr reply = JObject::New();
        reply->Add("stall", StallJson(stalls, stall, player));
        // Read again after Join, because `known` is empty for a first-time visitor; the
        // dereference relies on Join having written the row.
        reply->Add("member", StallMemberJson(*stalls.Member(id, player), true));
        return reply;
      },
      [this, id, player, reply = call.reply](const JTokenPtr& result) {
        // Presence comes first so that the count in the reply includes the newcomer: with three
        // others inside he is told 4. The "member" part goes only into the push to the others, and
        // he himself receives just the stall.
        MakePresent(id, player, result["member"]->AsObject());
        WithOnline(result["stall"]);
        reply.Result(result["stall"]);
      });
}

void StallRoom::Leave(const Call& call) {
  const int64_t id = call.params.Long("id");
  const int64_t player = *call.player;
  Run(
      call,
      [id, player](StallStore& stalls, ItemStore&, int64_t now) {
        stalls.Touch(id, player, now);
        return JObject::New();
      },
      [this, id, player, reply = call.reply](const JTokenPtr& result) {
        // The test keeps a late request from doing harm: if he has already entered stall B,
        // leaving stall A must not end his presence in B. The reply is a success either way.
        if (IsPresent(id, player)) EndPresence(player);
        reply.Result(result);
      });
}

void StallRoom::Collect(const Call& call, bool liked) {
  const int64_t id = call.params.Long("id");
  const int64_t player = *call.player;
  Run(call, [id, player, liked](StallStore& stalls, ItemStore&, int64_t) {
    // The stall only has to exist; no membership is asked for at this point.
    LiveStall(stalls, id);
    stalls.SetLiked(id, player, liked);
    return JObject::New();
  });
}

void StallRoom::GetStallOnline(const Call& call) {
  const JTokenPtr ids = call.params.Raw() ? call.params.Raw()["ids"] : nullptr;
  const JArrayPtr list = ids ? ids->GetArray() : nullptr;
  // A list of 200 ids is answered and one of 201 is refused. A missing or non-array "ids" fails in
  // the same way.
  if (!list || list->Count() > kMaxOnlineIds) throw ParamError("ids");
  const JObjectPtr counts = JObject::New();
  for (const JTokenPtr& id : *list) {
    const std::optional<int64_t> stall = id->IsNumber() ? id->GetLong() : std::nullopt;
    if (!stall) throw ParamError("ids");
    // The counts come straight from memory without a store job, so an id that no stall has simply
    // gives 0. An id listed twice sets the same member twice. Asking for 7 with three inside and
    // for 9 with nobody gives {"7": 3, "9": 0}.
    counts->Set(std::to_string(*stall), JToken::Create(OnlineCount(*stall)));
  }
  call.reply.Result(counts);
}

void StallRoom::Delete(const Call& call) {
  const int64_t id = call.params.Long("id");
  const int64_t player = *call.player;
  Run(
      call,
      [id, player](StallStore& stalls, ItemStore&, int64_t) {
        MastersStall(stalls, id, player);
        stalls.Delete(id);
        return JObject::New();
      },
      [this, id, reply = call.reply](const JTokenPtr& result) {
        // The sitters are gathered first and unseated in a second loop, so live_ and the seats are
        // not being walked while Unseat works on them.
        std::vector<std::pair<int64_t, int64_t>> seated;  // desk, player
        for (const auto& [desk, live] : live_)
          if (live.stallId == id)
            for (const auto& seat : GameDesk(desk)->seats)
              if (seat) seated.emplace_back(desk, seat->Id());
        for (const auto& [desk, sitter] : seated) Unseat(desk, sitter);
        const auto found = present_.find(id);
        // A copy is needed because EndPresence erases from this very set and drops the map entry
        // with the last member, which would invalidate a loop over the original. With three
        // inside, the remaining two, then one, then none are told of each departure.
        const std::set<int64_t> inside =
            found == present_.end() ? std::set<int64_t>{} : found->second;
        for (const int64_t member : inside) EndPresence(member);
        reply.Result(result);
      });
}

void StallRoom::ChangeMastersStall(const Call& call, int64_t stall,
                                   std::function<void(StallStore& stalls)> write,
                                   std::string_view push, JObjectPtr params) {
  const int64_t player = *call.player;
  Run(
      call,
      [stall, write = std::move(write), player](StallStore& stalls, ItemStore&, int64_t) {
        // The right is checked in the same transaction as the write, so ownership cannot change
        // between the two.
        MastersStall(stalls, stall, player);
        write(stalls);
        return JObject::New();
      },
      [this, stall, push, params = std::move(params), player,
       reply = call.reply](const JTokenPtr& result) {
        // The master is left out because his reply already confirms the change. `push` is a view
        // that is used only now, long after the caller has returned, so it must point at lasting
        // text such as a string literal.
        PushStall(stall, push, params, player);
        reply.Result(result);
      });
}

void StallRoom::ChangeTitleAndNotice(const Call& call) {
  const int64_t id = call.params.Long("id");
  const std::string title =
      BoundedText(call.params, "title", 1, static_cast<size_t>(rules_.titleLimit));
  const std::string notice =
      BoundedText(call.params, "notice", 0, static_cast<size_t>(rules_.noticeLimit));
  // The push carries the same texts that are stored, so clients inside the stall need not ask for
  // them again.
  const JObjectPtr params = StallIdObject(id);
  params->Add("title", title);
  params->Add("notice", notice);
  ChangeMastersStall(
      call, id,
      [id, title, notice](StallStore& stalls) { stalls.SetTitleAndNotice(id, title, notice); },
      "OnStallTitleChange", params);
}

void StallRoom::ClearAllDesc(const Call& call) {
  const int64_t id = call.params.Long("id");
  ChangeMastersStall(
      call, id, [id](StallStore& stalls) { stalls.ClearDescriptions(id); }, "OnClearAllDesc",
      StallIdObject(id));
}

void StallRoom::GetUserList(const Call& call) {
  const int64_t id = call.params.Long("id");
  const int64_t player = *call.player;
  Run(
      call,
      [id, player](StallStore& stalls, ItemStore&, int64_t) {
        LiveStall(stalls, id);
        MemberIn(stalls, id, player);
        const JArrayPtr members = JArray::New();
        for (const StallMemberRow& member : stalls.Members(id))
          members->Add(StallMemberJson(member, false));
        return members;
      },
      [this, id, reply = call.reply](const JTokenPtr& result) {
        const JArrayPtr normal = JArray::New(), forbid = JArray::New(), black = JArray::New();
        for (const JTokenPtr& member : result->OptArray()) {
          if (IsPresent(id, member["id"]->AsLong()))
            member->AsObject()->Set("state", JToken::Create(0));
          // A blacklisted member appears in "black" alone, while one banned from speaking is in
          // both "normal" and "forbid". Five members with one blacklisted and another banned give
          // lists of 4, 1 and 1.
          if (member["black"]->AsBool()) {
            black->Add(member);
            continue;
          }
          normal->Add(member);
          if (member["speak"]->AsBool()) forbid->Add(member);
        }
        const JObjectPtr lists = JObject::New();
        lists->Add("normal", normal);
        lists->Add("forbid", forbid);
        lists->Add("black", black);
        reply.Result(lists);
      });
}

void StallRoom::GetUserState(const Call& call) {
  const int64_t id = call.params.Long("id");
  const int64_t uid = call.params.Long("uid");
  const int64_t player = *call.player;
  Run(
      call,
      [id, uid, player](StallStore& stalls, ItemStore&, int64_t) {
        MemberIn(stalls, id, player);
        // The asker must be a member in good standing, but the target may be blacklisted and is
        // still answered.
        const std::optional<StallMemberRow> member = stalls.Member(id, uid);
        if (!member) throw Refused(std::string(kNoTarget));
        return StallMemberJson(*member, false);
      },
      [this, id, uid, reply = call.reply](const JTokenPtr& member) {
        const JObjectPtr state = JObject::New();
        // Presence in memory decides; otherwise the value falls back to the left state that the
        // job wrote.
        state->Add("state", IsPresent(id, uid) ? 0 : member["state"]->AsInt());
        state->Add("stallDeskId", -1);
        state->Add("lastTime", member["lastTime"]->AsLong());
        reply.Result(state);
      });
}

void StallRoom::ChangeMember(const Call& call, MemberChange change, MemberWrite write,
                             std::function<void()> after) {
  const int64_t player = *call.player;
  Run(
      call,
      [write = std::move(write), stall = change.stall, member = change.member, player](
          StallStore& stalls, ItemStore&, int64_t) {
        // `write` has to make its own check of the actor's rights, since nothing before it does so
        // beyond requiring a player.
        write(stalls, stall, member, player);
        return JObject::New();
      },
      [this, change, after = std::move(after), reply = call.reply](const JTokenPtr& result) {
        const JObjectPtr params = StallIdObject(change.stall);
        params->Add(change.key, change.value);
        // The member concerned is told directly, and before `after` runs, so a blacklisted player
        // learns the reason before he is taken out of his seat and the stall.
        PushTo(change.member, change.push, params);
        if (after) after();
        reply.Result(result);
      });
}

void StallRoom::ChangeDuty(const Call& call) {
  const int64_t id = call.params.Long("id");
  const int64_t uid = call.params.Long("uid");
  const int64_t duty = call.params.Long("duty");
  // Mastership cannot be handed out this way, and the test also makes the cast to StallDuty below
  // sound, as only these two numbers reach it.
  if (duty != static_cast<int64_t>(StallDuty::Member) &&
      duty != static_cast<int64_t>(StallDuty::Manager))
    throw ParamError("duty");
  ChangeMember(call, {id, uid, "OnChangeDuty", "duty", JToken::Create(duty)},
               [duty](StallStore& stalls, int64_t stall, int64_t member, int64_t actor) {
                 MastersStall(stalls, stall, actor);
                 const std::optional<StallMemberRow> row = stalls.Member(stall, member);
                 if (!row || row->black) throw Refused(std::string(kNoTarget));
                 // The master's own row is protected, so he cannot demote himself and leave the
                 // stall without a master.
                 if (row->duty == StallDuty::Master) throw Refused(std::string(kNoRight));
                 stalls.SetDuty(stall, member, static_cast<StallDuty>(duty));
               });
}

void StallRoom::SpeakForbid(const Call& call) {
  const int64_t id = call.params.Long("id");
  const int64_t uid = call.params.Long("uid");
  const bool forbid = call.params.Bool("forbid");
  ChangeMember(call, {id, uid, "OnSpeak", "banSpeak", JToken::Create(forbid)},
               [forbid](StallStore& stalls, int64_t stall, int64_t member, int64_t actor) {
                 // Called for its refusals only; the row it returns is not needed. The same rule
                 // covers lifting a ban, so a manager cannot free another manager.
                 Moderated(stalls, stall, actor, member);
                 stalls.SetSpeakBan(stall, member, forbid);
               });
}

void StallRoom::Black(const Call& call) {
  const int64_t id = call.params.Long("id");
  const int64_t uid = call.params.Long("uid");
  const bool black = call.params.Bool("black");
  ChangeMember(
      call, {id, uid, "OnBlack", "black", JToken::Create(black)},
      [black](StallStore& stalls, int64_t stall, int64_t member, int64_t actor) {
        Moderated(stalls, stall, actor, member);
        stalls.SetBlack(stall, member, black);
        // Blacklisting also removes his like. Taking him off the blacklist does not bring it back.
        if (black) stalls.SetLiked(stall, member, false);
      },
      [this, id, uid, black] {
        // seatedAt_ maps a player to his desk, and live_.at expects every such desk to be in
        // live_. He is unseated only if that desk belongs to this stall, because he may be playing
        // in another one.
        if (const auto seated = seatedAt_.find(uid);
            black && seated != seatedAt_.end() && live_.at(seated->second).stallId == id)
          Unseat(seated->second, uid);
        if (black && IsPresent(id, uid)) EndPresence(uid);
      });
}

void StallRoom::BuyDesk(const Call& call) {
  const int64_t id = call.params.Long("id");
  const int64_t amount = call.params.Long("amount");
  const int64_t day = call.params.Long("day");
  const std::optional<int64_t> cost = rules_.DeskCost(amount, day);
  // A choice the rules have no price for is refused before a job is queued, so nothing is charged.
  if (!cost) throw ParamError("amount");
  const int64_t player = *call.player;
  Run(
      call,
      [this, id, amount, day, cost = *cost, player](StallStore& stalls, ItemStore& bag,
                                                    int64_t now) {
        MastersStall(stalls, id, player);
        const int coin = items_.ItemOf(ItemKind::Coin);
        const int64_t coins = bag.Add(coin, -cost);
        std::vector<StallDeskRow> desks;
        // `day` and `amount` are choices that StallRules turns into real numbers. A choice worth
        // 30 days adds 30 * 86400 = 2592000 seconds to the time of the request, and all desks of
        // one purchase expire together.
        const int64_t validUntil = now + StallRules::DaysOf(day) * 86400;
        for (int64_t i = 0; i < StallRules::Desks(amount); ++i)
          desks.push_back(stalls.AddDesk(id, validUntil, rules_.deskClock));
        const JObjectPtr reply = JObject::New();
        reply->Add("item", ItemObject(coin, coins, -cost));
        // The desks are written out twice: the buyer is the master and gets the form with
        // passwords, while "memberDesks" is the form for everyone else.
        reply->Add("desks", StallDesksJson(desks, true));
        reply->Add("memberDesks", StallDesksJson(desks, false));
        return reply;
      },
      [this, id, player, reply = call.reply](const JTokenPtr& result) {
        const JObjectPtr params = StallIdObject(id);
        params->Add("desks", result["memberDesks"]);
        PushStall(id, "OnBuyDesk", params, player);
        // The answer is built anew so that "memberDesks", meant only for the push above, is not
        // sent to the buyer as well.
        const JObjectPtr answer = JObject::New();
        answer->Add("item", result["item"]);
        answer->Add("desks", result["desks"]);
        reply.Result(answer);
      });
}

void StallRoom::ChangeMastersDesk(const Call& call, int64_t desk,
                                  std::function<void(StallStore& stalls)> write) {
  const int64_t player = *call.player;
  Run(call, [desk, write = std::move(write), player](StallStore& stalls, ItemStore&, int64_t) {
    const std::optional<StallDeskRow> row = stalls.Desk(desk);
    if (!row) throw Refused("棋摊桌不存在");
    // The request names only a desk, so the stall is taken from the desk's row and ownership is
    // checked against that, not against anything the client claims. The other members get no push
    // from here.
    MastersStall(stalls, row->stallId, player);
    write(stalls);
    return JObject::New();
  });
}

void StallRoom::ChangeDeskDesc(const Call& call) {
  const int64_t desk = call.params.Long("id");
  // A desk's description shares the length limit of the stall's notice, and an empty one is
  // accepted.
  const std::string desc =
      BoundedText(call.params, "desc", 0, static_cast<size_t>(rules_.noticeLimit));
  ChangeMastersDesk(call, desk,
                    [desk, desc](StallStore& stalls) { stalls.SetDescription(desk, desc); });
}

void StallRoom::ChangeDeskPasswd(const Call& call) {
  const int64_t desk = call.params.Long("id");
  // An empty password is allowed and opens the desk, since "locked" is derived from the password
  // not being empty.
  const std::string passwd = BoundedText(call.params, "passwd", 0, kPasswdLimit);
  ChangeMastersDesk(call, desk,
                    [desk, passwd](StallStore& stalls) { stalls.SetPasswd(desk, passwd); });
}

}  // namespace xq::server
