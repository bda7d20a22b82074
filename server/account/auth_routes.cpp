/*
 * Serves the real-name check, the status query and the play-hour question. Check and Query take
 * the open id from the form, run a job on the store through InStore and turn its result into a
 * status; Playtime needs just the clock and the settings. Refusals are thrown as PassRefusal,
 * which FormRoute turns into a code 1 answer, so the handlers return normally on success alone.
 */
#include "server/account/auth_routes.h"

#include <algorithm>
#include <optional>
#include <string>

#include "framework/json/utf8.h"
#include "server/account/form_route.h"
#include "server/account/id_card.h"
#include "server/account/pass_store.h"
#include "server/store/store_wait.h"

namespace xq::server {
namespace {

constexpr std::string_view kUidPrefix = "sdk_";
constexpr std::string_view kBadIdentity = "身份信息不正确";

JObjectPtr Status(int status) {
  const JObjectPtr data = JObject::New();
  data->Add("status", status);
  return data;
}

// The open id the uid names; the account itself is looked up in the store.
std::string OpenIdOf(const PassForm& form, const ServerSettings& settings) {
  if (form.Text("bizId") != settings.bizId) throw PassRefusal("未知的应用");
  const std::string& uid = form.NonEmpty("uid");
  // The bare prefix is refused too, so the open id is never empty: "sdk_ab" gives "ab", while
  // "sdk_" is refused.
  if (!uid.starts_with(kUidPrefix) || uid.size() == kUidPrefix.size())
    throw PassRefusal("账号不存在");
  return uid.substr(kUidPrefix.size());
}

bool IsNameLike(const std::string& name) {
  // Validity is tested before decoding, so malformed bytes are refused rather than counted as
  // characters.
  if (!utf8::IsValid(name)) return false;
  const std::u32string chars = utf8::DecodeText(name);
  // The length is in code points, not bytes: a name of two Chinese characters passes although it
  // takes six bytes.
  return chars.size() >= 2 && chars.size() <= 20 &&
         std::none_of(chars.begin(), chars.end(),
                      [](char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); });
}

// Runs a job on the store and waits for its value. An empty result means the job gave none, which
// becomes a refusal; a job reports its own "not found" inside T, as the callers below do.
template <class T>
T InStore(StoreWriter& store, const char* what, std::function<T(Database&)> job) {
  std::optional<T> value = WaitForStore<T>(store, what, std::move(job));
  if (!value) throw PassRefusal("服务器内部错误");
  return std::move(*value);
}

// The name and number are checked and dropped here: only the birth date reaches the store.
PassAnswer Check(StoreWriter& store, const ServerSettings& settings, const WallClock& clock,
                 const PassForm& form) {
  std::string openId = OpenIdOf(form, settings);
  const bool nameOk = IsNameLike(form.Text("idName"));
  const std::optional<BirthDate> birth =
      BirthDateOfIdNumber(form.Text("idNum"), ToChinaTime(clock()));
  // One message covers both failures, so the reply does not tell whether the name or the number
  // was wrong.
  if (!nameOk || !birth) throw PassRefusal(std::string(kBadIdentity));
  const bool known = InStore<bool>(
      store, "real-name check", [openId = std::move(openId), birth = *birth](Database& db) {
        Transaction transaction(db);
        PassAccountStore accounts(db);
        const std::optional<PassAccount> account = accounts.ByOpenId(openId);
        // Leaves before anything is written; the refusal is thrown after the wait, outside the
        // job.
        if (!account) return false;
        // A bound account keeps the birth date it was bound with.
        if (!account->bound) accounts.Bind(account->id, birth.ToText());
        transaction.Commit();
        return true;
      });
  if (!known) throw PassRefusal("账号不存在");
  return {0, std::nullopt, Status(1)};
}

PassAnswer Query(StoreWriter& store, const ServerSettings& settings, const WallClock& clock,
                 const PassForm& form) {
  // The outer optional says whether the account exists, the inner one whether it has a birth date
  // to show. Unknown accounts are refused, unbound ones get status 2.
  const std::optional<std::optional<std::string>> birthText =
      InStore<std::optional<std::optional<std::string>>>(
          store, "status query",
          [openId = OpenIdOf(form, settings)](
              Database& db) -> std::optional<std::optional<std::string>> {
            const std::optional<PassAccount> account = PassAccountStore(db).ByOpenId(openId);
            if (!account) return std::nullopt;
            // The conditional is itself an optional string, so an empty one is returned wrapped,
            // as a found account without a date. A bare nullopt, as on the line above, would mean
            // no account.
            return account->bound ? account->birthDate : std::nullopt;
          });
  if (!birthText) throw PassRefusal("账号不存在");
  const std::optional<BirthDate> birth =
      *birthText ? BirthDate::FromText(**birthText) : std::nullopt;
  // A stored date that FromText cannot read is also answered as unbound.
  if (!birth) return {0, std::nullopt, Status(2)};
  const JObjectPtr data = Status(1);
  data->Add("isAdult", IsAdultOn(*birth, ToChinaTime(clock())));
  return {0, std::nullopt, data};
}

bool IsPlayHour(const ServerSettings& settings, const ChinaTime& now) {
  // Hour 20 covers 20:00 to 20:59, so a Friday at 21:00 is already outside.
  if (now.hour != 20) return false;
  if (now.weekday == 5 || now.weekday == 6 || now.weekday == 0) return true;
  // BirthDate serves here just to format today's date, so entries of playDates must be spelled
  // exactly as ToText writes them to match.
  const std::string date = BirthDate{now.year, now.month, now.day}.ToText();
  return std::find(settings.playDates.begin(), settings.playDates.end(), date) !=
         settings.playDates.end();
}

}  // namespace

// The handlers keep references to `store` and `settings`, which must outlive the routes; the clock
// is copied into each.
void AddAuthRoutes(HttpRoutes& routes, StoreWriter& store, const ServerSettings& settings,
                   WallClock clock) {
  using Handler =
      PassAnswer (*)(StoreWriter&, const ServerSettings&, const WallClock&, const PassForm&);
  for (const auto& [path, handler] : {std::pair<const char*, Handler>{"/auth/Check", Check},
                                      std::pair<const char*, Handler>{"/auth/Query", Query}})
    routes.Add(path, FormRoute(path, "POST",
                               [&store, &settings, clock, handler = handler](const PassForm& form) {
                                 return handler(store, settings, clock, form);
                               }));
  routes.Add("/auth/Playtime",
             FormRoute("/auth/Playtime", "GET", [&settings, clock](const PassForm&) -> PassAnswer {
               // Code 1 is a plain answer here, not a refusal: with no message and no data the
               // body holds the code alone.
               if (IsPlayHour(settings, ToChinaTime(clock()))) return {1, std::nullopt, nullptr};
               return {0, std::nullopt, Status(1)};
             }));
}

}  // namespace xq::server
