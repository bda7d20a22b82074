#pragma once
// Typed open-arguments: a screen is opened with a list of loosely typed values (Args) and
// receives them in the typed parameters of one of its methods.
//
//   Args args = MakeArgs("title", 3, onConfirm, true);   // const char* becomes std::string,
//                                                         // nullptr an empty value ("none")
//   auto receiver = BindArgs(this, &CommonDialog::OnUIShowArgs, "CommonDialog::OnUIShowArgs");
//   receiver->Invoke(args);
//
// Unpacking: the count must equal the parameter count; parameter i takes args[i] when it holds
// the parameter's own (decayed) type, or one that widens to it (int to int64_t, float or
// double; float to double; T to std::optional<T>). An empty value is taken only by nullable
// parameters (std::optional, pointers, Ref, std::function, std::shared_ptr), which it leaves
// empty. Anything else throws ArgsMismatch naming the method, the position, the expected and
// the given type, e.g. "CommonDialog::OnUIShowArgs: argument 3 expects std::string, got int".
// This is a programming error of the opener, so it goes to the opener; what the method itself
// throws goes there too.

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "runtime/core/ref.h"

namespace rt {

using Args = std::vector<std::any>;

struct ArgsMismatch : std::logic_error {
  using std::logic_error::logic_error;
};

class ArgsReceiver {
 public:
  virtual ~ArgsReceiver() = default;
  virtual void Invoke(const Args& args) = 0;
};

// "int", "std::string", "none" for an empty value, the demangled name otherwise.
std::string ReadableTypeName(const std::type_info& type);

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsFunction : std::false_type {};
template <class F>
struct IsFunction<std::function<F>> : std::true_type {};
template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {};

template <class T>
constexpr bool kNullable = IsOptional<T>::value || std::is_pointer_v<T> || IsFunction<T>::value ||
                           IsShared<T>::value || IsRef<T>::value;

template <class T>
std::string ParamName() {
  if constexpr (IsOptional<T>::value) {
    return "std::optional<" + ParamName<typename T::value_type>() + ">";
  } else {
    return ReadableTypeName(typeid(T));
  }
}

// The value of `a` as a T, or nothing when it does not fit.
template <class T>
std::optional<T> Unpack(const std::any& a) {
  if (!a.has_value()) {
    if constexpr (kNullable<T>) return T{};
    return std::nullopt;
  }
  if (a.type() == typeid(T)) return std::any_cast<T>(a);
  if constexpr (IsOptional<T>::value) {
    if (auto inner = Unpack<typename T::value_type>(a)) return T(std::move(*inner));
  } else if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, float> ||
                       std::is_same_v<T, double>) {
    if (a.type() == typeid(int)) return static_cast<T>(std::any_cast<int>(a));
    if constexpr (std::is_same_v<T, double>) {
      if (a.type() == typeid(float)) return static_cast<double>(std::any_cast<float>(a));
    }
  }
  return std::nullopt;
}

template <class A>
std::any Pack(A&& a) {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, std::nullptr_t>) {
    return {};
  } else if constexpr (std::is_array_v<std::remove_reference_t<A>>) {
    return std::any(std::string(a));
  } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
    return a ? std::any(std::string(a)) : std::any();
  } else {
    return std::any(std::forward<A>(a));
  }
}

template <class C, class... P>
class MethodReceiver final : public ArgsReceiver {
 public:
  MethodReceiver(C* self, void (C::*method)(P...), std::string name)
      : self_(self), method_(method), name_(std::move(name)) {}

  void Invoke(const Args& args) override {
    if (args.size() != sizeof...(P)) {
      throw ArgsMismatch(name_ + ": expects " + std::to_string(sizeof...(P)) + " arguments, got " +
                         std::to_string(args.size()));
    }
    Call(args, std::index_sequence_for<P...>{});
  }

 private:
  template <std::size_t... I>
  void Call(const Args& args, std::index_sequence<I...>) {
    std::tuple<std::optional<std::decay_t<P>>...> values{Unpack<std::decay_t<P>>(args[I])...};
    (Check<std::decay_t<P>>(std::get<I>(values).has_value(), I, args[I]), ...);
    (self_->*method_)(std::move(*std::get<I>(values))...);
  }

  template <class T>
  void Check(bool fits, std::size_t index, const std::any& given) const {
    if (fits) return;
    throw ArgsMismatch(name_ + ": argument " + std::to_string(index + 1) + " expects " +
                       ParamName<T>() + ", got " + ReadableTypeName(given.type()));
  }

  C* self_;
  void (C::*method_)(P...);
  std::string name_;
};

}  // namespace detail

template <class... A>
Args MakeArgs(A&&... a) {
  Args args;
  args.reserve(sizeof...(A));
  (args.push_back(detail::Pack(std::forward<A>(a))), ...);
  return args;
}

// `name` is how mismatches name the method ("Class::Method").
template <class C, class... P>
std::unique_ptr<ArgsReceiver> BindArgs(C* self, void (C::*method)(P...), std::string name) {
  return std::make_unique<detail::MethodReceiver<C, P...>>(self, method, std::move(name));
}

}  // namespace rt
