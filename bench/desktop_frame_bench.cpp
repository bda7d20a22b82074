// The desktop backend's frame time on a busy screen: 200 pictures (some nine-sliced, some
// turned), 60 labels in Chinese and Vietnamese and two masked scroll viewports, at 1080x1920,
// drawn by SDL's offscreen video driver: with the software renderer, as CI draws its
// screenshots, and with the OpenGL renderer (Mesa's on a machine without a GPU), as a desktop
// window draws. One frame is the world's step (layout and the display list included), the
// drawing and the present. Goal: under 4 ms a frame on the development machine.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "runtime/assets/sprite.h"
#include "runtime/assets/texture.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"
#include "runtime/core/rect_transform.h"
#include "runtime/core/world.h"
#include "runtime/sdl/desktop.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/image.h"
#include "runtime/ui/rect_mask_2d.h"
#include "runtime/ui/text.h"

namespace {

std::shared_ptr<rt::Texture2D> Picture(int size, uint8_t shade) {
  std::vector<uint8_t> px(size_t(size) * size_t(size) * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    const size_t x = (i / 4) % size_t(size);
    px[i] = shade, px[i + 1] = uint8_t(x * 255 / size_t(size)), px[i + 2] = 128;
    px[i + 3] = x % 16 < 2 ? 160 : 255;  // some translucency, as icons have
  }
  return std::make_shared<rt::Texture2D>("bench", size, size, std::move(px));
}

rt::GameObject* Child(rt::GameObject* parent, const std::string& name, rt::Vec2 pos,
                      rt::Vec2 size) {
  rt::GameObject* go = rt::GameObject::Create(name, &parent->transform());
  go->transform().set_anchoredPosition(pos);
  go->transform().set_sizeDelta(size);
  return go;
}

void BuildBusyScreen() {
  rt::GameObject* canvas = rt::GameObject::Create("Canvas");
  canvas->AddComponent<rt::Canvas>();
  std::vector<std::shared_ptr<rt::Sprite>> sprites;
  for (int i = 0; i < 8; ++i) {
    sprites.push_back(std::make_shared<rt::Sprite>(
        "Bench:s" + std::to_string(i), Picture(64, uint8_t(i * 30)), rt::Rect{0, 0, 64, 64},
        rt::Vec2{0.5f, 0.5f}, rt::SpriteBorder{16, 16, 16, 16}));
  }
  rt::GameObject* viewports[2];
  for (int v = 0; v < 2; ++v) {
    viewports[v] =
        Child(canvas, "Viewport" + std::to_string(v), {v ? 270.f : -270.f, -500}, {500, 700});
    viewports[v]->AddComponent<rt::RectMask2D>();
  }
  for (int i = 0; i < 200; ++i) {
    rt::GameObject* parent = i < 140 ? canvas : viewports[i % 2];
    const float x = float((i % 10) * 108 - 486), y = float((i / 10) * 96 - 900);
    auto* image =
        Child(parent, "Image" + std::to_string(i), {x, y}, {96, 88})->AddComponent<rt::Image>();
    image->sprite = sprites[size_t(i) % sprites.size()];
    if (i % 5 == 0) image->type = rt::Image::Type::Sliced;
    if (i % 7 == 0) image->transform()->set_localEulerAngles({0, 0, 15});
    if (i % 3 == 0) image->set_color({1, 1, 1, 0.8f});
  }
  const char* texts[] = {"象棋大师", "Cờ tướng", "在线对战 Online", "Người chơi 棋手", "残局挑战"};
  for (int i = 0; i < 60; ++i) {
    auto* label = Child(canvas, "Label" + std::to_string(i),
                        {float((i % 4) * 260 - 390), float((i / 4) * 120 - 880)}, {250, 50})
                      ->AddComponent<rt::Text>();
    label->set_text(std::string(texts[i % 5]) + " " + std::to_string(i));
    label->fontSize = 30;
    label->alignment = rt::TextAnchor::MiddleCenter;
  }
}

// Arg: 0 the software renderer, 1 OpenGL.
void BM_BusyScreenFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (state.range(0) == 1) {
    setenv("SDL_RENDER_DRIVER", "opengl", 1);
  } else {
    unsetenv("SDL_RENDER_DRIVER");
  }
  rt::World world;
  std::string error;
  auto desktop = rt::sdl::Desktop::Open({.width = 1080, .height = 1920, .vsync = false}, &error);
  if (!desktop) {
    state.SkipWithError(error.c_str());
    return;
  }
  desktop->Attach(world);
  BuildBusyScreen();
  desktop->Frame(1.0 / 60);  // textures and text lines are made once, as on a real screen
  for (auto _ : state) desktop->Frame(1.0 / 60);
  state.SetLabel(state.range(0) == 1 ? "opengl" : "software");
}
BENCHMARK(BM_BusyScreenFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
