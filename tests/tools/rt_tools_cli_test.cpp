// rtview and rtscript run as a person runs them, with SDL's offscreen video driver and dummy
// audio driver, so that no display or sound card is needed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/assets/resources.h"
#include "runtime/assets/texture.h"
#include "tests/support/files/temp_folder.h"
#include "tests/support/tool/run_tool.h"

namespace {

namespace fs = std::filesystem;
using xq::test::RunTool;
using xq::test::ShellQuote;

// Shell assignments put before a command, so they hold for that one run. The trailing space
// separates them from the program name.
const std::string kEnv = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ";

struct Rgb {
  int r, g, b;
};

// Each test gets a temporary folder of its own, where its scripts and screenshots go. The tools
// run as separate processes, so the tests judge them by exit code, printed text and the pictures
// they leave there.
class RtToolsTest : public ::testing::Test {
 protected:
  std::string Script(const std::string& name, const std::string& text) {
    const fs::path file = dir_ / name;
    // The stream is a temporary, closed at the end of this statement, so the whole script is on
    // disk before a tool is started on it.
    std::ofstream(file) << text;
    return file.string();
  }
  // Gives null when the file cannot be read, so callers assert the result before they look at its
  // pixels.
  static std::shared_ptr<rt::Texture2D> ReadPng(const fs::path& file) {
    const auto bytes = rt::ReadFileBytes(file);
    return bytes ? rt::Texture2D::Decode(file.string(), *bytes) : nullptr;
  }
  // (x, y) from the top left.
  static void ExpectColor(const rt::Texture2D& png, int x, int y, Rgb c) {
    // Pixels are four bytes each, row after row from the top. In a picture 540 wide, (120, 230)
    // starts at byte (230 * 540 + 120) * 4 = 497280.
    const uint8_t* p = &png.pixels()[(size_t(y) * size_t(png.width()) + size_t(x)) * 4];
    // Each colour channel may be off by 2, which leaves room for rounding in blending and scaling.
    // Alpha is not compared.
    EXPECT_NEAR(p[0], c.r, 2) << "at " << x << "," << y;
    EXPECT_NEAR(p[1], c.g, 2) << "at " << x << "," << y;
    EXPECT_NEAR(p[2], c.b, 2) << "at " << x << "," << y;
  }
  // Counts the pixels whose red byte is above 160, with x1 and y1 themselves left out. This tells
  // light text from a dark background such as red 0x20, so the rectangle must not take in other
  // bright parts like the red icon.
  static int Ink(const rt::Texture2D& png, int x0, int y0, int x1, int y1) {
    int ink = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x)
        ink += png.pixels()[(size_t(y) * size_t(png.width()) + size_t(x)) * 4] > 160;
    }
    return ink;
  }

  // Must stay above dir_, which is initialised from it.
  const xq::test::TempFolder folder_{"rt-tools"};
  const fs::path dir_ = folder_.path();
};

TEST_F(RtToolsTest, RtviewScreenshotShowsTheTemplate) {
  const fs::path out = dir_ / "out.png";
  const auto run = RunTool(kEnv + RTVIEW + " --assets " + RT_TEST_ASSETS +
                           " --template UI/Test/Panel --size 540x960 --frames 3 --screenshot " +
                           ShellQuote(out.string()) + " 2>&1");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const auto png = ReadPng(out);
  ASSERT_TRUE(png);
  ASSERT_EQ(png->width(), 540);
  ASSERT_EQ(png->height(), 960);
  // A 1080x1920 design at half size: the panel's centre is the screen's.
  const Rgb background{0x20, 0x40, 0x60}, red{224, 32, 32}, yellow{240, 220, 0};
  // Design coordinates run from the centre with y upwards, and the scale is one half: x = 270 -
  // 300 / 2 = 120 and y = 480 - 500 / 2 = 230.
  ExpectColor(*png, 120, 230, red);         // the icon at (-300, 500)
  ExpectColor(*png, 370, 480, yellow);      // the masked content inside its viewport
  ExpectColor(*png, 495, 480, background);  // the content's part outside the viewport
  ExpectColor(*png, 10, 10, background);
  // The label at (0, -500), 900x120: both the CJK and the Latin run have ink in its rect.
  EXPECT_GT(Ink(*png, 45, 700, 270, 760), 50);
  // The label's centre is at y = 480 + 500 / 2 = 730 and it is 60 pixels high on screen, so it
  // covers 700 to 760. Its width of 450 covers 45 to 495, and 270 splits it into its two halves.
  EXPECT_GT(Ink(*png, 270, 700, 495, 760), 50);
  // The band just above the label must stay empty, which catches text that is set too high or
  // wraps out of its rect.
  EXPECT_EQ(Ink(*png, 45, 640, 495, 695), 0);
}

