#pragma once
// Methods callable by name. A component lists them in Methods(MethodTable&); data files
// (persistent events) and BroadcastMessage reach a method only through that list, never by
// looking up symbols, so nothing can be called that was not meant to be.
//
//   void Methods(rt::MethodTable& m) override {
//     Super::Methods(m);
//     m.Add("OnShopClick", &MainBoard::OnShopClick);
//   }
//
// Signatures: void(), void(bool), void(int), void(float), void(std::string), bool(), and
// void(bool, std::string) for events that carry an on flag with a text (tabs).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rt {

class Component;

// The two arguments of a tab-like event: an on flag and the text that comes with it.
struct FlagAndText {
  bool on = false;
  std::string text;
  friend bool operator==(const FlagAndText&, const FlagAndText&) = default;
};

// The argument a call by name can carry; monostate is none. FlagAndText only ever comes from
// an event (data gives single values).
using MethodArg = std::variant<std::monostate, bool, int, float, std::string, FlagAndText>;

enum class MethodSignature { Void, Bool, Int, Float, String, ReturnsBool, BoolString };

std::string_view SignatureName(MethodSignature signature);

class MethodTable {
 public:
  struct Method {
    std::string name;
    MethodSignature signature;
    // The result of a bool() method; false otherwise.
    std::function<bool(const MethodArg&)> call;
  };

  explicit MethodTable(Component& self) : self_(self) {}

  template <class C>
  void Add(std::string name, void (C::*m)()) {
    Put(std::move(name), MethodSignature::Void, [c = Self<C>(), m](const MethodArg&) {
      (c->*m)();
      return false;
    });
  }
  template <class C>
  void Add(std::string name, void (C::*m)(bool)) {
    AddWithArg<C, bool>(std::move(name), MethodSignature::Bool, m);
  }
  template <class C>
  void Add(std::string name, void (C::*m)(int)) {
    AddWithArg<C, int>(std::move(name), MethodSignature::Int, m);
  }
  template <class C>
  void Add(std::string name, void (C::*m)(float)) {
    AddWithArg<C, float>(std::move(name), MethodSignature::Float, m);
  }
  template <class C>
  void Add(std::string name, void (C::*m)(std::string)) {
    AddWithArg<C, std::string>(std::move(name), MethodSignature::String, m);
  }
  template <class C>
  void Add(std::string name, void (C::*m)(const std::string&)) {
    AddWithArg<C, std::string>(std::move(name), MethodSignature::String, m);
  }
  template <class C>
  void Add(std::string name, void (C::*m)(bool, std::string)) {
    Put(std::move(name), MethodSignature::BoolString, [c = Self<C>(), m](const MethodArg& arg) {
      const FlagAndText v = ArgAs<FlagAndText>(arg);
      (c->*m)(v.on, v.text);
      return false;
    });
  }
  template <class C>
  void Add(std::string name, void (C::*m)(bool, const std::string&)) {
    Put(std::move(name), MethodSignature::BoolString, [c = Self<C>(), m](const MethodArg& arg) {
      const FlagAndText v = ArgAs<FlagAndText>(arg);
      (c->*m)(v.on, v.text);
      return false;
    });
  }
  template <class C>
  void Add(std::string name, bool (C::*m)()) {
    Put(std::move(name), MethodSignature::ReturnsBool,
        [c = Self<C>(), m](const MethodArg&) { return (c->*m)(); });
  }

  const Method* Find(std::string_view name) const;
  const std::vector<Method>& methods() const { return methods_; }

  // The methods `component` lists.
  static MethodTable Of(Component& component);

 private:
  template <class C>
  C* Self() const {
    return static_cast<C*>(&self_);
  }
  template <class C, class T, class M>
  void AddWithArg(std::string name, MethodSignature signature, M m) {
    Put(std::move(name), signature, [c = Self<C>(), m](const MethodArg& arg) {
      (c->*m)(ArgAs<T>(arg));
      return false;
    });
  }
  template <class T>
  static T ArgAs(const MethodArg& arg);
  void Put(std::string name, MethodSignature signature, std::function<bool(const MethodArg&)> call);

  Component& self_;
  std::vector<Method> methods_;
};

// Whether an argument fits a signature: none fits every one-argument method (it passes the
// type's default), an int fits a float parameter.
bool ArgFits(const MethodArg& arg, MethodSignature signature);

// Calls `method` on `component` with `arg`. Nothing (and an error logged) when the method is
// not listed or the argument does not fit; otherwise whether a bool() method returned true.
// What the method throws is logged.
std::optional<bool> CallByName(Component& component, std::string_view method,
                               const MethodArg& arg = {});

template <>
inline bool MethodTable::ArgAs<bool>(const MethodArg& arg) {
  const bool* v = std::get_if<bool>(&arg);
  return v ? *v : false;
}
template <>
inline int MethodTable::ArgAs<int>(const MethodArg& arg) {
  const int* v = std::get_if<int>(&arg);
  return v ? *v : 0;
}
template <>
inline float MethodTable::ArgAs<float>(const MethodArg& arg) {
  if (const float* v = std::get_if<float>(&arg)) return *v;
  if (const int* v = std::get_if<int>(&arg)) return static_cast<float>(*v);
  return 0;
}
template <>
inline std::string MethodTable::ArgAs<std::string>(const MethodArg& arg) {
  const std::string* v = std::get_if<std::string>(&arg);
  return v ? *v : std::string();
}
template <>
inline FlagAndText MethodTable::ArgAs<FlagAndText>(const MethodArg& arg) {
  const FlagAndText* v = std::get_if<FlagAndText>(&arg);
  return v ? *v : FlagAndText{};
}

}  // namespace rt
