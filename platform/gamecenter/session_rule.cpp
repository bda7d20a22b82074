/*
 * Chooses how a returning client treats its stored session, ruling out unusable data before
 * measuring the gap.
 */
#include "platform/gamecenter/session_rule.h"

namespace xq {

SessionStep DecideSession(const SessionFile& file, int64_t now) {
  if (!file.id || file.last < file.start || file.last > now) return SessionStep::Open;
  // Last 100 and now 130 still continue; 131 does not.
  if (now - file.last > kSessionInterval) return SessionStep::CloseAndOpen;
  return SessionStep::Continue;
}

}  // namespace xq
