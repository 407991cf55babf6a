// The general entities a document declares in its DOCTYPE's internal subset
// (`<!DOCTYPE svg [<!ENTITY ns_svg "http://www.w3.org/2000/svg">]>`), and
// their expansion under a budget.
//
// Replacement texts may name other entities; each use is expanded whole, at
// most kMaxDepth references deep, and all the uses of one document together
// expand to at most kMaxExpandedBytes (each use counting kReferenceCost
// bytes besides its text). A use that would go past either bound
// expands to nothing (the caller keeps the reference as written and says
// so), which keeps "billion laughs" documents small and fast. The five
// predefined XML entities always expand; character references up to 255
// are decoded, larger ones stay as written (the text is one byte a
// character).
//
// An entity's replacement text is its literal with the character
// references replaced. Used in content, one that holds markup (itself or
// through the entities it names) is included as content: the tokenizer
// reads its replacement text as the document's own (Include), paying for
// the whole use once, so that the uses inside it are paid for already.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "markup/name_table.h"

namespace markup::detail {

class SubsetEntities {
  public:
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // A fuzzing build spends less on one input; the budget's paths are the
    // same, only met sooner.
    static constexpr std::size_t kMaxExpandedBytes = std::size_t{1} << 16;
#else
    static constexpr std::size_t kMaxExpandedBytes = std::size_t{1} << 20;
#endif
    static constexpr int kMaxDepth = 32;
    // What one use of a declared entity takes from the budget besides its text.
    static constexpr std::size_t kReferenceCost = 8;

    enum class Result { kExpanded, kUnknown, kOverLimit };

    // Forgets the declarations and the budget spent: a new document.
    void Clear();
    // Takes the general entity declarations of a subset, those that uses of
    // its parameter entities bring in too (at most kMaxDepth deep and
    // kMaxExpandedBytes in all); external entities are skipped, and the
    // first declaration of a name binds, as XML says.
    void Declare(std::string_view subset);
    bool Declares(const std::string& name) const { return values_.count(name) != 0; }
    // The attribute-list declarations met by Declare, in order (those that
    // parameter entities brought in too).
    const std::vector<std::string>& AttributeLists() const { return attributeLists_; }
    bool Empty() const { return values_.empty(); }

    // Appends the expansion of "&name;" (name without "&" and ";") to out:
    // a declared entity, else a predefined one. out is left as it was unless
    // the answer is kExpanded.
    // `paid`: a use inside an included replacement text, whose cost the
    // use that included it paid.
    Result Expand(const std::string& name, std::string& out, bool paid = false);
    // The replacement text of a declared entity used in content, paid for
    // like an expansion (unless paid); null unless the answer is kExpanded.
    // The text lives until the next Declare or Clear.
    Result Include(const std::string& name, bool paid, const std::string*& text);
    // Whether the expansion of a declared entity holds markup ("<").
    bool HoldsMarkup(const std::string& name);
    // Whether the markup of a declared entity's replacement text is
    // balanced: its tags, comments, CDATA sections and instructions end in
    // it, and its elements close in it (XML 1.0 4.3.2).
    bool Balanced(const std::string& name);
    // Called with each "&", character reference or entity reference that
    // an expansion keeps as written, as written ("&", "&#0;", "&name;").
    using KeptReference = std::function<void(std::string_view)>;
    // Expands every entity and character reference of a text (an attribute
    // value) in place; kOverLimit when some reference had to stay as
    // written. Kept as written are also an "&" that begins no reference (a
    // name, then ";"), a character reference to no character XML allows,
    // and a reference to an entity neither declared nor predefined: each is
    // handed to `kept`.
    Result ExpandText(std::string& text, const KeptReference& kept = {});
    // An attribute default of the subset given to an element: copied into
    // each element that omits the attribute, it amplifies as an entity
    // does, and takes its bytes as written and kReferenceCost from the same
    // budget (the references in it pay as they expand). kOverLimit when it
    // does not fit, which spends the rest of the budget.
    Result SpendDefault(std::size_t bytes);

    static bool IsPredefined(const std::string& name, char* character = nullptr);

    // What the document's uses have taken from the budget so far.
    std::size_t Spent() const { return spent_; }

  private:
    void DeclareIn(std::string_view subset, NameMap<std::string>& parameters,
                   std::size_t& budget, int depth);
    // What one use of a declared entity costs: its bytes and kReferenceCost
    // for it and each use inside it, and how many levels of references it
    // takes. Worked out once an entity a document, so that a use costs one
    // look-up whatever its replacement names.
    struct Cost {
        std::size_t units = 0;
        int height = -1;    // -1 while being worked out: a use then is a cycle
        bool over = false;  // past a bound wherever it is used
        bool markup = false;  // its expansion holds a "<"
    };
    // Expansions this short are kept for further uses.
    static constexpr std::size_t kKeptBytes = 4096;

    Result ExpandInto(std::string_view text, std::string& out, const KeptReference& kept);
    // Takes the cost of a use from the budget: kExpanded when it fits.
    Result Spend(const std::string& name);
    // Appends the expansion of a declared or predefined entity.
    void AppendName(const std::string& name, std::string& out);
    // The cost of a declared entity, `level` references below the use that
    // asked; null when the walk reached kMaxDepth levels before it ended.
    const Cost* CostOf(const std::string& name, int level);
    // Appends the expansion of a replacement text whose cost was paid.
    void AppendExpansion(std::string_view text, std::string& out);

    NameMap<std::string> values_;
    NameMap<Cost> costs_;
    NameMap<std::string> kept_;
    NameMap<bool> balanced_;
    std::size_t spent_ = 0;
    std::vector<std::string> attributeLists_;
};

}  // namespace markup::detail
