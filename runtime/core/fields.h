#pragma once
// Serialised fields. A component declares its fields once, in Fields(FieldVisitor&); the same
// declaration serves template loading, copying live objects, the template checker and dumps.
//
//   void Fields(rt::FieldVisitor& f) override {
//     Super::Fields(f);
//     f("TitleText", TitleText, rt::Optional);
//     f("imageType", type_, {"simple", "sliced", "filled"});
//     f("onClick", onClick);
//   }
//
// Kinds: bool, int, int64_t, float, double, std::string, Vec2, Vec3, Color; enums (stored as
// their names); Ref<GameObject> and Ref<component or RectTransform>; assets held as
// std::shared_ptr<T>; Event<...> (its persistent calls); records (a struct with its own
// Fields(FieldVisitor&)); and std::vector of any of these.

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "runtime/assets/asset.h"
#include "runtime/core/color.h"
#include "runtime/core/event.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/math.h"
#include "runtime/core/ref.h"

namespace rt {

enum class FieldMode { Required, Optional };
inline constexpr FieldMode Required = FieldMode::Required;
// A reference that may stay empty: the loader does not complain when nothing binds it.
inline constexpr FieldMode Optional = FieldMode::Optional;

// A Ref field, seen without its type.
class RefSlot {
 public:
  virtual ~RefSlot() = default;
  virtual Object* get() const = 0;
  // False (nothing changed) when the object is of another type.
  virtual bool set(Object* object) = 0;
  // What of `go` this field would take: the object itself, its RectTransform, or its first
  // component of the field's type; nullptr when it has none.
  virtual Object* PickFrom(GameObject& go) const = 0;
  virtual std::string_view TypeName() const = 0;
};

class AssetSlot {
 public:
  virtual ~AssetSlot() = default;
  virtual AssetKind kind() const = 0;
  virtual std::shared_ptr<Asset> get() const = 0;
  virtual bool set(std::shared_ptr<Asset> asset) = 0;
};

class FieldVisitor;

// "[i]": how list elements are named to a visitor.
inline std::string ElementName(std::size_t index) {
  std::string label = std::to_string(index);
  label.insert(label.begin(), '[');
  label.push_back(']');
  return label;
}

class RecordSlot {
 public:
  virtual ~RecordSlot() = default;
  virtual void Fields(FieldVisitor& visitor) = 0;
};

class ListSlot {
 public:
  virtual ~ListSlot() = default;
  virtual std::size_t size() const = 0;
  virtual void resize(std::size_t size) = 0;
  // Visits element i as a field named "[i]".
  virtual void Element(std::size_t index, FieldVisitor& visitor) = 0;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  // Each kind has one entry point; a visitor overrides those it cares about.
  virtual void VisitBool(std::string_view, bool&, FieldMode) {}
  virtual void VisitInt(std::string_view, int&, FieldMode) {}
  virtual void VisitInt64(std::string_view, int64_t&, FieldMode) {}
  virtual void VisitFloat(std::string_view, float&, FieldMode) {}
  virtual void VisitDouble(std::string_view, double&, FieldMode) {}
  virtual void VisitString(std::string_view, std::string&, FieldMode) {}
  virtual void VisitVec2(std::string_view, Vec2&, FieldMode) {}
  virtual void VisitVec3(std::string_view, Vec3&, FieldMode) {}
  virtual void VisitColor(std::string_view, Color&, FieldMode) {}
  virtual void VisitEnum(std::string_view, int& /*value*/,
                         const std::vector<std::string_view>& /*names*/, FieldMode) {}
  virtual void VisitRef(std::string_view, RefSlot&, FieldMode) {}
  virtual void VisitAsset(std::string_view, AssetSlot&, FieldMode) {}
  virtual void VisitEvent(std::string_view, PersistentCalls&, FieldMode) {}
  virtual void VisitRecord(std::string_view, RecordSlot&, FieldMode) {}
  virtual void VisitList(std::string_view, ListSlot&, FieldMode) {}

  template <class T>
  void operator()(std::string_view name, T& field, FieldMode mode = Required);

