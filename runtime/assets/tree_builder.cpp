/*
 * Turns JSON nodes into a tree of GameObjects in two passes. The first creates the nodes, sets
 * their placement, follows includes and queues every component with its entry. The second runs a
 * FieldReader over each queued component, because a reference may name a node that stands later in
 * the file. Impl holds what both passes share: the nodes in build order, the queue and the error
 * list. Problems are collected rather than thrown, and building goes on past them, so callers must
 * look at errors() to judge the tree.
 */
#include "runtime/assets/tree_builder.h"

#include <charconv>
#include <limits>
#include <set>

#include "runtime/assets/resources.h"
#include "runtime/assets/sprite.h"
#include "runtime/assets/template.h"
#include "runtime/core/fields.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/registry.h"

namespace rt {
namespace {

using xq::JArrayPtr;
using xq::JObjectPtr;
using xq::JTokenPtr;

// Where a node came from: the template file that holds it and that file's root object, from
// which its "@paths" and name bindings are resolved.
struct Context {
  // Used in error messages; inside an include it is the name of the included template.
  std::string file;
  // Null until the first node of a template is created; BuildNode then makes that node the scope
  // for everything below it.
  GameObject* scope = nullptr;
};

// A component whose fields are still to be read. The context is held by value because the one it
// was copied from belongs to a BuildNode call that has returned by the time Bind runs.
struct Pending {
  Component* component;
  JObjectPtr entry;
  Context context;
};

// The scope's own name appears only for the scope itself: under the scope "Dialog", a button
// inside "Panel" gives "Panel/Ok", which is also how an "@path" would write it.
std::string NodePath(const GameObject* go, const GameObject* scope) {
  if (go == scope) return go->name();
  std::string path = go->name();
  for (const RectTransform* t = go->transform().parent(); t && t->gameObject() != scope;
       t = t->parent()) {
    path.insert(0, t->gameObject()->name() + "/");
  }
  return path;
}

// The whole text must be the number: "12" gives 12, while "12a", " 3" and an empty text give
// nothing. Negative numbers pass, so callers check the range themselves.
std::optional<int> ParseIndex(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// All or nothing: a wrong count or a single item that is not a number gives no result, so no
// vector is ever half filled.
std::optional<std::vector<float>> Floats(const JTokenPtr& token, std::size_t count) {
  if (!token->IsArray() || token->Count() != static_cast<int>(count)) return std::nullopt;
  std::vector<float> out;
  for (const JTokenPtr& item : *token->AsArray()) {
    if (!item->IsNumber()) return std::nullopt;
    out.push_back(item->AsFloat());
  }
  return out;
}

}  // namespace

class TreeBuilder::Impl {
 public:
  explicit Impl(Source source) : source_(std::move(source)) {}

  std::unique_ptr<GameObject> Build(const JObjectPtr& node) {
    if (!node) {
      errors_.push_back(source_.file + ": the root node is not an object");
      return nullptr;
    }
    std::unique_ptr<GameObject> root = BuildNode(node, nullptr, Context{source_.file, nullptr});
    // Runs only when the whole tree stands, so that paths and names can reach every node. The
    // queue and the node list are not cleared afterwards, so a builder is meant for one Build.
    for (const Pending& p : pending_) Bind(p);
    return root;
  }

  std::vector<std::string> errors_;

