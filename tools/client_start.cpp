/*
 * Prepares what a viewing tool needs before its first screen: a language choice turned into a
 * device language, installed cipher keys, and the localization. The functions share no state of
 * their own; what they set up lives in the client's settings.
 */
#include "tools/client_start.h"

#include <filesystem>
#include <random>

#include "framework/localization/language.h"
#include "framework/localization/localization.h"
#include "framework/storage/cipher_settings_file.h"

namespace tools {
namespace {

// Each character is one of the 94 printable ones from '!' (33) to '~' (126), so a text of 8 is
// also 8 bytes long.
xq::CipherSettings KeysForThisRun() {
  std::random_device random;
  auto text = [&](size_t length) {
    std::string key;
    for (size_t i = 0; i < length; ++i) key += static_cast<char>('!' + random() % 94);
    return key;
  };
  return {{text(16), text(16)}, {text(8), text(8)}};
}

}  // namespace

std::optional<ViewerLanguage> ParseViewerLanguage(std::string_view lang) {
  // The folder names, in device forms the client's device mapping reads as them.
  if (const auto named = xq::ParseLanguage(lang, xq::LetterCase::kIgnored)) {
    const std::string name(xq::LanguageName(*named));
    switch (*named) {
      case xq::LanguageEnum::zh:
        return ViewerLanguage{name, "zh_CN"};
      case xq::LanguageEnum::zht:
        return ViewerLanguage{name, "zh_TW"};
      case xq::LanguageEnum::en:
        return ViewerLanguage{name, "en_US"};
      case xq::LanguageEnum::vi:
        return ViewerLanguage{name, "vi_VN"};
      default:
        return std::nullopt;
    }
  }
  // A device form is passed on as it was typed; only the folder name is derived from it.
  const xq::LanguageEnum device = xq::LanguageOfDevice(lang);
  if (!xq::IsPlayableLanguage(device)) return std::nullopt;
  return ViewerLanguage{std::string(xq::LanguageName(device)), std::string(lang)};
}

bool InstallKeys(const std::string& keysFile, const std::string& dataFolder, std::string* error) {
  const std::filesystem::path file = keysFile.empty() ? xq::CipherSettingsFile::Locate(dataFolder)
                                                      : std::filesystem::path(keysFile);
  std::error_code ec;
  // Fresh keys replace only an absent default file. A file named by the caller, or a default file
  // that exists but cannot be read, fails below, with the reason in error, which must not be null
  // then.
  if (keysFile.empty() && !std::filesystem::exists(file, ec)) {
    xq::CipherSettings::Install(KeysForThisRun());
    return true;
  }
  std::string why;
  auto keys = xq::CipherSettingsFile::Read(file, why);
  if (!keys) {
    *error = "cannot use the key file " + file.string() + ": " + why;
    return false;
  }
  xq::CipherSettings::Install(std::move(*keys));
  return true;
}

void StartLocalization() {
  xq::Localization::StartUp();
}

}  // namespace tools
