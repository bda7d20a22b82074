/*
 * Holds the process-wide cipher keys in one slot that is empty until Install fills it.
 */
#include "framework/storage/cipher_settings.h"

namespace xq {
namespace {

std::optional<CipherSettings>& Slot() {
  static std::optional<CipherSettings> installed;
  return installed;
}

}  // namespace

// Passing nullopt clears the keys; pointers from an earlier Installed call must not be kept across
// this.
void CipherSettings::Install(std::optional<CipherSettings> settings) {
  Slot() = std::move(settings);
}

const CipherSettings* CipherSettings::Installed() {
  return Slot() ? &*Slot() : nullptr;
}

}  // namespace xq