TEST_F(RtToolsTest, RtviewShowsTheTextsOfTheLanguageGiven) {
  // The packaged language dialog: its keys ("UI_CHOOSELANGDIALOG_TITLE") would run across the
  // whole title row, where each language's short title leaves the left part empty.
  // Folder names and device forms.
  const std::pair<std::string, std::string> langs[] = {{"zh", "zh"},       {"zht", "zht"},
                                                       {"en", "en"},       {"vi", "vi"},
                                                       {"zh-Hant", "zht"}, {"en_US", "en"}};
  for (const auto& [lang, shown] : langs) {
    // Adds the language to each failure message inside the loop, since the checks below do not
    // name it themselves.
    SCOPED_TRACE(lang);
    const fs::path out = dir_ / ("lang_" + lang + ".png");
    const auto run = RunTool(kEnv + RTVIEW + " --assets " + XQ_ASSETS +
                             " --template UI/ChooseLangDialog --lang " + lang +
                             " --frames 2 --screenshot " + ShellQuote(out.string()) + " 2>&1");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // The tool logs the folder it settled on, not the argument: "zh-Hant" has to come out as "zht"
    // and "en_US" as "en". The second message is the complaint about a text that was not found,
    // and it must not appear.
    EXPECT_NE(run.out.find("设置语言:" + shown), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("没有找到相应的本地化字符串"), std::string::npos) << run.out;
    const auto png = ReadPng(out);
    ASSERT_TRUE(png);
    // Counts dark pixels, those with a red byte below 128, in rows 260 to 291 between two columns.
    // It is the reverse of Ink(), because this title is dark on a light ground.
    auto dark = [&](int x0, int x1) {
      int count = 0;
      for (int y = 260; y < 292; ++y) {
        for (int x = x0; x < x1; ++x)
          count += png->pixels()[(size_t(y) * size_t(png->width()) + size_t(x)) * 4] < 128;
      }
      return count;
    };
    EXPECT_GT(dark(200, 340), 50);  // the title
    EXPECT_EQ(dark(80, 180), 0);    // where a key would go on
  }
}

TEST_F(RtToolsTest, RtviewRefusesBadUsageAndMissingContent) {
  // Names no template or scene, so the first case, which adds nothing, leaves the tool without
  // anything to show. The other cases append their options to this.
  const std::string base = kEnv + RTVIEW + " --assets " + RT_TEST_ASSETS;
  const struct {
    std::string args;
    int exitCode;
    const char* says;
  } cases[] = {
      {"", 2, "give --assets"},
      {" --template UI/Test/Panel --scene Scenes/ScriptDemo", 2, "one of --template and --scene"},
      {" --template UI/Test/Panel --size 0x960", 2, "--size"},
      {" --template UI/Test/Panel --frames none", 2, "--frames"},
      {" --template UI/Test/Panel --zoom 2", 2, "unknown option"},
      {" --template UI/NoSuchPanel --frames 1", 1, "cannot open the template UI/NoSuchPanel"},
      {" --scene Scenes/NoSuchScene --frames 1", 1, "no scene Scenes/NoSuchScene"},
      {" --template UI/Test/Panel --lang fr", 2, "--lang takes zh, zht, en, vi or a device"},
      {" --template UI/Test/Panel --lang klingon", 2, "--lang takes"},
      {" --template UI/Test/Panel --keys /nonexistent/keys.json --frames 1", 1,
       "cannot use the key file /nonexistent/keys.json"},
      {" --template UI/Test/Panel --help", 0, "usage: rtview --assets DIR"},
  };
  // Exit code 2 stands for a command line that is refused, such as a width of zero or an unknown
  // language, and 1 for a well-formed one whose template, scene or key file cannot be used. Help
  // exits with 0 even when other options are given.
  for (const auto& c : cases) {
    const auto run = RunTool(base + c.args + " 2>&1");
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.out;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << c.args << "\n" << run.out;
  }
}

TEST_F(RtToolsTest, RtviewOffscreenScreenshotsWithoutFramesExitByThemselves) {
  const fs::path out = dir_ / "shot.png";
  // No --frames is given, so the tool must end by itself once the picture is written. If it hangs,
  // timeout stops it and the exit code is not 0, instead of the whole test run blocking. env is
  // needed because timeout starts a program and does not read shell assignments.
  const auto run =
      RunTool("timeout 60 env " + kEnv + RTVIEW + " --assets " + RT_TEST_ASSETS +
              " --template UI/Test/Panel --screenshot " + ShellQuote(out.string()) + " 2>&1");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_TRUE(ReadPng(out));
}