 private:
  // Builds `node` under `parent` (or as a detached root, returned). A null context scope
  // makes the new object the scope of its template.
  std::unique_ptr<GameObject> BuildNode(const JObjectPtr& node, RectTransform* parent,
                                        Context context) {
    // An include takes over the node entirely; the keys beside it are handled there as overrides.
    const JTokenPtr include = (*node)["include"];
    if (include->IsValid()) return BuildInclude(node, include, parent, context);

    const JTokenPtr nameToken = (*node)["name"];
    std::unique_ptr<GameObject> owned = GameObject::CreateDetached(nameToken->OptString("?"));
    GameObject* go = owned.get();
    // Recorded before the children, so the numbers run depth first with each parent ahead of its
    // children. "@@n" references count on this order, in which the nodes of includes take part
    // too.
    order_.push_back(go);
    // The context is this call's own copy, so the new scope reaches the children below but not the
    // caller.
    if (!context.scope) context.scope = go;
    if (!nameToken->IsString()) Error(context, go, "", "a node needs a \"name\" text");
    std::unique_ptr<GameObject> result;
    // The parent takes ownership of a child, and the function then returns null; only a node
    // without a parent is handed back. BuildInclude relies on this difference.
    if (parent) {
      GameObject::Attach(std::move(owned), parent);
    } else {
      result = std::move(owned);
    }

    // "children" waits until this loop is over, so that a node's own components are queued ahead
    // of its children's, wherever the key stands in the file.
    for (const auto& [key, value] : *node) {
      if (key == "name" || key == "children") continue;
      if (key == "active") {
        ApplyActive(go, value, context);
      } else if (key == "rect") {
        ApplyRect(go, value, context);
      } else if (key == "components") {
        AddComponents(go, value, context);
      } else {
        Error(context, go, "", "unknown node key \"" + key + "\"");
      }
    }
    const JTokenPtr children = (*node)["children"];
    if (children->IsValid() && !children->IsArray())
      Error(context, go, "", "\"children\" is not a list");
    if (children->IsArray()) {
      for (const JTokenPtr& child : *children->AsArray()) {
        if (!child->IsObject()) {
          Error(context, go, "", "a child is not a node");
          continue;
        }
        BuildNode(child->AsObject(), &go->transform(), context);
      }
    }
    return result;
  }

  std::unique_ptr<GameObject> BuildInclude(const JObjectPtr& node, const JTokenPtr& include,
                                           RectTransform* parent, const Context& context) {
    const std::string path = include->OptString();
    // An "include" that is not a text goes the same way as one that fails to load, and ends in the
    // same error.
    std::shared_ptr<Template> tpl = include->IsString() ? LoadInclude(path) : nullptr;
    if (!tpl || tpl->roots().empty()) {
      // A stand-in keeps the rest of the tree and its paths checkable.
      auto owned = GameObject::CreateDetached((*node)["name"]->OptString("?"));
      GameObject* go = owned.get();
      order_.push_back(go);
      if (parent) GameObject::Attach(std::move(owned), parent);
      Error(context, go, "", "cannot include \"" + path + "\"");
      return owned;
    }
    // The empty scope makes the included root the scope of its own nodes, so "@paths" and name
    // bindings inside the include cannot reach the file around it, and its errors carry its own
    // file name.
    std::unique_ptr<GameObject> result =
        BuildNode(tpl->roots().front(), parent, Context{tpl->name(), nullptr});
    // An attached node is not returned, so it is picked up as the parent's last child, which it is
    // right after being attached.
    GameObject* go =
        result ? result.get() : parent->GetChild(parent->childCount() - 1)->gameObject();
    // The overrides are written in the including file, so their errors belong there. When the
    // include is itself the root of that file there is no scope yet, and the new node serves.
    const Context outer{context.file, context.scope ? context.scope : go};
    // Applied after the template's own values, so these win and keys left out keep what the
    // template set. A new name is in place before the second pass, so binding by name sees it
    // rather than the old one.
    for (const auto& [key, value] : *node) {
      if (key == "include") continue;
      if (key == "name" && value->IsString()) {
        go->set_name(value->AsString());
      } else if (key == "active") {
        ApplyActive(go, value, outer);
      } else if (key == "rect") {
        ApplyRect(go, value, outer);
      } else {
        Error(outer, go, "",
              "an include takes only \"name\", \"active\" and \"rect\", not \"" + key + "\"");
      }
    }
    return result;
  }

  std::shared_ptr<Template> LoadInclude(const std::string& path) {
    // Includes found during the check are reused by later builds. Only successful loads are
    // stored, so a missing template is tried again at its next use.
    if (source_.refs) {
      auto it = source_.refs->includes.find(path);
      if (it != source_.refs->includes.end()) return it->second;
    }
    if (!source_.resources) return nullptr;
    auto tpl = source_.resources->Load<Template>(path);
    if (tpl && source_.refs) source_.refs->includes[path] = tpl;
    return tpl;
  }

