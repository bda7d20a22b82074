/*
 * Translates between language values and text: names or numbers for stored and packaged choices,
 * locale codes or language names for the device's choice. LanguageName and ParseLanguage share the
 * kNames table, so a new value needs an entry there to be written and read back. LanguageOfDevice
 * and IsPlayableLanguage keep separate lists, which differ: French is recognised on a device but
 * is not playable.
 */
#include "framework/localization/language.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <utility>

namespace xq {
namespace {

constexpr std::array<std::pair<LanguageEnum, std::string_view>, 6> kNames{{
    {LanguageEnum::unkonwn, "unkonwn"},
    {LanguageEnum::zh, "zh"},
    {LanguageEnum::zht, "zht"},
    {LanguageEnum::en, "en"},
    {LanguageEnum::fr, "fr"},
    {LanguageEnum::vi, "vi"},
}};

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast matters because std::tolower is undefined for negative values, which bytes of UTF-8
  // text can be where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::string_view LanguageName(LanguageEnum language) {
  for (const auto& [value, name] : kNames) {
    if (value == language) return name;
  }
  return "unkonwn";
}

std::optional<LanguageEnum> ParseLanguage(std::string_view text, LetterCase letterCase) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  int32_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The number must reach the end of the text: "1000" is zh, while "1000x" goes on to the name
  // comparison and matches nothing.
  if (error == std::errc() && end == text.data() + text.size()) {
    for (const auto& [value, name] : kNames) {
      // Looked up rather than cast, so an unlisted number cannot become a LanguageEnum.
      if (static_cast<int32_t>(value) == number) return value;
    }
    return std::nullopt;
  }
  for (const auto& [value, name] : kNames) {
    // The table's names are lower case, so lowering the other side is enough to ignore case.
    if (letterCase == LetterCase::kSignificant ? text == name : Lower(text) == name) return value;
  }
  return std::nullopt;
}

LanguageEnum LanguageOfDevice(std::string_view deviceLanguage) {
  const std::string code = Lower(Trim(deviceLanguage));
  if (code == "chinesetraditional") return LanguageEnum::zht;
  if (code == "chinese" || code == "chinesesimplified") return LanguageEnum::zh;
  if (code == "english") return LanguageEnum::en;
  if (code == "french") return LanguageEnum::fr;
  if (code == "vietnamese") return LanguageEnum::vi;
  // Locale codes: language, then region or script after "_" or "-".
  const std::string language = code.substr(0, code.find_first_of("_-.@"));
  if (language == "zh") {
    // For "zh_tw.utf-8" rest is "_tw.utf-8" and region is "tw.utf-8". The script is searched for
    // anywhere in rest, but the region only at its start, so "zh-hans-hk" stays zh.
    const std::string_view rest = std::string_view(code).substr(language.size());
    const std::string_view region = rest.empty() ? rest : rest.substr(1);
    const bool traditional = rest.find("hant") != std::string_view::npos ||
                             StartsWith(region, "tw") || StartsWith(region, "hk") ||
                             StartsWith(region, "mo");
    return traditional ? LanguageEnum::zht : LanguageEnum::zh;
  }
  if (language == "en") return LanguageEnum::en;
  if (language == "fr") return LanguageEnum::fr;
  if (language == "vi") return LanguageEnum::vi;
  return LanguageEnum::unkonwn;
}

bool IsPlayableLanguage(LanguageEnum language) {
  return language == LanguageEnum::zh || language == LanguageEnum::zht ||
         language == LanguageEnum::en || language == LanguageEnum::vi;
}

}  // namespace xq
