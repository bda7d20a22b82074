/*
 * Turns a host function's name into the fixed number the host knows it by, through one lookup
 * table. NativeModule sends the number to the host and gets the real method name back.
 */
#include "core/native/native_funcs.h"

#include <string>
#include <unordered_map>

namespace xq {

std::optional<int> NativeFuncId(std::string_view name) {
  // The table is built on the first call and then reused. Its keys are views of string literals,
  // which live for the whole run, so it owns no text.
  static const std::unordered_map<std::string_view, int> funcIdMap = {
      {"ins", 0},
      {"setCallback", 1},
      {"reportEvent", 2},
      {"getChannelName", 3},
      {"getPkgType", 4},
      {"getDeviceID", 5},
      {"getDeviceInfo", 6},
      {"init", 10},
      {"login", 11},
      {"logout", 12},
      {"order", 13},
      {"restore", 14},
      {"openUserCenter", 15},
      {"quit", 16},
      {"openWebView", 17},
      {"review", 18},
      {"moreGame", 19},
      {"initAds", 20},
      {"isVideoAdsReady", 21},
      {"showVideoAds", 22},
      {"showInterAds", 23},
      {"showBannerAds", 24},
      {"hideBannerAds", 25},
      {"showNativeAds", 26},
      {"hideNativeAds", 27},
      {"showFloatAds", 28},
      {"hideFloatAds", 29},
      {"initLeaderboard", 30},
      {"showLeaderboard", 31},
      {"reportLeaderboard", 32},
      {"share", 33},
      {"vibrator", 34},
      {"connectSNS", 35},
      {"localNotification", 36},
      {"cleanNotification", 37},
      {"updatePrice", 38},
      {"home", 39},
      {"checkSubscription", 40},
      {"showBoxAds", 41},
      {"hideBoxAds", 42},
      {"cameraScan", 43},
      {"savePhoto", 44},
      {"checkCloudArchive", 45},
      {"uploadCloudArchive", 46},
      {"downloadCloudArchive", 47},
      {"updateAdsConfig", 48},
      {"queryAuthInfo", 49},
      {"fetchAppLinkData", 50},
  };
  // The match is exact and case-sensitive: "login" gives 11, "Login" gives nullopt.
  const auto it = funcIdMap.find(name);
  if (it == funcIdMap.end()) return std::nullopt;
  return it->second;
}

}  // namespace xq