TEST_F(RtToolsTest, RtviewRunsSilentWithAtMostOneLineAboutSound) {
  // SDL picks its own audio driver here: on a machine without a sound card that says so once,
  // and the sound library's own complaints stay away.
  const auto run =
      RunTool("env -u SDL_AUDIODRIVER SDL_VIDEODRIVER=offscreen " + std::string(RTVIEW) +
              " --assets " + RT_TEST_ASSETS + " --template UI/Test/Panel --frames 2 2>&1");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  std::istringstream lines(run.out);
  int aboutSound = 0;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_EQ(line.find("ALSA"), std::string::npos) << line;
    // Adds 1 for a line that mentions audio, however often the word occurs in it.
    aboutSound += line.find("audio") != std::string::npos;
  }
  EXPECT_LE(aboutSound, 1) << run.out;
}

TEST_F(RtToolsTest, RtscriptStartsTheTextsAndKeysOfTheClient) {
  // The language dialog's parts in a scene: its title in the language given, and a switch
  // that stores the choice enciphered.
  const fs::path assets = dir_ / "assets";
  // Both languages get the real packaged texts, so the title the script expects is the one the
  // client would show. The run below asks for zht, and the zht toggle is the one that starts
  // switched on.
  for (const char* lang : {"zh", "zht"}) {
    fs::create_directories(assets / lang);
    fs::copy_file(fs::path(XQ_ASSETS) / lang / "UIPrefabText.json",
                  assets / lang / "UIPrefabText.json");
  }
  // The folder has to exist first: an output stream creates a file but not its parent folders, and
  // a failed open would pass silently here.
  fs::create_directories(assets / "Scenes");
  std::ofstream(assets / "Scenes" / "Lang.scene.json") << R"({ "rt": 1, "roots": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Dialog", "rect": {"size": [900, 1000]},
     "components": [{"type": "ChooseLangDialog", "group": "@Dialog/Languages"}],
     "children": [
       {"name": "Title", "rect": {"pos": [0, 400], "size": [700, 80]},
        "components": [{"type": "Text"},
                       {"type": "TextLocalizedHelper", "Key": "UI_CHOOSELANGDIALOG_TITLE"}]},
       {"name": "Languages", "components": [{"type": "ToggleGroup"}], "children": [
         {"name": "zh", "components": [{"type": "Toggle", "group": "@Dialog/Languages"}]},
         {"name": "zht", "components": [{"type": "Toggle", "isOn": true,
                                         "group": "@Dialog/Languages"}]},
         {"name": "en", "components": [{"type": "Toggle", "group": "@Dialog/Languages"}]},
         {"name": "vi", "components": [{"type": "Toggle", "group": "@Dialog/Languages"}]}]},
       {"name": "Switch", "rect": {"pos": [0, -400], "size": [400, 120]},
        "components": [{"type": "Image"}, {"type": "Button", "onClick": [
          {"target": "@Dialog", "type": "ChooseLangDialog", "method": "OnSwitchClick"}]}]}]}]}]})";
  // The title is checked before the click. The steps after the click keep the world running, so
  // that what the switch sets off happens before the script ends. A failed expectation makes the
  // tool exit with 1, so the exit code alone decides this test.
  const std::string script = Script("lang.rts",
                                    "load-scene Scenes/Lang\n"
                                    "expect-text Canvas/Dialog/Title 選擇語言\n"
                                    "click Canvas/Dialog/Switch\n"
                                    "step 30\n");
  const auto run = RunTool(kEnv + RTSCRIPT + " --lang zht --assets " + ShellQuote(assets.string()) +
                           " " + script + " 2>&1");
  EXPECT_EQ(run.exitCode, 0) << run.out;
}

TEST_F(RtToolsTest, RtscriptRefusesUnknownLanguagesAndExplainsItself) {
  // The script is valid, so the refusal can only come from the language option.
  const std::string script = Script("empty.rts", "step 1\n");
  const auto unknown = RunTool(std::string(RTSCRIPT) + " --lang fr " + script + " 2>&1");
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.out.find("--lang takes"), std::string::npos) << unknown.out;
  // Error output is not merged in here: help has to arrive on standard output, and it needs no
  // script.
  const auto help = RunTool(std::string(RTSCRIPT) + " --help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("usage: rtscript"), std::string::npos) << help.out;
}

