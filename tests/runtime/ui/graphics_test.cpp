/*
 * Builds small canvases in a headless test world and checks what Image, RawImage and Text hand to
 * the renderer. Both tests use a 1000 x 1000 screen, add children through the fixture helpers,
 * step the world so the canvas gets laid out, then read the list that Render returns. Positions
 * count from the canvas centre while the listed rects start at the low corner, so a child at (0,
 * 0) is centred on (500, 500).
 */
#include <gtest/gtest.h>

#include <memory>

#include "runtime/assets/font.h"
#include "runtime/assets/material.h"
#include "runtime/assets/sprite.h"
#include "runtime/assets/texture.h"
#include "runtime/testing/test_world.h"
#include "runtime/ui/image.h"
#include "runtime/ui/raw_image.h"
#include "runtime/ui/text.h"
#include "ui_fixture.h"

namespace rt::testing {
namespace {

// Width and height must be whole numbers: the texture truncates them, while the buffer takes w * h
// * 4 bytes, four per pixel. For 64 x 32 that is 8192 bytes.
std::shared_ptr<Sprite> MakeSprite(const std::string& name, float w, float h) {
  auto texture = std::make_shared<Texture2D>(name, int(w), int(h),
                                             std::vector<uint8_t>(std::size_t(w * h * 4), 255));
  return std::make_shared<Sprite>(name, texture, Rect{0, 0, w, h});
}

TEST(Image, NativeSizeFillAndAspectInTheDisplayList) {
  rt::test::World w({.screen = {1000, 1000}});
  GameObject* root = MakeCanvas("Panel");
  auto* icon = MakeChild(root, "Icon")->AddComponent<Image>();
  icon->sprite = MakeSprite("Common:icon", 64, 32);
  // The size comes from the sprite's 64 x 32 rect and can be read at once, before any layout step.
  icon->SetNativeSize();
  EXPECT_EQ(icon->transform()->rect().size(), (Vec2{64, 32}));

  auto* bar = MakeChild(root, "Bar", {0, 200}, {400, 40})->AddComponent<Image>();
  bar->sprite = MakeSprite("Common:bar", 10, 10);
  bar->type = Image::Type::Filled;
  bar->fillMethod = Image::FillMethod::Horizontal;
  bar->set_fillAmount(1.5f);
  EXPECT_EQ(bar->fillAmount(), 1);
  bar->set_fillAmount(0.25f);

  auto* empty = MakeChild(root, "Empty")->AddComponent<Image>();
  empty->type = Image::Type::Filled;
  empty->set_fillAmount(0);  // draws nothing

  // A 2:1 sprite in a 200 x 200 box shrinks to 200 x 100 around the centre (500, 300), so its low
  // edge lands at 250.
  auto* photo = MakeChild(root, "Photo", {0, -200}, {200, 200})->AddComponent<Image>();
  photo->sprite = MakeSprite("Photos:wide", 200, 100);
  photo->preserveAspect = true;
  photo->material = std::make_shared<Material>("UI/Grey", "UI/Default-Grey");

  auto* raw = MakeChild(root, "Qr", {300, 0})->AddComponent<RawImage>();
  raw->texture = std::make_shared<Texture2D>("qr", 2, 2, std::vector<uint8_t>(16, 0));
  raw->uvRect = {0, 0, 0.5f, 1};
  w.Step();
  // Entries follow the order of the children. Empty leaves no line, so five graphics give four
  // entries.
  EXPECT_EQ(DumpDisplayList(w.Render()),
            "Image Panel/Icon rect=(468,484,64,32) color=#FFFFFFFF sprite=Common:icon\n"
            "Image Panel/Bar rect=(300,680,400,40) color=#FFFFFFFF sprite=Common:bar "
            "filled=horizontal:0:0.25\n"
            "Image Panel/Photo rect=(400,250,200,100) color=#FFFFFFFF grey sprite=Photos:wide "
            "aspect\n"
            "RawImage Panel/Qr rect=(750,450,100,100) color=#FFFFFFFF texture=qr uv=(0,0,0.5,1)\n");
}

TEST(Text, LayoutBestFitPreferredSizesAndItsDrawCommand) {
  rt::test::World w({.screen = {1000, 1000}});
  GameObject* root = MakeCanvas("Panel");
  auto* title = MakeChild(root, "Title", {0, 0}, {200, 100})->AddComponent<Text>();
  title->set_text("hello world");
  title->fontSize = 20;  // 10 px a letter, 25 px a line in the headless metric
  title->alignment = TextAnchor::MiddleCenter;
  EXPECT_EQ(title->preferredWidth(), 110);
  EXPECT_EQ(title->preferredHeight(), 25);  // unwrapped: one line
  title->wrap = true;
  title->transform()->set_sizeDelta({60, 100});
  EXPECT_EQ(title->preferredHeight(), 50);  // "hello" / "world"

  title->bestFit = true;
  title->minSize = 10;
  title->maxSize = 40;
  const TextLayout fitted = title->Layout();
  // At 25 a five-letter word needs 62.5 px, so both words would split and four lines of 31.25 px
  // would overflow the 100 px height.
  EXPECT_EQ(fitted.fontSize, 24);  // 12 px letters: five to a line, two lines of 30
  w.Step();
  const std::vector<DrawCommand> list = w.Render();
  ASSERT_EQ(list.size(), 1u);
  ASSERT_TRUE(list[0].text);
  EXPECT_EQ(list[0].text->lines.size(), 2u);
  EXPECT_EQ(list[0].textAlignment, TextAnchor::MiddleCenter);
  EXPECT_EQ(list[0].detail, "text=\"hello world\" size=24 lines=2");
  EXPECT_EQ(w.TextOf("Panel/Title"), "hello world");
  EXPECT_THROW(w.TextOf("Panel"), rt::test::DriverError);
}

}  // namespace
}  // namespace rt::testing
