#pragma once

#include "framework/json/jtoken_base.h"

namespace xq {

// Implemented by feature value types that can be sent or stored as a JSON object.
class IToJson {
 public:
  virtual ~IToJson() = default;
  virtual JObjectPtr ToJson() const = 0;
};

// An object or an array.
class JCollection : public JToken {
 protected:
  JCollection() = default;
};

}  // namespace xq
