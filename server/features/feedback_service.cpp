/*
 * Accepts a player's feedback text and stores it under a daily limit. The text is checked on
 * arrival, and the posted job then counts the player's rows for the day and inserts the new one.
 */
#include "server/features/feedback_service.h"

#include <algorithm>
#include <string>

#include "framework/json/utf8.h"
#include "server/items/item_jobs.h"

namespace xq::server {
namespace {

constexpr size_t kMaxCharacters = 2000;
constexpr int64_t kPerDay = 10;

// Refuses the control ranges below 0x20 and from 0x7F to 0x9F, sparing the newline. Tabs and
// carriage returns are refused, so a text with "\r\n" line ends fails.
bool IsRefusedControl(char32_t c) {
  return c != U'\n' && (c < 0x20 || (c >= 0x7F && c <= 0x9F));
}

std::string CheckedContent(const Params& params) {
  std::string content = params.String("content");
  if (!utf8::IsValid(content)) throw ParamError("content");
  // The limit counts code points, not bytes: a Chinese character of three UTF-8 bytes counts as
  // one. Validity is tested first so that only well-formed text is decoded.
  const std::u32string chars = utf8::DecodeText(content);
  if (chars.empty() || chars.size() > kMaxCharacters ||
      std::any_of(chars.begin(), chars.end(), IsRefusedControl))
    throw ParamError("content");
  return content;
}

void Feedback(StoreWriter& store, const ItemRules& rules, const WallClock& clock,
              const Call& call) {
  const int64_t now = clock();
  // The capture list runs CheckedContent before the job is posted, so a bad text never reaches the
  // database.
  PostItemChange(store, rules, call,
                 [content = CheckedContent(call.params), now, day = ToChinaTime(now).dayNumber,
                  player = call.player.value_or(0)](ItemStore&, Database& db) {
                   Statement count = db.Prepare(
                       "SELECT count(*) FROM feedback WHERE player_id = ?1 AND day = ?2");
                   count.Bind(1, player).Bind(2, day);
                   // With 10 rows stored the eleventh text is refused. Counting and inserting
                   // belong to one job.
                   if (count.Step() && count.Int(0) >= kPerDay)
                     throw Refused("今天的反馈次数已用完，请明天再来");
                   db.Prepare(
                         "INSERT INTO feedback (player_id, content, day, created_at) "
                         "VALUES (?1, ?2, ?3, ?4)")
                       .Bind(1, player)
                       .Bind(2, content)
                       .Bind(3, day)
                       .Bind(4, now)
                       .Run();
                   return JObject::New();
                 });
}

}  // namespace

void AddFeedbackService(Services& services, StoreWriter& store, const ItemRules& rules,
                        WallClock clock) {
  services.Service("User").Add("Feedback", [&store, &rules, clock](const Call& call) {
    Feedback(store, rules, clock, call);
  });
}

}  // namespace xq::server