  void ApplyActive(GameObject* go, const JTokenPtr& value, const Context& context) {
    if (!value->IsBool()) {
      Error(context, go, "", "\"active\" is not true or false");
      return;
    }
    go->SetActive(value->AsBool());
  }

  void ApplyRect(GameObject* go, const JTokenPtr& value, const Context& context) {
    if (!value->IsObject()) {
      Error(context, go, "", "\"rect\" is not an object");
      return;
    }
    RectTransform& t = go->transform();
    const JObjectPtr rect = value->AsObject();
    // Taken before the loop wherever the key stands, so that the other keys adjust the stretched
    // rectangle instead of being overwritten by it.
    if (const JTokenPtr stretch = (*rect)["stretch"]; stretch->IsValid()) {
      if (!stretch->IsBool()) Error(context, go, "rect.stretch", "is not true or false");
      if (stretch->OptBool(false)) t.Stretch();
    }
    for (const auto& [key, v] : *rect) {
      // Gives nothing, with an error recorded, when the count or a type is wrong; the property
      // then keeps its earlier value.
      const auto vec = [&](std::size_t n) {
        auto f = Floats(v, n);
        if (!f) Error(context, go, "rect." + key, "needs " + std::to_string(n) + " numbers");
        return f;
      };
      if (key == "stretch") continue;
      if (key == "anchorMin") {
        if (auto f = vec(2)) t.set_anchorMin({(*f)[0], (*f)[1]});
      } else if (key == "anchorMax") {
        if (auto f = vec(2)) t.set_anchorMax({(*f)[0], (*f)[1]});
      } else if (key == "pivot") {
        if (auto f = vec(2)) t.set_pivot({(*f)[0], (*f)[1]});
      } else if (key == "pos") {
        if (auto f = vec(2)) t.set_anchoredPosition({(*f)[0], (*f)[1]});
      } else if (key == "size") {
        if (auto f = vec(2)) t.set_sizeDelta({(*f)[0], (*f)[1]});
      } else if (key == "rot") {
        if (auto f = vec(3)) t.set_localEulerAngles({(*f)[0], (*f)[1], (*f)[2]});
      } else if (key == "scale") {
        if (auto f = vec(3)) t.set_localScale({(*f)[0], (*f)[1], (*f)[2]});
      } else if (key == "z") {
        if (!v->IsNumber()) {
          Error(context, go, "rect.z", "is not a number");
        } else {
          // x and y are read back so that only the depth changes.
          const Vec3 p = t.localPosition();
          t.set_localPosition({p.x, p.y, v->AsFloat()});
        }
      } else {
        Error(context, go, "", "unknown rect key \"" + key + "\"");
      }
    }
  }

  void AddComponents(GameObject* go, const JTokenPtr& list, const Context& context) {
    if (!list->IsArray()) {
      Error(context, go, "", "\"components\" is not a list");
      return;
    }
    for (const JTokenPtr& item : *list->AsArray()) {
      if (!item->IsObject()) {
        Error(context, go, "", "a component entry is not an object");
        continue;
      }
      const JObjectPtr entry = item->AsObject();
      const std::string type = (*entry)["type"]->OptString();
      std::unique_ptr<Component> made = ComponentRegistry::Create(type);
      if (!made) {
        Error(context, go, "", "unknown component type \"" + type + "\"");
        continue;
      }
      Component* component = go->AddComponent(std::move(made));
      // A component that the node does not accept gets no fields and is not queued.
      if (!component) continue;
      if (const JTokenPtr enabled = (*entry)["enabled"]; enabled->IsValid()) {
        // Only a Behaviour can be switched on or off, so "enabled" on any other component is an
        // error, even with a proper value.
        auto* behaviour = dynamic_cast<Behaviour*>(component);
        if (!enabled->IsBool() || !behaviour) {
          Error(context, go, "enabled", "takes true or false, on behaviours only");
        } else {
          behaviour->set_enabled(enabled->AsBool());
        }
      }
      // The fields wait for the second pass; up to here only "type" and "enabled" have been read.
      pending_.push_back(Pending{component, entry, context});
    }
  }

