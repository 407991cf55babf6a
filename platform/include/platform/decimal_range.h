// Decimal numbers beyond the range of a floating type.
#pragma once

#include <string_view>

namespace platform {

// Whether a decimal number as written (digits with an optional point and
// an optional exponent, no sign) that a floating type cannot hold is too
// small for it rather than too large: its first significant digit, moved
// by the exponent, stands right of the point. std::from_chars answers only
// that the value is out of range; the digits tell which way.
bool DecimalBelowOne(std::string_view number);

}  // namespace platform
