/*
 * Moves values out of the key-value preferences into files, taking each key out as it is read, so
 * another run finds only what was stored since. The moment that StoreOldAliveTime leaves behind
 * serves the next migration as the end of the stored session.
 */
#include "platform/gamecenter/zgame_migration.h"

#include <optional>
#include <string>

#include "framework/json/jtoken.h"
#include "platform/gamecenter/zgame_center.h"
#include "runtime/core/prefs.h"

namespace xq {
namespace {

using Z = ZGameCenter;

// The key's text, deleted from the store; nothing when it was not there.
std::optional<std::string> TakeString(const char* key) {
  if (!rt::PlayerPrefs::HasKey(key)) return std::nullopt;
  std::string value = rt::PlayerPrefs::GetString(key, "");
  rt::PlayerPrefs::DeleteKey(key);
  return value;
}

}  // namespace

void MigrateOldPreferences(const ZGameFiles& files, int64_t now) {
  if (rt::PlayerPrefs::HasKey(Z::PREF_HB_INTERVAL)) {
    JObjectPtr param = JObject::New();
    param->Add("hbInterval", rt::PlayerPrefs::GetInt(Z::PREF_HB_INTERVAL, 0));
    rt::PlayerPrefs::DeleteKey(Z::PREF_HB_INTERVAL);
    files.Write(Z::PATH_PARAM, param->ToString());
  }
  if (auto config = TakeString(Z::PREF_CONFIG)) files.Write(Z::PATH_CONFIG, *config);
  // Taken even when no session is stored. Missing or unreadable text counts as 0, which the test
  // against a positive start rejects.
  const int64_t alive = ParseWholeNumber(TakeString(Z::PREF_SE_ALIVE).value_or("")).value_or(0);
  if (auto session = TakeString(Z::PREF_SE_NOW)) {
    const size_t comma = session->find(',');
    const std::string id = session->substr(0, comma);
    // "a7,1700" gives id "a7" and start 1700; without a comma the whole text is the id and start 0
    // drops the session.
    const int64_t start =
        comma == std::string::npos ? 0 : ParseWholeNumber(session->substr(comma + 1)).value_or(0);
    if (start > 0 && !id.empty() && alive >= start) {
      JObjectPtr file = JObject::New();
      file->Add("se", id);
      file->Add("start", start);
      file->Add("last", alive);
      files.Write(Z::PATH_SESSION, file->ToString());
    }
  }
  if (auto log = TakeString(Z::PREF_SE_LOG)) {
    // A taken id is stepped over so that no event file is overwritten: with 500 and 501 present,
    // 500 becomes 502.
    int64_t id = now;
    while (files.Exists(ZGameFiles::EventPath(id))) ++id;
    files.Write(ZGameFiles::EventPath(id), *log);
  }
}

void StoreOldAliveTime(int64_t now) {
  rt::PlayerPrefs::SetString(Z::PREF_SE_ALIVE, std::to_string(now));
}

}  // namespace xq
