/*
 * Wraps a running engine world for tests: it prepares a data folder and a log capture, starts the
 * world on them, and forwards driver calls to it. The order matters at both ends: folder and
 * capture exist before the world starts and outlive it at teardown. LoadScene and Advance move
 * time through Step, so their frames have the fixed length from the options. Lookups and dumps
 * read the scenes as they stand, without stepping.
 */
#include "runtime/testing/test_world.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "runtime/core/gameobject.h"

namespace rt::test {
namespace {

std::string MakeTempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "rt-world-XXXXXX").string();
  // mkdtemp creates the folder and writes its name over the X characters in place, so pattern
  // holds the real path afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary data folder");
  return pattern;
}

// Writes one line per object and recurses into children, two spaces deeper each level: an object
// at depth 2 starts after four spaces.
void DumpObject(const GameObject& go, int depth, std::string& out) {
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
  out += go.name();
  if (!go.activeSelf()) out += " (inactive)";
  std::string parts;
  for (const Component* c : go.components()) {
    if (c == &go.transform()) continue;
    if (!parts.empty()) parts += ", ";
    parts += c->TypeName();
    // Only a Behaviour has an enabled flag, hence the cast; other components are never marked.
    if (auto* b = dynamic_cast<const Behaviour*>(c); b && !b->enabled()) parts += " (disabled)";
    if (std::string describe = c->Describe(); !describe.empty()) parts += " " + describe;
  }
  if (!parts.empty()) out += " [" + parts + "]";
  out += '\n';
  const RectTransform& t = go.transform();
  for (int i = 0; i < t.childCount(); ++i) DumpObject(*t.GetChild(i)->gameObject(), depth + 1, out);
}

}  // namespace

World::World(WorldOptions options) : options_(std::move(options)) {
  dataPath_ = options_.data;
  if (dataPath_.empty()) {
    dataPath_ = MakeTempFolder();
    ownsDataPath_ = true;
  }
  capture_ = std::make_shared<CaptureSink>();
  // Installed before the world is made, so that what it logs while starting is captured too.
  previousSink_ = Log::SetSink(capture_);
  WorldConfig config;
  config.folders = {options_.assets, options_.streaming, dataPath_};
  config.screenWidth = options_.screen.width;
  config.screenHeight = options_.screen.height;
  config.safeArea = options_.safeArea;
  config.unixTime = static_cast<double>(options_.unixTime);
  config.utcOffsetSeconds = options_.utcOffsetHours * 3600;
  config.seed = options_.seed;
  config.systemLanguage = options_.systemLanguage;
  try {
    world_ = std::make_unique<rt::World>(std::move(config));
  } catch (...) {
    // The destructor does not run when a constructor throws, so the previous sink has to be put
    // back here.
    Log::SetSink(previousSink_);
    throw;
  }
}

World::~World() {
  // The world goes first, while the capture and the data folder its hooks may use are still there.
  world_.reset();
  Log::SetSink(previousSink_);
  if (ownsDataPath_) {
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dataPath_, ignored);
  }
}

void World::LoadScene(std::string_view path) {
  world_->LoadScene(std::string(path));
  // A request that leaves no load pending was refused. This has to be asked before the step, which
  // carries the load out.
  if (!world_->sceneLoadPending()) throw std::runtime_error("unknown scene: " + std::string(path));
  Step();
}

void World::Step(int frames) {
  for (int i = 0; i < frames; ++i) world_->Step(options_.frameTime);
}

void World::Advance(double seconds) {
  // Rounds up to whole frames. The small subtraction absorbs rounding error: at 60 frames a second
  // 0.11 seconds is 6.6 frames and gives 7, while a quotient a hair above 6 stays 6. Zero or
  // negative time steps nothing.
  const double frames = std::ceil(seconds / options_.frameTime - 1e-6);
  Step(frames > 0 ? static_cast<int>(frames) : 0);
}

void World::SetTimeScale(float scale) {
  world_->clock().SetTimeScale(scale);
}

void World::SetUnixTime(int64_t unixSeconds) {
  world_->wallClock().SetUnixTime(static_cast<double>(unixSeconds));
}

void World::SetScreen(int width, int height, Rect safeArea) {
  world_->screen().Set(width, height, safeArea);
}

void World::SetRealtime(std::function<double()> source) {
  world_->clock().SetRealtimeSource(std::move(source));
}

void World::Pause() {
  world_->SetPaused(true);
}

void World::Resume() {
  world_->SetPaused(false);
}

GameObject* World::Find(std::string_view path) const {
  return world_->FindPath(path);
}

bool World::IsVisible(std::string_view path) const {
  const GameObject* go = Find(path);
  return go && go->activeInHierarchy();
}

std::string World::Dump(std::string_view path) const {
  std::string out;
  if (!path.empty()) {
    const GameObject* go = Find(path);
    if (!go) return "<no object " + std::string(path) + ">\n";
    DumpObject(*go, 0, out);
    return out;
  }
  for (const GameObject* root : world_->activeScene().GetRootGameObjects())
    DumpObject(*root, 0, out);
  const auto persistent = world_->persistentScene().GetRootGameObjects();
  // The heading appears only when there are persistent objects, so other dumps hold just the
  // active scene's tree.
  if (!persistent.empty()) {
    out += "-- " + world_->persistentScene().name() + "\n";
    for (const GameObject* root : persistent) DumpObject(*root, 0, out);
  }
  return out;
}

}  // namespace rt::test
