/*
 * Handles the three login actions in two stages. The handler reads and checks the parameters
 * first, then posts a job to the store's writer thread. The job opens a transaction, finds or
 * creates the player and ends in IssueToken, which stores a new token's digest, lets the fill add
 * its part, commits and answers. A refused login answers and returns without reaching the commit.
 */
#include "server/user/user_service.h"

#include <random>

#include "server/account/pass_player.h"
#include "server/net/server_log.h"
#include "server/store/player_store.h"
#include "server/user/credentials.h"

namespace xq::server {
namespace {

constexpr std::string_view kInternal = "服务器内部错误";
constexpr std::string_view kTokenRefused = "登录已失效，请重新登录";

// The parameters every login form may carry; read so that a wrong kind is refused.
void CheckLoginCommon(const Params& params) {
  params.OptString("pkgType");
  params.OptString("lang");
  params.OptBool("tv");
  params.OptLong("timezone");
  params.OptBool("isNew");
  params.OptLong("version");
}

std::string DeviceId(const Params& params, std::string_view key) {
  std::string id = params.String(key);
  // An empty id is refused because all clients sending one would share a digest, and so one
  // account.
  if (id.empty()) throw ParamError(key);
  return id;
}

int NewAvatar() {
  // The engine is not safe to share between threads, so each thread seeds its own; both ends
  // count, giving 1 to 15.
  thread_local std::mt19937 chance{std::random_device{}()};
  return std::uniform_int_distribution<int>(1, 15)(chance);
}

// The nested objects start empty; the fill later receives this same result and can add to them.
// The "location" key is absent, not null, when the player has none.
JObjectPtr LoginResult(const PlayerRow& player, const std::string& token, bool newAccount) {
  const JObjectPtr result = JObject::New();
  result->Add("token", token);
  result->Add("id", player.id);
  result->Add("name", player.name);
  result->Add("nScore", player.nScore);
  result->Add("rScore", player.rScore);
  result->Add("avatar", player.avatar);
  result->Add("newAccount", newAccount);
  const JObjectPtr today = JObject::New();
  today->Add("TimeZone", 8);
  today->Add("Friend", JObject::New());
  result->Add("today", today);
  if (player.location) result->Add("location", *player.location);
  result->Add("bag", JObject::New());
  result->Add("endGame", JObject::New());
  result->Add("removeAdv", 0);
  return result;
}

// Runs `job` on the writer; a failure is logged and answered as the server's fault.
void PostJob(StoreWriter& store, const Reply& reply, std::string action,
             std::function<void(Database&)> job) {
  // Handles only what the job throws. A job that refuses a login answers by itself and returns
  // normally, so it does not come through here.
  store.Post(std::move(job), [reply, action = std::move(action)](const std::string& error) {
    LogError(action + " failed in the store: " + error);
    reply.Error(std::string(kInternal));
  });
}

// A fresh token for the player, stored as its digest; the answer goes out after the commit.
void IssueToken(PlayerStore& players, Transaction& transaction, const PlayerRow& player,
                bool newAccount, const Reply& reply, Database& db, const LoginFill& fill) {
  // The plain token goes only into the reply; the store gets its digest, which a later Reconnect
  // is compared with.
  const std::string token = NewToken();
  players.SetToken(player.id, Digest(token));
  const JObjectPtr result = LoginResult(player, token, newAccount);
  // Runs before the commit, so a fill that throws leaves the new token and any new account
  // uncommitted, and the client gets the internal error. Answering after the commit means a client
  // is not handed a token that the store failed to keep.
  if (fill) fill(db, player.id, result);
  transaction.Commit();
  reply.LoggedIn(player.id, result);
}

void LoginByDevice(StoreWriter& store, const LoginFill& fill, const Call& call,
                   const std::string& deviceId) {
  // The job runs after this function may have returned, so it captures copies; the device id is
  // digested first and its plain text stays out of the job.
  PostJob(store, call.reply, call.action,
          [digest = Digest(deviceId), reply = call.reply, fill](Database& db) {
            Transaction transaction(db);
            PlayerStore players(db);
            // The lookup and the creation share one transaction, so a new device's player and its
            // token are committed together. A known device whose player row is missing makes
            // value() throw, which is answered as an internal error rather than with a new
            // account.
            const std::optional<int64_t> known = players.PlayerOfDevice(digest);
            const PlayerRow player =
                known ? players.Load(*known).value() : players.CreateForDevice(digest, NewAvatar());
            IssueToken(players, transaction, player, !known, reply, db, fill);
          });
}

void Online(StoreWriter& store, const LoginFill& fill, const Call& call) {
  CheckLoginCommon(call.params);
  LoginByDevice(store, fill, call, DeviceId(call.params, "udid"));
}

void LoginByPass(StoreWriter& store, const LoginFill& fill, const Call& call,
                 const std::string& passAppId, const Params& data) {
  const std::string appId = data.String("appid");
  const std::string openId = data.String("openid");
  const std::string token = data.String("token");
  // Refused before any job is posted: the login must be for the configured app and carry both an
  // open id and a token.
  if (appId != passAppId || openId.empty() || token.empty())
    return call.reply.Error(std::string(kTokenRefused));
  PostJob(store, call.reply, call.action,
          [openId, digest = Digest(token), reply = call.reply, fill](Database& db) {
            Transaction transaction(db);
            const std::optional<PassPlayer> pass =
                PlayerOfPassLogin(db, openId, digest, NewAvatar());
            // An unmatched pass login gets the same text as a wrong app or a missing token.
            // Otherwise `made` becomes the reply's newAccount.
            if (!pass) return reply.Error(std::string(kTokenRefused));
            PlayerStore players(db);
            IssueToken(players, transaction, players.Load(pass->player).value(), pass->made, reply,
                       db, fill);
          });
}

void Login(StoreWriter& store, const LoginFill& fill, const std::string& passAppId,
           const Call& call) {
  CheckLoginCommon(call.params);
  // Read for its kind only; a visitor's device id comes from "deviceid" inside "data", whereas
  // Online takes it from "udid".
  call.params.OptString("udid");
  const Params data = call.params.Object("data");
  const std::string type = data.String("type");
  if (type == "kavo") return LoginByPass(store, fill, call, passAppId, data);
  if (type != "visitor") return call.reply.Error("不支持的登录方式: " + type);
  LoginByDevice(store, fill, call, DeviceId(data, "deviceid"));
}

void Reconnect(StoreWriter& store, const LoginFill& fill, const Call& call) {
  CheckLoginCommon(call.params);
  const int64_t id = call.params.Long("id");
  const std::string digest = Digest(call.params.String("token"));
  PostJob(store, call.reply, call.action, [id, digest, reply = call.reply, fill](Database& db) {
    Transaction transaction(db);
    PlayerStore players(db);
    const std::optional<std::string> stored = players.TokenDigest(id);
    const std::optional<PlayerRow> player = players.Load(id);
    // The two optionals are tested before *stored is read. An unknown id, a player without a token
    // and a wrong token all get one answer, so the reply does not tell which it was.
    if (!stored || !player || !SameDigest(*stored, digest))
      return reply.Error(std::string(kTokenRefused));
    IssueToken(players, transaction, *player, false, reply, db, fill);
  });
}

}  // namespace

void AddUserService(Services& services, StoreWriter& store, std::string passAppId, LoginFill fill) {
  HandlerTable& user = services.Service("User");
  // Shared by the handlers, which live as long as the services.
  const auto shared = std::make_shared<const LoginFill>(std::move(fill));
  // The handlers keep a reference to the store, which must therefore outlive them; the fill is
  // held in common through the shared pointer.
  user.AddLogin("Online", [&store, shared](const Call& call) { Online(store, *shared, call); });
  user.AddLogin("Login", [&store, shared, passAppId = std::move(passAppId)](const Call& call) {
    Login(store, *shared, passAppId, call);
  });
  user.AddLogin("Reconnect",
                [&store, shared](const Call& call) { Reconnect(store, *shared, call); });
}

}  // namespace xq::server
