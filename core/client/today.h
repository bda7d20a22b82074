#pragma once
// The local player's per-day state as the server sends it at login (the reply's "today").

#include <map>
#include <string>
#include <string_view>

#include "framework/json/jtoken.h"

namespace xq {

class Today {
 public:
  // A missing member, or one of the wrong kind, reads as 0 or an empty object; a null
  // object reads as all of them missing.
  explicit Today(const JObjectPtr& today);

  // As the server sends it; the client does no arithmetic with it (days are counted on the
  // fixed UTC+8 base).
  int TimeZone = 0;
  JObjectPtr Friend;
  JObjectPtr OnlineGameOver;
  // The per-day values, first the members of Friend ("SendCoin_<friend id>", "GetCoin").
  std::map<std::string, JTokenPtr, std::less<>> friendValues;

  // True and the value when held; otherwise false and a none token.
  bool GetTodayValue(std::string_view key, JTokenPtr& value) const;
  // Kept in memory only; Friend itself stays as received.
  void SetTodayValue(std::string_view key, JTokenPtr value);

  // "TimeZone: <zone>, Friend: <Friend's JSON text>".
  std::string ToString() const;
};

}  // namespace xq
