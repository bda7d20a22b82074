/*
 * Reads and writes the rows of pass_accounts. The four lookups differ only in their column and
 * share One, which turns a row into a PassAccount; the setters are single updates by id. Since
 * nothing here commits, a caller can join a lookup and its writes in one transaction.
 */
#include "server/account/pass_store.h"

#include "server/user/credentials.h"

namespace xq::server {

// SQL cannot take a column name as a bound parameter, so it is joined into the text, while the
// value is bound. Only the first row is read and no order is asked for, so a column used here
// should identify a single account.
std::optional<PassAccount> PassAccountStore::One(std::string_view where, std::string_view value) {
  // `where` is one of the constant column names below, never input.
  Statement query = db_.Prepare(
      "SELECT id, username, password_digest, open_id, token_digest, bound, birth_date, "
      "player_id FROM pass_accounts WHERE " +
      std::string(where) + " = ?1");
  query.Bind(1, value);
  if (!query.Step()) return std::nullopt;
  PassAccount account;
  account.id = query.Int(0);
  account.username = query.Text(1);
  account.passwordDigest = query.Text(2);
  account.openId = query.Text(3);
  account.tokenDigest = query.OptText(4);
  account.bound = query.Int(5) != 0;
  account.birthDate = query.OptText(6);
  // OptText tells a null apart from a number, so an account not yet linked keeps `player` empty
  // and PlayerOfPassLogin makes one.
  if (query.OptText(7)) account.player = query.Int(7);
  return account;
}

std::optional<PassAccount> PassAccountStore::ByUsername(std::string_view username) {
  return One("username", username);
}

std::optional<PassAccount> PassAccountStore::ByOpenId(std::string_view openId) {
  return One("open_id", openId);
}

std::optional<PassAccount> PassAccountStore::ByTokenDigest(std::string_view tokenDigest) {
  return One("token_digest", tokenDigest);
}

std::optional<PassAccount> PassAccountStore::ByVisitorDevice(std::string_view deviceDigest) {
  return One("visitor_device_digest", deviceDigest);
}

PassAccount PassAccountStore::Create(std::string_view username, std::string_view passwordDigest,
                                     std::optional<std::string_view> visitorDevice) {
  Statement insert = db_.Prepare(
      "INSERT INTO pass_accounts (username, password_digest, open_id, visitor_device_digest, "
      "created_at) VALUES (?1, ?2, ?3, ?4, strftime('%s'))");
  insert.Bind(1, username).Bind(2, passwordDigest).Bind(3, NewToken());
  // In SQL a null equals nothing, so accounts stored without a device cannot be found by
  // ByVisitorDevice.
  if (visitorDevice)
    insert.Bind(4, *visitorDevice);
  else
    insert.BindNull(4);
  insert.Run();
  // Reads the row back to obtain the id the database gave it, along with the new open id. The
  // result is used unchecked, relying on the insert just made.
  return *ByUsername(username);
}

// The token stays as it is; the login that calls this replaces it separately.
void PassAccountStore::SetPassword(int64_t account, std::string_view passwordDigest) {
  db_.Prepare("UPDATE pass_accounts SET password_digest = ?2 WHERE id = ?1")
      .Bind(1, account)
      .Bind(2, passwordDigest)
      .Run();
}

void PassAccountStore::SetToken(int64_t account, std::string_view tokenDigest) {
  db_.Prepare("UPDATE pass_accounts SET token_digest = ?2 WHERE id = ?1")
      .Bind(1, account)
      .Bind(2, tokenDigest)
      .Run();
}

// The flag and the date are set in one statement, so an account bound here has the date that
// BindCard compares.
void PassAccountStore::Bind(int64_t account, std::string_view birthDate) {
  db_.Prepare("UPDATE pass_accounts SET bound = 1, birth_date = ?2 WHERE id = ?1")
      .Bind(1, account)
      .Bind(2, birthDate)
      .Run();
}

// PlayerOfPassLogin calls this only while the account has no player, so it does not replace a
// link.
void PassAccountStore::SetPlayer(int64_t account, int64_t player) {
  db_.Prepare("UPDATE pass_accounts SET player_id = ?2 WHERE id = ?1")
      .Bind(1, account)
      .Bind(2, player)
      .Run();
}

}  // namespace xq::server
