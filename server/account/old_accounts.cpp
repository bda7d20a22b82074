/*
 * Stores accounts of the older version and finds them again for a merge. Device ids and passwords
 * are kept as digests. A device digest can be recomputed and searched in SQL, while a password
 * digest is salted, so each row with the right name has to be checked in code.
 */
#include "server/account/old_accounts.h"

#include "server/account/password_digest.h"
#include "server/user/credentials.h"

namespace xq::server {

void AddOldAccount(Database& db, const OldAccount& old) {
  // A missing password or device id is stored as empty text, not as a digest of nothing.
  // PasswordMatches refuses such text because it lacks the scheme.
  db.Prepare(
        "INSERT INTO old_accounts (account, password_digest, device_digest, name, r_score, "
        "n_score, end_game) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
      .Bind(1, old.account)
      .Bind(2, old.password.empty() ? std::string() : PasswordDigest(old.password))
      .Bind(3, old.deviceId.empty() ? std::string() : Digest(old.deviceId))
      .Bind(4, old.name)
      .Bind(5, old.rScore)
      .Bind(6, old.nScore)
      .Bind(7, old.endGame)
      .Run();
}

std::optional<OldAccountMatch> FindOldAccount(Database& db, std::string_view account,
                                              std::string_view password,
                                              std::string_view deviceId) {
  const bool byAccount = !account.empty() && !password.empty();
  if (!byAccount && deviceId.empty()) return std::nullopt;
  // "IS NOT NULL" yields 0 or 1, so unmerged accounts come first, by id. A merged one is returned
  // only when no unmerged one fits.
  Statement query = db.Prepare(
      byAccount ? "SELECT id, password_digest, merged_into IS NOT NULL FROM old_accounts "
                  "WHERE account = ?1 ORDER BY merged_into IS NOT NULL, id"
                : "SELECT id, password_digest, merged_into IS NOT NULL FROM old_accounts "
                  "WHERE device_digest = ?1 ORDER BY merged_into IS NOT NULL, id");
  const std::string deviceDigest = byAccount ? std::string() : Digest(deviceId);
  query.Bind(1, byAccount ? account : std::string_view(deviceDigest));
  while (query.Step()) {
    // Several rows may share a name; the password decides which of them is meant.
    if (byAccount && !PasswordMatches(password, query.Text(1))) continue;
    return OldAccountMatch{query.Int(0), query.Int(2) != 0};
  }
  return std::nullopt;
}

}  // namespace xq::server
