/*
 * Implements how scalar tokens write themselves, compare and convert between number types. The
 * four number kinds share one template that picks its conversion at compile time from the stored
 * type. Floating values become integers through TruncateClamped, and doubles become floats through
 * Narrow, so out-of-range input has a fixed result. The instantiations at the end provide the code
 * that the header declares extern.
 */
#include "framework/json/jvalue.h"

#include <cmath>
#include <limits>
#include <type_traits>

#include "framework/json/json_writer.h"
#include "framework/json/number_text.h"

namespace xq {
namespace {

// Fraction truncated toward zero, then clamped to I's range; not-a-number gives 0.
template <class I>
I TruncateClamped(double value) {
  // Not-a-number fails both range tests below and would reach the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  // Taken from the minimum because that is an exact power of two, while the int64_t maximum has no
  // exact double. For int32_t the limit is 2147483648.0: 3e9 clamps to 2147483647, and -2.7 passes
  // both tests and becomes -2.
  constexpr double kLimit = -static_cast<double>(std::numeric_limits<I>::min());  // 2^(bits-1)
  if (value >= kLimit) return std::numeric_limits<I>::max();
  if (value <= -kLimit) return std::numeric_limits<I>::min();
  return static_cast<I>(value);
}

// IEEE narrowing, spelled out so that a double beyond a float's range becomes an infinity
// by rule rather than by the platform's conversion.
float Narrow(double value) {
  constexpr double kRoundsToInfinity = 0x1.ffffffp+127;  // halfway past the largest float
  // The halfway value itself counts as infinity, as round-half-to-even would have it. Not-a-number
  // fails both tests and stays not-a-number through the cast.
  if (value >= kRoundsToInfinity) return std::numeric_limits<float>::infinity();
  if (value <= -kRoundsToInfinity) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

}  // namespace

void JNone::Write(JsonWriter& writer) const {
  writer.WriteNull();
}
void JNull::Write(JsonWriter& writer) const {
  writer.WriteNull();
}

void JBool::Write(JsonWriter& writer) const {
  writer.Write(value_);
}
bool JBool::Equals(const JToken& other) const {
  // JBool is final, so the cast succeeds for another JBool and gives null for other kinds.
  auto* same = dynamic_cast<const JBool*>(&other);
  return same != nullptr && same->value_ == value_;
}

void JString::Write(JsonWriter& writer) const {
  writer.Write(std::string_view(value_));
}
bool JString::Equals(const JToken& other) const {
  auto* same = dynamic_cast<const JString*>(&other);
  return same != nullptr && same->value_ == value_;
}

template <class T, class Concrete>
std::optional<int32_t> JNumber<T, Concrete>::GetInt() const {
  if constexpr (std::is_same_v<T, int32_t>) {
    return value_;
  } else if constexpr (std::is_same_v<T, int64_t>) {
    // Wraps instead of clamping, unlike the floating kinds: 4294967297 gives 1 and 2147483648
    // gives -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(value_));  // the low 32 bits
  } else {
    return TruncateClamped<int32_t>(value_);
  }
}

template <class T, class Concrete>
std::optional<int64_t> JNumber<T, Concrete>::GetLong() const {
  if constexpr (std::is_integral_v<T>) {
    return value_;
  } else {
    return TruncateClamped<int64_t>(value_);
  }
}

template <class T, class Concrete>
std::optional<float> JNumber<T, Concrete>::GetFloat() const {
  if constexpr (std::is_same_v<T, double>) {
    return Narrow(value_);
  } else {
    // Large integers can lose low digits, since a float holds 24 significant bits: 16777217 has no
    // exact float.
    return static_cast<float>(value_);
  }
}

template <class T, class Concrete>
std::optional<double> JNumber<T, Concrete>::GetDouble() const {
  // Exact except for longs that need more than the 53 significant bits of a double.
  return static_cast<double>(value_);
}

template <class T, class Concrete>
std::string JNumber<T, Concrete>::ToString() const {
  if constexpr (std::is_same_v<T, float>) {
    return number_text::FloatText(value_);
  } else if constexpr (std::is_same_v<T, double>) {
    return number_text::DoubleText(value_);
  } else {
    return std::to_string(value_);
  }
}

template <class T, class Concrete>
void JNumber<T, Concrete>::Write(JsonWriter& writer) const {
  // The type of value_ selects the writer's overload, so a float is written as a float and not
  // widened first.
  writer.Write(value_);
}

template <class T, class Concrete>
bool JNumber<T, Concrete>::Equals(const JToken& other) const {
  // Casting to Concrete keeps the kinds apart, so a JInt 1 and a JLong 1 differ. A token holding
  // not-a-number does not even equal itself here, though JToken::Equal returns true for the same
  // pointer.
  auto* same = dynamic_cast<const Concrete*>(&other);
  return same != nullptr && same->Number() == value_;
}

// The member bodies are visible only in this file, so a new number kind needs an instantiation
// here as well as its extern declaration.
template class JNumber<int32_t, JInt>;
template class JNumber<int64_t, JLong>;
template class JNumber<float, JFloat>;
template class JNumber<double, JDouble>;

}  // namespace xq
