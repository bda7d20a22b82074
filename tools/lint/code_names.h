#pragma once
// What the client's code names that the packaged assets must hold: the templates its screens
// open and the text keys it looks up, literal or built at run time from a listed family.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/lint/language_texts.h"
#include "tools/lint/source_literals.h"

namespace xq::lint {

// Whether the template (or scene) of a logical path loads.
using TemplateLoads = std::function<bool(const std::string& logicalPath)>;

// Keys the code builds at run time from a prefix and a number, first to last.
struct KeyFamily {
  std::string_view prefix;
  int first;
  int last;
};

// The client's families; each one's keys must all exist, and a prefix the code builds keys
// from that is not listed is itself a problem.
std::span<const KeyFamily> ClientKeyFamilies();

// One line per template path that does not load and per text key a language lacks, naming
// the source place (or the family), the path or key and the language.
std::vector<std::string> MissingNames(const std::vector<SourceLiteral>& literals,
                                      const LanguageTexts& texts, const TemplateLoads& loads,
                                      std::span<const KeyFamily> families);

}  // namespace xq::lint
