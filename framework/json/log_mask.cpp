/*
 * Turns a token into log text with sensitive members replaced by kLogMask. MaskedLogText handles
 * absent values, then MaskedForLog deep-copies the token and masks the copy, so the caller's tree
 * keeps its real values. Members are chosen by key name, plus one rule tied to the action.
 */
#include "framework/json/log_mask.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace xq {
namespace {

// Matched against the end of the lowercased key, so "accessToken" is masked but "tokenId" is not.
// The list below must match the whole key.
constexpr std::array<std::string_view, 4> kMaskedEndings = {"token", "password", "passwd", "pwd"};
constexpr std::array<std::string_view, 7> kMaskedKeys = {"udid",   "deviceid", "cardname", "cardid",
                                                         "idcard", "idname",   "idnum"};

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which
  // UTF-8 bytes can be as plain char.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// Masks in place; called on a deep copy only.
void MaskTree(const JTokenPtr& token) {
  if (const JObjectPtr object = token->GetObject()) {
    for (const std::string& key : object->Keys()) {
      // A masked key loses its whole value, even an object or array, with no descent into it.
      if (IsMaskedLogKey(key))
        object->Add(key, kLogMask);
      else
        MaskTree((*object)[key]);
    }
  } else if (const JArrayPtr array = token->GetArray()) {
    for (const JTokenPtr& element : *array) MaskTree(element);
  }
}

}  // namespace

bool IsMaskedLogKey(std::string_view key) {
  const std::string lower = Lower(key);
  // Views the named string above, which has to stay alive through both searches.
  const std::string_view name = lower;
  return std::any_of(kMaskedEndings.begin(), kMaskedEndings.end(),
                     [&](std::string_view ending) { return name.ends_with(ending); }) ||
         std::find(kMaskedKeys.begin(), kMaskedKeys.end(), name) != kMaskedKeys.end();
}

JTokenPtr MaskedForLog(std::string_view action, const JTokenPtr& value) {
  JTokenPtr copy = value->Copy();
  MaskTree(copy);
  if (action == "User.Login") {
    // A missing "data" reads as none and is not added; a JSON null there is still masked.
    if (const JObjectPtr params = copy->GetObject(); params && !(*params)["data"]->IsNone())
      params->Add("data", kLogMask);
  }
  return copy;
}

std::string MaskedLogText(std::string_view action, const JTokenPtr& value) {
  // Keeps a null pointer from the dereference in MaskedForLog; none and null tokens also end here.
  if (!value || !value->IsValid()) return "null";
  return MaskedForLog(action, value)->ToString();
}

}  // namespace xq
