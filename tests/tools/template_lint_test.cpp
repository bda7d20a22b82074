// The lint's reading of sources and its rules for the names code gives: what counts as a key,
// a built key and a template path, and what each missing one reports.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/files/temp_folder.h"
#include "tools/lint/code_names.h"
#include "tools/lint/language_texts.h"
#include "tools/lint/source_literals.h"

namespace xq::lint {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Keeps only the text of each literal, in source order, so that the cases can be compared as plain
// lists.
std::vector<std::string> Texts(const std::string& code) {
  std::vector<std::string> texts;
  for (const SourceLiteral& literal : LiteralsOf(code, "a.cpp")) texts.push_back(literal.text);
  return texts;
}

TEST(SourceLiterals, CommentsAndCharactersHideNoLiteralAndRawTextIsReadWhole) {
  struct Case {
    const char* code;
    std::vector<std::string> texts;
  };
  // The raw literal with the delimiter x shows that )" inside it does not end it; only )x" does.
  // In the last case the backslash is still in the result, so escapes are kept as written and not
  // decoded.
  const Case cases[] = {
      {"f(\"UI_A\"); // \"UI_B\"", {"UI_A"}},
      {"/* \"UI_B\"\n */ g(\"UI_C\");", {"UI_C"}},
      {"char q = '\"'; h(\"UI_D\");", {"UI_D"}},
      {"auto j = R\"({\"k\": \"v\"})\"; t(\"UI_E\");", {"{\"k\": \"v\"}", "UI_E"}},
      {"auto e = u8R\"x(a)\"b)x\";", {"a)\"b"}},
      {"s(\"a\\\"b\");", {"a\\\"b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Texts(c.code), c.texts) << c.code;
}

TEST(SourceLiterals, KnowTheirLineWhatComesBeforeAndAConcatenation) {
  const auto literals = LiteralsOf("a();\nauto x = R\"(1\n2)\";\n  t(\"P_\" + n);", "f.cpp");
  ASSERT_EQ(literals.size(), 2u);
  EXPECT_EQ(literals[1].line, 4);
  EXPECT_EQ(literals[1].before, "  t(");
  EXPECT_TRUE(literals[1].concatenated);
  EXPECT_FALSE(literals[0].concatenated);
}

// Writes a small set of language files with known gaps: UI_ONLY_SOME is absent in vi, ItemName_2
// has an empty vi cell, and ItemName_3 has no row at all. The expected messages below follow from
// these gaps.
class CodeNames : public ::testing::Test {
 protected:
  CodeNames() {
    for (const char* language : kLanguages) {
      const std::string lacking = std::string(language) == "vi" ? "" : ", \"UI_ONLY_SOME\": \"x\"";
      folder.Write(std::string(language) + "/UIPrefabText.json",
                   "{\"UI_OK\": \"x\", \"SeasonTitle\": \"x\"" + lacking + "}");
      folder.Write(std::string(language) + "/ClientScriptText.json", "{}");
      folder.Write(std::string(language) + "/KavoText.json", "{}");
    }
    folder.Write("Data.json",
                 R"({"Localization": {"Columns": ["Key", "zh", "zht", "en", "vi"], "Values": [
                      ["ItemName_1", "a", "b", "c", "d"], ["ItemName_2", "a", "b", "c", ""]]}})");
  }

  std::vector<std::string> Problems(const std::string& code,
                                    std::span<const KeyFamily> families = {}) {
    // The texts are read again on each call, so a test sees the folder as it is at that moment.
    const LanguageTexts texts(folder.path());
    // Takes the place of the template loader: UI/Here is the one path that loads.
    const auto loads = [](const std::string& path) { return path == "UI/Here"; };
    return MissingNames(LiteralsOf(code, "s.cpp"), texts, loads, families);
  }

  test::TempFolder folder{"xq-lint-names"};
};

TEST_F(CodeNames, AKeyALanguageLacksIsNamedWithThatLanguage) {
  EXPECT_THAT(Problems("t(\"UI_ONLY_SOME\");"),
              ElementsAre("s.cpp:1: text key \"UI_ONLY_SOME\" is missing in vi"));
  // A key constant outside any lookup is still a key by its shape and prefix.
  EXPECT_THAT(Problems("constexpr auto k = \"UI_ONLY_SOME\";"), ::testing::SizeIs(1));
  // A key found nowhere is reported once for each of the four languages.
  EXPECT_THAT(Problems("t(\"UI_MISSING\");"), ::testing::SizeIs(4));
  EXPECT_THAT(Problems("t(\"UI_OK\"); t(\"SeasonTitle\"); t(\"ItemName_1\");"), IsEmpty());
}

TEST_F(CodeNames, NamesOfTheSameShapeThatAreNoKeysAreLeftAlone) {
  EXPECT_THAT(Problems("getenv(\"XDG_DATA_HOME\"); setenv(\"LC_ALL\", \"C\", 1);"), IsEmpty());
}

TEST_F(CodeNames, AKeyBuiltFromAnUnlistedPrefixIsReported) {
  // The literal is only the front part of a key, so it cannot be looked up itself. No family is
  // passed here, so the prefix is unknown and that is what gets reported.
  EXPECT_THAT(Problems("t(\"UI_NEW_FAMILY_\" + std::to_string(n));"),
              ElementsAre(HasSubstr("keys built from \"UI_NEW_FAMILY_\" are not among")));
}

TEST_F(CodeNames, EveryKeyOfAListedFamilyMustExist) {
  // The range includes both ends, so ids 1, 2 and 3 are checked. Id 1 is complete, id 2 lacks vi
  // and id 3 lacks all four languages: 0 + 1 + 4 = 5 messages, ordered by id and then by language.
  constexpr KeyFamily kItems[] = {{"ItemName_", 1, 3}};
  EXPECT_THAT(Problems("t(\"ItemName_\" + std::to_string(id));", kItems),
              ElementsAre("key family ItemName_1..3: text key \"ItemName_2\" is missing in vi",
                          "key family ItemName_1..3: text key \"ItemName_3\" is missing in zh",
                          "key family ItemName_1..3: text key \"ItemName_3\" is missing in zht",
                          "key family ItemName_1..3: text key \"ItemName_3\" is missing in en",
                          "key family ItemName_1..3: text key \"ItemName_3\" is missing in vi"));
}

TEST_F(CodeNames, ATemplatePathMustLoad) {
  // The third path is concatenated with a name known only at run time, so it is not tried as a
  // template and gives no message.
  EXPECT_THAT(Problems("Open(\"UI/Here\"); Open(\"UI/Nowhere\"); Open(\"UI/Parts/\" + name);"),
              ElementsAre("s.cpp:1: template \"UI/Nowhere\" does not load"));
}

TEST_F(CodeNames, ALocalizationRowWithoutALanguageIsATableProblem) {
  const LanguageTexts texts(folder.path());
  // The empty cell shows up twice: as a problem of the table, whether or not any code uses the
  // key, and as a missing text where code does use it.
  EXPECT_THAT(texts.problems(), ElementsAre("Data: Localization: ItemName_2: no vi text"));
  EXPECT_THAT(Problems("t(\"ItemName_2\");"),
              ElementsAre("s.cpp:1: text key \"ItemName_2\" is missing in vi"));
}

}  // namespace
}  // namespace xq::lint
