#include "runtime/sdl/capture.h"

#include "runtime/core/world.h"
#include "runtime/sdl/font_library.h"
#include "runtime/sdl/frame_renderer.h"
#include "runtime/sdl/render_target.h"
#include "runtime/sdl/ttf_text_measurer.h"
#include "runtime/ui/canvas_system.h"
#include "runtime/ui/text_system.h"

namespace rt::sdl {
namespace {

// Texts laid out with the fonts they are drawn with, whatever the world measures with, so that
// alignment and line breaks in the picture are those of the drawn glyphs.
std::vector<DrawCommand> DisplayListMeasuredWith(World& world, FontLibrary& fonts) {
  TextSystem& text = world.Extension<TextSystem>();
  struct Restore {
    TextSystem& text;
    std::unique_ptr<TextMeasurer> previous;
    ~Restore() { text.SetMeasurer(std::move(previous)); }
  } restore{text, text.SetMeasurer(std::make_unique<TtfTextMeasurer>(fonts))};
  return world.Extension<CanvasSystem>().BuildDisplayList();
}

}  // namespace

bool CaptureToPng(World& world, const std::filesystem::path& file, std::string* error,
                  const FontOptions& fonts) {
  auto target = OffscreenTarget::Create(world.screen().width(), world.screen().height(), error);
  if (!target) return false;
  FontLibrary library(fonts);
  FrameRenderer renderer(target->renderer(), library);
  renderer.Draw(DisplayListMeasuredWith(world, library));
  const auto pixels = target->ReadPixels(error);
  return pixels && WritePng(file, *pixels, error);
}

}  // namespace rt::sdl
