/*
 * Turns a live object tree into JSON that a tree builder can read back, plus side tables for
 * whatever the JSON can only point at. Two passes walk the same subtree: the first gives each
 * object and copyable component a name, the second writes the nodes and sends each component's
 * fields through a visitor. The visitor writes plain values itself and returns to the shared
 * writer for references and assets, which looks up names or extends the tables. Naming must finish
 * first, because a field may refer to an object that comes later in the walk.
 */
#include "runtime/assets/tree_writer.h"

#include <map>

#include "runtime/core/fields.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/registry.h"

namespace rt {
namespace {

using xq::JArray;
using xq::JArrayPtr;
using xq::JObject;
using xq::JObjectPtr;

// "<prefix><index>", built without operator+ on a temporary (g++ 12 warns falsely there).
std::string Tagged(std::string_view prefix, std::size_t index) {
  std::string text(prefix);
  text += std::to_string(index);
  return text;
}

JArrayPtr Numbers(std::initializer_list<float> values) {
  JArrayPtr array = JArray::New();
  for (float v : values) array->Add(v);
  return array;
}

// Declared early because the visitor holds a reference to it; the visits that call into it are
// defined below the class, where it is complete.
class Writer;

// Writes declared fields into one JSON object.
class FieldWriter final : public FieldVisitor {
 public:
  FieldWriter(Writer& writer, JObjectPtr out) : writer_(writer), out_(std::move(out)) {}

  // No visit here looks at the FieldMode, so fields of every mode are written alike.
  void VisitBool(std::string_view n, bool& v, FieldMode) override { out_->Add(n, v); }
  void VisitInt(std::string_view n, int& v, FieldMode) override { out_->Add(n, v); }
  void VisitInt64(std::string_view n, int64_t& v, FieldMode) override { out_->Add(n, v); }
  void VisitFloat(std::string_view n, float& v, FieldMode) override { out_->Add(n, v); }
  void VisitDouble(std::string_view n, double& v, FieldMode) override { out_->Add(n, v); }
  void VisitString(std::string_view n, std::string& v, FieldMode) override { out_->Add(n, v); }
  void VisitVec2(std::string_view n, Vec2& v, FieldMode) override {
    out_->Add(n, Numbers({v.x, v.y}));
  }
  void VisitVec3(std::string_view n, Vec3& v, FieldMode) override {
    out_->Add(n, Numbers({v.x, v.y, v.z}));
  }
  // As numbers: "#RRGGBBAA" would round the channels to bytes.
  void VisitColor(std::string_view n, Color& v, FieldMode) override {
    out_->Add(n, Numbers({v.r, v.g, v.b, v.a}));
  }
  void VisitEnum(std::string_view n, int& v, const std::vector<std::string_view>& names,
                 FieldMode) override {
    // With three names, 0 to 2 are written as text; -1 or 3 has no name, so the key is left out.
    if (v >= 0 && v < static_cast<int>(names.size()))
      out_->Add(n, std::string(names[static_cast<std::size_t>(v)]));
  }
  void VisitRef(std::string_view n, RefSlot& slot, FieldMode) override;
  void VisitAsset(std::string_view n, AssetSlot& slot, FieldMode) override;
  void VisitEvent(std::string_view n, PersistentCalls& calls, FieldMode) override;
  void VisitRecord(std::string_view n, RecordSlot& slot, FieldMode) override {
    JObjectPtr inner = JObject::New();
    // The nested writer shares `writer_`, so references and assets inside the record use the same
    // names and tables as the rest of the tree.
    FieldWriter w(writer_, inner);
    slot.Fields(w);
    out_->Add(n, inner);
  }
  void VisitList(std::string_view n, ListSlot& slot, FieldMode) override {
    JObjectPtr elements = JObject::New();
    FieldWriter w(writer_, elements);
    // Elements arrive through the same named visits as fields, so they are collected in a scratch
    // object first. Only the values are kept, in that object's iteration order.
    for (std::size_t i = 0; i < slot.size(); ++i) slot.Element(i, w);
    JArrayPtr array = JArray::New();
    for (const auto& [key, value] : *elements) array->Add(value);
    out_->Add(n, array);
  }

 private:
  Writer& writer_;
  JObjectPtr out_;
};

class Writer {
 public:
  TreeDescription Describe(const GameObject& root) {
    Number(root);
    description_.root = Node(root);
    // Moves the result out of a member, so a Writer serves one call.
    return std::move(description_);
  }

  // "@@N:C" inside the subtree, "^N" outside, null for nothing.
  xq::JTokenPtr RefText(Object* target) {
    if (!target) return xq::JNull::New();
    auto it = places_.find(target);
    if (it != places_.end()) return xq::JToken::Create(it->second);
    // Reached by whatever Number gave no name, including an unregistered component inside the
    // subtree. Entries are shared by pointer: targets A, B, A give "^0", "^1", "^0". The table
    // holds raw pointers and keeps nothing alive.
    auto& ext = description_.externals;
    for (std::size_t i = 0; i < ext.size(); ++i) {
      if (ext[i] == target) return xq::JToken::Create(Tagged("^", i));
    }
    ext.push_back(target);
    return xq::JToken::Create(Tagged("^", ext.size() - 1));
  }

