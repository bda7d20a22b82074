/*
 * Works out a sound's length from its container headers, without decoding samples. Decode tries
 * WAV first, then Ogg Vorbis, and makes a clip only if one of them yields a length; the clip takes
 * over the file's bytes unchanged. Numbers are assembled byte by byte as little-endian, so host
 * byte order and alignment don't matter.
 */
#include "runtime/assets/audio_clip.h"

#include <cstring>
#include <optional>
#include <string_view>

namespace rt {
namespace {

uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint64_t Le64(const uint8_t* p) {
  return static_cast<uint64_t>(Le32(p)) | static_cast<uint64_t>(Le32(p + 4)) << 32;
}

bool At(const std::vector<uint8_t>& b, std::size_t offset, std::string_view tag) {
  // The length is tested before the compare, so a tag that would run past the end is simply not
  // found.
  return offset + tag.size() <= b.size() &&
         std::memcmp(b.data() + offset, tag.data(), tag.size()) == 0;
}

// RIFF/WAVE: the "fmt " chunk gives the byte rate, the "data" chunk the length.
std::optional<double> WavDuration(const std::vector<uint8_t>& b) {
  if (!At(b, 0, "RIFF") || !At(b, 8, "WAVE")) return std::nullopt;
  uint32_t byteRate = 0;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const uint32_t size = Le32(b.data() + at + 4);
    // The byte rate lies 8 bytes into the chunk's body, after its 8-byte header, hence at + 16.
    if (At(b, at, "fmt ") && size >= 16 && at + 8 + 16 <= b.size())
      byteRate = Le32(b.data() + at + 16);
    if (At(b, at, "data")) {
      // Without a rate read from an earlier chunk there is nothing to divide by.
      if (byteRate == 0) return std::nullopt;
      const std::size_t available = b.size() - (at + 8);
      // A declared size beyond the file's end is cut to the bytes present. At 176400 bytes a
      // second, 88200 bytes last 0.5 s.
      return static_cast<double>(std::min<std::size_t>(size, available)) / byteRate;
    }
    at += 8 + size + (size & 1);
  }
  return std::nullopt;
}

// Ogg Vorbis: the identification header gives the sample rate, the last page's granule
// position the number of samples.
std::optional<double> OggDuration(const std::vector<uint8_t>& b) {
  if (!At(b, 0, "OggS")) return std::nullopt;
  std::optional<uint32_t> rate;
  for (std::size_t at = 0; at + 16 <= b.size() && !rate; ++at) {
    // The rate follows the type byte, the 6-letter name, a 4-byte version and a channel byte: 12
    // bytes in.
    if (b[at] == 1 && At(b, at + 1, "vorbis")) rate = Le32(b.data() + at + 12);
  }
  if (!rate || *rate == 0) return std::nullopt;
  // Searches backwards, so the first hit is the last page. It starts 14 bytes from the end because
  // the granule position fills bytes 6 to 13 of a page header.
  for (std::size_t at = b.size() >= 14 ? b.size() - 14 : 0;; --at) {
    if (At(b, at, "OggS")) return static_cast<double>(Le64(b.data() + at + 6)) / *rate;
    if (at == 0) return std::nullopt;
  }
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Decode(std::string name, std::vector<uint8_t> bytes) {
  std::optional<double> duration = WavDuration(bytes);
  if (!duration) duration = OggDuration(bytes);
  if (!duration) return nullptr;
  return std::make_shared<AudioClip>(std::move(name), std::move(bytes), *duration);
}

}  // namespace rt
