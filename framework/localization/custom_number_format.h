#pragma once

#include <string>
#include <string_view>

#include "framework/localization/decimal_number.h"

namespace xq {

// The number laid out by a custom numeric format such as "#,##0.00;(#,##0.00);-", "0.0e+00"
// or "0 'pts'": up to three ";" sections (positive, negative, zero), "0" and "#" digit places,
// the first "." as the point, "," for groups (or, just left of the point, for dividing by
// 1000), "%" and "‰" scaling, exponents, and quoted or escaped literals.
std::string FormatCustom(DecimalNumber number, std::string_view format);

}  // namespace xq
