// The form in which a style sheet keeps a selector for matching: a code of
// bytes in the kept text of the selector's rule, beside the names its
// conditions test. A ParsedSelector costs some 300 bytes in vectors and
// strings; this form some 6 bytes a condition and 2 a step.
//
// The code holds the steps from the last to the first, as the matcher
// reads them: for each its combinator (what the step on its left is to it,
// as SelectorStep has it; 0 for the first step), the number of its
// conditions and each condition: its test, how far before the code its
// name starts in the rule's text, the name's length and the length of an
// attribute test's value, which follows the name. Numbers are written
// seven bits a byte, the low ones first, every byte but a number's last
// with its high bit set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "markup/style/css_selector_match.h"

namespace markup::style::detail {

void AppendCodeNumber(std::string& code, std::uint32_t number);
// The number at `at`, which it moves past it.
inline std::uint32_t ReadCodeNumber(const unsigned char*& at) {
    std::uint32_t number = *at & 0x7F;
    for (unsigned shift = 7; *at++ & 0x80; shift += 7)
        number |= static_cast<std::uint32_t>(*at & 0x7F) << shift;
    return number;
}

struct KeptCondition {
    SelectorTest test;
    std::string_view name;
    std::string_view value;
};

// One kept selector as the matcher reads it.
struct KeptSelectorView {
    const unsigned char* code;
    std::uint32_t stepCount;

    // A step: where its code starts, and how many steps are left of it.
    struct Step {
        const unsigned char* at;
        std::uint32_t before;
    };
    Step Last() const { return Step{code, stepCount - 1}; }
    static char Combinator(const Step& step) { return static_cast<char>(step.at[0]); }
    // The step on the left of this one.
    static Step Left(const Step& step) {
        const unsigned char* at = step.at + 1;
        for (std::uint32_t n = ReadCodeNumber(at); n > 0; --n) {
            ++at;
            ReadCodeNumber(at);
            ReadCodeNumber(at);
            ReadCodeNumber(at);
        }
        return Step{at, step.before - 1};
    }
    // Calls `test(condition)` for each condition of the step while it
    // answers true; whether all of them did.
    template <class Test>
    bool EachCondition(const Step& step, Test&& test) const {
        const unsigned char* at = step.at + 1;
        for (std::uint32_t n = ReadCodeNumber(at); n > 0; --n) {
            const auto kind = static_cast<SelectorTest>(*at++);
            const char* name = reinterpret_cast<const char*>(code) - ReadCodeNumber(at);
            const std::uint32_t nameLength = ReadCodeNumber(at);
            const std::uint32_t valueLength = ReadCodeNumber(at);
            const KeptCondition condition{kind, std::string_view(name, nameLength),
                                          std::string_view(name + nameLength, valueLength)};
            if (!test(condition)) return false;
        }
        return true;
    }
};

class ElementChain;

// MatchesSelector for a kept selector against the chain's element (its
// level 0), within the work it may do.
bool MatchesKeptSelector(const KeptSelectorView& selector, ElementChain& chain, MatchWork& work);

}  // namespace markup::style::detail
