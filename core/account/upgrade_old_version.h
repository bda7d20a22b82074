#pragma once
// The older version's saved data: its coins, endgame progress and nickname imported once,
// and its account merged into the current one through the game server.
//
// Its scheme, in the plain platform preferences: the key is the lower-case hex MD5 of the key
// name, the value the Base64 of the save prefix followed by the value's text (ints and floats
// as decimal text, bools as 1 or 0). The save prefix is a deployment setting.

#include <functional>
#include <string>
#include <string_view>

#include "framework/json/jtoken.h"

namespace xq {

class UpgradeOldVersion {
 public:
  static constexpr int kLevelsPerChapter = 90;
  // The older version had this many endgame levels.
  static constexpr int kOldLevels = 540;
  static constexpr int kFirstImportedChapter = 2;

  // The local import, once per installation: coins (paid by the game server), passed levels
  // and nickname. Needs a login: the coin reward and the progress upload go to the server.
  static void Upgrade();
  // Runs Upgrade at the run's first successful game-server login.
  static void UpgradeAtFirstLogin();
  // Old data exists and its account has been neither merged nor declined.
  static bool NeedMergeAccount();
  // Asks the game server to merge the old account; `onDone` hears whether it was merged (or
  // needed nothing).
  static void MergeAccount(std::function<void(bool)> onDone);
  // The endgame progress that `passed` levels give, over `chapters` packaged chapters: each
  // full chapter from chapter 2 on reads one past its last level, the next one its first
  // unsolved level; nothing past the packaged chapters.
  static JObjectPtr ImportedProgress(int passed, int chapters);
  // A sample old save: 1234 coins, levels 0 to 94 passed, no account.
  static void FakeData();

  static std::string GetString(std::string_view key, std::string_view def);
  static void SetString(std::string_view key, std::string_view value);
  static int GetInt(std::string_view key, int def);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float def);
  static void SetFloat(std::string_view key, float value);
  static bool GetBool(std::string_view key, bool def);
  static void SetBool(std::string_view key, bool value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static std::string Account() { return GetString("localAccount", ""); }
  static std::string Password() { return GetString("localPassword", ""); }

 private:
  static bool HasOldData() { return HasKey("localUdid"); }
  static int PassedLevels();
  static void ImportEndGame(int passed);
};

}  // namespace xq