  template <class E>
  requires std::is_enum_v<E>
  void operator()(std::string_view name, E& field, std::initializer_list<std::string_view> names,
                  FieldMode mode = Required) {
    int value = static_cast<int>(field);
    VisitEnum(name, value, std::vector<std::string_view>(names), mode);
    field = static_cast<E>(value);
  }
};

namespace detail {

template <class T>
class RefSlotOf final : public RefSlot {
 public:
  explicit RefSlotOf(Ref<T>& ref) : ref_(ref) {}
  Object* get() const override { return ref_.get(); }
  bool set(Object* object) override {
    if (!object) {
      ref_.reset();
      return true;
    }
    T* t = dynamic_cast<T*>(object);
    if (!t) return false;
    ref_ = t;
    return true;
  }
  Object* PickFrom(GameObject& go) const override {
    if constexpr (std::is_same_v<T, GameObject>) {
      return &go;
    } else if constexpr (std::is_same_v<T, RectTransform>) {
      return &go.transform();
    } else {
      return go.GetComponent<T>();
    }
  }
  std::string_view TypeName() const override {
    if constexpr (std::is_same_v<T, GameObject>) {
      return "GameObject";
    } else if constexpr (requires { T::kTypeName; }) {
      return T::kTypeName;
    } else {
      return "component";
    }
  }

 private:
  Ref<T>& ref_;
};

template <class T>
class AssetSlotOf final : public AssetSlot {
 public:
  explicit AssetSlotOf(std::shared_ptr<T>& ptr) : ptr_(ptr) {}
  AssetKind kind() const override { return T::kKind; }
  std::shared_ptr<Asset> get() const override { return ptr_; }
  bool set(std::shared_ptr<Asset> asset) override {
    if (!asset) {
      ptr_.reset();
      return true;
    }
    auto typed = std::dynamic_pointer_cast<T>(asset);
    if (!typed) return false;
    ptr_ = std::move(typed);
    return true;
  }

 private:
  std::shared_ptr<T>& ptr_;
};

template <class T>
class RecordSlotOf final : public RecordSlot {
 public:
  explicit RecordSlotOf(T& record) : record_(record) {}
  void Fields(FieldVisitor& visitor) override { record_.Fields(visitor); }

 private:
  T& record_;
};

template <class T>
class ListSlotOf final : public ListSlot {
 public:
  explicit ListSlotOf(std::vector<T>& list) : list_(list) {}
  std::size_t size() const override { return list_.size(); }
  void resize(std::size_t size) override { list_.resize(size); }
  void Element(std::size_t index, FieldVisitor& visitor) override {
    visitor(ElementName(index), list_[index]);
  }

 private:
  std::vector<T>& list_;
};

template <class T>
struct IsEvent : std::false_type {};
template <class... A>
struct IsEvent<Event<A...>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

template <class T>
struct IsAssetPtr : std::false_type {};
template <class T>
requires std::is_base_of_v<Asset, T>
struct IsAssetPtr<std::shared_ptr<T>> : std::true_type {
};

}  // namespace detail

template <class T>
void FieldVisitor::operator()(std::string_view name, T& field, FieldMode mode) {
  if constexpr (detail::IsRef<T>::value) {
    detail::RefSlotOf<typename detail::IsRef<T>::Target> slot(field);
    VisitRef(name, slot, mode);
  } else if constexpr (detail::IsAssetPtr<T>::value) {
    detail::AssetSlotOf<typename T::element_type> slot(field);
    VisitAsset(name, slot, mode);
  } else if constexpr (detail::IsEvent<T>::value) {
    VisitEvent(name, field.persistentCalls(), mode);
  } else if constexpr (detail::IsVector<T>::value) {
    detail::ListSlotOf<typename T::value_type> slot(field);
    VisitList(name, slot, mode);
  } else if constexpr (requires(FieldVisitor & v) { field.Fields(v); }) {
    detail::RecordSlotOf<T> slot(field);
    VisitRecord(name, slot, mode);
  } else if constexpr (std::is_same_v<T, bool>) {
    VisitBool(name, field, mode);
  } else if constexpr (std::is_same_v<T, int>) {
    VisitInt(name, field, mode);
  } else if constexpr (std::is_same_v<T, int64_t>) {
    VisitInt64(name, field, mode);
  } else if constexpr (std::is_same_v<T, float>) {
    VisitFloat(name, field, mode);
  } else if constexpr (std::is_same_v<T, double>) {
    VisitDouble(name, field, mode);
  } else if constexpr (std::is_same_v<T, std::string>) {
    VisitString(name, field, mode);
  } else if constexpr (std::is_same_v<T, Vec2>) {
    VisitVec2(name, field, mode);
  } else if constexpr (std::is_same_v<T, Vec3>) {
    VisitVec3(name, field, mode);
  } else if constexpr (std::is_same_v<T, Color>) {
    VisitColor(name, field, mode);
  } else {
    static_assert(sizeof(T) == 0, "not a field kind the visitor knows");
  }
}

}  // namespace rt
