// Every code point of every text table has a glyph in the face the runtime routes it to, for
// every font alias a template names, in every language (no fallback boxes).
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "framework/json/jarray.h"
#include "framework/json/utf8.h"
#include "runtime/sdl/font_library.h"
#include "tests/look/look_files.h"

namespace xq::look {
namespace {

// The font paths templates take their faces from ("Fonts/UI" ...).
std::set<std::string> NamedFontPaths() {
  const std::regex fontPath(R"re("fontPath": "([^"]+)")re");
  std::set<std::string> paths;
  for (const auto& file : ScreenFiles()) {
    const std::string text = ReadText(file);
    for (std::sregex_iterator m(text.begin(), text.end(), fontPath), end; m != end; ++m)
      paths.insert((*m)[1].str());
  }
  return paths;
}

// The files of an alias as the language's loader finds it: its own folder first.
std::vector<std::string> AliasFiles(const std::string& language, const std::string& path) {
  std::filesystem::path alias = kAssets / language / (path + ".font.json");
  if (!std::filesystem::exists(alias)) alias = kAssets / (path + ".font.json");
  const JArrayPtr files = ReadJson(alias)["files"]->AsArray();
  std::vector<std::string> out;
  for (int i = 0; i < files->Count(); ++i) out.push_back(files[i]->AsString());
  return out;
}

// Every code point the language's text tables show, "$$$" being a line break.
std::set<char32_t> TableCodePoints(const std::string& language) {
  std::set<char32_t> points;
  for (const auto& entry : std::filesystem::directory_iterator(kAssets / language)) {
    if (entry.path().extension() != ".json") continue;
    const JObjectPtr table = ReadJson(entry.path());
    for (const auto& [key, value] : *table) {
      const std::string& text = value->AsString();
      for (const char *p = text.data(), *end = p + text.size(); p < end;) {
        const char32_t cp = utf8::Decode(p, end);
        if (cp >= 0x20) points.insert(cp);
      }
    }
  }
  return points;
}

class FontCoverage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
  rt::sdl::FontLibrary fonts_;
};

TEST_F(FontCoverage, EveryTableCharacterHasAGlyphInItsRoutedFace) {
  const std::set<std::string> paths = NamedFontPaths();
  ASSERT_FALSE(paths.empty());
  for (const std::string& language : Languages()) {
    const std::set<char32_t> points = TableCodePoints(language);
    ASSERT_FALSE(points.empty()) << language;
    for (const std::string& path : paths) {
      const std::vector<std::string> files = AliasFiles(language, path);
      const rt::sdl::FontLibrary::Chain& chain = fonts_.ChainOf(files);
      // The alias's own faces must all open: a missing package would pass silently through
      // the default faces otherwise.
      ASSERT_GE(chain.faces.size(), files.size()) << language << " " << path;
      std::ostringstream missing;
      for (const char32_t cp : points) {
        const rt::sdl::FontLibrary::FaceId face = fonts_.Pick(chain, cp);
        TTF_Font* sized = face >= 0 ? fonts_.Sized(face, 32) : nullptr;
        if (!sized || !TTF_GlyphIsProvided32(sized, cp))
          missing << " U+" << std::hex << uint32_t(cp);
      }
      EXPECT_EQ(missing.str(), "") << language << " " << path;
    }
  }
}

// Routing matters beyond coverage: Vietnamese letters are in the CJK faces too, but must be
// drawn by the Latin face of the interface alias, and Chinese by the CJK face.
TEST_F(FontCoverage, LatinAndChineseGoToTheirOwnFaces) {
  const rt::sdl::FontLibrary::Chain& chain = fonts_.ChainOf(AliasFiles("vi", "Fonts/UI"));
  const std::string latin = AliasFiles("vi", "Fonts/UI").front();
  for (const char32_t cp : {U'ệ', U'ữ', U'Đ', U'A'}) {
    EXPECT_EQ(fonts_.FileOf(fonts_.Pick(chain, cp)), latin) << uint32_t(cp);
  }
  const rt::sdl::FontLibrary::Chain& zht = fonts_.ChainOf(AliasFiles("zht", "Fonts/UI"));
  EXPECT_EQ(fonts_.FileOf(fonts_.Pick(zht, U'體')), AliasFiles("zht", "Fonts/UI").back());
}

}  // namespace
}  // namespace xq::look
