#pragma once
// Backend tests run without a display server or a sound card: SDL's offscreen video driver
// and its dummy audio driver, whatever the environment says. The log is captured.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "runtime/core/log.h"

namespace rt::sdl::test {

class SdlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void SetUp() override { previous_ = Log::SetSink(capture_); }
  void TearDown() override { Log::SetSink(previous_); }

  std::shared_ptr<CaptureSink> capture_ = std::make_shared<CaptureSink>();

 private:
  std::shared_ptr<LogSink> previous_;
};

}  // namespace rt::sdl::test
