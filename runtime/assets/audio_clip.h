#pragma once
// A sound file (.wav or .ogg) with its length, read from its header.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/assets/asset.h"

namespace rt {

class AudioClip final : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::AudioClip;
  AudioClip(std::string name, std::vector<uint8_t> bytes, double duration)
      : Asset(std::move(name)), bytes_(std::move(bytes)), duration_(duration) {}
  // nullptr when the bytes are neither a PCM WAV file nor an Ogg Vorbis stream.
  static std::shared_ptr<AudioClip> Decode(std::string name, std::vector<uint8_t> bytes);

  AssetKind kind() const override { return kKind; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  double duration() const { return duration_; }  // seconds

 private:
  std::vector<uint8_t> bytes_;
  double duration_;
};

}  // namespace rt
