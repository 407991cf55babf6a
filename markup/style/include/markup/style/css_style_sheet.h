// CSSStyleSheet: every CSS text added to a document as one growing token
// list, the rules parsed from it, and the declarations that the matcher
// finds for each element through an index.
//
// Each text is parsed once: the tokens of earlier texts are marked used,
// so a later text adds its rules after theirs, and the list lets its used
// tokens go. A rule is kept as its texts and its selectors in a compact
// form (some three bytes a byte of CSS); its objects (the selectors,
// properties and values the interface shows) are made again from those
// texts when the rule is first asked for, by CollectMatching or Rules(),
// and kept from then on. The cascade asks for a matched rule's values
// alone (CollectMatchingValues), which are read from the same texts and
// kept in the form it applies, a tenth of the objects' size. Nothing is
// reported: what does not parse is skipped.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "markup/containers.h"
#include "markup/parser/css_dictionary.h"
#include "markup/string.h"
#include "markup/style/css_applied_value.h"
#include "markup/style/css_list.h"
#include "markup/style/css_selector.h"
#include "markup/style/css_token.h"
#include "markup/style/css_token_source.h"

namespace markup::style {

class CSSTokenizer;
namespace detail {
class AppliedValueStore;
class ElementChain;
class KeptRules;
}

class CSSStyleSheet {
  public:
    // Matching has a budget, so that many rules tried against many
    // elements cannot take time out of proportion to the document, each
    // unit priced to stand for about as much work. Each selector tried
    // against an element costs one, which pays for the first compound it
    // tests; each further compound it tests, each step to an ancestor or a
    // sibling and what the tests read (the words they compare, long values,
    // what the document looks through) cost more (MatchWork), and so do
    // the ancestors the index reads and their keys; each value a matching
    // one gives costs kMatchesPerValue, for it is collected, sorted and
    // applied. Each element is granted kMatchesPerElement and
    // kMatchesPerCandidate for each selector the index offers it, at most
    // kMostMatchesPerElement: an ordinary element's tests of all its
    // candidates. The grant pays for that element's matching alone, so
    // that cheap elements cannot save it up for costly ones; what an
    // element does past it is drawn from an allowance, kMatchesGranted
    // (and what AllowMatches adds), the same however long the sheet. Once
    // that is spent, no rule matches any element any more (an element may
    // keep part of its matches), and MatchesCut() tells.
    static constexpr std::uint64_t kMatchesGranted = std::uint64_t{1} << 26;
    static constexpr std::uint64_t kMatchesPerElement = 256;
    static constexpr std::uint64_t kMatchesPerCandidate = 16;
    static constexpr std::uint64_t kMostMatchesPerElement = std::uint64_t{1} << 14;
    static constexpr std::uint64_t kMatchesPerValue = 4;
    static_assert(kMostMatchesPerElement >= kMatchesPerElement);
    void AllowMatches(std::uint64_t tests) { budget_.allowed += tests; }
    bool MatchesCut() const { return budget_.cut; }
    // The work matching has done, granted or drawn from the allowance.
    std::uint64_t MatchesSpent() const { return budget_.done; }
    // A rule's block is read up to this many bytes (reading holds some 80
    // bytes for each byte of it): the declarations that end past them are
    // left out, and DeclarationsCut() tells. So is a rule's selector group:
    // the selectors after the last "," within them are left out (all of a
    // single longer selector, and so its rule), and SelectorsCut() tells.
    // A comment or a run of blanks counts as one byte, for the sheet keeps
    // a few bytes of it, however long it is.
    static constexpr std::uint32_t kMostBlockBytes = 64 * 1024;
    bool DeclarationsCut() const { return declarationsCut_; }
    bool SelectorsCut() const { return selectorsCut_; }

    // The dictionary gives the properties and keywords; it must outlive
    // the sheet. `matchesGranted` is the matching allowance.
    explicit CSSStyleSheet(const CSSDictionary& css, std::uint64_t matchesGranted = kMatchesGranted);
    ~CSSStyleSheet();
    CSSStyleSheet(const CSSStyleSheet&) = delete;
    CSSStyleSheet& operator=(const CSSStyleSheet&) = delete;

