/*
 * Encodes a text with libqrencode and paints the module grid into an RGBA pixel buffer that
 * becomes a texture. The shorter overloads fill in black on white and level L and lead to the last
 * one, which does all the work. Nothing is kept between calls, so each successful one builds a new
 * texture.
 */
#include "framework/util/qr_generator.h"

#include <qrencode.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/assets/texture.h"
#include "runtime/core/log.h"

namespace xq {
namespace {

using Rgba = std::array<uint8_t, 4>;

// Clamping first keeps the cast in range: 1.2 becomes 255 and -0.1 becomes 0. Rounding to nearest
// turns 0.5 into 128.
uint8_t Channel(float value) {
  return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

Rgba Bytes(rt::Color c) {
  return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

QRecLevel EncoderLevel(QRGenerator::ErrorCorrectionLevel level) {
  switch (level) {
    case QRGenerator::ErrorCorrectionLevel::M:
      return QR_ECLEVEL_M;
    case QRGenerator::ErrorCorrectionLevel::Q:
      return QR_ECLEVEL_Q;
    case QRGenerator::ErrorCorrectionLevel::H:
      return QR_ECLEVEL_H;
    case QRGenerator::ErrorCorrectionLevel::L:
      break;
  }
  return QR_ECLEVEL_L;
}

// The encoder's result is a C allocation that has to go back through QRcode_free; the unique_ptr
// does this on every return path.
struct CodeDeleter {
  void operator()(QRcode* code) const { QRcode_free(code); }
};

}  // namespace

std::shared_ptr<rt::Texture2D> QRGenerator::EncodeString(const std::string& text) {
  return EncodeString(text, rt::Color{0, 0, 0, 1}, rt::Color::White());
}

std::shared_ptr<rt::Texture2D> QRGenerator::EncodeString(const std::string& text,
                                                         rt::Color darkColor,
                                                         rt::Color lightColor) {
  return EncodeString(text, darkColor, lightColor, ErrorCorrectionLevel::L);
}

std::shared_ptr<rt::Texture2D> QRGenerator::EncodeString(
    const std::string& text, rt::Color darkColor, rt::Color lightColor,
    ErrorCorrectionLevel errorCorrectionLevel) {
  // Version 0 lets the library choose the size, and the final 1 keeps upper and lower case
  // distinct.
  const std::unique_ptr<QRcode, CodeDeleter> code(
      QRcode_encodeString(text.c_str(), 0, EncoderLevel(errorCorrectionLevel), QR_MODE_8, 1));
  if (!code) {
    // errno is copied before the message is built, since the allocations there could change it.
    const int reason = errno;
    rt::Log::Error("QRGenerator: cannot encode a text of " + std::to_string(text.size()) +
                   " bytes: " + std::strerror(reason));
    return nullptr;
  }
  const int modules = code->width;
  const int side = (modules + 2 * kQuietModules) * kPixelsPerModule;
  const Rgba dark = Bytes(darkColor), light = Bytes(lightColor);

  std::vector<uint8_t> rgba(static_cast<size_t>(side) * static_cast<size_t>(side) * 4);
  for (int y = 0; y < side; ++y) {
    // Pixel rows 0 to 79 map to -4 to -1, the quiet zone, and pixel row 80 starts module row 0.
    const int row = y / kPixelsPerModule - kQuietModules;
    for (int x = 0; x < side; ++x) {
      const int column = x / kPixelsPerModule - kQuietModules;
      const bool inCode = row >= 0 && row < modules && column >= 0 && column < modules;
      // The encoder marks a dark module by the lowest bit of its byte.
      const bool isDark = inCode && (code->data[row * modules + column] & 1) != 0;
      const Rgba& colour = isDark ? dark : light;
      std::copy(colour.begin(), colour.end(),
                rgba.begin() + (static_cast<ptrdiff_t>(y) * side + x) * 4);
    }
  }
  return std::make_shared<rt::Texture2D>("QRCode", side, side, std::move(rgba));
}

}  // namespace xq
