/*
 * Checks how a path and an asset kind lead to a file, and how the files become templates, sprites,
 * clips, materials, fonts and textures. Lookups go through Resolve, which yields a path or
 * nothing; loading builds on that and yields a null asset on failure, with the reason in the
 * world's log. Most tests read a fixed asset folder, while the one that adds files works in the
 * test world's own data folder.
 */
#include "runtime/assets/resources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "runtime/assets/audio_clip.h"
#include "runtime/assets/font.h"
#include "runtime/assets/material.h"
#include "runtime/assets/sprite.h"
#include "runtime/assets/template.h"
#include "runtime/assets/text_asset.h"
#include "runtime/testing/test_world.h"

namespace rt::testing {
namespace {

const std::filesystem::path kAssets = RT_TEST_ASSETS;

// The kind picks the file extension, so one path can name different files: Menu is a picture as a
// Texture and a JSON file as an Atlas. An exact match is silent, and a match that needs letter
// case ignored is found but warned about.
TEST(Resources, LookupRules) {
  rt::test::World w({.assets = kAssets.string()});
  Resources& r = w.world().resources();
  struct Case {
    const char* path;
    AssetKind kind;
    const char* file;  // relative to the assets; nullptr for nothing
    bool caseWarning;
  };
  const Case cases[] = {
      {"UI/AlphaBG", AssetKind::Template, "UI/AlphaBG.tpl.json", false},
      {"UI/AlphaBg", AssetKind::Template, "UI/AlphaBG.tpl.json", true},
      {"zh/UI/AlphaBg", AssetKind::Template, "UI/AlphaBG.tpl.json", true},  // shared layer
      {"zh/UIPrefabText", AssetKind::Text, "zh/UIPrefabText.json", false},
      {"fr/UIPrefabText", AssetKind::Text, nullptr, false},  // no text falls back across languages
      {"de/UI/AlphaBG", AssetKind::Template, nullptr, false},  // not a language folder
      {"UI/AlphaBG", AssetKind::Text, nullptr, false},         // another kind's extension
      {"Menu", AssetKind::Texture, "Menu.png", false},
      {"Menu", AssetKind::Atlas, "Menu.atlas.json", false},
      {"Scenes/Menu", AssetKind::Scene, "Scenes/Menu.scene.json", false},
  };
  for (const Case& c : cases) {
    // The log keeps growing over the cases, so only lines after this count belong to the current
    // one. Otherwise the warning of the second case would count for all later ones.
    const std::size_t before = w.Logs().size();
    const auto found = r.Resolve(c.path, c.kind);
    if (c.file) {
      // Stops the test here, because the next line dereferences the result.
      ASSERT_TRUE(found) << c.path;
      EXPECT_EQ(*found, kAssets / c.file) << c.path;
    } else {
      EXPECT_FALSE(found) << c.path;
    }
    // One local copy, so that both iterators below belong to the same container.
    const auto logs = w.Logs();
    const bool warned =
        std::any_of(logs.begin() + static_cast<long>(before), logs.end(), [](const LogLine& l) {
          return l.level == LogLevel::Warning &&
                 l.text.find("only by ignoring letter case") != std::string::npos;
        });
    EXPECT_EQ(warned, c.caseWarning) << c.path;
  }
}

// Needs a file system that tells letter case apart; elsewhere Panel.txt and PANEL.txt would be one
// file, and the second write would replace the first.
TEST(Resources, AmbiguousCaseMatchIsAnErrorAndAddedFilesNeedARescan) {
  rt::test::World w;
  const std::filesystem::path root = w.dataPath();
  std::filesystem::create_directories(root / "UI");
  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before the folder is indexed.
  std::ofstream(root / "UI" / "Panel.txt") << "a";
  // A separate instance over the writable folder, not the world's own; its messages still arrive
  // in the world's log.
  Resources r(root);
  EXPECT_TRUE(r.Resolve("UI/panel", AssetKind::Text));
  std::ofstream(root / "UI" / "PANEL.txt") << "b";
  EXPECT_TRUE(r.Resolve("UI/panel", AssetKind::Text));  // the index is from before
  r.Rescan();
  EXPECT_FALSE(r.Resolve("UI/panel", AssetKind::Text));
  EXPECT_TRUE(w.HasLog("is ambiguous when letter case is ignored", LogLevel::Error));
  // An exact name is not ambiguous, even with a twin that differs only in case, so this loads the
  // first file.
  EXPECT_EQ(r.Load<TextAsset>("UI/Panel")->text(), "a");
}

TEST(Resources, SpritesComeFromTheirAtlasAndTexturesKeepTheirRows) {
  rt::test::World w({.assets = kAssets.string()});
  // The part before the colon names the atlas, the part after it the sprite inside.
  auto sprite = Assets::Load<Sprite>("Menu:Button_Close");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->rect(), (Rect{0, 0, 4, 4}));
  EXPECT_EQ(sprite->border(), (SpriteBorder{1, 1, 1, 1}));
  EXPECT_EQ(sprite->pivot(), (Vec2{0.5f, 0.5f}));
  const auto& texture = sprite->texture();
  // The pixel helper below relies on a width of 8 and reads up to row 3, so a wrong size must end
  // the test before it indexes the buffer.
  ASSERT_EQ(texture->width(), 8);
  ASSERT_EQ(texture->height(), 4);
  // Four bytes a pixel, rows stored one after another from the top: pixel (5, 3) starts at byte (3
  // * 8 + 5) * 4 = 116.
  const auto pixel = [&](int x, int y) {
    const auto* p = &texture->pixels()[static_cast<std::size_t>((y * 8 + x) * 4)];
    return std::vector<int>{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(pixel(0, 0), (std::vector<int>{0, 255, 0, 255}));  // the top-left pixel
  // Full blue beside alpha 128 shows that colours are not multiplied by alpha, which would have
  // given a blue of 128.
  EXPECT_EQ(pixel(5, 3), (std::vector<int>{0, 0, 255, 128}));

  // A missing sprite and a missing atlas both give null, but the log tells them apart.
  EXPECT_EQ(Assets::Load<Sprite>("Menu:Nope"), nullptr);
  EXPECT_TRUE(w.HasLog("atlas \"Menu\" has no sprite \"Nope\"", LogLevel::Error));
  EXPECT_EQ(Assets::Load<Sprite>("Nope:Button_Close"), nullptr);
  EXPECT_TRUE(w.HasLog("no atlas resource \"Nope\"", LogLevel::Error));
}

TEST(Resources, ClipsMaterialsFontsAndBytes) {
  rt::test::World w({.assets = kAssets.string()});
  auto clip = Assets::Load<AudioClip>("Sounds/Click");
  ASSERT_NE(clip, nullptr);
  EXPECT_DOUBLE_EQ(clip->duration(), 0.25);

  auto material = Assets::Load<Material>("Materials/Grey");
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->shader(), "UI/Default-Grey");
  EXPECT_EQ(material->floats.at("_Amount"), 0.5f);
  EXPECT_EQ(material->ints.at("_Mode"), 2);
  EXPECT_EQ(material->colors.at("_Tint"), Color::Parse("#808080FF"));

  auto font = Assets::Load<Font>("Fonts/Main");
  ASSERT_NE(font, nullptr);
  // ElementsAre also checks the order of the files.
  EXPECT_THAT(font->files(),
              ::testing::ElementsAre("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                     "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"));

  // A downloaded copy of an asset file builds the same asset.
  auto bytes = ReadFileBytes(kAssets / "Textures" / "Dot.png");
  ASSERT_TRUE(bytes);
  auto dot = Assets::FromBytes<Texture2D>(*bytes, "Textures/Dot");
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(dot->width(), 2);
  // Bytes come without a file extension to go by, so the content itself must show a picture
  // format. The given name serves in the error message.
  EXPECT_EQ(Assets::FromBytes<Texture2D>({1, 2, 3}, "Broken"), nullptr);
  EXPECT_TRUE(w.HasLog("Broken: not a PNG or JPEG picture", LogLevel::Error));
  // The opening tag of a WAV file with nothing after it: a right start must not be enough to build
  // a clip.
  EXPECT_EQ(Assets::FromBytes<AudioClip>({'R', 'I', 'F', 'F'}, "Short"), nullptr);
  EXPECT_EQ(Assets::Load<Texture2D>("Missing"), nullptr);
  EXPECT_TRUE(w.HasLog("no tex resource \"Missing\"", LogLevel::Error));
}

TEST(Texture2D, PixelsMustFitTheSize) {
  Texture2D t("t", 1, 1, {1, 2, 3, 4});
  EXPECT_EQ(t.width(), 1);
  // Four bytes a pixel, so 2 x 2 needs 16 bytes and gets 4. A refused call, here or in LoadImage
  // below, leaves the old size and pixels in place.
  EXPECT_FALSE(t.SetPixels(2, 2, {1, 2, 3, 4}));
  EXPECT_EQ(t.width(), 1);
  EXPECT_FALSE(t.LoadImage({0, 1, 2}));
  EXPECT_EQ(t.pixels().size(), 4u);
}

}  // namespace
}  // namespace rt::testing
