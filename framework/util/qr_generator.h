#pragma once
// QR code images of texts, for screens that show a link to be opened on a phone.

#include <memory>
#include <string>

#include "runtime/core/color.h"

namespace rt {
class Texture2D;
}

namespace xq {

class QRGenerator {
 public:
  // The error-correction levels, by the numbers callers pass.
  enum class ErrorCorrectionLevel { L = 0, M = 1, Q = 2, H = 3 };

  static constexpr int kPixelsPerModule = 20;
  static constexpr int kQuietModules = 4;

  // A square picture of the code with a quiet zone of kQuietModules on every side, each module
  // kPixelsPerModule pixels: side = (modules + 8) * 20. The smallest version that holds the
  // text is chosen. nullptr when the text does not fit in any version at that level (the
  // reason is logged).
  static std::shared_ptr<rt::Texture2D> EncodeString(const std::string& text);
  static std::shared_ptr<rt::Texture2D> EncodeString(const std::string& text, rt::Color darkColor,
                                                     rt::Color lightColor);
  static std::shared_ptr<rt::Texture2D> EncodeString(const std::string& text, rt::Color darkColor,
                                                     rt::Color lightColor,
                                                     ErrorCorrectionLevel errorCorrectionLevel);
};

}  // namespace xq
