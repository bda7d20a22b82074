#include "runtime/sdl/capture.h"

#include "runtime/core/world.h"
#include "runtime/sdl/font_library.h"
#include "runtime/sdl/frame_renderer.h"
#include "runtime/sdl/render_target.h"
#include "runtime/ui/canvas_system.h"

namespace rt::sdl {

bool CaptureToPng(World& world, const std::filesystem::path& file, std::string* error,
                  const FontOptions& fonts) {
  auto target = OffscreenTarget::Create(world.screen().width(), world.screen().height(), error);
  if (!target) return false;
  FontLibrary library(fonts);
  FrameRenderer renderer(target->renderer(), library);
  renderer.Draw(world.Extension<CanvasSystem>().BuildDisplayList());
  const auto pixels = target->ReadPixels(error);
  return pixels && WritePng(file, *pixels, error);
}

}  // namespace rt::sdl
