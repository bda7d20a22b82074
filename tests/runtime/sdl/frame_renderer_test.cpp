/*
 * Draws small UI scenes with `FrameRenderer` and checks the pixels that come out. A test builds
 * objects under `canvas_`, then `Draw` steps the world, renders its display list to a 200 by 200
 * target and reads the result into `pixels_`. Colours are then probed at single points, or the
 * extent of drawn text is measured. The text measurer and the renderer share one `FontLibrary`, so
 * text is laid out and drawn with the same faces. Object positions count from the centre of the
 * canvas with y upwards, so {0, 0} is the screen point (100, 100).
 */
#include "runtime/sdl/frame_renderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "framework/json/utf8.h"
#include "runtime/assets/material.h"
#include "runtime/assets/sprite.h"
#include "runtime/assets/texture.h"
#include "runtime/sdl/render_target.h"
#include "runtime/sdl/ttf_text_measurer.h"
#include "runtime/sdl/window.h"
#include "runtime/testing/test_world.h"
#include "runtime/ui/canvas_group.h"
#include "runtime/ui/image.h"
#include "runtime/ui/raw_image.h"
#include "runtime/ui/rect_mask_2d.h"
#include "runtime/ui/text.h"
#include "runtime/ui/text_system.h"
#include "tests/runtime/sdl/sdl_fixture.h"
#include "tests/runtime/ui/ui_fixture.h"

namespace rt::sdl::test {
namespace {

using rt::testing::MakeCanvas;
using rt::testing::MakeChild;

struct Rgb {
  int r, g, b;
};

// A texture of one colour, or of `right` on its right half.
std::shared_ptr<Texture2D> Picture(int w, int h, Rgb left, std::optional<Rgb> right = {},
                                   std::function<Rgb(int x, int y)> at = {}) {
  // Widened before multiplying, so the byte count is not computed in `int`.
  std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The function wins over the two colours when it is given. Otherwise the split is at w / 2:
      // in a picture 8 wide, columns 4 to 7 take the right colour.
      const Rgb c = at ? at(x, y) : right && x >= w / 2 ? *right : left;
      // Four bytes a pixel, row by row: in a picture 8 wide, pixel (5, 1) starts at byte (8 + 5) *
      // 4 = 52.
      uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
      p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b), p[3] = 255;
    }
  }
  return std::make_shared<Texture2D>("picture", w, h, std::move(px));
}

class FrameRendererTest : public SdlTest {
 protected:
  static constexpr int kSize = 200;

  void SetUp() override {
    SdlTest::SetUp();
    std::string error;
    target_ = OffscreenTarget::Create(kSize, kSize, &error);
    ASSERT_TRUE(target_) << error;
    Start();
  }

  // Needs `target_` to be set, since the renderer draws through it. Kept apart from `SetUp` so
  // that a derived fixture can choose another target and then share the rest.
  void Start() {
    renderer_ = std::make_unique<FrameRenderer>(target_->renderer(), fonts_);
    world_.world().Extension<TextSystem>().SetMeasurer(std::make_unique<TtfTextMeasurer>(fonts_));
    canvas_ = MakeCanvas("Canvas");
  }

  // Without a parent the image goes directly on the canvas. The sprite spans the whole texture and
  // has no borders set here, so a sliced image has to build its own.
  Image* AddImage(const std::string& name, Vec2 pos, Vec2 size, std::shared_ptr<Texture2D> texture,
                  GameObject* parent = nullptr) {
    auto* image = MakeChild(parent ? parent : canvas_, name, pos, size)->AddComponent<Image>();
    image->sprite = Sprite::Whole(std::move(texture));
    return image;
  }

