/*
 * Holds a file's bytes unchanged: bytes() lends them for as long as the asset lives, while text()
 * copies them into a new string on every call, without checking or converting the encoding.
 */
#pragma once
// A packaged text or binary file (.json, .txt, .bytes).

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/assets/asset.h"

namespace rt {

class TextAsset final : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Text;
  TextAsset(std::string name, std::vector<uint8_t> bytes)
      : Asset(std::move(name)), bytes_(std::move(bytes)) {}
  AssetKind kind() const override { return kKind; }

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::string text() const { return std::string(bytes_.begin(), bytes_.end()); }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace rt
