/*
 * Checks template files by building them once, and builds the copies that code asks for. Check
 * parses the text, runs a TreeBuilder over each root and yields a template only when no error came
 * up; the trial trees are dropped, but the assets and includes they resolved stay in a shared
 * TemplateRefs. Build starts from the same nodes and refs, so later copies find these already
 * loaded. Both Instantiate functions build a detached tree first and attach it afterwards.
 */
#include "runtime/assets/template.h"

#include <algorithm>

#include "runtime/assets/resources.h"
#include "runtime/assets/tree_builder.h"
#include "runtime/assets/tree_writer.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"

namespace rt {
namespace {

// The templates being checked on this thread, outermost first: an include of one of them
// would never end.
std::vector<std::string>& Loading() {
  thread_local std::vector<std::string> loading;
  return loading;
}

std::vector<xq::JObjectPtr> Roots(const std::string& name, std::string_view json,
                                  std::vector<std::string>& errors) {
  xq::JObjectPtr file;
  try {
    file = xq::JObject::Parse(json);
  } catch (const std::exception& e) {
    errors.push_back(name + ": not JSON: " + e.what());
    return {};
  }
  if (!file) {
    errors.push_back(name + ": empty file");
    return {};
  }
  // A missing "rt" reads as 0 and is an error too. Reading goes on all the same, so that one check
  // reports further problems as well.
  if ((*file)["rt"]->OptInt(0) != 1) errors.push_back(name + ": \"rt\" must be 1");
  std::vector<xq::JObjectPtr> roots;
  const xq::JTokenPtr root = (*file)["root"], list = (*file)["roots"];
  // Just one of the two keys may be present; a file with both ends in the error below.
  if (root->IsObject() && !list->IsValid()) {
    roots.push_back(root->AsObject());
  } else if (list->IsArray() && !root->IsValid()) {
    for (const xq::JTokenPtr& node : *list->AsArray()) {
      if (node->IsObject()) {
        roots.push_back(node->AsObject());
      } else {
        errors.push_back(name + ": a root is not a node");
      }
    }
  } else {
    errors.push_back(name + ": needs either \"root\" (a node) or \"roots\" (a list of nodes)");
  }
  return roots;
}

void LogAll(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) Log::Error(line);
}

GameObject* AttachCopy(std::unique_ptr<GameObject> root, RectTransform* parent,
                       bool worldPositionStays) {
  root->set_name(root->name() + "(Clone)");
  // The placement it has as a root, kept under the parent when asked.
  RectTransform& t = root->transform();
  // Must be read before Attach: under a parent the same local values would give another world
  // placement.
  const Affine2D world = t.localToWorldMatrix();
  const float z = t.localPosition().z;
  const Vec2 size = t.rect().size();
  GameObject* go = GameObject::Attach(std::move(root), parent);
  if (worldPositionStays && parent) go->transform().SetWorldPlacement(world, z, size);
  return go;
}

}  // namespace

Template::Checked Template::Check(std::string name, std::string_view json, Resources* resources) {
  Checked out;
  auto& loading = Loading();
  // When A includes B and B includes A, the list holds A and B as A comes round again, and the
  // second A is refused.
  if (std::find(loading.begin(), loading.end(), name) != loading.end()) {
    out.errors.push_back(name + ": includes itself");
    return out;
  }
  std::vector<xq::JObjectPtr> roots = Roots(name, json, out.errors);
  auto refs = std::make_shared<TemplateRefs>();
  loading.push_back(name);
  for (const xq::JObjectPtr& root : roots) {
    // Each root gets its own builder, so "@paths" start from that root, while the refs are shared
    // between the roots.
    TreeBuilder builder({.file = name, .resources = resources, .refs = refs.get()});
    builder.Build(root);
    out.errors.insert(out.errors.end(), builder.errors().begin(), builder.errors().end());
  }
  loading.pop_back();
  if (out.errors.empty()) {
    out.result =
        std::make_shared<Template>(std::move(name), std::move(roots), std::move(refs), resources);
  }
  return out;
}

std::shared_ptr<Template> Template::Parse(std::string name, std::string_view json,
                                          Resources* resources, std::string* error) {
  Checked checked = Check(std::move(name), json, resources);
  LogAll(checked.errors);
  if (!checked.result && error) *error = "";  // every problem is logged already
  return checked.result;
}

std::unique_ptr<GameObject> Template::Build(std::size_t index) const {
  if (index >= roots_.size()) return nullptr;
  TreeBuilder builder({.file = name(), .resources = resources_, .refs = refs_.get()});
  std::unique_ptr<GameObject> root = builder.Build(roots_[index]);
  LogAll(builder.errors());
  return root;
}

GameObject* Instantiate(const Template& tpl, RectTransform* parent, bool worldPositionStays) {
  std::unique_ptr<GameObject> root = tpl.Build();
  if (!root) return nullptr;
  return AttachCopy(std::move(root), parent, worldPositionStays);
}

GameObject* Instantiate(const GameObject& original, RectTransform* parent,
                        bool worldPositionStays) {
  // The live tree is written out as nodes plus two tables, one of objects outside it and one of
  // its assets. The builder only borrows these tables, so the description has to outlive it. No
  // resources are passed, so nothing is loaded from files here.
  TreeDescription description = DescribeTree(original);
  for (const std::string& problem : description.problems) Log::Error("Instantiate: " + problem);
  TreeBuilder builder({.file = "copy of " + original.path(),
                       .externals = &description.externals,
                       .assetTable = &description.assets});
  std::unique_ptr<GameObject> root = builder.Build(description.root);
  LogAll(builder.errors());
  if (!root) return nullptr;
  root->set_name(original.name() + "(Clone)");
  const RectTransform& t = original.transform();
  GameObject* go = GameObject::Attach(std::move(root), parent);
  // Here the placement to keep is that of the original, where it stands now, not that of a
  // detached root.
  if (worldPositionStays)
    go->transform().SetWorldPlacement(t.localToWorldMatrix(), t.position().z, t.rect().size());
  return go;
}

}  // namespace rt