  // Defined after FieldReader, which it needs.
  void Bind(const Pending& p);

 public:
  void Error(const Context& context, const GameObject* go, const std::string& field,
             const std::string& message) {
    // Without a scope the node counts as its own, so the path is just its name.
    ErrorAt(context.file, NodePath(go, context.scope ? context.scope : go), field, message);
  }
  void ErrorAt(const std::string& file, const std::string& node, const std::string& field,
               const std::string& message) {
    // A full line reads "UI/Menu: node Panel/Ok: field rect.pos: needs 2 numbers"; the field part
    // is left out when a problem concerns the node as a whole.
    std::string text = file + ": node " + node + ": ";
    if (!field.empty()) text += "field " + field + ": ";
    errors_.push_back(text + message);
  }

  // The object that a reference text names, or nullptr with *problem set.
  Object* ResolveObject(const std::string& text, const Context& context, std::string* problem) {
    // "@@n:c" is node n in build order and its component c, both counted from 0, or the node
    // itself when c is negative: "@@3:1" is the second component of the fourth node, "@@3:-1" that
    // node. It has to be tested before the plain "@" form, which would match it too.
    if (text.starts_with("@@")) {
      const std::size_t colon = text.find(':');
      // Without a colon this takes the rest of the text as the node number, and the absent
      // component number then gets the reference refused below.
      const auto node = ParseIndex(std::string_view(text).substr(2, colon - 2));
      const auto component = colon == std::string::npos
                                 ? std::nullopt
                                 : ParseIndex(std::string_view(text).substr(colon + 1));
      if (!node || !component || *node < 0 || *node >= static_cast<int>(order_.size())) {
        *problem = "no node " + text;
        return nullptr;
      }
      GameObject* go = order_[static_cast<std::size_t>(*node)];
      if (*component < 0) return go;
      const auto components = go->components();
      if (*component >= static_cast<int>(components.size())) {
        *problem = "no component " + text;
        return nullptr;
      }
      return components[static_cast<std::size_t>(*component)];
    }
    // "^n" is entry n of the table of objects outside the tree, which exists only when the source
    // brings one, as in copying a live object.
    if (text.starts_with("^")) {
      const auto index = ParseIndex(std::string_view(text).substr(1));
      if (!index || !source_.externals || *index < 0 ||
          *index >= static_cast<int>(source_.externals->size())) {
        *problem = "no external object " + text;
        return nullptr;
      }
      return (*source_.externals)[static_cast<std::size_t>(*index)];
    }
    if (!text.starts_with("@")) {
      *problem = "\"" + text + "\" is not an \"@path\"";
      return nullptr;
    }
    // "@" alone is the scope; "@Panel/Ok" is looked up from the scope, whose own name is not part
    // of the path.
    const std::string path = text.substr(1);
    if (path.empty()) return context.scope;
    RectTransform* found = context.scope->transform().Find(path);
    if (!found) {
      *problem = "no object at \"" + text + "\"";
      return nullptr;
    }
    return found->gameObject();
  }

  std::shared_ptr<Asset> ResolveAsset(const std::string& text, AssetKind kind,
                                      std::string* problem) {
    // "#n" is entry n of the asset table that comes with a copied tree. The kind is not compared
    // here; the slot refuses an asset it cannot hold.
    if (text.starts_with("#") && source_.assetTable) {
      const auto index = ParseIndex(std::string_view(text).substr(1));
      if (!index || *index < 0 || *index >= static_cast<int>(source_.assetTable->size())) {
        *problem = "no asset " + text;
        return nullptr;
      }
      return (*source_.assetTable)[static_cast<std::size_t>(*index)];
    }
    if (source_.refs) {
      auto it = source_.refs->assets.find(text);
      if (it != source_.refs->assets.end()) return it->second;
    }
    std::shared_ptr<Asset> asset = LoadAsset(text, kind, problem);
    if (asset && source_.refs) source_.refs->assets[text] = asset;
    return asset;
  }

