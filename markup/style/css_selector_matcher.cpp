// The selector matcher: a parsed or a kept selector against one element,
// right to left through the combinators.
#include "markup/style/css_selector_match.h"

#include "css_element_chain.h"
#include "css_kept_selector.h"

namespace markup::style {

namespace {

using Handle = SelectorElements::Handle;
using detail::ElementChain;

// Searching a value for a text costs a unit for this many bytes times the
// text's; splitting a list read from the document into words a unit for
// this many of its bytes and this many of its words.
constexpr std::uint64_t kBytesPerUnit = 64;
constexpr std::uint64_t kListBytesPerUnit = 16;
constexpr std::uint64_t kListWordsPerUnit = 4;

// Whether the list holds the word; how many of its words and bytes were
// read to tell, into `words` and `bytes`.
bool FindWord(std::string_view list, std::string_view word, std::uint64_t& words, std::uint64_t& bytes) {
    if (word.empty()) return false;
    std::size_t at = 0;
    bool found = false;
    while (!found) {
        const std::string_view next = detail::NextWord(list, at);
        if (next.empty()) break;
        ++words;
        // The first and last bytes settle most words before a comparison.
        found = next.size() == word.size() && next[0] == word[0] && next.back() == word.back() && next == word;
    }
    bytes += at;
    return found;
}

// Where a step is tested: a level of the element's chain, or an earlier
// sibling of one (read from the document each time; its parent is the
// next level).
struct Place {
    Handle handle;
    std::size_t level;
    bool sibling;
};

// What a match reads through: the chain, the document and the work.
struct Context {
    ElementChain& chain;
    const SelectorElements& elements;
    MatchWork& work;
};

// The test as the document answers it, with what it reads of long values
// paid to the work: false as well when the work cannot pay it.
bool ReadCondition(SelectorTest test, std::string_view name, std::string_view want, Handle element,
                   Context& c) {
    const SelectorElements& elements = c.elements;
    MatchWork& work = c.work;
    std::string& value = c.chain.Value();
    const auto scan = [&](std::string_view text, std::uint64_t times = 1) {
        return work.PayReads(elements) && work.Pay(text.size() * times / kBytesPerUnit);
    };
    const auto hasWord = [&](std::string_view list, std::string_view word) {
        std::uint64_t words = 0, bytes = 0;
        const bool found = FindWord(list, word, words, bytes);
        const std::uint64_t units = bytes / kListBytesPerUnit + words / kListWordsPerUnit;
        return work.PayReads(elements) && work.Pay(units) && found;
    };
    switch (test) {
        case SelectorTest::kType: return SameName(elements.Name(element), name, c.chain.KeepCase());
        case SelectorTest::kClass: return elements.Classes(element, value) && hasWord(value, name);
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
        case SelectorTest::kAttrIncludes: return hasWord(v, want);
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

// The same with what the document looked through to answer it paid too.
bool DocumentCondition(SelectorTest test, std::string_view name, std::string_view want, Handle element,
                       Context& c) {
    const bool holds = ReadCondition(test, name, want, element, c);
    return c.work.PayReads(c.elements) && holds;
}

// The test at a place: on a level of the chain, its name, id and classes
// as the chain read them (what reading them cost was paid then).
bool Condition(SelectorTest test, std::string_view name, std::string_view want, const Place& at, Context& c) {
    if (!at.sibling) {
        ElementChain& chain = c.chain;
        switch (test) {
            case SelectorTest::kType: return SameName(chain.Name(at.level), name, chain.KeepCase());
            case SelectorTest::kClass: return chain.HasClass(at.level, name, c.work);
            case SelectorTest::kId:
                return chain.ReadId(at.level, c.work) && chain.HasId(at.level) && chain.Id(at.level) == name;
            case SelectorTest::kFirstChild: return chain.FirstChild(at.level, c.work);
            case SelectorTest::kRoot: return !chain.Reach(at.level + 1, c.work) && !c.work.exhausted;
            default: break;
        }
    }
    return DocumentCondition(test, name, want, at.handle, c);
}

// The two forms of a selector the matcher reads: steps, each with its
// combinator and conditions, from the last to the first. A compound tested
// costs one unit, and one more for each condition after the first.
class ParsedView {
  public:
    using Step = std::size_t;
    explicit ParsedView(const ParsedSelector& selector) : selector_(selector) {}
    Step Last() const { return selector_.steps.size() - 1; }
    static bool First(Step step) { return step == 0; }
    static Step Left(Step step) { return step - 1; }
    char Combinator(Step step) const { return selector_.steps[step].combinator; }
    bool Test(Step step, const Place& at, Context& c) const {
        if (!c.work.Pay()) return false;
        bool first = true;
        for (const SelectorCondition& k : selector_.steps[step].conditions) {
            if (!first && !c.work.Pay()) return false;
            first = false;
            if (!Condition(k.test, k.name, k.value, at, c)) return false;
        }
        return true;
    }

  private:
    const ParsedSelector& selector_;
};

class KeptView {
  public:
    using Step = detail::KeptSelectorView::Step;
    explicit KeptView(const detail::KeptSelectorView& selector) : selector_(selector) {}
    Step Last() const { return selector_.Last(); }
    static bool First(const Step& step) { return step.before == 0; }
    static Step Left(const Step& step) { return detail::KeptSelectorView::Left(step); }
    static char Combinator(const Step& step) { return detail::KeptSelectorView::Combinator(step); }
    bool Test(const Step& step, const Place& at, Context& c) const {
        if (!c.work.Pay()) return false;
        bool first = true;
        return selector_.EachCondition(step, [&](const detail::KeptCondition& k) {
            if (!first && !c.work.Pay()) return false;
            first = false;
            return Condition(k.test, k.name, k.value, at, c);
        });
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
// element for each of its compounds. False where there is none.
bool Up(Place& at, Context& c) {
    if (!c.work.Pay() || !c.chain.Reach(at.level + 1, c.work)) return false;
    ++at.level;
    at.handle = c.chain.HandleAt(at.level);
    at.sibling = false;
    return true;
}
bool Back(Place& at, Context& c) {
    if (!c.work.Pay()) return false;
    at.handle = c.elements.PreviousSibling(at.handle);
    at.sibling = true;
    return c.work.PayReads(c.elements) && at.handle != nullptr;
}

template <class View>
Result Match(const View& selector, const typename View::Step& step, const Place& at, Context& c) {
    if (!selector.Test(step, at, c)) return c.work.exhausted ? Result::kOutOfWork : Result::kFailed;
    if (View::First(step)) return Result::kMatched;
    const typename View::Step left = View::Left(step);
    Place next = at;
    switch (selector.Combinator(step)) {
        case '>': {
            if (!Up(next, c)) return c.work.exhausted ? Result::kOutOfWork : Result::kNoAncestor;
            return Match(selector, left, next, c);
        }
        case ' ': {
            while (Up(next, c)) {
                const Result r = Match(selector, left, next, c);
                if (r != Result::kFailed) return r;
            }
            return c.work.exhausted ? Result::kOutOfWork : Result::kNoAncestor;
        }
        case '+': {
            if (!Back(next, c)) return c.work.exhausted ? Result::kOutOfWork : Result::kFailed;
            return Match(selector, left, next, c);
        }
        case '~': {
            while (Back(next, c)) {
                const Result r = Match(selector, left, next, c);
                if (r != Result::kFailed) return r;
            }
            return c.work.exhausted ? Result::kOutOfWork : Result::kFailed;
        }
        default: return Result::kFailed;
    }
}

template <class View>
bool Matches(const View& selector, std::size_t steps, ElementChain& chain, MatchWork& work) {
    if (steps == 0) return false;
    Context c{chain, chain.Elements(), work};
    const Place at{chain.HandleAt(0), 0, false};
    return Match(selector, selector.Last(), at, c) == Result::kMatched;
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
    std::uint64_t words = 0, bytes = 0;
    return FindWord(list, word, words, bytes);
}

bool MatchesSelector(const ParsedSelector& selector, const SelectorElements& elements, Handle element) {
    MatchWork work;
    return MatchesSelector(selector, elements, element, work);
}

bool MatchesSelector(const ParsedSelector& selector, const SelectorElements& elements, Handle element,
                     MatchWork& work) {
    if (!element) return false;
    ElementChain chain;
    chain.Start(elements, element);
    work.costPaid = elements.Cost();
    return Matches(ParsedView(selector), selector.steps.size(), chain, work);
}

bool detail::MatchesKeptSelector(const KeptSelectorView& selector, ElementChain& chain, MatchWork& work) {
    return Matches(KeptView(selector), selector.stepCount, chain, work);
}

}  // namespace markup::style
