// Numbers and lengths of attribute values, read by the SVG number grammar
// with std::from_chars, so the process's locale never changes a value.
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/decimal_range.h"
#include "svgimport/values.h"

namespace SVG {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Counts the digits from `at`; an `at` at or past the end gives 0.
size_t Digits(std::string_view text, size_t at) {
    size_t end = at;
    while (end < text.size() && IsDigit(text[end])) ++end;
    return end - at;
}

// The length of the number that starts the text, 0 when none does.
size_t NumberSpan(std::string_view text) {
    // Examples: "5." takes 2, ".5" takes 2, "-." and "." take 0, and "+3x" takes 2.
    size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const size_t whole = Digits(text, at);
    at += whole;
    size_t fraction = 0;
    if (at < text.size() && text[at] == '.') {
        fraction = Digits(text, at + 1);
        // A point is taken only with a digit on one side of it, so ".e5" is no number.
        if (whole > 0 || fraction > 0) at += 1 + fraction;
    }
    if (whole == 0 && fraction == 0) return 0;
    // An exponent only with its digits: "5em" is 5 followed by a unit.
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        size_t e = at + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
        const size_t exponent = Digits(text, e);
        // Without exponent digits, the 'e' and its sign are left: "2e-" takes 1 and "1e5" takes 3.
        if (exponent > 0) at = e + exponent;
    }
    return at;
}

// Converts a span NumberSpan accepted. from_chars takes no leading "+".
template <typename Real>
Real Convert(std::string_view span) {
    std::string_view digits = span;
    // The sign is read here and put back after conversion, so an out-of-range magnitude becomes
    // the largest value with the number's own sign.
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    Real value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Too small for the type is 0, too large its largest value.
        value = platform::DecimalBelowOne(digits) ? Real(0) : std::numeric_limits<Real>::max();
    } else if (error != std::errc()) {
        value = 0;
    }
    return negative ? -value : value;
}

}  // namespace

size_t ScanNumber(std::string_view text, double* value) {
    const size_t span = NumberSpan(text);
    // Nothing is written when no number starts the text or `value` is null.
    if (span > 0 && value != nullptr) *value = Convert<double>(text.substr(0, span));
    return span;
}

WLength ScanLength(std::string_view text, size_t* consumed) {
    size_t at = 0;
    while (at < text.size() && IsWhiteSpace(text[at])) ++at;
    // The span is measured after the leading white space, so `at + span` indexes the whole text.
    const size_t span = NumberSpan(text.substr(at));
    if (consumed != nullptr) *consumed = 0;
    if (span == 0) return WLength{0, unit::kNone};
    // The value goes through float first: "0.1" becomes 0.100000001490116...
    WLength length{static_cast<double>(Convert<float>(text.substr(at, span))), unit::kUser};
    at += span;
    // Past the end, both characters read as '\0', which names no unit, so a bare number is user
    // units.
    const char first = at < text.size() ? text[at] : '\0';
    const char second = at + 1 < text.size() ? text[at + 1] : '\0';
    size_t unitLength = 2;
    switch (first) {
        case 'i':
            length.kind = second == 'n' ? unit::kIn : unit::kUser;
            break;
        case 'p':
            // "5pz" keeps its value 5 but has kind unit::kNone.
            length.kind = second == 'x'   ? unit::kPx
                          : second == 't' ? unit::kPt
                          : second == 'c' ? unit::kPc
                                          : unit::kNone;
            break;
        case '%':
            length.kind = unit::kPercent;
            unitLength = 1;
            break;
        case 'm':
            length.kind = second == 'm' ? unit::kMm : unit::kUser;
            break;
        case 'c':
            length.kind = second == 'm' ? unit::kCm : unit::kUser;
            break;
        case 'e':
            length.kind = second == 'm' ? unit::kEm : second == 'x' ? unit::kEx : unit::kNone;
            break;
        default:
            length.kind = unit::kUser;
            break;
    }
    // Example: " 12mm," ends its number at 3 and consumes 5, and "3in" consumes 3. "10i" and "5pz"
    // consume only their number.
    const bool unitFound = length.kind != unit::kUser && length.kind != unit::kNone;
    if (consumed != nullptr) *consumed = at + (unitFound ? unitLength : 0);
    return length;
}

WLength ParseLength(std::string_view text) {
    return ScanLength(text, nullptr);
}

std::array<WLength, 4> ParseNumberList(std::string_view text) {
    std::array<WLength, 4> numbers{};
    size_t at = 0;
    bool plain = true;
    for (WLength& number : numbers) {
        while (at < text.size() && (IsWhiteSpace(text[at]) || text[at] == ',')) ++at;
        size_t end = at;
        while (end < text.size() && !IsWhiteSpace(text[end]) && text[end] != ',') ++end;
        number = ParseLength(text.substr(at, end - at));
        plain = plain && number.kind == unit::kUser;
        at = end;
    }
    // A missing fourth number ("0 0 10") parses an empty token as unit::kNone, so the whole list
    // is zeroed too.
    if (!plain) numbers.fill(WLength{0, unit::kNone});
    return numbers;
}

double RoundHalfAway(double v) {
    // 2.5 gives 3 and -2.5 gives -3; 0 takes the second branch and gives -0.0.
    return v > 0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5);
}

}  // namespace SVG
