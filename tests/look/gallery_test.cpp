// The gallery renders every template and scene in every language and size; no picture is
// blank, and each of a template with texts shows text ink: it differs from the same view
// drawn with its texts hidden.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

#include "runtime/assets/resources.h"
#include "runtime/assets/texture.h"
#include "tests/look/look_files.h"
#include "tests/support/tool/run_tool.h"

namespace xq::look {
namespace {

namespace fs = std::filesystem;

std::shared_ptr<rt::Texture2D> Picture(const fs::path& file) {
  const auto bytes = rt::ReadFileBytes(file);
  return bytes ? rt::Texture2D::Decode(file.filename().string(), *bytes) : nullptr;
}

// "CommonDialog.short-zh-540x960" -> {"CommonDialog.short", "540x960"}
std::pair<std::string, std::string> ViewAndSize(const std::string& stem) {
  const size_t size = stem.rfind('-');
  const size_t language = stem.rfind('-', size - 1);
  return {stem.substr(0, language), stem.substr(size + 1)};
}

bool HasTexts(const std::string& view) {
  const fs::path tpl = kAssets / "UI" / (view.substr(0, view.find('.')) + ".tpl.json");
  return fs::exists(tpl) && ReadText(tpl).find("\"type\": \"Text\"") != std::string::npos;
}

class Gallery : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "xq-gallery-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The view of a template with its texts hidden, at `size`.
  fs::path Textless(const std::string& view, const std::string& size) {
    const fs::path out = folder_ / "textless" / (view + "-" + size + ".png");
    if (fs::exists(out)) return out;
    fs::create_directories(out.parent_path());
    const fs::path sample = fs::path(XQ_SOURCE_DIR) / "tools" / "gallery" / (view + ".json");
    std::string text = "{ \"hideTexts\": true }";
    if (fs::exists(sample)) {
      text = ReadText(sample);
      text.insert(text.find('{') + 1, " \"hideTexts\": true, ");
    }
    const fs::path hidden = folder_ / "textless" / (view + ".json");
    std::ofstream(hidden) << text;
    const test::ToolResult run = test::RunTool(
        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + test::ShellQuote(XQ_RTVIEW) +
        " --assets " + test::ShellQuote(kAssets.string()) + " --template UI/" +
        view.substr(0, view.find('.')) + " --sample " + test::ShellQuote(hidden.string()) +
        " --lang en --size " + size + " --frames 3 --screenshot " + test::ShellQuote(out.string()) +
        " 2>/dev/null");
    EXPECT_EQ(run.exitCode, 0) << view << " " << size;
    return out;
  }

  fs::path folder_;
};

TEST_F(Gallery, EveryPictureIsDrawnAndShowsItsTexts) {
  const fs::path shots = folder_ / "shots";
  const test::ToolResult run = test::RunTool(
      test::ShellQuote(fs::path(XQ_SOURCE_DIR) / "tools" / "gallery.sh") + " --rtview " +
      test::ShellQuote(XQ_RTVIEW) + " " + test::ShellQuote(shots.string()));
  ASSERT_EQ(run.exitCode, 0) << run.out;
  int pictures = 0;
  std::map<std::string, int> perView;
  for (const auto& entry : fs::directory_iterator(shots)) {
    if (entry.path().extension() != ".png") continue;
    ++pictures;
    const std::string stem = entry.path().stem().string();
    const auto [view, size] = ViewAndSize(stem);
    ++perView[view];
    const auto picture = Picture(entry.path());
    ASSERT_TRUE(picture) << stem;
    const std::vector<uint8_t>& px = picture->pixels();
    // Not blank: a good part of the screen is lit, in more than a few colours.
    std::set<uint32_t> colours;
    size_t lit = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
      if (px[i] + px[i + 1] + px[i + 2] > 60) ++lit;
      if (colours.size() < 64) colours.insert(uint32_t(px[i]) << 16 | px[i + 1] << 8 | px[i + 2]);
    }
    EXPECT_GT(lit, px.size() / 4 / 4) << stem << " is mostly black";
    EXPECT_GE(colours.size(), 64u) << stem << " has almost no picture";
    if (!HasTexts(view)) continue;
    const auto bare = Picture(Textless(view, size));
    ASSERT_TRUE(bare && bare->width() == picture->width()) << stem;
    size_t ink = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
      for (int c = 0; c < 3; ++c) {
        if (std::abs(int(px[i + size_t(c)]) - int(bare->pixels()[i + size_t(c)])) > 40) {
          ++ink;
          break;
        }
      }
    }
    EXPECT_GT(ink, px.size() / 4 / 2000) << stem << " shows no text";
  }
  // Four languages at four sizes for every view; every screen (a template at the top of its
  // folder, or a scene) has one. Templates in sub-folders are parts that screens show.
  size_t screens = 0;
  for (const auto& file : ScreenFiles()) {
    const std::string folder = file.parent_path().filename().string();
    if (folder != "UI" && folder != "Scenes") continue;
    const fs::path sample =
        fs::path(XQ_SOURCE_DIR) / "tools" / "gallery" /
        (file.filename().string().substr(0, file.filename().string().find('.')) + ".json");
    if (fs::exists(sample) && ReadText(sample).find("\"skip\"") != std::string::npos) continue;
    ++screens;
  }
  EXPECT_GE(perView.size(), screens);
  for (const auto& [view, count] : perView) EXPECT_EQ(count, 16) << view;
  EXPECT_EQ(pictures, int(perView.size()) * 16);
}

}  // namespace
}  // namespace xq::look
