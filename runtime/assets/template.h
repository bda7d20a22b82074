#pragma once
// Templates: object trees stored as data, one JSON file each ("UI/CommonDialog" is
// assets/UI/CommonDialog.tpl.json); scenes are the same format with several roots
// (assets/Scenes/Menu.scene.json).
//
//   { "rt": 1, "root": NODE }            scenes: { "rt": 1, "roots": [NODE, ...] }
//   NODE := {
//     "name": "CommonDialog",            required
//     "active": true,                    default true
//     "rect": {"anchorMin": [x,y], "anchorMax": [x,y], "pivot": [x,y], "pos": [x,y],
//              "size": [w,h], "z": 0, "rot": [x,y,z], "scale": [x,y,z], "stretch": true},
//                                        defaults: centred anchors and pivot, 100 x 100;
//                                        "stretch" fills the parent ("size" then insets)
//     "components": [{"type": "Image", "enabled": true, FIELD: VALUE, ...}, ...],
//     "children": [NODE, ...],
//     "include": "UI/Parts/CloseButton"  this node is that template's root; "name",
//                                        "active" and "rect" keys here override its own
//   }
//   VALUE := number | bool | string | [numbers] (vectors) | "#RRGGBBAA" (colours) | names (enums)
//          | "@path" (a node of this template, from its root; "@" is the root)
//          | "Atlas:sprite", "tex:Path", "clip:Path", "font:Path", "mat:Path", "tpl:Path",
//            "text:Path" (assets) | null (an empty reference or asset)
//          | [{"target": "@path", "type": "Demo", "method": "OnOk", "arg": VALUE}] (events)
//          | {FIELD: VALUE, ...} (records) | [VALUE, ...] (lists)
//
// Binding: a reference field that the component's entry leaves out binds to the first object
// of the template, depth-first from its root (the root included), whose name is the field's
// name and that carries the field's type; found nothing, it stays empty, which is an error
// unless the field is declared Optional.
//
// Loading checks everything: component types, field names and values, "@paths", assets,
// includes and the methods events name (only methods in the target's MethodTable). Each
// problem is one error "<file>: node <path>: field <name>: <problem>"; a template with any
// problem does not load.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/json/jtoken.h"
#include "runtime/assets/asset.h"

namespace rt {

class GameObject;
class RectTransform;
class Resources;
class Template;

// What one template file refers to, resolved once and shared by all its instantiations.
struct TemplateRefs {
  std::map<std::string, std::shared_ptr<Asset>, std::less<>> assets;
  std::map<std::string, std::shared_ptr<Template>, std::less<>> includes;
};

class Template final : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Template;

  struct Checked {
    std::shared_ptr<Template> result;  // nullptr when there are errors
    std::vector<std::string> errors;
  };
  // Parses and checks the text of a template or scene file named `name`.
  static Checked Check(std::string name, std::string_view json, Resources* resources);
  // Check, logging each error.
  static std::shared_ptr<Template> Parse(std::string name, std::string_view json,
                                         Resources* resources, std::string* error);

  Template(std::string name, std::vector<xq::JObjectPtr> roots, std::shared_ptr<TemplateRefs> refs,
           Resources* resources)
      : Asset(std::move(name)),
        roots_(std::move(roots)),
        refs_(std::move(refs)),
        resources_(resources) {}
  AssetKind kind() const override { return kKind; }

  const std::vector<xq::JObjectPtr>& roots() const { return roots_; }
  // A new detached tree of root `index`, wired but not awake (see GameObject::Attach);
  // nullptr when building fails (logged).
  std::unique_ptr<GameObject> Build(std::size_t index = 0) const;

 private:
  std::vector<xq::JObjectPtr> roots_;
  std::shared_ptr<TemplateRefs> refs_;
  Resources* resources_;
};

// A copy of the template's root, named "<name>(Clone)", under `parent` (or a root of the
// active scene); its hooks run once every node and field is in place. With
// worldPositionStays the copy keeps the placement it would have as a root; otherwise its
// local values. nullptr when the template cannot be built.
GameObject* Instantiate(const Template& tpl, RectTransform* parent = nullptr,
                        bool worldPositionStays = false);
// A copy of a live subtree, named "<name>(Clone)". References into the subtree point into the
// copy, references outside keep their targets; listeners added in code are not copied.
GameObject* Instantiate(const GameObject& original, RectTransform* parent = nullptr,
                        bool worldPositionStays = false);

}  // namespace rt