  xq::JTokenPtr AssetText(const std::shared_ptr<Asset>& asset) {
    if (!asset) return xq::JNull::New();
    auto& table = description_.assets;
    for (std::size_t i = 0; i < table.size(); ++i) {
      if (table[i] == asset) return xq::JToken::Create(Tagged("#", i));
    }
    // Compared by pointer like the externals, but the shared_ptr keeps the asset alive as long as
    // the description.
    table.push_back(asset);
    return xq::JToken::Create(Tagged("#", table.size() - 1));
  }

 private:
  // Gives every object and component of the subtree its "@@N:C" name, depth first.
  void Number(const GameObject& go) {
    // The number is taken before the children are visited: a root with children A and B, where A
    // has a child C, gives root 0, A 1, C 2, B 3.
    const std::string base = Tagged("@@", static_cast<std::size_t>(nodes_++)) + ":";
    places_[const_cast<GameObject*>(&go)] = base + "-1";
    // Numbered as the copy will have them: its RectTransform, then the components copied.
    int index = 0;
    for (Component* c : go.components()) {
      // Must agree with the skips in Node. For a transform, an unregistered component and a
      // registered one, the names end in 0, none and 1; counting the skipped one would shift every
      // later reference.
      if (c == &go.transform() || ComponentRegistry::Has(c->TypeName())) {
        places_[c] = Tagged(base, static_cast<std::size_t>(index++));
      }
    }
    const RectTransform& t = go.transform();
    for (int i = 0; i < t.childCount(); ++i) Number(*t.GetChild(i)->gameObject());
  }

  JObjectPtr Node(const GameObject& go) {
    JObjectPtr node = JObject::New();
    node->Add("name", go.name());
    node->Add("active", go.activeSelf());
    const RectTransform& t = go.transform();
    JObjectPtr rect = JObject::New();
    rect->Add("anchorMin", Numbers({t.anchorMin().x, t.anchorMin().y}));
    rect->Add("anchorMax", Numbers({t.anchorMax().x, t.anchorMax().y}));
    rect->Add("pivot", Numbers({t.pivot().x, t.pivot().y}));
    rect->Add("pos", Numbers({t.anchoredPosition().x, t.anchoredPosition().y}));
    rect->Add("size", Numbers({t.sizeDelta().x, t.sizeDelta().y}));
    // The anchored position has only x and y, so depth comes from the local position.
    rect->Add("z", t.localPosition().z);
    const Vec3 r = t.localEulerAngles(), s = t.localScale();
    rect->Add("rot", Numbers({r.x, r.y, r.z}));
    rect->Add("scale", Numbers({s.x, s.y, s.z}));
    node->Add("rect", rect);

    JArrayPtr components = JArray::New();
    for (Component* c : go.components()) {
      // Already written as "rect" above.
      if (c == &t) continue;
      if (!ComponentRegistry::Has(c->TypeName())) {
        description_.problems.push_back(go.path() + ": component " + std::string(c->TypeName()) +
                                        " is not registered and is not copied");
        continue;
      }
      JObjectPtr entry = JObject::New();
      entry->Add("type", std::string(c->TypeName()));
      if (auto* b = dynamic_cast<Behaviour*>(c)) entry->Add("enabled", b->enabled());
      // Fields land directly in the entry, beside "type" and "enabled".
      FieldWriter fields(*this, entry);
      c->Fields(fields);
      components->Add(entry);
    }
    node->Add("components", components);

    JArrayPtr children = JArray::New();
    for (int i = 0; i < t.childCount(); ++i) children->Add(Node(*t.GetChild(i)->gameObject()));
    node->Add("children", children);
    return node;
  }

  TreeDescription description_;
  // Filled by Number and only read afterwards, by RefText.
  std::map<Object*, std::string> places_;
  int nodes_ = 0;
};

void FieldWriter::VisitRef(std::string_view n, RefSlot& slot, FieldMode) {
  out_->Add(n, writer_.RefText(slot.get()));
}

void FieldWriter::VisitAsset(std::string_view n, AssetSlot& slot, FieldMode) {
  out_->Add(n, writer_.AssetText(slot.get()));
}

void FieldWriter::VisitEvent(std::string_view n, PersistentCalls& calls, FieldMode) {
  JArrayPtr list = JArray::New();
  for (const PersistentCall& call : calls) {
    Component* target = call.target.get();
    // A call whose target is gone is dropped; if none remain, an empty array is still written.
    if (!target) continue;
    JObjectPtr entry = JObject::New();
    entry->Add("target", writer_.RefText(target));
    entry->Add("type", std::string(target->TypeName()));
    entry->Add("method", call.method);
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          // Decided at compile time, so Add is never instantiated for these two types; a call
          // holding either gets an entry without "arg".
          if constexpr (!std::is_same_v<V, std::monostate> && !std::is_same_v<V, FlagAndText>)
            entry->Add("arg", v);
        },
        call.arg);
    list->Add(entry);
  }
  out_->Add(n, list);
}

}  // namespace

// A fresh Writer for each call starts numbering at 0 with empty tables.
TreeDescription DescribeTree(const GameObject& root) {
  return Writer().Describe(root);
}

}  // namespace rt
