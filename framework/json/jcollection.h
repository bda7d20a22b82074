#pragma once

#include <vector>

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

  // The deep copy of an object or an array, made level by level from a stack of collections
  // still to fill rather than by recursion, so that a tree built through the API to any depth
  // copies (the parser limits the depth of what it reads; the API does not).
  static JTokenPtr CopyTree(const JCollection& root);

  // For the kinds' destructors: frees the nested collections held by nothing else level by
  // level, so that a tree of any depth dies without a destructor call per level on the stack.
  void ReleaseNested();

 private:
  // Moves the collections among the members or elements into `out`; the slots they leave
  // are empty, which a later call skips.
  virtual void TakeNested(std::vector<JTokenPtr>& out) = 0;
};

}  // namespace xq