TEST_F(RtToolsTest, RtscriptDemoPassesHeadless) {
  // Neither SDL driver settings nor an --assets folder are given, so the demo has to pass with the
  // tool's defaults and without a window.
  const auto run = RunTool(std::string(RTSCRIPT) + " " + RT_SCRIPTS + "/demo.rts 2>&1");
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find("Play [Image, Button]"), std::string::npos) << run.out;  // its dump
}

TEST_F(RtToolsTest, RtscriptNamesTheFailingLineAndTheActualText) {
  const std::string script = Script("fail.rts",
                                    "load-scene Scenes/ScriptDemo\n"
                                    "# the title is not in English\n"
                                    "expect-text Canvas/Title Chess\n"
                                    "expect-text Canvas/Play/Label Play\n");
  const auto run =
      RunTool(std::string(RTSCRIPT) + " --assets " + RT_TEST_ASSETS + " " + script + " 2>&1");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find(
                "fail.rts:3: expect-text Canvas/Title: expected \"Chess\", got \"象棋 Cờ tướng\""),
            std::string::npos)
      << run.out;
}

TEST_F(RtToolsTest, RtscriptRunsNothingOfAMalformedScript) {
  const fs::path shot = dir_ / "never.png";
  // The first line is a valid command and the second is not. Because no picture appears, the
  // script must have been parsed to its end before its first command ran.
  const std::string script =
      Script("bad.rts", "screenshot " + shot.string() + "\njump Canvas/Play\n");
  const auto run =
      RunTool(std::string(RTSCRIPT) + " --assets " + RT_TEST_ASSETS + " " + script + " 2>&1");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("bad.rts:2: unknown command jump"), std::string::npos) << run.out;
  EXPECT_FALSE(fs::exists(shot));
  // With no script at all the command line itself is wrong, hence 2 and not 1.
  EXPECT_EQ(RunTool(std::string(RTSCRIPT) + " 2>&1").exitCode, 2);
}

TEST_F(RtToolsTest, RtscriptHeadlessScreenshotsCentreTextsAsDrawn) {
  // The world measures with the headless metric; the picture lays its texts out with the
  // fonts it draws with, so the centred title sits in the middle of the screen.
  const fs::path shot = dir_ / "centred.png";
  const std::string script = Script(
      "shot.rts", "load-scene Scenes/ScriptDemo\nstep 2\nscreenshot \"" + shot.string() + "\"\n");
  const auto run = RunTool(kEnv + RTSCRIPT + " --size 540x960 --assets " + RT_TEST_ASSETS + " " +
                           script + " 2>&1");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const auto png = ReadPng(shot);
  ASSERT_TRUE(png);
  // Start values beyond both edges: if no pixel qualifies, left stays at the width and right at
  // -1, and the ASSERT_LT below fails instead of a meaningless centre being compared.
  int left = png->width(), right = -1;
  for (int y = 120; y < 240; ++y) {
    for (int x = 0; x < png->width(); ++x) {
      // The offset 2 picks the blue byte. Pixels below 200 are background, the rest belong to the
      // title in rows 120 to 239.
      if (png->pixels()[(size_t(y) * size_t(png->width()) + size_t(x)) * 4 + 2] < 200) continue;
      left = std::min(left, x), right = std::max(right, x);
    }
  }
  ASSERT_LT(left, right);
  // right is the last lit column, so 1 is added to get the outer edge. Ink from 200 to 339 gives
  // (200 + 339 + 1) / 2 = 270, the middle of a screen 540 wide.
  EXPECT_NEAR((left + right + 1) / 2.0, 270, 1);
}

TEST_F(RtToolsTest, RtscriptScreenshotsHeadlessAndInAWindow) {
  for (const std::string mode : {"", "--window"}) {
    // The mode is part of the name, giving "shot.png" and "shot--window.png", so the window run
    // cannot pass on the picture left by the headless one.
    const fs::path shot = dir_ / ("shot" + mode + ".png");
    const std::string script = Script(
        "shot.rts", "load-scene Scenes/ScriptDemo\nstep 2\nscreenshot \"" + shot.string() + "\"\n");
    // Both modes have to show the same colours at the same places, so the checks below are shared
    // between them.
    const auto run = RunTool(kEnv + RTSCRIPT + " " + mode + " --size 540x960 --assets " +
                             RT_TEST_ASSETS + " " + script + " 2>&1");
    ASSERT_EQ(run.exitCode, 0) << mode << "\n" << run.out;
    const auto png = ReadPng(shot);
    ASSERT_TRUE(png) << mode;
    EXPECT_EQ(png->width(), 540);
    ExpectColor(*png, 355, 455, {0xE0, 0xA0, 0x20});  // the Play button, beside its label
    ExpectColor(*png, 20, 900, {0x20, 0x30, 0x40});
  }
}

}  // namespace
