// Which way a decimal number out of a floating type's range lies.
#include "platform/decimal_range.h"

#include <algorithm>
#include <cstdint>

namespace platform {

bool DecimalBelowOne(std::string_view number) {
    const size_t e = std::min(number.find_first_of("eE"), number.size());
    // The exponent, held short of where it could overflow: beyond the
    // length of any text, the digits cannot move it back.
    constexpr int64_t kFar = int64_t{1} << 48;
    int64_t exponent = 0;
    size_t at = e + 1;
    const bool negative = at < number.size() && number[at] == '-';
    if (at < number.size() && (number[at] == '+' || number[at] == '-')) ++at;
    for (; at < number.size() && number[at] >= '0' && number[at] <= '9'; ++at)
        exponent = std::min(exponent * 10 + (number[at] - '0'), kFar);
    if (negative) exponent = -exponent;
    const std::string_view mantissa = number.substr(0, e);
    const size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return true;
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    // The power of ten of the first significant digit.
    const int64_t place =
        first < point ? static_cast<int64_t>(point - first - 1) : -static_cast<int64_t>(first - point);
    return place + exponent < 0;
}

}  // namespace platform
