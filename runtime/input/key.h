#pragma once
// The keys the client reads: remote-control and keyboard keys, letters and digits.

#include <string_view>

namespace rt {

enum class Key {
  Escape,
  Return,
  KeypadEnter,
  Space,
  Tab,
  Backspace,
  Delete,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  Home,
  Menu,
  RightControl,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
};

inline constexpr int kKeyCount = int(Key::Alpha9) + 1;

// "Escape", "A", "Alpha0"...
std::string_view KeyName(Key key);

}  // namespace rt
