/*
 * Holds the fixed table that ties each host function's number to its name and kind, with a search
 * by either. The kind decides how the host handles a call and what a script may answer for it.
 */
#include "host/host_functions.h"

#include <array>

namespace xq {
namespace {

using K = HostFuncKind;

// The size must match the entries: extra ones do not compile, while missing ones would leave blank
// entries that an empty name finds. Numbers are not positions, as "init" is number 10 but stands
// eighth. Some names are also compared as text where answers and actions are chosen, so a rename
// has to be made there too.
constexpr std::array<HostFunc, 48> kFuncs = {{
    {0, "ins", K::Setup},
    {1, "setCallback", K::Setup},
    {2, "reportEvent", K::Plain},
    {3, "getChannelName", K::Text},
    {4, "getPkgType", K::Text},
    {5, "getDeviceID", K::Text},
    {6, "getDeviceInfo", K::JsonText},
    {10, "init", K::Callback},
    {11, "login", K::Callback},
    {12, "logout", K::Plain},
    {13, "order", K::Callback},
    {14, "restore", K::Callback},
    {15, "openUserCenter", K::Plain},
    {16, "quit", K::Plain},
    {17, "openWebView", K::Plain},
    {18, "review", K::Plain},
    {19, "moreGame", K::Plain},
    {20, "initAds", K::Plain},
    {21, "isVideoAdsReady", K::Bool},
    {22, "showVideoAds", K::Advert},
    {23, "showInterAds", K::Advert},
    {24, "showBannerAds", K::Advert},
    {25, "hideBannerAds", K::Plain},
    {26, "showNativeAds", K::Plain},
    {27, "hideNativeAds", K::Plain},
    {28, "showFloatAds", K::Plain},
    {29, "hideFloatAds", K::Plain},
    {30, "initLeaderboard", K::Plain},
    {31, "showLeaderboard", K::Plain},
    {32, "reportLeaderboard", K::Plain},
    {33, "share", K::Plain},
    {34, "vibrator", K::Plain},
    {35, "connectSNS", K::Callback},
    {36, "localNotification", K::Plain},
    {37, "cleanNotification", K::Plain},
    {38, "updatePrice", K::Plain},
    {39, "home", K::Plain},
    {40, "checkSubscription", K::Callback},
    {41, "showBoxAds", K::Plain},
    {42, "hideBoxAds", K::Plain},
    {43, "cameraScan", K::Callback},
    {44, "savePhoto", K::Callback},
    {45, "checkCloudArchive", K::Callback},
    {46, "uploadCloudArchive", K::Callback},
    {47, "downloadCloudArchive", K::Callback},
    {48, "updateAdsConfig", K::Plain},
    {49, "queryAuthInfo", K::Plain},
    {50, "fetchAppLinkData", K::Callback},
}};

}  // namespace

// The match is exact, case included. The pointer leads into the static table, so it stays valid
// and needs no release.
const HostFunc* FindHostFunc(std::string_view name) {
  for (const HostFunc& func : kFuncs) {
    if (func.name == name) return &func;
  }
  return nullptr;
}

// Searches by the stored number, since the numbering has gaps: 13 finds "order", 8 finds nothing
// and gives null.
const HostFunc* FindHostFunc(int number) {
  for (const HostFunc& func : kFuncs) {
    if (func.number == number) return &func;
  }
  return nullptr;
}

}  // namespace xq
