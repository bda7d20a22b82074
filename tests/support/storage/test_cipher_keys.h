#pragma once

#include <string>

#include "framework/storage/cipher_key.h"
#include "framework/storage/cipher_settings.h"

namespace xq::test {

// The keys every test enciphers with; a deployment's keys are never built into anything.
inline const CipherKey kTestAesKey{"0123456789abcdef", "fedcba9876543210"};
inline const CipherKey kTestDesKey{"12345678", "87654321"};

inline CipherSettings TestCipherSettings() {
  return {kTestAesKey, kTestDesKey};
}

// A deployment key file ("AESKey", "DESKey") that holds the test keys.
std::string TestCipherKeysJson();

// Installs the test keys as the process-wide keys while it lives; then none are installed.
class InstalledTestKeys {
 public:
  InstalledTestKeys() { CipherSettings::Install(TestCipherSettings()); }
  ~InstalledTestKeys() { CipherSettings::Install(std::nullopt); }
  InstalledTestKeys(const InstalledTestKeys&) = delete;
  InstalledTestKeys& operator=(const InstalledTestKeys&) = delete;
};

}  // namespace xq::test
