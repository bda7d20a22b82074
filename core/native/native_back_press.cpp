/*
 * Polls for a released Escape key and passes it to the client's native module.
 */
#include "core/native/native_back_press.h"

#include "core/client/client.h"
#include "core/native/native_module.h"
#include "runtime/core/application.h"
#include "runtime/input/input.h"

namespace xq {

void NativeBackPress::Update() {
  if (rt::Application::platform() != rt::Platform::Android) return;
  if (!rt::Input::GetKeyUp(rt::Key::Escape)) return;
  // Without a client or its native module the key is ignored.
  if (Client* client = Client::Ins(); client && client->Native) client->Native->Quit();
}

}  // namespace xq
