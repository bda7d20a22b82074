#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "framework/localization/language.h"

namespace xq {

// The display language of this run. It is chosen once at start-up, before the client object
// exists; changing it means storing a new choice and restarting.
class Localization {
 public:
  static LanguageEnum Language();
  // Logs "设置语言:" with the name, stores it as the preference "lang", then tells the
  // OnLanguageChanged listener (when one is set).
  static void SetLanguage(LanguageEnum language);
  static void Init(LanguageEnum language) { SetLanguage(language); }

  using LanguageChanged = std::function<void(LanguageEnum old, LanguageEnum now)>;
  static void SetOnLanguageChanged(LanguageChanged listener);

  // A language's resource folder with its slash ("zh/"); empty for unkonwn.
  static std::string LanguagePath(LanguageEnum language);
  static std::string CurrentPath() { return LanguagePath(Language()); }
  static std::string ConvertAssetPath(std::string_view path) {
    return CurrentPath() + std::string(path);
  }

  // The language named in the packaged "language.txt", else the device's.
  static LanguageEnum SystemLang();

  // The stored preference "lang" when it names a language; else SystemLang when the client
  // runs in it; else en.
  static LanguageEnum ChooseStartLanguage();
  // The start-up choice, Init, then the three text tables.
  static void StartUp();
};

// The three text tables of a language, loaded in this order at start-up.
class LString {
 public:
  static void Load_UIPrefabText();
  static void Load_ClientScriptText();
  static void Load_KavoText();
};

}  // namespace xq
