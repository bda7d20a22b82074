#pragma once
// What the viewing tools (rtview, rtscript) start before their first screen, as the client
// does: the cipher keys, then the localization in the language given as the device's.

#include <optional>
#include <string>
#include <string_view>

namespace tools {

// A --lang value: a language folder name (zh, zht, en, vi) or a device form of one of them
// ("zh_CN", "zh-Hant", "en_US", "vi_VN", "ChineseTraditional"); nothing for any other.
struct ViewerLanguage {
  std::string name;    // the language's folder name
  std::string device;  // the device language the client reads as it
};
std::optional<ViewerLanguage> ParseViewerLanguage(std::string_view lang);
inline constexpr const char* kLanguageHelp =
    "--lang takes zh, zht, en, vi or a device language such as zh_CN, zh_TW, en_US, vi_VN";

// Installs the cipher keys: those of `keysFile` when given, else the deployment's key file
// where the client looks for it (XQ_CIPHER_KEYS, else CipherKeys.json in `dataFolder`), else
// keys made for this run only (the tools keep their preferences in a private temporary
// folder, so nothing enciphered with them outlives the run). False, with the reason, for a
// key file that cannot be used.
bool InstallKeys(const std::string& keysFile, const std::string& dataFolder, std::string* error);

// The client's localization, started in the current world (its device language decides).
void StartLocalization();

}  // namespace tools
