#pragma once
// Constants that several features share: stored-preference key names, host event names, the
// preset chat lines, the avatar range and the score titles.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace xq {

class Defines {
 public:
  Defines() = delete;

  // Stored-preference keys (each store is that of the feature that uses it).
  static constexpr std::string_view SettingUDID = "UDID";
  static constexpr std::string_view SettingAiFirst = "AiFirst";
  static constexpr std::string_view SettingAllowStranger = "AllowStranger";
  static constexpr std::string_view SettingShowHint = "ShowHint";
  static constexpr std::string_view SettingCoin = "Coin";
  static constexpr std::string_view SettingLastFriendQuery = "LastFriendQuery";
  static constexpr std::string_view SettingLastChatQuery = "LastChatQuery";
  static constexpr std::string_view ShowReviewTimes = "ShowPraiseTime";
  static constexpr std::string_view hadAlreadyReview = "hadAlreadyReview";
  static constexpr std::string_view FreeAdCoinGetTime = "FreeAdCoinGetTime";
  static constexpr std::string_view TodayBrenikGetTime = "TodayBrenikGetTime";
  static constexpr std::string_view VipWatchAdTimes = "VipWatchAdTimes";
  static constexpr std::string_view FreeAdBambooGetTime = "FreeAdBambooGetTime";

  // Events the host raises by name.
  static constexpr std::string_view LogoutEvent = "User.Logout";
  static constexpr std::string_view IAPUpdateEvent = "IAP.Update";
  static constexpr std::string_view IAPResultEvent = "IAP.Result";
  static constexpr std::string_view ConfigUpdateEvent = "Config.Update";

  static constexpr int ReconnectSecond = 10;
  static constexpr int ChatInputLimit = 100;
  static constexpr int ChatIdleTime = 60;
  // Text keys of the two rule texts.
  static constexpr std::string_view RankRule = "RANK_RULE";
  static constexpr std::string_view ScoreRule = "SCORE_RULE";

  // Text keys of the preset chat lines; a preset travels as its index.
  static constexpr std::array<std::string_view, 14> ChatPreset = {
      "DEFINES_CHAT_0",  "DEFINES_CHAT_1",  "DEFINES_CHAT_2",  "DEFINES_CHAT_3", "DEFINES_CHAT_4",
      "DEFINES_CHAT_5",  "DEFINES_CHAT_6",  "DEFINES_CHAT_7",  "DEFINES_CHAT_8", "DEFINES_CHAT_9",
      "DEFINES_CHAT_10", "DEFINES_CHAT_11", "DEFINES_CHAT_12", "DEFINES_CHAT_13"};

  // The built-in avatars are numbered start .. start + length - 1.
  struct Range {
    int start;
    int length;
  };
  static constexpr Range AvatarRange{1, 15};

  // A score threshold and the text key of its title.
  struct Title {
    int threshold;
    std::string_view key;
  };
  static constexpr std::array<Title, 15> RankName = {{
      {-50, "DEFINES_RANK_0"},
      {50, "DEFINES_RANK_1"},
      {120, "DEFINES_RANK_2"},
      {200, "DEFINES_RANK_3"},
      {300, "DEFINES_RANK_4"},
      {420, "DEFINES_RANK_5"},
      {550, "DEFINES_RANK_6"},
      {690, "DEFINES_RANK_7"},
      {840, "DEFINES_RANK_8"},
      {1000, "DEFINES_RANK_9"},
      {1200, "DEFINES_RANK_10"},
      {1500, "DEFINES_RANK_11"},
      {1900, "DEFINES_RANK_12"},
      {2400, "DEFINES_RANK_13"},
      {3000, "DEFINES_RANK_14"},
  }};
  // The last two share 8000: 8000 itself takes the first of them, anything above the second.
  static constexpr std::array<Title, 18> ScoreName = {{
      {1100, "DEFINES_SCORE_0"},
      {1200, "DEFINES_SCORE_1"},
      {1300, "DEFINES_SCORE_2"},
      {1500, "DEFINES_SCORE_3"},
      {1700, "DEFINES_SCORE_4"},
      {1900, "DEFINES_SCORE_5"},
      {2100, "DEFINES_SCORE_6"},
      {2400, "DEFINES_SCORE_7"},
      {2700, "DEFINES_SCORE_8"},
      {3000, "DEFINES_SCORE_9"},
      {3400, "DEFINES_SCORE_10"},
      {3800, "DEFINES_SCORE_11"},
      {4200, "DEFINES_SCORE_12"},
      {4800, "DEFINES_SCORE_13"},
      {5500, "DEFINES_SCORE_14"},
      {6500, "DEFINES_SCORE_15"},
      {8000, "DEFINES_SCORE_16"},
      {8000, "DEFINES_SCORE_17"},
  }};

  // The title of a ranked score: the last entry whose threshold is at most the score (the
  // first entry below them all), in the current language.
  static std::string GetRankNameByScore(int score);
  // The title of a casual score: the first entry whose threshold is at least the score (the
  // last entry above them all), in the current language.
  static std::string GetScoreNameByScore(int score);

  // The season rank type of a score's season rank row, nothing when no row holds the score.
  // The season module, which owns the rows, installs it.
  using SeasonRankLookup = std::function<std::optional<int>(int score)>;
  static void InstallSeasonRankLookup(SeasonRankLookup lookup);
  // The localized "SeasonRankName_<rank type>"; "" when no row holds the score, and "" with a
  // warning while no lookup is installed.
  static std::string GetSeasonRankNameByScore(int score);
};

}  // namespace xq
