/*
 * Sorts each source literal as a template path, the prefix of a built key, a whole key or nothing
 * of interest, and asks the assets about the first three. The numbered keys of the families are
 * checked afterwards. Both passes write to one Report, which looks at a key a single time, so a
 * key that a literal and a family share is reported at the literal's source place.
 */
#include "tools/lint/code_names.h"

#include <regex>
#include <set>
#include <string_view>

namespace xq::lint {
namespace {

// Both ends are inclusive: {"UI_UTILS_", 1, 10} stands for UI_UTILS_1 up to UI_UTILS_10. The
// prefix keeps its trailing underscore because Listed compares it whole with the literal.
constexpr KeyFamily kClientKeyFamilies[] = {
    {"DEFINES_CHAT_", 0, 13},      {"DEFINES_RANK_", 0, 14}, {"DEFINES_SCORE_", 0, 17},
    {"SeasonRankName_", 101, 105}, {"UI_UTILS_", 1, 10},     {"UI_WATCHLISTITEM_MODE_", 1, 4},
};

bool Listed(std::span<const KeyFamily> families, std::string_view prefix) {
  for (const KeyFamily& family : families) {
    if (family.prefix == prefix) return true;
  }
  return false;
}

// A literal handed to one of the localization calls as its key.
bool IsLookup(const SourceLiteral& literal) {
  // The text before the literal must end with the call's open parenthesis. The leading group keeps
  // a longer name from passing as t: "x = t(" matches, "format(" does not.
  static const std::regex call(R"((^|[^A-Za-z0-9_])(t|ToLocalized|Localized)\(\s*$)");
  return std::regex_search(literal.before, call);
}

// The shape of the client's upper-case keys ("UI_MAINBOARD_ONBRENIKCLICK"). Such a literal
// counts as a key when the tables use its first word as a key prefix, which tells keys from
// environment variables and preference names of the same shape.
bool HasKeyShape(const std::string& text) {
  static const std::regex shape("[A-Z][A-Z0-9]*(_[A-Z0-9]+)+");
  return std::regex_match(text, shape);
}

bool IsTemplatePath(const std::string& text) {
  static const std::regex path("UI/[A-Za-z0-9_/-]+");
  return std::regex_match(text, path);
}

std::string Place(const SourceLiteral& literal) {
  return literal.file + ":" + std::to_string(literal.line);
}

class Report {
 public:
  explicit Report(const LanguageTexts& texts) : texts_(texts) {}

  // A key once, at the first place that names it.
  void NeedKey(const std::string& key, const std::string& place) {
    // The key is marked before the lookup, so later uses stay silent whether or not it was
    // missing. One key can still give several lines, one per lacking language.
    if (!checked_.insert(key).second) return;
    for (const std::string& language : texts_.Lacking(key)) {
      problems_.push_back(place + ": text key \"" + key + "\" is missing in " + language);
    }
  }
  void Add(std::string problem) { problems_.push_back(std::move(problem)); }
  // Empties the report, so it has to be the last call.
  std::vector<std::string> Take() { return std::move(problems_); }

 private:
  const LanguageTexts& texts_;
  std::set<std::string> checked_;
  std::vector<std::string> problems_;
};

}  // namespace

std::span<const KeyFamily> ClientKeyFamilies() {
  return kClientKeyFamilies;
}

std::vector<std::string> MissingNames(const std::vector<SourceLiteral>& literals,
                                      const LanguageTexts& texts, const TemplateLoads& loads,
                                      std::span<const KeyFamily> families) {
  Report report(texts);
  std::set<std::string> pathsChecked;
  for (const SourceLiteral& literal : literals) {
    const std::string& text = literal.text;
    // A path followed by "+" is only the start of a path and cannot be loaded as it stands.
    if (IsTemplatePath(text) && !literal.concatenated) {
      // The insert comes first so that a path named in many places is loaded and reported once.
      if (pathsChecked.insert(text).second && !loads(text)) {
        report.Add(Place(literal) + ": template \"" + text + "\" does not load");
      }
      continue;
    }
    const bool lookup = IsLookup(literal);
    // A trailing underscore marks a prefix even when no "+" was seen after the literal.
    if (lookup && (literal.concatenated || text.ends_with('_'))) {
      if (!Listed(families, text)) {
        report.Add(Place(literal) + ": keys built from \"" + text +
                   "\" are not among the lint's key families");
      }
      continue;
    }
    // HasKeyShape has to run first: it guarantees an underscore, so "UI_MAINBOARD_X" is cut to
    // "UI_". Without one, find's npos plus 1 would wrap to 0 and give an empty prefix, which fits
    // any key.
    const bool keyShaped =
        HasKeyShape(text) && texts.AnyKeyStartsWith(text.substr(0, text.find('_') + 1));
    if ((lookup && !text.empty()) || keyShaped) report.NeedKey(text, Place(literal));
  }
  for (const KeyFamily& family : families) {
    const std::string name = std::string(family.prefix) + std::to_string(family.first) + ".." +
                             std::to_string(family.last);
    for (int n = family.first; n <= family.last; ++n) {
      report.NeedKey(std::string(family.prefix) + std::to_string(n), "key family " + name);
    }
  }
  return report.Take();
}

}  // namespace xq::lint
