// The test world's observations of what the UI draws and the audio sources play.

#include "runtime/audio/audio_device.h"
#include "runtime/core/gameobject.h"
#include "runtime/testing/test_world.h"
#include "runtime/ui/canvas_system.h"
#include "runtime/ui/text.h"

namespace rt::test {

std::vector<DrawCommand> World::Render() {
  // Built anew from the canvases at the time of the call; no frame is stepped and queued input is
  // not applied.
  return world_->Extension<CanvasSystem>().BuildDisplayList();
}

std::string World::TextOf(std::string_view path) const {
  GameObject* go = Find(path);
  // A missing object and an object without a Text both end as null and share one error.
  const Text* text = go ? go->GetComponent<Text>() : nullptr;
  if (!text) throw DriverError("no text at " + std::string(path));
  return text->text();
}

const std::vector<AudioEvent>& World::Audio() const {
  // The function returns a reference, so the empty list used for a device that does not record
  // must outlive the call.
  static const std::vector<AudioEvent> kNone;
  auto* recording = dynamic_cast<RecordingAudioDevice*>(&world_->Extension<AudioSystem>().device());
  return recording ? recording->events() : kNone;
}

}  // namespace rt::test
