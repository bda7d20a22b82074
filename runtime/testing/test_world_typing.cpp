// The test world's typing: text into input fields, as a keyboard would.

#include <string>

#include "runtime/core/gameobject.h"
#include "runtime/input/input.h"
#include "runtime/testing/test_world.h"
#include "runtime/ui/input_field.h"

namespace rt::test {
namespace {

// Returns a usable field or throws with the first reason it is not, so callers need no null check.
InputField& FieldAt(const World& driver, std::string_view path) {
  const std::string name(path);
  GameObject* go = driver.Find(path);
  if (!go) throw DriverError("not editable: no object " + name);
  auto* field = go->GetComponent<InputField>();
  if (!field) throw DriverError("not editable: " + name + " has no input field");
  if (!field->IsInteractable()) throw DriverError("not editable: " + name + " cannot be used");
  return *field;
}

}  // namespace

void World::Type(std::string_view path, std::string_view utf8) {
  // Editing starts now but the text waits in the queue, so the field is already active when the
  // next Step delivers it.
  FieldAt(*this, path).ActivateInputField();
  world_->Extension<InputSystem>().Queue(
      {.kind = InputEvent::Kind::Text, .text = std::string(utf8)});
}

void World::Submit(std::string_view path) {
  // The key event names no field, so the target must hold the focus before Return is queued.
  if (!FieldAt(*this, path).isFocused()) {
    throw DriverError("not editable: " + std::string(path) + " is not being edited");
  }
  Key(rt::Key::Return);
}

}  // namespace rt::test
