// The selector matcher: a parsed or a kept selector against one element,
// right to left through the combinators.
#include "markup/style/css_selector_match.h"

#include "css_kept_selector.h"

namespace markup::style {

namespace {

using Handle = SelectorElements::Handle;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Scanning a value for a word or a text costs a unit for this many bytes.
constexpr std::uint64_t kBytesPerUnit = 64;

// The test, with what it reads of the element paid to the work: false as
// well when the work cannot pay it.
bool Condition(SelectorTest test, std::string_view name, std::string_view want,
               const SelectorElements& elements, Handle element, const ElementFacts* facts, MatchWork& work) {
    const auto scan = [&](std::string_view value, std::uint64_t times = 1) {
        return work.PayReads(elements) && work.Pay(value.size() * times / kBytesPerUnit);
    };
    if (facts) {
        switch (test) {
            case SelectorTest::kType:
                return SameName(facts->name, name, elements.NamesKeepCase());
            case SelectorTest::kClass:
                return facts->hasClasses && scan(facts->classes) && HasWord(facts->classes, name);
            case SelectorTest::kId: return facts->hasId && facts->id == name;
            default: break;
        }
    }
    std::string value;
    switch (test) {
        case SelectorTest::kType:
            return SameName(elements.Name(element), name, elements.NamesKeepCase());
        case SelectorTest::kClass:
            return elements.Classes(element, value) && scan(value) && HasWord(value, name);
        case SelectorTest::kId: return elements.Id(element, value) && value == name;
        case SelectorTest::kFirstChild: return elements.PreviousSibling(element) == nullptr;
        case SelectorTest::kRoot: return elements.Parent(element) == nullptr;
        case SelectorTest::kNever: return false;
        default: break;
    }
    if (!elements.Attribute(element, name, value)) return false;
    const std::string_view v(value);
    switch (test) {
        case SelectorTest::kAttrExists: return true;
        case SelectorTest::kAttrEquals: return v == want;
        case SelectorTest::kAttrIncludes: return scan(v) && HasWord(v, want);
        case SelectorTest::kAttrDashMatch:
            return v == want || (v.size() > want.size() && v.substr(0, want.size()) == want && v[want.size()] == '-');
        // An empty value for the three substring tests matches nothing.
        case SelectorTest::kAttrPrefix: return !want.empty() && v.substr(0, want.size()) == want;
        case SelectorTest::kAttrSuffix:
            return !want.empty() && v.size() >= want.size() && v.substr(v.size() - want.size()) == want;
        case SelectorTest::kAttrSubstring:
            return !want.empty() && scan(v, want.size()) && v.find(want) != std::string_view::npos;
        default: return false;
    }
}

// The two forms of a selector the matcher reads: steps, each with its
// combinator and conditions.
class ParsedView {
  public:
    explicit ParsedView(const ParsedSelector& selector) : selector_(selector) {}
    std::size_t Steps() const { return selector_.steps.size(); }
    char Combinator(std::size_t step) const { return selector_.steps[step].combinator; }
    bool Step(std::size_t step, const SelectorElements& elements, Handle element, const ElementFacts* facts,
              MatchWork& work) const {
        if (!work.Pay()) return false;
        bool first = true;
        for (const SelectorCondition& c : selector_.steps[step].conditions) {
            if (!first && !work.Pay()) return false;
            first = false;
            const bool holds = Condition(c.test, c.name, c.value, elements, element, facts, work);
            if (!work.PayReads(elements) || !holds) return false;
        }
        return true;
    }

  private:
    const ParsedSelector& selector_;
};

class KeptView {
  public:
    explicit KeptView(const detail::KeptSelectorView& selector) : selector_(selector) {}
    std::size_t Steps() const { return selector_.stepCount; }
    char Combinator(std::size_t step) const { return selector_.steps[step].combinator; }
    bool Step(std::size_t step, const SelectorElements& elements, Handle element, const ElementFacts* facts,
              MatchWork& work) const {
        const detail::KeptStep& s = selector_.steps[step];
        if (!work.Pay()) return false;
        for (std::uint32_t i = 0; i < s.conditionCount; ++i) {
            if (i > 0 && !work.Pay()) return false;
            const detail::KeptCondition& c = selector_.conditions[s.firstCondition + i];
            const char* name = selector_.text + c.name;
            const bool holds = Condition(c.test, std::string_view(name, c.nameLength),
                                         std::string_view(name + c.nameLength, c.valueLength), elements,
                                         element, facts, work);
            if (!work.PayReads(elements) || !holds) return false;
        }
        return true;
    }