  // Steps a frame and draws its display list; (x, y) of At() count from the lower left.
  void Draw() {
    world_.Step();
    // The target is cleared to opaque black, which is what the checks for {0, 0, 0} rely on where
    // nothing was drawn.
    renderer_->Draw(world_.Render(), {0, 0, 0, 255});
    std::string error;
    auto pixels = target_->ReadPixels(&error);
    ASSERT_TRUE(pixels) << error;
    pixels_ = std::move(*pixels);
  }
  // `Pixels` counts rows from the top, so y is turned over: y 0 reads row 199.
  Pixels::Rgba At(int x, int y) const { return pixels_.At(x, kSize - 1 - y); }
  void ExpectColor(int x, int y, Rgb c, int tolerance = 2) const {
    const Pixels::Rgba p = At(x, y);
    EXPECT_NEAR(p.r, c.r, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(p.g, c.g, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(p.b, c.b, tolerance) << "at " << x << "," << y;
  }

  // The world's screen has the size of the target, so one canvas unit covers one pixel.
  rt::test::World world_{{.screen = {kSize, kSize}}};
  FontLibrary fonts_;
  std::unique_ptr<RenderTarget> target_;
  // Built on the target and the fonts and declared after both, so it is destroyed before them.
  std::unique_ptr<FrameRenderer> renderer_;
  GameObject* canvas_ = nullptr;
  Pixels pixels_;
};

// The smallest box round the drawn pixels. It starts inside out, so the first pixel sets all four
// sides and a box that met none counts as empty.
struct InkBox {
  int left = kNone, right = -1, top = kNone, bottom = -1;  // inclusive, rows from the top
  // Larger than any column or row of the pictures measured here, so the first `min` always
  // replaces it.
  static constexpr int kNone = 1 << 20;
  bool empty() const { return right < left; }
};

// The ink of white text on black.
InkBox InkOf(const Pixels& p, int threshold = 24) {
  InkBox box;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      // White on black has equal channels, so red alone tells how strong the ink is. The default
      // threshold passes over the faintest smoothed edges; 0 counts every pixel that is not black.
      if (p.At(x, y).r <= threshold) continue;
      box.left = std::min(box.left, x), box.right = std::max(box.right, x);
      box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

// Text is drawn by the software renderer (the offscreen default) and by OpenGL where the
// machine has it.
class TextDrawingTest : public FrameRendererTest,
                        public ::testing::WithParamInterface<const char*> {
 protected:
  // Calls the base of its base on purpose: the target depends on the parameter, and
  // `FrameRendererTest::SetUp` would create the offscreen one first.
  void SetUp() override {
    SdlTest::SetUp();
    std::string error;
    if (std::string(GetParam()) == "software") {
      target_ = OffscreenTarget::Create(kSize, kSize, &error);
      ASSERT_TRUE(target_) << error;
    } else {
#ifdef __SANITIZE_ADDRESS__
      GTEST_SKIP() << "the GL driver keeps allocations the leak checker reports";
#endif
      // SDL reads this hint while creating a renderer, so it has to be set before the window
      // opens.
      SDL_SetHint(SDL_HINT_RENDER_DRIVER, GetParam());
      auto window = Window::Open({.width = kSize, .height = kSize, .vsync = false}, &error);
      // Hints are global to the process, so this one is changed again before the checks below can
      // end the test.
      SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
      if (!window) GTEST_SKIP() << error;
      SDL_RendererInfo info{};
      SDL_GetRendererInfo(window->renderer(), &info);
      // The hint is only a preference and SDL may fall back to another driver, so the name of the
      // one in use is compared. Otherwise the test would pass without exercising the requested
      // driver.
      if (std::string(info.name) != GetParam()) GTEST_SKIP() << "no " << GetParam() << " here";
      target_ = std::move(window);
    }
    Start();
  }

  // Reuses one label for all calls, so a loop never has an earlier text left on screen. `size` is
  // in the label's own units, before `scale` is applied.
  Text* Label(const std::string& text, int fontSize, Vec2 size, float scale) {
    if (!label_) label_ = MakeChild(canvas_, "Label", {0, 0}, size)->AddComponent<Text>();
    label_->transform()->set_sizeDelta(size);
    label_->transform()->set_localScale({scale, scale, 1});
    label_->set_text(text);
    label_->fontSize = fontSize;
    return label_;
  }

  Text* label_ = nullptr;
};

TEST_P(TextDrawingTest, LabelsSitInTheirRectsByTheirInk) {
  // The rect covers columns 5..194 and rows 70..129 of the screen at either scale.
  const char* labels[] = {"Play", "English", "象棋",    "选择语言", "Tiếng Việt",
                          "nhận", "Chuyển",  "象棋 Cờ", "繁體中文", "Ngôn ngữ"};
  const struct {
    TextAnchor align;
    float at;  // where the ink sits: 0 its left edge at the rect's left, 0.5 centred, 1 right
  } alignments[] = {
      {TextAnchor::MiddleLeft, 0}, {TextAnchor::MiddleCenter, 0.5f}, {TextAnchor::MiddleRight, 1}};
  // The product is the size on screen. The first two both give 24 pixels, once directly and once
  // through the scale; the last gives 34.
  const struct {
    float scale;
    int fontSize;
  } scales[] = {{1, 24}, {2, 12}, {1, 31}, {2, 17}};
  for (const auto& s : scales) {
    for (const auto& a : alignments) {
      for (const char* text : labels) {
        SCOPED_TRACE(std::string(text) + " at " + std::to_string(s.fontSize) + " x" +
                     std::to_string(int(s.scale)) + " aligned " + std::to_string(a.at));
        // The size is divided by the scale so that the rect on screen stays the same: at scale 2,
        // a 95 by 30 rect is doubled to 190 by 60.
        Label(text, s.fontSize, Vec2{190, 60} * (1 / s.scale), s.scale)->alignment = a.align;
        Draw();
        const InkBox ink = InkOf(pixels_);
        ASSERT_FALSE(ink.empty());
        EXPECT_GE(ink.left, 5);
        EXPECT_LE(ink.right, 194);
        EXPECT_GE(ink.top, 70);
        EXPECT_LE(ink.bottom, 129);
        // The free width is shared out by the alignment. Ink 50 wide leaves 140, so it starts at
        // column 5, 75 or 145; in the last case it ends at 194, the rect's last column.
        const float left = 5 + (190 - float(ink.right + 1 - ink.left)) * a.at;
        EXPECT_NEAR(ink.left, left, 1);
      }
    }
  }
}

TEST_P(TextDrawingTest, SmallTextKeepsItsDescendersAndDotsBelow) {
  // A 1080-wide design on a 960 x 540 screen shows 42-unit labels at about 12 pixels.
  for (const std::u32string codePoints :
       {U"Tiếng Việt", U"nhận", U"gyq", U"English", U"Chuyển", U"Ậy"}) {
    std::string text;
    for (const char32_t cp : codePoints) xq::utf8::Append(text, cp);
    for (const int pixels : {10, 11, 12, 13}) {
      SCOPED_TRACE(text + " at " + std::to_string(pixels));
      // Shrinks 42 units to the wanted pixel size; 12 pixels need a scale of about 0.286, and the
      // rect grows by the inverse to stay 190 by 60 on screen.
      const float scale = float(pixels) / 42;
      Label(text, 42, Vec2{190, 60} * (1 / scale), scale)->alignment = TextAnchor::MiddleCenter;
      Draw();
      // Threshold 0, because the faint rows of small glyphs are just what could go missing.
      const InkBox ink = InkOf(pixels_, 0);
      ASSERT_FALSE(ink.empty());
      // The rows the glyphs' own ink boxes span about the common baseline.
      const FontLibrary::Chain& chain = fonts_.DefaultChain();
      int above = 0, below = 0;
      for (const char32_t cp : codePoints) {
        int minY = 0, maxY = 0;
        // Measured at the size on screen, not at 42, since the glyphs should look as if opened at
        // that size. `minY` is negative below the baseline, hence the sign change: a highest
        // `maxY` of 9 and a lowest `minY` of -3 make 12 rows.
        TTF_GlyphMetrics32(fonts_.Sized(fonts_.Pick(chain, cp), pixels), cp, nullptr, nullptr,
                           &minY, &maxY, nullptr);
        above = std::max(above, maxY), below = std::max(below, -minY);
      }
      // An exact match: a cut descender would make the ink shorter, and blurring from a rescaled
      // glyph could make it taller.
      EXPECT_EQ(ink.bottom - ink.top + 1, above + below);
    }
  }
}

TEST_P(TextDrawingTest, AVeryLongLineDrawsItsVisiblePart) {
  // Even at 10 pixels a letter this line would be 25000 pixels wide, far beyond the screen.
  Text* line = Label(std::string(2500, 'x'), 40, {180, 60}, 1);
  line->alignment = TextAnchor::MiddleCenter;
  Draw();
  InkBox ink = InkOf(pixels_);
  EXPECT_EQ(ink.left, 0);  // the line runs off both sides of the screen
  EXPECT_EQ(ink.right, kSize - 1);
  line->alignment = TextAnchor::MiddleLeft;
  line->transform()->set_localEulerAngles({0, 0, 30});  // turned: pieces are not cut
  Draw();
  ink = InkOf(pixels_);
  EXPECT_FALSE(ink.empty());
  // Turned by 30 degrees about the centre, the line passes x 199 at a height of about 157, still
  // on the screen, so its ink must reach the last column.
  EXPECT_EQ(ink.right, kSize - 1);
}

// Each value serves both as the driver name given to SDL and as the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Renderers, TextDrawingTest, ::testing::Values("software", "opengl"),
                         [](const auto& param) { return std::string(param.param); });

TEST_F(FrameRendererTest, PicturesLandOnTheirRectsInDrawingOrder) {
  AddImage("Red", {-50, 0}, {60, 60}, Picture(4, 4, {255, 0, 0}));
  AddImage("Blue", {-30, 0}, {60, 60}, Picture(4, 4, {0, 0, 255}));  // over the red one
  Draw();
  // Red covers x 20 to 80 and blue x 40 to 100, so x 35 is red alone, x 60 is the overlap and x
  // 100 lies just past the blue edge.
  ExpectColor(35, 100, {255, 0, 0});
  ExpectColor(60, 100, {0, 0, 255});
  ExpectColor(100, 100, {0, 0, 0});
  ExpectColor(50, 20, {0, 0, 0});
}

TEST_F(FrameRendererTest, TurnsAndMirrorsComeFromTheCorners) {
  // Red on the left half of the picture, green on the right.
  Image* turned =
      AddImage("Turned", {-50, 0}, {80, 40}, Picture(8, 2, {255, 0, 0}, Rgb{0, 255, 0}));
  turned->transform()->set_localEulerAngles({0, 0, 90});  // the left half ends up at the bottom
  Image* mirrored =
      AddImage("Mirrored", {50, 0}, {80, 40}, Picture(8, 2, {255, 0, 0}, Rgb{0, 255, 0}));
  mirrored->transform()->set_localScale({-1, 1, 1});
  Draw();
  // The turned picture now covers x 30 to 70 and y 60 to 140, so these two points lie in its lower
  // and upper halves. The mirrored one keeps its place, x 110 to 190, with the colours swapped.
  ExpectColor(50, 80, {255, 0, 0});
  ExpectColor(50, 120, {0, 255, 0});
  ExpectColor(130, 100, {0, 255, 0});
  ExpectColor(170, 100, {255, 0, 0});
}

TEST_F(FrameRendererTest, MasksClipAndEmptyMasksHideEverything) {
  GameObject* viewport = MakeChild(canvas_, "Viewport", {0, 0}, {40, 40});
  viewport->AddComponent<RectMask2D>();
  AddImage("Inside", {0, 0}, {120, 120}, Picture(2, 2, {255, 255, 0}), viewport);
  // A mask of zero width must hide its children and not be taken for no mask at all. Unmasked, the
  // white picture would cover (100, 170), which is checked below.
  GameObject* closed = MakeChild(canvas_, "Closed", {0, 70}, {0, 40});
  closed->AddComponent<RectMask2D>();
  AddImage("Hidden", {0, 0}, {40, 40}, Picture(2, 2, {255, 255, 255}), closed);
  Draw();
  ExpectColor(100, 100, {255, 255, 0});
  // The mask covers x 80 to 120, so 119 is the last column that shows.
  ExpectColor(119, 100, {255, 255, 0});
  ExpectColor(125, 100, {0, 0, 0});  // inside the picture, outside the mask
  ExpectColor(100, 170, {0, 0, 0});
}

TEST_F(FrameRendererTest, ColourAlphaAndTheGreyMaterialModulateThePicture) {
  Image* tinted = AddImage("Tinted", {-60, 0}, {40, 40}, Picture(2, 2, {255, 255, 255}));
  tinted->set_color({1, 0, 0, 1});
  GameObject* faded = MakeChild(canvas_, "Faded", {0, 0}, {40, 40});
  faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
  AddImage("Half", {0, 0}, {40, 40}, Picture(2, 2, {0, 255, 0}), faded);
  Image* grey = AddImage("Grey", {60, 0}, {40, 40}, Picture(2, 2, {255, 0, 0}));
  grey->material = std::make_shared<Material>("UI/Grey", "UI/Default-Grey");
  Draw();
  ExpectColor(40, 100, {255, 0, 0});
  // Half alpha from the parent group over black: 255 * 0.5 is about 128.
  ExpectColor(100, 100, {0, 128, 0}, 3);
  // Red turns into a grey of about 0.3 * 255 = 76, so the channels are weighted; a plain average
  // would give 85.
  ExpectColor(160, 100, {76, 76, 76}, 3);
}

TEST_F(FrameRendererTest, SlicedBordersStayAndFillsStopAtTheirAmount) {
  // A 12 x 12 picture: a 4-pixel red frame round a green middle.
  auto framed = Picture(12, 12, {}, {}, [](int x, int y) {
    return x < 4 || x >= 8 || y < 4 || y >= 8 ? Rgb{255, 0, 0} : Rgb{0, 255, 0};
  });
  // Covers x 20 to 180 and y 120 to 180. If the picture were simply stretched, its 4 of 12 border
  // columns would be about 53 pixels wide and x 30 would still be red.
  auto* sliced = MakeChild(canvas_, "Sliced", {0, 50}, {160, 60})->AddComponent<Image>();
  sliced->sprite = std::make_shared<Sprite>("A:framed", framed, Rect{0, 0, 12, 12},
                                            Vec2{0.5f, 0.5f}, SpriteBorder{4, 4, 4, 4});
  sliced->type = Image::Type::Sliced;
  Image* bar = AddImage("Bar", {0, -50}, {160, 20}, Picture(2, 2, {0, 0, 255}));
  bar->type = Image::Type::Filled;
  bar->fillMethod = Image::FillMethod::Horizontal;
  // A quarter of 160 is 40, so the bar that starts at x 20 is filled up to x 60.
  bar->set_fillAmount(0.25f);
  Draw();
  ExpectColor(22, 150, {255, 0, 0});  // 2 px into the left border
  ExpectColor(30, 150, {0, 255, 0});  // the middle stretches
  ExpectColor(170, 150, {0, 255, 0});
  ExpectColor(178, 150, {255, 0, 0});
  ExpectColor(100, 122, {255, 0, 0});  // 2 px below the top
  ExpectColor(30, 50, {0, 0, 255});
  ExpectColor(70, 50, {0, 0, 0});  // past a quarter of the bar
}

TEST_F(FrameRendererTest, RawImagesShowTheirUvRect) {
  auto* raw = MakeChild(canvas_, "Raw", {0, 0}, {100, 100})->AddComponent<RawImage>();
  raw->texture = Picture(4, 4, {255, 0, 0}, Rgb{0, 0, 255});
  raw->uvRect = {0.5f, 0, 0.5f, 1};  // the blue half only
  Draw();
  // Shown whole, the picture would be red here; the chosen half is stretched over the full rect, x
  // 50 to 150.
  ExpectColor(60, 100, {0, 0, 255});
  ExpectColor(140, 100, {0, 0, 255});
}

TEST_F(FrameRendererTest, MixedScriptTextIsDrawnInsideItsRectByItsAlignment) {
  auto* label = MakeChild(canvas_, "Label", {0, 0}, {190, 60})->AddComponent<Text>();
  label->set_text("象棋 Cờ tướng");
  label->fontSize = 24;
  label->alignment = TextAnchor::MiddleCenter;
  Draw();
  int ink = 0, outside = 0, minX = kSize, maxX = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // A higher threshold than for the ink boxes, so only clearly lit pixels are counted.
      if (At(x, y).r < 100) continue;
      const bool inRect = x >= 5 && x < 195 && y >= 70 && y < 130;
      ++(inRect ? ink : outside);
      minX = std::min(minX, x), maxX = std::max(maxX, x);
    }
  }
  // Proves that text was drawn at all; with no ink the check for stray pixels would pass by
  // itself.
  EXPECT_GT(ink, 200);
  EXPECT_EQ(outside, 0);
  EXPECT_NEAR((minX + maxX) / 2.0, 100, 4);  // centred
}

}  // namespace
}  // namespace rt::sdl::test
