/*
 * Turns a Key into a printable name by using the enumerator's value as an index into a constant
 * table.
 */
#include "runtime/input/key.h"

#include <array>

namespace rt {
namespace {

// Entries must stay in the order of the Key enumerators: Key::A has value 14 and finds its name at
// index 14.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "Escape",  "Return",    "KeypadEnter", "Space",      "Tab",    "Backspace", "Delete",
    "UpArrow", "DownArrow", "LeftArrow",   "RightArrow", "Home",   "Menu",      "RightControl",
    "A",       "B",         "C",           "D",          "E",      "F",         "G",
    "H",       "I",         "J",           "K",          "L",      "M",         "N",
    "O",       "P",         "Q",           "R",          "S",      "T",         "U",
    "V",       "W",         "X",           "Y",          "Z",      "Alpha0",    "Alpha1",
    "Alpha2",  "Alpha3",    "Alpha4",      "Alpha5",     "Alpha6", "Alpha7",    "Alpha8",
    "Alpha9",
};

}  // namespace

std::string_view KeyName(Key key) {
  const int i = int(key);
  // A value cast from outside the enum yields "?" instead of reading past the table.
  return i >= 0 && i < kKeyCount ? kNames[std::size_t(i)] : std::string_view("?");
}

}  // namespace rt
