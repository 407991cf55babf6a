// CSSStyleSheet: adding texts, parsing and keeping their rules, making a
// rule's objects, and the declarations that apply to one element.
#include "markup/style/css_style_sheet.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "markup/faults.h"
#include "markup/style/css_declarations.h"
#include "markup/style/css_text_cuts.h"
#include "markup/style/css_tokenizer.h"
#include "css_applied_store.h"
#include "css_element_chain.h"
#include "css_kept_rules.h"
#include "style_heap.h"

namespace markup::style {

CSSStyleSheet::CSSStyleSheet(const CSSDictionary& css, std::uint64_t matchesGranted)
    : css_(css),
      cursor_(&tokens_, false),
      kept_(detail::Make<detail::KeptRules>()),
      applied_(detail::Make<detail::AppliedValueStore>()),
      chain_(detail::Make<detail::ElementChain>()) {
    budget_.allowed = matchesGranted;
}

CSSStyleSheet::~CSSStyleSheet() = default;

namespace {

bool KeepsPlace(std::uint32_t type) {
    return type == kCSSEnd || type == kCSSCommentClose || type == kCSSOther;
}

}  // namespace

// A rule's block and its selector group are read up to kMostBlockBytes:
// the declarations that end past them, and the selectors, are left out
// before the text is scanned, since the tokens of a whole rule are held
// while it is read.
bool CSSStyleSheet::WithoutLongParts(const String& text, String& shorter) {
    if (text.Length() <= kMostBlockBytes) return false;
    const CSSLongRuleParts parts = CSSLongParts(text, kMostBlockBytes, Tokenizer());
    if (parts.declarations.empty() && parts.selectors.empty()) return false;
    if (!parts.declarations.empty()) declarationsCut_ = true;
    if (!parts.selectors.empty()) selectorsCut_ = true;
    // A group's stretch ends at its block's "{", before the block's own.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> cutOut;
    cutOut.reserve(parts.declarations.size() + parts.selectors.size());
    std::merge(parts.declarations.begin(), parts.declarations.end(), parts.selectors.begin(), parts.selectors.end(),
               std::back_inserter(cutOut));
    std::uint32_t kept = text.Length();
    for (const auto& [from, to] : cutOut) kept -= to - from;
    String fresh(kept + 1);
    std::uint32_t at = 0;
    for (const auto& [from, to] : cutOut) {
        fresh.Append(text.Text() + at, from - at);
        at = to;
    }
    fresh.Append(text.Text() + at, text.Length() - at);
    shorter.Swap(fresh);
    return true;
}

void CSSStyleSheet::AddText(const String& whole, std::uint8_t origin, std::int32_t position) {
    ++textsAdded_;
    // The text is read where it is unless parts of rules are cut out of it.
    String shorter;
    const String& text = WithoutLongParts(whole, shorter) ? shorter : whole;
    // Each text is a sheet of its own: a block it leaves open ends with it.
    openMediaBlocks_ = 0;
    // A long text is scanned and parsed a piece at a time, cut where the
    // pieces give the whole text's tokens, so that its tokens (some 20
    // bytes a byte of text) are never all held at once.
    constexpr std::uint32_t kPiece = 1024;
    if (position < 0 && text.Length() >= 2 * kPiece) {
        const std::vector<std::uint32_t> cuts = CSSPieceCuts(text, kPiece, Tokenizer());
        if (!cuts.empty()) {
            std::uint32_t start = 0;
            for (const std::uint32_t cut : cuts) {
                AddPiece(text.Mid(start, cut - start), origin, -1);
                start = cut;
            }
            AddPiece(text.Mid(start, text.Length() - start), origin, -1);
            return;
        }
    }
    AddPiece(text, origin, position);
}

void CSSStyleSheet::AddPiece(const String& text, std::uint8_t origin, std::int32_t position) {
    CSSTokenizer& tokenizer = Tokenizer();
    // Comments and blank runs keep a few bytes, whatever their length: the
    // blocks kept from the tokens need no more to scan as they did.
    constexpr CSSTokenizer::RunText kRuns = CSSTokenizer::RunText::kShort;
    if (tokens_.Count() == 0) {
        tokenizer.Tokenize(text, origin, tokens_, kRuns);
    } else {
        Vector<CSSToken> fresh;
        tokenizer.Tokenize(text, origin, fresh, kRuns);
        fresh.DeleteLast();  // the list keeps its own end token
        const std::uint32_t endIndex = tokens_.Count() - 1;
        std::uint32_t index = endIndex;
        if (position < 0) {
            for (std::uint32_t i = tokens_.Count(); i-- > 0;) {
                if (!KeepsPlace(tokens_.At(i)->Type())) {
                    index = i;
                    break;
                }
            }
        } else if (static_cast<std::uint32_t>(position) < endIndex) {
            index = static_cast<std::uint32_t>(position);
        }
        tokens_.TakeAll(index, fresh);
        if (index < firstUnused_) firstUnused_ = index;
    }
    Rebuild();
}

// A rule keeps its declarations' texts, not their tokens, so every used
// token is let go as the parse passes it: its slot is left empty (null)
// behind the cursor and closed at the end, and a sheet holds no more than
// the tokens of the piece of text being read.
void CSSStyleSheet::Rebuild() {
    if (tokens_.Count() == 0) return;
    const std::uint32_t from = firstUnused_;
    // Tokens before this index have been let go or kept.
    std::uint32_t released = from;
    const auto release = [&](std::uint32_t end) {
        for (; released < end && released < tokens_.Count(); ++released) {
            CSSToken* token = tokens_.At(released);
            if (token && token->Consumed()) {
                delete token;
                tokens_.SetItemAt(released, nullptr);
            }
        }
    };
    // An empty slot is a used token.
    const auto used = [&](std::uint32_t i) {
        const CSSToken* token = tokens_.At(i);
        return !token || token->Consumed();
    };
    // The tokens before the first unused one are all marked, so the first
    // significant token is at or after it.
    cursor_.Seek(firstUnused_);
    // "@import" rules are skipped, only where the new text begins.
    while (cursor_.CurrentType() == kCSSImportRule) cursor_.ConsumeThrough(kCSSSemicolon);
    for (;;) {
        // A rule may start with a token the cursor passes over ("*", "["),
        // so the start is found here: the next token that is neither used
        // nor a blank.
        std::uint32_t start = cursor_.Position();
        while (start > 0 && start <= tokens_.Count() && !used(start - 1)) --start;
        for (; start < tokens_.Count() && (used(start) || IsBlankTokenType(tokens_.At(start)->Type())); ++start) {
            CSSToken* blank = tokens_.At(start);
            if (!used(start) && blank->Type() == kCSSMediaOpen) {
                blank->SetConsumed(true);
                ++openMediaBlocks_;
            }
        }
        cursor_.SetPosition(start);
        CSSToken* token = start < tokens_.Count() ? tokens_.At(start) : nullptr;
        if (!token) break;
        if (token->Type() == kCSSEnd) {
            for (std::uint32_t i = firstUnused_; i < cursor_.Position(); ++i) {
                if (CSSToken* before = tokens_.At(i)) before->SetConsumed(true);
            }
            firstUnused_ = cursor_.Position();
            // An end character inside a text ends nothing but its rule:
            // left unmarked it would stop every later rebuild there.
            if (cursor_.Position() + 1 < tokens_.Count()) {
                token->SetConsumed(true);
                release(cursor_.Position() + 1);
                continue;
            }
            break;
        }
        if (token->Type() == kCSSBlockClose) {
            if (openMediaBlocks_ > 0) {
                --openMediaBlocks_;
                cursor_.ConsumeAt(start);
            } else {
                SkipMalformedStatement();
            }
            release(start);
            continue;
        }
        RuleRead read;
        if (ReadRule(read)) {
            std::uint32_t values = 0;
            for (std::uint32_t p = 0; p < read.block.Count(); ++p) values += read.block.At(p)->ValueCount();
            ParsedSelector scratch;
            kept_->Add(read.prelude, read.blockText, static_cast<std::uint32_t>(read.parts.size()),
                       [&](std::uint32_t i) -> const ParsedSelector& { return read.Selector(i, scratch); }, values);
        }
        cursor_.ConsumeThrough(kCSSBlockClose);
        release(start);
    }
    // Every token before the first unused one is used now, the blanks
    // between rules too, which were marked only when the end was reached:
    // all of them go.
    released = from;
    release(firstUnused_);
    CloseEmptySlots(from);
}

// CSS's grammar has no statement that starts with "}": it is read as the
// first token of a ruleset's selector, and that malformed ruleset runs to
// the end of its block, the first "{" outside () and [] pairs to its
// matching "}" (CSS 2.1, 4.2: "}} {{ - }}" is one statement). An applying
// "@media" inside it is such a block too. At the text's end it ends.
void CSSStyleSheet::SkipMalformedStatement() {
    std::uint32_t at = cursor_.Position();
    std::uint32_t pairs = 0;
    for (; at < tokens_.Count(); ++at) {
        CSSToken* token = tokens_.At(at);
        if (!token || token->Consumed()) continue;
        const std::uint32_t type = token->Type();
        if (type == kCSSEnd) break;
        token->SetConsumed(true);
        if (pairs == 0 && (type == kCSSBlockOpen || type == kCSSMediaOpen)) {
            cursor_.SetPosition(at + 1);
            cursor_.ConsumeThrough(kCSSBlockClose);
            return;
        }
        const String& text = token->Text();
        if (type == kCSSOther && text.Length() == 1) {
            const char c = text.Text()[0];
            if (c == '(' || c == '[') ++pairs;
            if ((c == ')' || c == ']') && pairs > 0) --pairs;
        }
    }
    cursor_.SetPosition(at);
}

void CSSStyleSheet::CloseEmptySlots(std::uint32_t from) {
    std::uint32_t to = from;
    for (std::uint32_t i = from; i < firstUnused_; ++i) {
        if (CSSToken* token = tokens_.At(i)) tokens_.SetItemAt(to++, token);
    }
    tokens_.CloseGap(to, firstUnused_);
    firstUnused_ = to;
    cursor_.Seek(firstUnused_);
}

// One scanner serves every text and every rule made: a text leaves it in
// its first state.
CSSTokenizer& CSSStyleSheet::Tokenizer() const {
    if (!tokenizer_) tokenizer_ = detail::Make<CSSTokenizer>();
    return *tokenizer_;
}

// A rule's declarations come from its kept block as the first parse made
// them: the block's text scans to the tokens it was read from.
void CSSStyleSheet::ReadKeptBlock(std::uint32_t rule, CSSList<CSSToken>& tokens,
                                  Vector<CSSProperty>& properties) const {
    const std::string_view block = kept_->Block(rule);
    String text(static_cast<std::uint32_t>(block.size() + 1));
    text.Append(block.data(), static_cast<std::uint32_t>(block.size()));
    Tokenizer().Tokenize(text, 0, tokens);
    CSSTokenSource cursor(&tokens);
    ParseCSSDeclarations(cursor, css_, properties);
    // Read again, a rule gives what it gave when it was read; anything else
    // would put the sheet's declarations out of their order.
    std::uint32_t values = 0;
    for (std::uint32_t p = 0; p < properties.Count(); ++p) values += properties.At(p)->ValueCount();
    if (values != kept_->DeclarationsPerSelector(rule)) throw RuntimeFault();
}

// A rule's objects: its declarations, and its selectors, which are the
// prelude's parts.
CSSCompoundSelector& CSSStyleSheet::Made(std::uint32_t rule) const {
    if (rule < rules_.Count()) {
        if (CSSCompoundSelector* made = rules_.At(rule)) return *made;
    } else {
        // The slots are made with the first rule made, not as the rules are
        // read: a sheet of short rules would pay a pointer a rule for objects
        // a program may never ask for.
        const std::uint32_t count = kept_->RuleCount();
        if (rule >= count) throw InvalidArgumentFault();
        ReserveSlots(rules_, count - rules_.Count());
        while (rules_.Count() < count) rules_.ListBase::Add(nullptr);
    }
    // The selectors are parsed only when asked for: the matcher reads their
    // kept form.
    const std::vector<std::string_view> selectors = SplitSelectorGroup(kept_->Prelude(rule));
    CSSList<CSSToken> tokens;
    Vector<CSSProperty> properties;
    ReadKeptBlock(rule, tokens, properties);
    std::unique_ptr<CSSCompoundSelector> made =
        BuildRule(static_cast<std::uint32_t>(selectors.size()), properties);
    for (std::uint32_t i = 0; i < selectors.size(); ++i) made->SelectorAt(i)->SetSource(selectors[i]);
    const std::uint32_t firstValue = static_cast<std::uint32_t>(madeValues_.size());
    for (std::uint32_t p = 0; p < made->PropertyCount(); ++p) {
        CSSProperty* property = made->PropertyAt(p);
        property->LetGoOfTokens();
        for (std::uint32_t v = 0; v < property->ValueCount(); ++v) {
            CSSValue* value = property->ValueAt(v);
            madeValues_.push_back(MadeValue{property, value, value->Important()});
        }
    }
    const std::uint32_t valueCount = static_cast<std::uint32_t>(madeValues_.size()) - firstValue;
    if (made->SelectorCount() != kept_->SelectorCount(rule)) throw RuntimeFault();
    const detail::KeptRule& kept = kept_->Rule(rule);
    const std::uint32_t firstSelector = kept.firstSelector;
    if (madeSelectors_.size() < firstSelector + made->SelectorCount()) {
        madeSelectors_.resize(firstSelector + made->SelectorCount());
    }
    for (std::uint32_t i = 0; i < made->SelectorCount(); ++i) {
        madeSelectors_[firstSelector + i] =
            MadeSelector{made->SelectorAt(i), firstValue, valueCount, kept.firstDeclaration + i * valueCount};
    }
    rules_.SetItemAt(rule, made.release());
    return *rules_.At(rule);
}

const Vector<CSSCompoundSelector>& CSSStyleSheet::Rules() const {
    for (std::uint32_t r = 0; r < kept_->RuleCount(); ++r) Made(r);
    return rules_;
}

const Vector<CSSDeclaration>& CSSStyleSheet::Declarations() const {
    for (; declaredRules_ < kept_->RuleCount(); ++declaredRules_)
        Made(declaredRules_).AppendDeclarations(declarations_);
    return declarations_;
}

namespace {

// One element that descriptions stand for: the first one's name and id,
// every one's class word. It has no parent and no siblings.
class DescribedElement : public SelectorElements {
  public:
    explicit DescribedElement(const Vector<CSSSimpleSelectorDesc>& descriptions) {
        for (std::uint32_t d = 0; d < descriptions.Count(); ++d) {
            const CSSSimpleSelectorDesc* description = descriptions.At(d);
            if (!description) continue;
            if (!first_) first_ = description;
            if (description->HasClass()) {
                const String& word = description->Class();
                const char* text = word.Text();
                const std::uint32_t skip = text[0] == '.' ? 1 : 0;
                if (!classes_.empty()) classes_ += ' ';
                classes_.append(text + skip, word.Length() - skip);
            }
        }
    }
    bool Empty() const { return first_ == nullptr; }
    Handle Parent(Handle) const override { return nullptr; }
    Handle PreviousSibling(Handle) const override { return nullptr; }
    std::string_view Name(Handle) const override { return {first_->Name().Text(), first_->Name().Length()}; }
    bool Attribute(Handle element, std::string_view name, std::string& value) const override {
        if (FoldedName(name) == "id") return Id(element, value);
        if (FoldedName(name) == "class") return Classes(element, value);
        return false;
    }
    bool Id(Handle, std::string& value) const override {
        if (!first_->HasId()) return false;
        value = Str(first_->Id());
        if (!value.empty() && value[0] == '#') value.erase(0, 1);
        return true;
    }
    bool Classes(Handle, std::string& value) const override {
        value = classes_;
        return !classes_.empty();
    }

