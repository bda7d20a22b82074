/*
 * Answers the account pass's form requests: visitor login, login by name, registration and card
 * binding. Each handler checks its fields on the request's side, runs one store job and waits for
 * its result. The three logins share their ending: CommitWithNewToken stores a new token's digest,
 * and LoginAnswer builds the JSON. A job reports a refusal as text, which is thrown as PassRefusal
 * only after the wait.
 */
#include "server/account/pass_routes.h"

#include <algorithm>
#include <utility>

#include "server/account/form_route.h"
#include "server/account/id_card.h"
#include "server/account/pass_pages.h"
#include "server/account/pass_store.h"
#include "server/account/password_digest.h"
#include "server/store/store_wait.h"
#include "server/user/credentials.h"

namespace xq::server {
namespace {

constexpr size_t kVisitorPasswordLength = 12;

// The answer of a route's store job: the account and its new token, or why it was refused.
struct Issued {
  // Left at its defaults when the job refuses.
  PassAccount account;
  // In clear, for the answer; the store receives only its Digest.
  std::string token;
  // Empty means success, so a job that refuses must put text here.
  std::string refusal;
};

void CheckApp(const PassForm& form, const ServerSettings& settings) {
  // A missing "appid" already fails inside Text as a parameter error, so this message is for a
  // wrong one. The two calls below are made for their checks alone; after them VisitorLogin can
  // read "device" with plain Text.
  if (form.Text("appid") != settings.kavoAppId) throw PassRefusal("未知的应用");
  form.NonEmpty("device");
  form.Digits("version");
}

bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// "+", ".", ",", "<", digits, letters, and the range "=" to "_" (which holds ">", "?", "@",
// "[", "\", "]", "^"): the client's own rule for passwords.
bool IsPasswordCharacter(char c) {
  // The range from '=' to '_' includes the capital letters, which is why only the lower-case ones
  // have a test of their own.
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || (c >= '=' && c <= '_') || c == '+' ||
         c == '.' || c == ',' || c == '<';
}

// The length is counted in bytes, which equals characters here because both rules admit ASCII
// only. "abc_12" passes as a name with 6; "abc_1" is too short.
bool Fits(const std::string& text, bool (*allowed)(char)) {
  return text.size() >= 6 && text.size() <= 16 && std::all_of(text.begin(), text.end(), allowed);
}

PassAnswer LoginAnswer(const Issued& issued, const std::string& password) {
  if (!issued.refusal.empty()) throw PassRefusal(issued.refusal);
  const JObjectPtr data = JObject::New();
  data->Add("username", issued.account.username);
  // The caller passes the password in clear, since the account holds nothing but its digest.
  data->Add("password", password);
  data->Add("open_id", issued.account.openId);
  data->Add("token", issued.token);
  data->Add("id_card1", issued.account.bound);
  return {0, std::nullopt, data};
}

// Gives the account a fresh token and commits: the answer goes out once it is stored.
Issued CommitWithNewToken(Transaction& transaction, PassAccountStore& accounts,
                          PassAccount account) {
  std::string token = NewToken();
  // The earlier token's digest is overwritten, so a second login ends the first one's token. The
  // account returned still carries the old digest, which LoginAnswer does not use.
  accounts.SetToken(account.id, Digest(token));
  transaction.Commit();
  return {std::move(account), std::move(token), ""};
}

Issued InStore(StoreWriter& store, const char* what, std::function<Issued(Database&)> job) {
  std::optional<Issued> issued = WaitForStore<Issued>(store, what, std::move(job));
  // No result at all means that the store failed to answer, which differs from a job that ran and
  // filled in `refusal`.
  if (!issued) throw PassRefusal("服务器内部错误");
  return std::move(*issued);
}

PassAnswer VisitorLogin(StoreWriter& store, const ServerSettings& settings, const PassForm& form) {
  CheckApp(form, settings);
  const std::string password = NewPassword(kVisitorPasswordLength);
  // The captures are computed before the job is queued, so the slow password hashing does not hold
  // up the writer thread.
  const Issued issued = InStore(
      store, "visitor login",
      [device = Digest(form.Text("device")), digest = PasswordDigest(password)](Database& db) {
        Transaction transaction(db);
        PassAccountStore accounts(db);
        std::optional<PassAccount> account = accounts.ByVisitorDevice(device);
        if (account) {
          // A returning device keeps its account but gets a new password, so the one from its
          // previous visit no longer works.
          accounts.SetPassword(account->id, digest);
        } else {
          std::string name;
          // "guest_" and 10 characters make 16, the longest name that registration allows. A name
          // already taken is drawn again, as Create needs a free one.
          do name = "guest_" + NewToken().substr(0, 10);
          while (accounts.ByUsername(name));
          account = accounts.Create(name, digest, device);
        }
        return CommitWithNewToken(transaction, accounts, std::move(*account));
      });
  return LoginAnswer(issued, password);
}

PassAnswer NameLogin(StoreWriter& store, const ServerSettings& settings, const PassForm& form) {
  CheckApp(form, settings);
  const std::string& password = form.NonEmpty("pwd");
  const Issued issued =
      InStore(store, "login", [name = form.NonEmpty("username"), password](Database& db) {
        Transaction transaction(db);
        PassAccountStore accounts(db);
        std::optional<PassAccount> account = accounts.ByUsername(name);
        // An unknown name and a wrong password get the same text. The password can only be checked
        // inside the job, because the salt is in the stored digest. Nothing has been written when
        // this returns without a commit.
        if (!account || !PasswordMatches(password, account->passwordDigest))
          return Issued{{}, "", "用户名或密码错误"};
        return CommitWithNewToken(transaction, accounts, std::move(*account));
      });
  return LoginAnswer(issued, password);
}

PassAnswer Register(StoreWriter& store, const ServerSettings& settings, const PassForm& form) {
  CheckApp(form, settings);
  const std::string& name = form.Text("username");
  const std::string& password = form.Text("pwd");
  // Both rules are applied before the password is hashed and the job is queued, so a form that
  // breaks them costs neither.
  if (!Fits(name, IsNameCharacter)) throw PassRefusal("用户名须为6到16位字母、数字或下划线");
  if (!Fits(password, IsPasswordCharacter)) throw PassRefusal("密码须为6到16位字母、数字或符号");
  const Issued issued =
      InStore(store, "registration", [name, digest = PasswordDigest(password)](Database& db) {
        Transaction transaction(db);
        PassAccountStore accounts(db);
        // The lookup shares a transaction with Create, so the name is still free when the row goes
        // in.
        if (accounts.ByUsername(name)) return Issued{{}, "", "用户名已被注册"};
        // Without a device digest this account is not found by a visitor login, which makes a
        // guest account of its own on the same device.
        return CommitWithNewToken(transaction, accounts,
                                  accounts.Create(name, digest, std::nullopt));
      });
  return LoginAnswer(issued, password);
}

// The card of a binding must be the one the real-name check took: the same birth date.
PassAnswer BindCard(StoreWriter& store, const WallClock& clock, const PassForm& form) {
  form.NonEmpty("cardname");
  // A malformed number leaves this empty instead of failing at once, so an outdated token or an
  // unbound account is reported first. Of the card's data, only this date goes into the job.
  const std::optional<BirthDate> birth =
      BirthDateOfIdNumber(form.NonEmpty("cardid"), ToChinaTime(clock()));
  const std::optional<std::string> refusal = WaitForStore<std::string>(
      store, "card binding",
      [token = Digest(form.NonEmpty("token")), birth](Database& db) -> std::string {
        const std::optional<PassAccount> account = PassAccountStore(db).ByTokenDigest(token);
        if (!account) return "登录已失效，请重新登录";
        if (!account->bound) return "请先通过实名认证";
        // An account without a stored date matches no text. The comparison works because both
        // sides are zero-padded "YYYY-MM-DD".
        if (!birth || account->birthDate != birth->ToText()) return "身份信息不正确";
        return "";
      });
  if (!refusal) throw PassRefusal("服务器内部错误");
  if (!refusal->empty()) throw PassRefusal(*refusal);
  return {0, std::nullopt, nullptr};
}

}  // namespace

void AddPassRoutes(HttpRoutes& routes, StoreWriter& store, const ServerSettings& settings,
                   WallClock clock) {
  // This helper refers to local names only during the call, but the handlers it registers keep
  // references to the store and the settings, which must outlive the routes.
  const auto add = [&](const std::string& name,
                       PassAnswer (*handler)(StoreWriter&, const ServerSettings&,
                                             const PassForm&)) {
    const std::string path = "/ucenter/user/" + name;
    routes.Add(path, FormRoute(path, "POST", [&store, &settings, handler](const PassForm& form) {
                 return handler(store, settings, form);
               }));
  };
  add("login_with_visitor", VisitorLogin);
  add("login_with_username", NameLogin);
  add("register_with_username", Register);
  // Registered apart from the others because BindCard takes the clock in place of the settings;
  // the handler keeps its own copy of the clock.
  routes.Add("/ucenter/user/bind_card",
             FormRoute("/ucenter/user/bind_card", "POST", [&store, clock](const PassForm& form) {
               return BindCard(store, clock, form);
             }));
  AddPassPages(routes, store);
}

}  // namespace xq::server
