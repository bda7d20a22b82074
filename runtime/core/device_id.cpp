/*
 * Provides a device id that lasts between runs by reading it from a file, or by making a random
 * UUID and storing it there. Stored text is used only if it passes IsUuid, so a missing or damaged
 * file leads to a new id. A failed write is only logged: the caller still gets an id, but a later
 * run may make another.
 */
#include "runtime/core/device_id.h"

#include <array>
#include <cctype>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "runtime/core/log.h"

namespace rt {

std::string MakeUuidV4() {
  std::random_device device;
  std::array<uint8_t, 16> bytes{};
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(device() & 0xff);
  // The low four bits stay random: 0xAB becomes 0x4B.
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Dashes before these bytes give groups of 8, 4, 4, 4 and 12 digits, the layout IsUuid checks.
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 0x0f];
  }
  return text;
}

bool IsUuid(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    // The cast matters because isxdigit is undefined for negative char values. Both letter cases
    // pass.
    if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

std::string LoadOrCreateDeviceId(const std::filesystem::path& file) {
  std::error_code ec;
  const bool present = std::filesystem::exists(file, ec);
  if (present) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    std::string text = read.str();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (IsUuid(text)) return text;
    Log::Warning("device id file " + file.string() + " holds no UUID; a new id replaces it");
  }
  std::string id = MakeUuidV4();
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << id << '\n';
  // Pushes the buffered text out now, so that a write error shows in the check below.
  out.flush();
  if (!out) Log::Warning("could not store the device id in " + file.string());
  return id;
}

}  // namespace rt
