/*
 * Holds the current display language, chooses it at start-up and reports changes to one listener.
 * StartUp settles the language before loading the text tables, because their paths are built from
 * the current language. The choice goes from the stored preference to the packaged file, then to
 * the device, and ends at English when the result is not playable.
 */
#include "framework/localization/localization.h"

#include <utility>

#include "framework/localization/localized_dict.h"
#include "framework/localization/lresources.h"
#include "framework/storage/player_prefs_aes.h"
#include "framework/update/uresources.h"
#include "runtime/core/application.h"
#include "runtime/core/log.h"

namespace xq {
namespace {

// Stays unkonwn until the first SetLanguage, and LanguagePath is empty for that value, so
// resources loaded earlier would be sought outside any language folder.
LanguageEnum& Current() {
  static LanguageEnum language = LanguageEnum::unkonwn;
  return language;
}

Localization::LanguageChanged& Listener() {
  static Localization::LanguageChanged listener;
  return listener;
}

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

LanguageEnum Localization::Language() {
  return Current();
}

void Localization::SetLanguage(LanguageEnum language) {
  const LanguageEnum old = Current();
  // Replaced before the listener runs, so a listener that asks Language() already gets the new
  // value.
  Current() = language;
  rt::Log::Info("设置语言:" + std::string(LanguageName(language)));
  // The start-up choice is stored too, so a language taken from the device on the first run
  // becomes the preference that wins on the next one.
  PlayerPrefsAES::SetString("lang", LanguageName(language));
  // Runs even when the language is the same as before; at the first call old is unkonwn.
  if (Listener()) Listener()(old, language);
}

void Localization::SetOnLanguageChanged(LanguageChanged listener) {
  Listener() = std::move(listener);
}

std::string Localization::LanguagePath(LanguageEnum language) {
  return language == LanguageEnum::unkonwn ? std::string()
                                           : std::string(LanguageName(language)) + "/";
}

LanguageEnum Localization::SystemLang() {
  // Read through UResources because no language folder is known yet. Letter case counts here,
  // unlike for the stored preference, so "ZH" is refused.
  if (const auto text = UResources::LoadStreamingAsset("language.txt")) {
    if (const auto named = ParseLanguage(*text, LetterCase::kSignificant)) {
      rt::Log::Info("使用StreamingAsset中的语言:" + std::string(Trimmed(*text)) + " => " +
                    std::string(LanguageName(*named)));
      // A file holding "0" or "unkonwn" also ends here without asking the device, and
      // ChooseStartLanguage then settles on en.
      return *named;
    }
    // A packaged file naming no language must not stop the start: the device decides.
    rt::Log::Error("language.txt names no language: " + std::string(Trimmed(*text)));
  }
  const std::string& device = rt::Application::systemLanguage();
  const LanguageEnum mapped = LanguageOfDevice(device);
  rt::Log::Info("没有找到StreamingAsset中的语言,使用系统语言:" + device + " => " +
                std::string(LanguageName(mapped)));
  return mapped;
}

LanguageEnum Localization::ChooseStartLanguage() {
  if (const auto stored = PlayerPrefsAES::GetString("lang", std::nullopt)) {
    const auto named = ParseLanguage(*stored, LetterCase::kIgnored);
    // The playable check applies only to SystemLang's answer: a stored "fr" is kept, while fr from
    // the device becomes en.
    if (named && *named != LanguageEnum::unkonwn) return *named;
  }
  const LanguageEnum system = SystemLang();
  return IsPlayableLanguage(system) ? system : LanguageEnum::en;
}

void Localization::StartUp() {
  Init(ChooseStartLanguage());
  LString::Load_UIPrefabText();
  LString::Load_ClientScriptText();
  LString::Load_KavoText();
}

void LString::Load_UIPrefabText() {
  LocalizedDict::Ins().Load("UIPrefabText");
}
void LString::Load_ClientScriptText() {
  LocalizedDict::Ins().Load("ClientScriptText");
}
void LString::Load_KavoText() {
  LocalizedDict::Ins().Load("KavoText");
}

}  // namespace xq
