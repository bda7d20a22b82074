#pragma once
// Describes a live subtree in the node format of the tree builder, so that a copy can be built
// like a template: every component's declared fields are written, references into the
// subtree as "@@N:C", references outside as "^N" into `externals`, assets as "#N" into
// `assets`. Listeners added in code are not part of the description.

#include <memory>
#include <string>
#include <vector>

#include "framework/json/jtoken.h"

namespace rt {

class Asset;
class GameObject;
class Object;

struct TreeDescription {
  xq::JObjectPtr root;
  std::vector<Object*> externals;
  std::vector<std::shared_ptr<Asset>> assets;
  std::vector<std::string> problems;  // components that cannot be copied (not registered)
};

TreeDescription DescribeTree(const GameObject& root);

}  // namespace rt
