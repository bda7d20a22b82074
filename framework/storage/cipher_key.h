#pragma once

#include <string>

namespace xq {

// A cipher key and initialisation vector, each taken as the bytes of its text.
struct CipherKey {
  std::string key;
  std::string iv;
};

}  // namespace xq