    // Tokenizes the text and parses its rules. The first text's tokens
    // start the list; a later text's tokens (without their end token) go
    // before the last token of the list that is not an end token, a comment
    // marker or a skipped at-rule (before the end token when there is
    // none), or, with a position, at that index (at most the end token's).
    void AddText(const String& text, std::uint8_t origin, std::int32_t position = -1);
    // How many texts were added: what matches an element may change with it.
    std::uint64_t TextsAdded() const { return textsAdded_; }

    // One rule at the cursor; null when it has no selector or no
    // declaration. Its objects refer to the sheet's tokens.
    std::unique_ptr<CSSCompoundSelector> ParseRule();

    // The sheet's declarations whose selector matches the element, copied
    // into `out` (emptied first) in the cascade's order: normal ones before
    // "!important" ones, each part by specificity, then in sheet order.
    void CollectMatching(const SelectorElements& elements, SelectorElements::Handle element,
                         Vector<CSSDeclaration>& out) const;
    // The same declarations as the cascade applies them, their values in
    // the order of `out` (emptied first), each marked with the first value
    // of its declaration. The values are the sheet's and last as long as
    // it; the rules' objects are not made for them.
    void CollectMatchingValues(const SelectorElements& elements, SelectorElements::Handle element,
                               std::vector<CSSAppliedDeclaration>& out) const;
    // Values gathered from several sheets, a document's sheets in their
    // order, for the cascade: sorted, the values of equal importance and
    // specificity follow the sheets' order, then each sheet's own.
    class MatchedValues {
      public:
        void Clear();
        // The values gathered, in the cascade's order, into `out`
        // (emptied first).
        void SortInto(std::vector<CSSAppliedDeclaration>& out);

      private:
        friend class CSSStyleSheet;
        struct Key {
            std::uint64_t order;  // importance, then specificity
            std::uint64_t place;  // the sheet's place, then the declaration's in it
            std::uint64_t index;  // into values
            auto operator<=>(const Key&) const = default;
        };
        std::vector<CSSAppliedDeclaration> values_;
        std::vector<Key> keys_;
    };
    // Adds the element's matches, as CollectMatchingValues finds them, to
    // `into`, this sheet standing `sheet`-th among the document's.
    void GatherMatchingValues(const SelectorElements& elements, SelectorElements::Handle element,
                              std::uint32_t sheet, MatchedValues& into) const;
    // The same for one element without parent or siblings that the
    // descriptions stand for (the first one's name and id, each one's class
    // word).
    void CollectDeclarations(const Vector<CSSSimpleSelectorDesc>& descriptions, Vector<CSSDeclaration>& out) const;

    // Every rule, each made now if it was not yet.
    const Vector<CSSCompoundSelector>& Rules() const;
    // The declarations of every rule in sheet order: one per selector and
    // value, as CSSCompoundSelector::AppendDeclarations gives them.
    const Vector<CSSDeclaration>& Declarations() const;
    const Vector<CSSToken>& Tokens() const { return tokens_; }
    CSSTokenSource& Cursor() { return cursor_; }
    const CSSDictionary& Dictionary() const { return css_; }

