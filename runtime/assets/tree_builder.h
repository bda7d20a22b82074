#pragma once
// Builds detached object trees from node descriptions (the NODE format of template.h), binds
// every component's fields and reports each problem as one message. Used for templates,
// scenes and copies of live trees (whose descriptions also use the forms below).
//
// Forms only copies of live trees use: "@@N:C" is node N of the tree in depth-first order
// (the root is 0) and its component C (-1 the object itself); "^N" is entry N of the
// external objects; "#N" entry N of the asset table; colours may be [r, g, b, a].

#include <memory>
#include <string>
#include <vector>

#include "framework/json/jtoken.h"

namespace rt {

class Asset;
class GameObject;
class Object;
class Resources;
struct TemplateRefs;

class TreeBuilder {
 public:
  struct Source {
    std::string file;                // named in messages
    Resources* resources = nullptr;  // where assets and includes not in `refs` are loaded
    TemplateRefs* refs = nullptr;    // resolved assets and includes, filled as they are found
    const std::vector<Object*>* externals = nullptr;
    const std::vector<std::shared_ptr<Asset>>* assetTable = nullptr;
  };

  explicit TreeBuilder(Source source);
  ~TreeBuilder();
  TreeBuilder(const TreeBuilder&) = delete;
  TreeBuilder& operator=(const TreeBuilder&) = delete;

  // The tree of `node`, wired; nullptr only when the node is not an object. Problems are
  // collected in errors() and leave the affected values at their defaults.
  std::unique_ptr<GameObject> Build(const xq::JObjectPtr& node);
  const std::vector<std::string>& errors() const;

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace rt
