// Every sprite a template, a scene or the code names is in its atlas, and the atlas generator
// remakes the committed index (names and rects; the pixels may differ with library versions).
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <set>
#include <sstream>

#include "framework/json/jarray.h"
#include "tests/look/look_files.h"
#include "tests/support/tool/run_tool.h"

namespace xq::look {
namespace {

// "where" holds just the file name and serves the failure messages.
struct SpriteRef {
  std::string atlas, sprite, where;
};

// Searches the raw text with patterns and does not parse it, so the same function serves JSON
// templates and C++ source. It finds names written out in full, not ones put together at run time.
std::vector<SpriteRef> Refs(const std::filesystem::path& file, const std::string& text) {
  std::vector<SpriteRef> refs;
  // "Atlas/Common:close" in a template or a string literal in code.
  const std::regex named(R"re("(Atlas/[A-Za-z0-9_]+):([A-Za-z0-9_]+)")re");
  for (std::sregex_iterator m(text.begin(), text.end(), named), end; m != end; ++m)
    refs.push_back({(*m)[1].str(), (*m)[2].str(), file.filename().string()});
  // An ImageSpriteReassign names its atlas and its sprite apart.
  const std::regex reassigned(
      R"re("atlasPath": "(Atlas/[A-Za-z0-9_]+)",\s*"spriteName": "([A-Za-z0-9_]+)")re");
  // This form matches only when "spriteName" directly follows "atlasPath", with a comma and
  // optional white space between them.
  for (std::sregex_iterator m(text.begin(), text.end(), reassigned), end; m != end; ++m)
    refs.push_back({(*m)[1].str(), (*m)[2].str(), file.filename().string()});
  return refs;
}

std::vector<SpriteRef> AllRefs() {
  std::vector<SpriteRef> refs;
  for (const auto& file : ScreenFiles()) {
    auto found = Refs(file, ReadText(file));
    refs.insert(refs.end(), found.begin(), found.end());
  }
  const std::filesystem::path source = XQ_SOURCE_DIR;
  for (const char* folder :
       {"app", "core", "framework", "platform", "table", "watch", "social", "stall", "shop"}) {
    // The directory iterator throws on a folder that does not exist, so absent ones are passed
    // over first.
    if (!std::filesystem::is_directory(source / folder)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source / folder)) {
      const auto ext = entry.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      auto found = Refs(entry.path(), ReadText(entry.path()));
      refs.insert(refs.end(), found.begin(), found.end());
    }
  }
  return refs;
}

TEST(Atlases, EveryNamedSpriteIsInItsAtlas) {
  const std::vector<SpriteRef> refs = AllRefs();
  // With no references the loop below would check nothing and the test would pass, so an empty
  // scan counts as a failure.
  ASSERT_FALSE(refs.empty());
  for (const SpriteRef& ref : refs) {
    // The atlas name already starts with "Atlas/", so "Atlas/Common" leads to
    // Atlas/Common.atlas.json under the assets folder.
    const std::filesystem::path index = kAssets / (ref.atlas + ".atlas.json");
    // A missing atlas ends the test, since there is no index to read; a missing sprite is only
    // recorded, so one run lists them all.
    ASSERT_TRUE(std::filesystem::exists(index)) << ref.where << ": no atlas " << ref.atlas;
    EXPECT_TRUE(ReadJson(index)["sprites"][ref.sprite]->IsValid())
        << ref.where << ": " << ref.atlas << " has no sprite " << ref.sprite;
  }
}

// The (name, rect, border) lines of an index, for comparing two of them.
std::set<std::string> IndexLines(const std::filesystem::path& file) {
  // A set makes the order of sprites in the index irrelevant. A sprite "close" with rect
  // [0,0,32,32] and no border becomes the line "close 0 0 32 32;".
  std::set<std::string> lines;
  const JObjectPtr sprites = ReadJson(file)["sprites"]->AsObject();
  for (const auto& [name, sprite] : *sprites) {
    std::ostringstream line;
    line << name;
    for (const char* field : {"rect", "border"}) {
      // An absent field adds nothing to the line, so a sprite that gains or loses its border no
      // longer matches its counterpart.
      if (!sprite[field]->IsValid()) continue;
      const JArrayPtr values = sprite[field]->AsArray();
      for (int i = 0; i < values->Count(); ++i) line << ' ' << values[i]->AsLong();
      line << ';';
    }
    lines.insert(line.str());
  }
  return lines;
}

TEST(Atlases, TheGeneratorsRemakeTheCommittedIndexes) {
  // An empty folder adds nothing to the path, so the Icon and Avatars indexes are looked up
  // directly under assets.
  const struct {
    const char* generator;
    const char* folder;  // under assets/
    const char* atlas;
  } cases[] = {{"make_common_atlas.py", "Atlas", "Common"},
               {"make_icons.py", "", "Icon"},
               {"make_avatars.py", "", "Avatars"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.generator);
    std::string folder = (std::filesystem::temp_directory_path() / "xq-atlas-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs the string's own buffer, and
    // "folder" then holds the real directory name.
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    // The command is a single string, so paths are quoted to keep spaces from splitting them.
    // Output goes to the temporary folder, which leaves the committed assets untouched.
    const test::ToolResult run = test::RunTool(test::ShellQuote(XQ_PYTHON) + " " +
                                               test::ShellQuote((kArt / c.generator).string()) +
                                               " --out " + test::ShellQuote(folder));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string index = std::string(c.atlas) + ".atlas.json";
    // A mismatch does not stop the test, so the temporary folder is still removed and the
    // remaining generators run.
    EXPECT_EQ(IndexLines(std::filesystem::path(folder) / index),
              IndexLines(kAssets / c.folder / index));
    std::filesystem::remove_all(folder);
  }
}

}  // namespace
}  // namespace xq::look