  private:
    // What the reader takes of one rule: the prelude as the selectors are
    // read from it, the selectors, the declarations, and the block's text
    // as written, from after its "{" through the "}" that closes it.
    struct RuleRead {
        std::string prelude;
        // The prelude's selectors as written, and parsed where the group has
        // at most kParsedKept of them: a group of many is parsed again one
        // selector at a time, so that its parsed forms (some 250 bytes
        // each) are not all held at once.
        std::vector<std::string_view> parts;
        std::vector<ParsedSelector> selectors;
        Vector<CSSProperty> block;
        std::string blockText;
        static constexpr std::size_t kParsedKept = 64;
        // Splits the prelude and parses its selectors; false when one does
        // not parse or there is none.
        bool ParseSelectors();
        // The i-th selector parsed: the kept one, or parsed into `scratch`.
        const ParsedSelector& Selector(std::uint32_t i, ParsedSelector& scratch) const;
    };
    // One rule at the cursor; false when it has no selector or no
    // declaration.
    bool ReadRule(RuleRead& read);
    // A rule of that many selectors, still empty, and copies of the
    // properties.
    std::unique_ptr<CSSCompoundSelector> BuildRule(std::uint32_t selectors,
                                                   const Vector<CSSProperty>& block) const;
    // The rule's objects, made from its kept texts when first asked for.
    CSSCompoundSelector& Made(std::uint32_t rule) const;
    // The rule's values, read from its kept block when first asked for.
    const CSSAppliedValue* MadeValues(std::uint32_t rule) const;
    // The properties of the rule's kept block, which refer to the tokens.
    void ReadKeptBlock(std::uint32_t rule, CSSList<CSSToken>& tokens, Vector<CSSProperty>& properties) const;
    // Calls `take` with the index of each selector of the sheet that
    // matches the element, its kept form and the values it gives.
    template <class Take>
    void EachMatch(const SelectorElements& elements, SelectorElements::Handle element, Take&& take) const;
    // Sorts the matches into the cascade's order.
    void SortMatches() const;
    CSSTokenizer& Tokenizer() const;
    void AddPiece(const String& text, std::uint8_t origin, std::int32_t position);
    void Rebuild();
    // Passes over the malformed statement a stray "}" at the top level
    // starts, the cursor on the "}".
    void SkipMalformedStatement();
    // Whether the text holds declarations past kMostBlockBytes into their
    // block or selectors past them into their group, and then the text
    // without them into `shorter`.
    bool WithoutLongParts(const String& text, String& shorter);
    void CloseEmptySlots(std::uint32_t from);

    const CSSDictionary& css_;
    CSSList<CSSToken> tokens_;
    CSSTokenSource cursor_;
    std::unique_ptr<detail::KeptRules> kept_;
    std::unique_ptr<detail::AppliedValueStore> applied_;
    // A slot for every rule once one is made, empty until that rule is made.
    mutable CSSList<CSSCompoundSelector> rules_;
    // The values of the made rules, each rule's side by side in their
    // order, as the matcher takes them; and for each selector of a made
    // rule its object, where its rule's values are, and the place of its
    // first declaration among the sheet's (null and none before the rule
    // is made).
    struct MadeValue {
        CSSProperty* property;
        CSSValue* value;
        std::uint32_t important;
    };
    struct MadeSelector {
        CSSContextualSelector* selector = nullptr;
        std::uint32_t firstValue = 0;
        std::uint32_t valueCount = 0;
        std::uint32_t firstPlace = 0;
    };
    mutable std::vector<MadeValue> madeValues_;
    mutable std::vector<MadeSelector> madeSelectors_;
    // Made for the first Declarations(), of this many rules.
    mutable CSSList<CSSDeclaration> declarations_;
    mutable std::uint32_t declaredRules_ = 0;
    mutable std::unique_ptr<CSSTokenizer> tokenizer_;
    // Every token before this index is used (a rebuild starts there).
    std::uint32_t firstUnused_ = 0;
    // Applying "@media" blocks open at the rebuild's place: the "}" that
    // closes one is a plain "}" token, as a stray one is.
    std::uint32_t openMediaBlocks_ = 0;
    bool declarationsCut_ = false;
    bool selectorsCut_ = false;
    std::uint64_t textsAdded_ = 0;
    // A declaration an element matches.
    struct Match {
        CSSContextualSelector* selector;
        CSSProperty* property;
        CSSValue* value;
    };
    // Reused by each match, so that matching an element allocates nothing
    // once they have grown.
    struct Scratch {
        std::string value;
        // The heads of the index lists that hold candidates.
        std::vector<std::uint32_t> lists;
        std::vector<Match> matched;
        MatchedValues matchedValues;
        // The cascade order of each match (normal before important, then
        // specificity), and its place among the sheet's declarations above
        // its index in `matched`: sorted, the order of the declarations.
        std::vector<std::pair<std::uint64_t, std::uint64_t>> order;
    };
    mutable Scratch scratch_;
    // The element being matched and its ancestors, as matching read them.
    std::unique_ptr<detail::ElementChain> chain_;
    struct MatchBudget {
        std::uint64_t allowed = kMatchesGranted;
        // Drawn from `allowed`, and all the work done.
        std::uint64_t drawn = 0;
        std::uint64_t done = 0;
        bool cut = false;
    };
    mutable MatchBudget budget_;
};

}  // namespace markup::style
