#pragma once
// A world with the packaged menu scene loaded: the main and tip stacks, the busy indicator,
// the black layer and the audio channels, with the two button texts of the common dialog.

#include <gtest/gtest.h>

#include <string>

#include "framework/localization/localized_dict.h"
#include "runtime/testing/test_world.h"

namespace xq::testing {

class MenuScene : public ::testing::Test {
 protected:
  explicit MenuScene(rt::test::WorldOptions options = {}) : w(WithAssets(std::move(options))) {
    LocalizedDict::Ins().AddTable("test",
                                  R"({"COMMON_DIALOG": "OK", "MOD_NETWORK_START_2": "Cancel"})");
    w.LoadScene("Scenes/Menu");
  }
  ~MenuScene() override { LocalizedDict::Ins().UnLoad(); }

  static rt::test::WorldOptions WithAssets(rt::test::WorldOptions options) {
    options.assets = XQ_PACKAGED_ASSETS;
    return options;
  }

  rt::test::World w;
};

}  // namespace xq::testing