 private:
  std::shared_ptr<Asset> LoadAsset(const std::string& text, AssetKind kind, std::string* problem) {
    if (!source_.resources) {
      *problem = "assets cannot be loaded here";
      return nullptr;
    }
    // A sprite field accepts the texture prefix, because a picture without an atlas can serve as
    // one sprite covering all of it.
    const std::string prefix =
        std::string(AssetKindName(kind == AssetKind::Sprite ? AssetKind::Texture : kind)) + ":";
    std::shared_ptr<Asset> asset;
    // Tested before the atlas form, since "tex:UI/Logo" also contains a colon and would otherwise
    // be looked up as sprite "UI/Logo" of an atlas called "tex".
    if (text.starts_with(prefix)) {
      const std::string path = text.substr(prefix.size());
      asset = source_.resources->Load(path, kind == AssetKind::Sprite ? AssetKind::Texture : kind);
      if (asset && kind == AssetKind::Sprite)
        asset = Sprite::Whole(std::static_pointer_cast<Texture2D>(asset));
    } else if (kind == AssetKind::Sprite && text.find(':') != std::string::npos) {
      // The text is passed on whole; Resources separates the atlas from the sprite name.
      asset = source_.resources->Load(text, AssetKind::Sprite);
    } else {
      *problem =
          "\"" + text + "\" is not written " +
          (kind == AssetKind::Sprite ? std::string("Atlas:sprite or tex:Path") : prefix + "Path");
      return nullptr;
    }
    if (!asset) *problem = "cannot load \"" + text + "\"";
    return asset;
  }

  Source source_;
  std::vector<GameObject*> order_;  // every node built, depth first
  // Filled in the same order as the nodes, and read once the tree is complete.
  std::vector<Pending> pending_;
};

namespace {

// Reads one component's entry (or a record's object) into its declared fields.
class FieldReader final : public FieldVisitor {
 public:
  FieldReader(TreeBuilder::Impl& builder, const Context& context, Component& component,
              JObjectPtr source, std::string prefix)
      : builder_(builder),
        context_(context),
        component_(component),
        source_(std::move(source)),
        prefix_(std::move(prefix)) {}

  // Entries that no declared field took.
  void ReportUnknown(const std::set<std::string, std::less<>>& ignored) {
    // Must run after the fields have been visited, since it reports the keys that Take was never
    // asked for. A key whose value was wrong counts as taken, so it is not reported twice.
    for (const auto& [key, value] : *source_) {
      if (!used_.contains(key) && !ignored.contains(key)) {
        Problem(key, "no such field on " + std::string(component_.TypeName()));
      }
    }
  }

