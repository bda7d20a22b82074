/*
 * Turns a JSON value into log text by deep-copying it, overwriting credentials in the copy and
 * serialising the result.
 */
#include "core/rpc/log_mask.h"

#include <array>

namespace xq {
namespace {

constexpr std::array<std::string_view, 4> kSecretKeys = {"token", "passwd", "pwd", "udid"};

bool IsSecretKey(std::string_view key) {
  for (std::string_view secret : kSecretKeys)
    if (key == secret) return true;
  return false;
}

// Masks in place; called on a deep copy only.
void MaskTree(const JTokenPtr& token) {
  if (const JObjectPtr object = token->GetObject()) {
    for (const std::string& key : object->Keys()) {
      // A secret key's whole value is replaced, even an object or array, so nothing beneath it
      // needs visiting.
      if (IsSecretKey(key))
        object->Add(key, kLogMask);
      else
        MaskTree((*object)[key]);
    }
  } else if (const JArrayPtr array = token->GetArray()) {
    for (const JTokenPtr& element : *array) MaskTree(element);
  }
}

}  // namespace

std::string MaskedLogText(std::string_view action, const JTokenPtr& value) {
  if (!value || !value->IsValid()) return "null";
  // The caller's tree may still be sent or handled, so masking must never touch it.
  JTokenPtr copy = value->Copy();
  MaskTree(copy);
  if (action == "User.Login") {
    // An absent "data" stays absent instead of appearing as a mask.
    if (const JObjectPtr params = copy->GetObject(); params && !(*params)["data"]->IsNone())
      params->Add("data", kLogMask);
  }
  return copy->ToString();
}

}  // namespace xq