  private:
    static std::string Str(const String& text) { return std::string(text.Text(), text.Length()); }
    const CSSSimpleSelectorDesc* first_ = nullptr;
    std::string classes_;
};

}  // namespace

void CSSStyleSheet::CollectDeclarations(const Vector<CSSSimpleSelectorDesc>& descriptions,
                                        Vector<CSSDeclaration>& out) const {
    while (out.Count()) out.DeleteLast();
    const DescribedElement element(descriptions);
    if (element.Empty()) return;
    CollectMatching(element, &element, out);
}

namespace {

// Asks the processor for what the tries a few places further on the list
// will read: the selector kAhead on, and the filter and code of the one
// kAhead / 2 on (whose selector was asked for that many tries ago).
void Prefetch(const detail::KeptRules& kept, const detail::KeptRules::SettledList& list, std::size_t at) {
    constexpr std::size_t kAhead = 16;
    if (at + kAhead / 2 < list.count) {
        const detail::KeptSelector& ahead = kept.Selector(list.selectors[at + kAhead / 2]);
        if (ahead.filter != detail::KeptRules::kNoFilter) __builtin_prefetch(&kept.Filter(ahead.filter));
        if (ahead.code) __builtin_prefetch(ahead.code);
    }
    if (at + kAhead < list.count) __builtin_prefetch(&kept.Selector(list.selectors[at + kAhead]));
}

// What the index and the filter read of each of an element's ancestors
// (its parent, name, id and classes) costs this many units, each of its
// keys (hashed, and looked up among a large sheet's scattered lists) this
// many, and sorting the lists found one for this many.
constexpr std::uint64_t kUnitsPerAncestor = 8;
constexpr std::uint64_t kUnitsPerKey = 2;
constexpr std::uint64_t kListsPerUnit = 16;

}  // namespace

template <class Take>
void CSSStyleSheet::EachMatch(const SelectorElements& elements, SelectorElements::Handle element,
                              Take&& take) const {
    // Once the allowance is spent nothing matches, and nothing is read.
    if (budget_.cut) return;
    const detail::KeptRules& kept = *kept_;
    constexpr std::uint32_t kNone = detail::KeptRules::kNone;
    Scratch& s = scratch_;
    detail::ElementChain& chain = *chain_;
    s.lists.clear();
    // Everything matching this element does is paid from one work: what
    // is granted to the element and what is left of the allowance. What
    // it did past its grant is drawn from the allowance when it ends.
    MatchWork work;
    const std::uint64_t left = budget_.allowed - budget_.drawn;
    std::uint64_t granted = kMatchesPerElement;
    work.left = left + granted;
    const auto settle = [&] {
        const std::uint64_t done = left + granted - work.left;
        budget_.done += done;
        budget_.drawn += done > granted ? done - granted : 0;
        if (work.exhausted) budget_.cut = true;
    };
    // The candidates: the lists under the element's id, each of its
    // classes and its type, and the universal one. Each selector is filed
    // under one key; a key found twice (an ancestor's class another one
    // has) gives its list once, as the lists are laid out now.
    kept.Settle();
    auto find = [&](const detail::SelectorIndex& index, std::string_view key) {
        const std::uint32_t laid = index.FindLaid(key);
        if (laid != kNone) s.lists.push_back(laid);
    };
    // The element's own name, id and classes are paid by the grant for
    // the element, what reading them looks through and splits as tests
    // pay it.
    chain.Start(elements, element);
    work.costPaid = elements.Cost();
    if (!chain.ReadId(0, work) || !chain.ReadClasses(0, work)) {
        settle();
        return;
    }
    if (!kept.ById().Empty() && chain.HasId(0)) find(kept.ById(), chain.Id(0));
    if (!kept.ByClass().Empty()) {
        for (std::size_t w = 0; w < chain.WordCount(0); ++w) find(kept.ByClass(), chain.Word(0, w));
    }
    if (!kept.ByType().Empty()) {
        s.value.assign(chain.Name(0));
        for (char& c : s.value) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        find(kept.ByType(), s.value);
    }
    // The keys of every ancestor: their ids and classes find candidates,
    // and all of them make the filter of what the ancestors have.
    AncestorFilter ancestors;
    const bool ancestorLists = !kept.ByAncestorId().Empty() || !kept.ByAncestorClass().Empty();
    bool ancestorsRead = false;
    const auto readAncestors = [&] {
        ancestorsRead = true;
        std::uint64_t keys = 0;
        // The root's parent, which is none, is paid as a step.
        for (std::size_t level = 1; work.Pay() && chain.Reach(level, work); ++level) {
            if (!work.Pay(kUnitsPerAncestor - 1)) return false;
            if (!chain.ReadId(level, work) || !chain.ReadClasses(level, work)) return false;
            ancestors.Add(AncestorKey(' ', chain.Name(level)));
            ++keys;
            if (chain.HasId(level)) {
                ancestors.Add(AncestorKey('#', chain.Id(level)));
                ++keys;
                if (!kept.ByAncestorId().Empty()) find(kept.ByAncestorId(), chain.Id(level));
            }
            for (std::size_t w = 0; w < chain.WordCount(level); ++w) {
                ancestors.Add(AncestorKey('.', chain.Word(level, w)));
                ++keys;
                if (!kept.ByAncestorClass().Empty()) find(kept.ByAncestorClass(), chain.Word(level, w));
            }
        }
        return !work.exhausted && work.Pay(keys * kUnitsPerKey);
    };
    if (ancestorLists && !readAncestors()) {
        settle();
        return;
    }
    std::sort(s.lists.begin(), s.lists.end());
    s.lists.erase(std::unique(s.lists.begin(), s.lists.end()), s.lists.end());
    if (!work.Pay(s.lists.size() / kListsPerUnit)) {
        settle();
        return;
    }
    if (kept.UniversalLaid() != kNone) s.lists.push_back(kept.UniversalLaid());
    // The element is granted a test of each selector offered it.
    std::uint64_t offered = 0;
    for (const std::uint32_t laid : s.lists) offered += kept.List(laid).count;
    const std::uint64_t grant = std::min(kMostMatchesPerElement, granted + kMatchesPerCandidate * offered);
    work.left += grant - granted;
    granted = grant;
    for (const std::uint32_t laid : s.lists) {
        const detail::KeptRules::SettledList list = kept.List(laid);
        for (std::size_t at = 0; at < list.count; ++at) {
            // A long list's selectors lie all over the sheet's arrays: what
            // the tries a little ahead read is fetched meanwhile.
            Prefetch(kept, list, at);
            const std::uint32_t index = list.selectors[at];
            const detail::KeptSelector& selector = kept.Selector(index);
            // A selector kept without steps is its key alone, paid as a
            // try; the others pay for each compound they test, and one
            // their ancestors' filter turns away for the try.
            if (selector.stepCount == 0) {
                if (!work.Pay()) break;
            } else {
                if (selector.filter != detail::KeptRules::kNoFilter) {
                    if (!ancestorsRead && !readAncestors()) break;
                    if (!ancestors.Covers(kept.Filter(selector.filter))) {
                        if (!work.Pay()) break;
                        continue;
                    }
                }
                if (!detail::MatchesKeptSelector(kept.View(selector), chain, work)) {
                    if (work.exhausted) break;
                    continue;
                }
            }
            const std::uint32_t values = kept.DeclarationsPerSelector(selector.rule);
            if (!work.Pay(values * kMatchesPerValue)) break;
            take(index, selector, values);
        }
        if (work.exhausted) break;
    }
    settle();
}

// The cascade's order: normal before important, then specificity, then
// sheet order.
void CSSStyleSheet::SortMatches() const {
    std::sort(scratch_.order.begin(), scratch_.order.end());
}

void CSSStyleSheet::CollectMatching(const SelectorElements& elements, SelectorElements::Handle element,
                                    Vector<CSSDeclaration>& out) const {
    while (out.Count()) out.DeleteLast();
    if (!element || kept_->DeclarationCount() == 0) return;
    Scratch& s = scratch_;
    s.matched.clear();
    s.order.clear();
    const auto take = [&](std::uint32_t index, const detail::KeptSelector& selector, std::uint32_t) {
        // Every value of the rule, with the selector's place among the
        // rule's: the sheet's order of declarations.
        if (index >= madeSelectors_.size() || !madeSelectors_[index].selector) Made(selector.rule);
        const MadeSelector& made = madeSelectors_[index];
        std::uint64_t place = made.firstPlace;
        for (std::uint32_t v = made.firstValue; v < made.firstValue + made.valueCount; ++v) {
            const MadeValue& value = madeValues_[v];
            const std::uint64_t order = (std::uint64_t{value.important} << 32) + selector.specificity;
            s.order.emplace_back(order, (place++ << 32) + s.matched.size());
            s.matched.push_back(Match{made.selector, value.property, value.value});
        }
    };
    EachMatch(elements, element, take);
    SortMatches();
    ReserveSlots(out, static_cast<std::uint32_t>(s.order.size()));
    for (const auto& [order, place] : s.order) {
        const Match& m = s.matched[place & 0xFFFFFFFFu];
        out.Add(CSSDeclaration(m.selector, m.property, m.value));
    }
}

const CSSAppliedValue* CSSStyleSheet::MadeValues(std::uint32_t rule) const {
    if (const CSSAppliedValue* made = applied_->Of(rule)) return made;
    CSSList<CSSToken> tokens;
    Vector<CSSProperty> properties;
    ReadKeptBlock(rule, tokens, properties);
    return applied_->Keep(rule, properties);
}

void CSSStyleSheet::MatchedValues::Clear() {
    values_.clear();
    keys_.clear();
}

void CSSStyleSheet::MatchedValues::SortInto(std::vector<CSSAppliedDeclaration>& out) {
    std::sort(keys_.begin(), keys_.end());
    out.clear();
    out.reserve(keys_.size());
    for (const Key& key : keys_) out.push_back(values_[key.index]);
}

void CSSStyleSheet::GatherMatchingValues(const SelectorElements& elements, SelectorElements::Handle element,
                                         std::uint32_t sheet, MatchedValues& into) const {
    if (!element || kept_->DeclarationCount() == 0) return;
    const auto take = [&](std::uint32_t index, const detail::KeptSelector& selector, std::uint32_t count) {
        const CSSAppliedValue* values = MadeValues(selector.rule);
        const detail::KeptRule& rule = kept_->Rule(selector.rule);
        std::uint64_t place = (std::uint64_t{sheet} << 32) + rule.firstDeclaration +
                              std::uint64_t{index - rule.firstSelector} * count;
        const CSSAppliedValue* declaration = values;
        for (const CSSAppliedValue* value = values; value != values + count; ++value) {
            if (value->flags & CSSAppliedValue::kFirst) declaration = value;
            const std::uint64_t order = (std::uint64_t{value->Important()} << 32) + selector.specificity;
            into.keys_.push_back({order, place++, into.values_.size()});
            into.values_.push_back(CSSAppliedDeclaration{value, declaration});
        }
    };
    EachMatch(elements, element, take);
}

void CSSStyleSheet::CollectMatchingValues(const SelectorElements& elements, SelectorElements::Handle element,
                                          std::vector<CSSAppliedDeclaration>& out) const {
    out.clear();
    if (!element || kept_->DeclarationCount() == 0) return;
    MatchedValues& matched = scratch_.matchedValues;
    matched.Clear();
    GatherMatchingValues(elements, element, 0, matched);
    matched.SortInto(out);
}

}  // namespace markup::style