  void VisitBool(std::string_view name, bool& v, FieldMode) override {
    // As in the other visits, an absent entry leaves the field at the value the component was
    // created with, and so does a wrong one, which also records an error.
    if (auto t = Take(name)) {
      if (t->IsBool())
        v = t->AsBool();
      else
        Problem(name, "is not true or false");
    }
  }
  void VisitInt(std::string_view name, int& v, FieldMode) override {
    if (auto t = Take(name)) {
      // Goes by value, not by spelling: 3.0 counts as a whole number, 3.5 does not.
      if (IsInteger(t, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
        v = t->AsInt();
      else
        Problem(name, "is not a whole number in range");
    }
  }
  void VisitInt64(std::string_view name, int64_t& v, FieldMode) override {
    if (auto t = Take(name)) {
      // The limits lie just inside the range of int64_t, about 9.22e18, because its exact maximum
      // cannot be written as a double.
      if (IsInteger(t, -9.2e18, 9.2e18))
        v = t->AsLong();
      else
        Problem(name, "is not a whole number");
    }
  }
  void VisitFloat(std::string_view name, float& v, FieldMode) override {
    if (auto t = Take(name)) {
      if (t->IsNumber())
        v = t->AsFloat();
      else
        Problem(name, "is not a number");
    }
  }
  void VisitDouble(std::string_view name, double& v, FieldMode) override {
    if (auto t = Take(name)) {
      if (t->IsNumber())
        v = t->AsDouble();
      else
        Problem(name, "is not a number");
    }
  }
  void VisitString(std::string_view name, std::string& v, FieldMode) override {
    if (auto t = Take(name)) {
      if (t->IsString())
        v = t->AsString();
      else
        Problem(name, "is not a text");
    }
  }
  void VisitVec2(std::string_view name, Vec2& v, FieldMode) override {
    if (auto t = Take(name)) {
      if (auto f = Floats(t, 2))
        v = {(*f)[0], (*f)[1]};
      else
        Problem(name, "needs 2 numbers");
    }
  }
  void VisitVec3(std::string_view name, Vec3& v, FieldMode) override {
    if (auto t = Take(name)) {
      if (auto f = Floats(t, 3))
        v = {(*f)[0], (*f)[1], (*f)[2]};
      else
        Problem(name, "needs 3 numbers");
    }
  }
  void VisitColor(std::string_view name, Color& v, FieldMode) override {
    auto t = Take(name);
    if (!t) return;
    // Takes a text or a list of four numbers; a text that does not parse falls through to the
    // error at the end.
    if (t->IsString()) {
      if (auto c = Color::Parse(t->AsString())) {
        v = *c;
        return;
      }
    } else if (auto f = Floats(t, 4)) {
      v = {(*f)[0], (*f)[1], (*f)[2], (*f)[3]};
      return;
    }
    Problem(name, "is not a colour \"#RRGGBBAA\"");
  }
  void VisitEnum(std::string_view name, int& v, const std::vector<std::string_view>& names,
                 FieldMode) override {
    auto t = Take(name);
    if (!t) return;
    for (std::size_t i = 0; i < names.size(); ++i) {
      // The position in `names` becomes the value, so the list has to follow the enum's numbering
      // from 0: with "Left", "Center", "Right", the text "Center" stores 1. Letter case matters.
      if (t->IsString() && t->AsString() == names[i]) {
        v = static_cast<int>(i);
        return;
      }
    }
    std::string allowed;
    for (std::string_view n : names) allowed += (allowed.empty() ? "" : ", ") + std::string(n);
    Problem(name, "is not one of " + allowed);
  }

  void VisitRef(std::string_view name, RefSlot& slot, FieldMode mode) override {
    auto t = Take(name);
    if (!t) {
      // Only a component's own fields bind by name. Inside a record or a list the prefix is not
      // empty, and a reference left out there stays as it was.
      if (prefix_.empty()) BindByName(name, slot, mode);
      return;
    }
    // An explicit null empties the field and also prevents the search by name, even for a required
    // one.
    if (t->IsNull()) {
      slot.set(nullptr);
      return;
    }
    if (!t->IsString()) {
      Problem(name, "is not an \"@path\"");
      return;
    }
    std::string problem;
    Object* target = builder_.ResolveObject(t->AsString(), context_, &problem);
    if (!target) {
      Problem(name, problem);
      return;
    }
    // A node names what the field takes of it; a component must be of the field's type.
    auto* go = dynamic_cast<GameObject*>(target);
    // A path leads to a node, from which the slot picks what it can hold, perhaps a component; a
    // "@@" or "^" reference may give a component directly, and then set decides whether its type
    // fits.
    Object* picked = go ? slot.PickFrom(*go) : target;
    if (!picked || !slot.set(picked)) {
      Problem(name, t->AsString() + " has no " + std::string(slot.TypeName()));
    }
  }

  void VisitAsset(std::string_view name, AssetSlot& slot, FieldMode) override {
    auto t = Take(name);
    if (!t) return;
    if (t->IsNull()) {
      slot.set(nullptr);
      return;
    }
    if (!t->IsString()) {
      Problem(name, "is not an asset text");
      return;
    }
    std::string problem;
    auto asset = builder_.ResolveAsset(t->AsString(), slot.kind(), &problem);
    if (!asset) {
      Problem(name, problem);
    } else if (!slot.set(asset)) {
      Problem(name,
              "\"" + t->AsString() + "\" is not a " + std::string(AssetKindName(slot.kind())));
    }
  }

  void VisitEvent(std::string_view name, PersistentCalls& calls, FieldMode) override {
    auto t = Take(name);
    if (!t) return;
    if (!t->IsArray()) {
      Problem(name, "is not a list of calls");
      return;
    }
    // The file's list replaces any calls already there, but only once it is known to be a list. A
    // faulty call is left out with an error and the others are kept.
    calls.clear();
    for (const JTokenPtr& item : *t->AsArray()) {
      if (auto call = ReadCall(name, item)) calls.push_back(std::move(*call));
    }
  }

  void VisitRecord(std::string_view name, RecordSlot& slot, FieldMode) override {
    auto t = Take(name);
    if (!t) return;
    if (!t->IsObject()) {
      Problem(name, "is not an object");
      return;
    }
    // The nested reader keeps its own record of used keys and puts the outer name in front, so a
    // problem inside "style" is reported as "style.color".
    FieldReader inner(builder_, context_, component_, t->AsObject(),
                      prefix_ + std::string(name) + ".");
    slot.Fields(inner);
    inner.ReportUnknown({});
  }

  void VisitList(std::string_view name, ListSlot& slot, FieldMode) override {
    auto t = Take(name);
    if (!t) return;
    if (!t->IsArray()) {
      Problem(name, "is not a list");
      return;
    }
    // The elements become the members "[0]", "[1]"... of an object, read like any record.
    JObjectPtr elements = xq::JObject::New();
    int index = 0;
    for (const JTokenPtr& item : *t->AsArray())
      elements->Add(ElementName(static_cast<std::size_t>(index++)), item);
    // The list takes the file's length before any element is read, because each element is then
    // filled in place.
    slot.resize(static_cast<std::size_t>(index));
    // No dot is added, as element names bring their own brackets: the third entry of "items" is
    // reported as "items[2]", and a field of a record in it as "items[2].color".
    FieldReader inner(builder_, context_, component_, elements, prefix_ + std::string(name));
    for (std::size_t i = 0; i < slot.size(); ++i) slot.Element(i, inner);
  }

 private:
  JTokenPtr Take(std::string_view name) {
    JTokenPtr t = (*source_)[name];
    // Absent is not the same as null: a null entry is returned, so that references and assets can
    // be emptied on purpose.
    if (t->IsNone()) return nullptr;
    used_.insert(std::string(name));
    return t;
  }

  static bool IsInteger(const JTokenPtr& t, double min, double max) {
    if (!t->IsNumber()) return false;
    const double d = t->AsDouble();
    return d == static_cast<double>(static_cast<int64_t>(d)) && d >= min && d <= max;
  }

  void Problem(std::string_view name, const std::string& message) {
    builder_.Error(context_, component_.gameObject(), prefix_ + std::string(name), message);
  }

  void BindByName(std::string_view name, RefSlot& slot, FieldMode mode) {
    // Searches everything under the scope, the nodes of includes among it, and starts with the
    // scope itself.
    std::vector<GameObject*> stack{context_.scope};
    while (!stack.empty()) {
      GameObject* go = stack.back();
      stack.pop_back();
      if (go->name() == name) {
        // A node with the right name but nothing of the wanted type does not end the search; a
        // later one may still match.
        if (Object* picked = slot.PickFrom(*go)) {
          slot.set(picked);
          return;
        }
      }
      RectTransform& t = go->transform();
      // Pushed last to first, so the first child is popped first: with children A and B, all of
      // A's subtree is searched before B.
      for (int i = t.childCount() - 1; i >= 0; --i) stack.push_back(t.GetChild(i)->gameObject());
    }
    // A required field that the component has already filled in itself is no error.
    if (mode == Required && !slot.get()) {
      Problem(name,
              "nothing named " + std::string(name) + " carries a " + std::string(slot.TypeName()));
    }
  }

  std::optional<PersistentCall> ReadCall(std::string_view name, const JTokenPtr& item) {
    if (!item->IsObject()) {
      Problem(name, "a call is not an object");
      return std::nullopt;
    }
    std::string problem;
    const std::string targetText = (*item)["target"]->OptString();
    Object* target = builder_.ResolveObject(targetText, context_, &problem);
    if (!target) {
      Problem(name, problem);
      return std::nullopt;
    }
    const std::string type = (*item)["type"]->OptString();
    Component* component = dynamic_cast<Component*>(target);
    if (auto* go = dynamic_cast<GameObject*>(target)) {
      component = nullptr;
      // For a node the first component with exactly this type name is taken. A target that is
      // already a component skips this and must have the type itself, which the next check
      // ensures.
      for (Component* c : go->components()) {
        if (c->TypeName() == type) {
          component = c;
          break;
        }
      }
    }
    if (!component || component->TypeName() != type) {
      Problem(name, targetText + " has no " + type);
      return std::nullopt;
    }
    const std::string method = (*item)["method"]->OptString();
    const MethodTable table = MethodTable::Of(*component);
    const MethodTable::Method* m = table.Find(method);
    if (!m) {
      builder_.Error(context_, component_.gameObject(), "",
                     "unknown method " + method + " on " + type);
      return std::nullopt;
    }
    MethodArg arg;
    // With no "arg" the argument keeps its empty state, and ArgFits decides whether the method can
    // be called that way.
    const JTokenPtr argToken = (*item)["arg"];
    if (argToken->IsBool()) {
      arg = argToken->AsBool();
    } else if (argToken->IsNumber()) {
      // The number's value picks the type: 3 and 3.0 become an int, while 0.5 or a number beyond
      // the range of int becomes a float.
      if (IsInteger(argToken, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())) {
        arg = argToken->AsInt();
      } else {
        arg = argToken->AsFloat();
      }
    } else if (argToken->IsString()) {
      arg = argToken->AsString();
    } else if (argToken->IsValid()) {
      Problem(name, "the argument of " + method + " is not a bool, number or text");
      return std::nullopt;
    }
    if (!ArgFits(arg, m->signature)) {
      Problem(name, "the argument does not fit " + std::string(SignatureName(m->signature)) + " " +
                        type + "." + method);
      return std::nullopt;
    }
    // The method is stored by name; looking it up above only proves that it exists and takes this
    // argument.
    return PersistentCall{component, method, arg};
  }

  TreeBuilder::Impl& builder_;
  // Borrowed from the Pending entry being bound, so a reader must not outlive that entry.
  const Context& context_;
  Component& component_;
  JObjectPtr source_;
  // Empty for a component's own fields, which is how VisitRef recognises them; otherwise the path
  // of the enclosing record or list.
  std::string prefix_;
  std::set<std::string, std::less<>> used_;
};

}  // namespace

void TreeBuilder::Impl::Bind(const Pending& p) {
  FieldReader reader(*this, p.context, *p.component, p.entry, "");
  // The component hands each of its declared fields to the reader, which fills it from the entry
  // of the same name.
  p.component->Fields(reader);
  // These two keys were already handled by AddComponents and are not fields.
  reader.ReportUnknown({"type", "enabled"});
}

TreeBuilder::TreeBuilder(Source source) : impl_(std::make_unique<Impl>(std::move(source))) {}
// Has to stand where Impl is a complete type, because the unique_ptr deletes it here.
TreeBuilder::~TreeBuilder() = default;

std::unique_ptr<GameObject> TreeBuilder::Build(const xq::JObjectPtr& node) {
  return impl_->Build(node);
}

// The list belongs to the builder, so it must be read or copied while the builder lives.
const std::vector<std::string>& TreeBuilder::errors() const {
  return impl_->errors_;
}

}  // namespace rt
