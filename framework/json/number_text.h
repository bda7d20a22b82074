#pragma once

// Number <-> text in the one form the model uses everywhere: plain decimal integers, floats
// with up to 7 and doubles with up to 15 significant digits in the general format (fixed
// notation unless the decimal exponent is below -5 or at least the digit count, then an
// exponent such as 1E+20), '.' as separator, no trailing zeros and no ".0".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace xq::number_text {

// The most characters the Write functions write.
inline constexpr size_t kMaxChars = 32;

// Each writes the text at out and returns its end. Not-a-number and the infinities have
// no decimal form: WriteFloat and WriteDouble write nothing for them and return null.
char* WriteInt(char* out, int64_t value);
char* WriteUnsigned(char* out, uint64_t value);
char* WriteFloat(char* out, float value);
char* WriteDouble(char* out, double value);

// The text form of a value token's number; "NaN", "Infinity" and "-Infinity" for the
// values that have no decimal form.
std::string FloatText(float value);
std::string DoubleText(double value);

// Lenient text reads used by the Opt reads of a string: blanks (space, tab to carriage
// return) around the text and a leading sign are allowed; anything else that is not the
// number, or a value out of the type's range, gives no value.
std::optional<int32_t> ParseInt(std::string_view text);
std::optional<int64_t> ParseLong(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
// "true" or "false" in any letter case, blanks around allowed.
std::optional<bool> ParseBool(std::string_view text);

}  // namespace xq::number_text