  private:
    const detail::KeptSelectorView& selector_;
};

// kNoAncestor: the steps to the left failed on every ancestor, so trying
// the next ancestor of a descendant combinator further right cannot help
// either; this keeps "a b c d" on a deep tree from going exponential.
// kOutOfWork: the work ran out before the match was decided.
enum class Result { kMatched, kFailed, kNoAncestor, kOutOfWork };

// A step to the parent or the previous sibling, paid as a test is: a
// selector's combinators may walk the whole tree above and before the
// element for each of its compounds.
Handle Parent(const SelectorElements& elements, Handle element, MatchWork& work) {
    if (!work.Pay()) return nullptr;
    const Handle parent = elements.Parent(element);
    return work.PayReads(elements) ? parent : nullptr;
}
Handle PreviousSibling(const SelectorElements& elements, Handle element, MatchWork& work) {
    if (!work.Pay()) return nullptr;
    const Handle previous = elements.PreviousSibling(element);
    return work.PayReads(elements) ? previous : nullptr;
}

// The facts, when given, are the element's: only the last step has them.
template <class View>
Result Match(const View& selector, std::size_t index, const SelectorElements& elements, Handle element,
             MatchWork& work, const ElementFacts* facts = nullptr) {
    if (!selector.Step(index, elements, element, facts, work))
        return work.exhausted ? Result::kOutOfWork : Result::kFailed;
    if (index == 0) return Result::kMatched;
    switch (selector.Combinator(index)) {
        case '>': {
            const Handle parent = Parent(elements, element, work);
            if (!parent) return work.exhausted ? Result::kOutOfWork : Result::kNoAncestor;
            return Match(selector, index - 1, elements, parent, work);
        }
        case ' ': {
            for (Handle at = Parent(elements, element, work); at; at = Parent(elements, at, work)) {
                const Result r = Match(selector, index - 1, elements, at, work);
                if (r != Result::kFailed) return r;
            }
            return work.exhausted ? Result::kOutOfWork : Result::kNoAncestor;
        }
        case '+': {
            const Handle previous = PreviousSibling(elements, element, work);
            if (!previous) return work.exhausted ? Result::kOutOfWork : Result::kFailed;
            return Match(selector, index - 1, elements, previous, work);
        }
        case '~': {
            for (Handle at = PreviousSibling(elements, element, work); at;
                 at = PreviousSibling(elements, at, work)) {
                const Result r = Match(selector, index - 1, elements, at, work);
                if (r != Result::kFailed) return r;
            }
            return work.exhausted ? Result::kOutOfWork : Result::kFailed;
        }
        default: return Result::kFailed;
    }
}

template <class View>
bool Matches(const View& selector, const SelectorElements& elements, Handle element,
             const ElementFacts* facts, MatchWork& work) {
    if (!element || selector.Steps() == 0) return false;
    work.costPaid = elements.Cost();
    return Match(selector, selector.Steps() - 1, elements, element, work, facts) == Result::kMatched;
}

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool HasWord(std::string_view list, std::string_view word) {
    if (word.empty()) return false;
    std::size_t i = 0;
    while (i < list.size()) {
        while (i < list.size() && IsBlank(list[i])) ++i;
        std::size_t end = i;
        while (end < list.size() && !IsBlank(list[end])) ++end;
        if (end > i && list.substr(i, end - i) == word) return true;
        i = end;
    }
    return false;
}

bool MatchesSelector(const ParsedSelector& selector, const SelectorElements& elements, Handle element) {
    MatchWork work;
    return Matches(ParsedView(selector), elements, element, nullptr, work);
}

bool MatchesSelector(const ParsedSelector& selector, const SelectorElements& elements, Handle element,
                     const ElementFacts& facts) {
    MatchWork work;
    return Matches(ParsedView(selector), elements, element, &facts, work);
}

bool MatchesSelector(const ParsedSelector& selector, const SelectorElements& elements, Handle element,
                     MatchWork& work) {
    return Matches(ParsedView(selector), elements, element, nullptr, work);
}

bool detail::MatchesKeptSelector(const KeptSelectorView& selector, const SelectorElements& elements,
                                 Handle element, const ElementFacts& facts, MatchWork& work) {
    return Matches(KeptView(selector), elements, element, &facts, work);
}

}  // namespace markup::style
