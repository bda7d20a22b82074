#pragma once

#include <optional>

#include "framework/storage/cipher_key.h"

namespace xq {

// The deployment's cipher keys: "AESKey" for stored preferences, "DESKey" for packaged
// configuration and patch indexes. They are read from a settings file at start-up and never
// built into the code.
struct CipherSettings {
  CipherKey aes;
  CipherKey des;

  // The process-wide keys used by the Default* cipher calls; none until installed.
  static void Install(std::optional<CipherSettings> settings);
  static const CipherSettings* Installed();
  // One cipher's installed key; nullptr when none are installed.
  static const CipherKey* InstalledAes() { return Installed() ? &Installed()->aes : nullptr; }
  static const CipherKey* InstalledDes() { return Installed() ? &Installed()->des : nullptr; }
};

}  // namespace xq
