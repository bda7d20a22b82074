#pragma once
// The world's text measurer: the fixed headless metric until a backend installs one that
// reads the real fonts.

#include <memory>

#include "runtime/ui/text_measurer.h"

namespace rt {

class World;

class TextSystem {
 public:
  explicit TextSystem(World&) : measurer_(std::make_unique<HeadlessTextMeasurer>()) {}
  const TextMeasurer& measurer() const { return *measurer_; }
  // Returns the measurer it replaces.
  std::unique_ptr<TextMeasurer> SetMeasurer(std::unique_ptr<TextMeasurer> measurer) {
    std::swap(measurer_, measurer);
    return measurer;
  }

 private:
  std::unique_ptr<TextMeasurer> measurer_;
};

}  // namespace rt
