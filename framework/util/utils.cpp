/*
 * Builds short player texts from numbers, parses integers out of list pieces and wraps the
 * runtime's random and network queries. Season titles go through the numeral lookup when the
 * language is Chinese. No state is kept here.
 */
#include "framework/util/utils.h"

#include <charconv>
#include <stdexcept>

#include "framework/localization/localization.h"
#include "framework/localization/localized_util.h"
#include "runtime/core/application.h"

namespace xq {

std::string Utils::GetChineseNumber(int n) {
  if (n < 0 || n > 10) return std::to_string(n);
  // Looked up each time: the texts belong to the tables loaded for this run's language.
  return LocalizedUtil::t(n == 0 ? std::string("UI_UTILS") : "UI_UTILS_" + std::to_string(n));
}

std::string Utils::SeasonTitle(int cur) {
  const LanguageEnum language = Localization::Language();
  const bool chinese = language == LanguageEnum::zh || language == LanguageEnum::zht;
  return LocalizedUtil::t("SeasonTitle", chinese ? GetChineseNumber(cur) : std::to_string(cur));
}

int Utils::ParseInt(std::string_view piece) {
  const size_t first = piece.find_first_not_of(" \t");
  const size_t last = piece.find_last_not_of(" \t");
  const std::string_view digits =
      first == std::string_view::npos ? std::string_view{} : piece.substr(first, last - first + 1);
  int value = 0;
  // from_chars skips no blanks, so they are trimmed above. It stops at the first character that
  // does not fit, so the end is compared to reject "12x"; a value too large for int throws as
  // well.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) {
    throw std::invalid_argument("not a whole number: \"" + std::string(piece) + "\"");
  }
  return value;
}

bool Utils::GetRandom(float value) {
  return rt::Random::value() < value;
}

bool Utils::NetIsConnect() {
  return rt::Application::internetReachable();
}

std::string Utils::FormatBigInt(std::string_view digits) {
  std::string out;
  if (!digits.empty() && digits.front() == '-') {
    out.push_back('-');
    digits.remove_prefix(1);
  }
  if (digits.size() < 4) return out.append(digits);
  // Subtracting 1 keeps one to three digits in front: "123456" has 5 / 3 = 1 group and 3 leading
  // digits, which gives "123.45a". Further digits are cut, not rounded.
  const size_t groups = (digits.size() - 1) / 3;
  const size_t lead = digits.size() - 3 * groups;
  out.append(digits.substr(0, lead)).append(".").append(digits.substr(lead, 2));
  out.push_back(GetA_Z(static_cast<int>(groups)));
  return out;
}

}  // namespace xq
