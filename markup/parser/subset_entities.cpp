// Internal-subset entities: reading their declarations, expanding their uses.
#include "markup/parser/subset_entities.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "character_reference.h"

namespace markup::detail {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsNameByte(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == ':' ||
           u == '-' || u == '.' || u >= 0x80;
}

std::size_t SkipBlanks(std::string_view text, std::size_t at) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    return at;
}

std::size_t NameEnd(std::string_view text, std::size_t at) {
    while (at < text.size() && IsNameByte(text[at])) ++at;
    return at;
}

// The end of the markup declaration, comment or instruction that starts at
// `at`; quoted literals, comments and instructions may hold ">".
std::size_t DeclarationEnd(std::string_view text, std::size_t at) {
    if (text.substr(at, 4) == "<!--") {
        const std::size_t close = text.find("-->", at + 4);
        return close == std::string_view::npos ? text.size() : close + 3;
    }
    if (text.substr(at, 2) == "<?") {
        const std::size_t close = text.find("?>", at + 2);
        return close == std::string_view::npos ? text.size() : close + 2;
    }
    char quote = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i + 1;
        }
    }
    return text.size();
}

bool IsDigitOf(char c, bool hex) {
    if (c >= '0' && c <= '9') return true;
    return hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
}

// Where the name or number of a reference whose "&" stands before `at`
// ends: "#" with decimal digits or "#x" with hexadecimal ones, else a
// name. The reference is well formed when its ";" stands there; the scan
// goes no further than a name or number can, so that a run of "&" or "&#"
// costs each character once rather than a search to the end of the text
// for every "&".
std::size_t ReferenceNameEnd(std::string_view text, std::size_t at) {
    if (at >= text.size() || text[at] != '#') return NameEnd(text, at);
    std::size_t i = at + 1;
    const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
    if (hex) ++i;
    while (i < text.size() && IsDigitOf(text[i], hex)) ++i;
    return i;
}

// The name between "&" at `amp` and its ";", or empty when no well-formed
// reference begins there.
std::string_view ReferenceName(std::string_view text, std::size_t amp) {
    const std::size_t end = ReferenceNameEnd(text, amp + 1);
    if (end == amp + 1 || end >= text.size() || text[end] != ';') return {};
    return text.substr(amp + 1, end - amp - 1);
}

// An entity's replacement text: its literal with the character references
// replaced (XML 1.0 4.5); entity references are kept, to be expanded where
// the entity is used. "&#60;" so becomes markup, and "&#38;#60;" a
// reference to "<" in the entity's content.
std::string ReplacementText(std::string_view literal) {
    std::string out;
    out.reserve(literal.size());
    std::size_t at = 0;
    while (at < literal.size()) {
        const std::size_t amp = literal.find("&#", at);
        if (amp == std::string_view::npos) break;
        out.append(literal.substr(at, amp - at));
        const std::string_view name = ReferenceName(literal, amp);
        const long code = name.empty() ? -1 : CharacterCode(name);
        if (code < 0 || !AppendCharacter(code, true, out)) {
            out += '&';
            at = amp + 1;
            continue;
        }
        at = amp + name.size() + 2;
    }
    out.append(literal.substr(std::min(at, literal.size())));
    return out;
}

// Whether markup in a replacement text is complete within it, as XML 1.0
// 4.3.2 asks of an entity used in content: every tag, comment, CDATA
// section and processing instruction ends in it, and its elements close in
// it in the order they opened. References inside it are other entities',
// checked where they are used.
bool MarkupBalanced(std::string_view text) {
    std::vector<std::string_view> open;
    std::size_t at = 0;
    const auto closedBy = [&](std::size_t from, std::string_view mark) {
        const std::size_t close = text.find(mark, from);
        if (close == std::string_view::npos) return false;
        at = close + mark.size();
        return true;
    };
    while ((at = text.find('<', at)) != std::string_view::npos) {
        const std::string_view rest = text.substr(at);
        if (rest.starts_with("<!--")) {
            if (!closedBy(at + 4, "-->")) return false;
        } else if (rest.starts_with("<![CDATA[")) {
            if (!closedBy(at + 9, "]]>")) return false;
        } else if (rest.starts_with("<?")) {
            if (!closedBy(at + 2, "?>")) return false;
        } else if (rest.starts_with("</")) {
            const std::size_t nameEnd = NameEnd(text, at + 2);
            const std::size_t close = SkipBlanks(text, nameEnd);
            if (close >= text.size() || text[close] != '>' || open.empty() ||
                open.back() != text.substr(at + 2, nameEnd - at - 2))
                return false;
            open.pop_back();
            at = close + 1;
        } else {
            // A start tag: its name, then attributes whose quoted values may
            // hold ">".
            const std::size_t nameEnd = NameEnd(text, at + 1);
            if (nameEnd == at + 1) return false;  // "<!DOCTYPE", "< ": no content markup
            std::size_t i = nameEnd;
            char quote = 0;
            for (; i < text.size(); ++i) {
                if (quote) {
                    if (text[i] == quote) quote = 0;
                } else if (text[i] == '"' || text[i] == '\'') {
                    quote = text[i];
                } else if (text[i] == '>' || text[i] == '<') {
                    break;
                }
            }
            if (i >= text.size() || text[i] != '>') return false;
            if (text[i - 1] != '/') open.push_back(text.substr(at + 1, nameEnd - at - 1));
            at = i + 1;
        }
    }
    return open.empty();
}

}  // namespace

void SubsetEntities::Clear() {
    values_.clear();
    attributeLists_.clear();
    costs_.clear();
    kept_.clear();
    balanced_.clear();
    spent_ = 0;
}

bool SubsetEntities::IsPredefined(const std::string& name, char* character) {
    static const struct {
        const char* name;
        char character;
    } kPredefined[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& entry : kPredefined) {
        if (name == entry.name) {
            if (character) *character = entry.character;
            return true;
        }
    }
    return false;
}

void SubsetEntities::Declare(std::string_view subset) {
    NameMap<std::string> parameters;
    std::size_t budget = kMaxExpandedBytes;
    DeclareIn(subset, parameters, budget, 0);
}

void SubsetEntities::DeclareIn(std::string_view subset, NameMap<std::string>& parameters, std::size_t& budget,
                               int depth) {
    std::size_t at = 0;
    while ((at = subset.find_first_of("<%", at)) != std::string_view::npos) {
        if (subset[at] == '%') {
            // A parameter entity's use between declarations stands for its
            // replacement text, read as declarations (XML 1.0, 2.8); one
            // declared outside (never read), unknown, too deep or past the
            // budget stands for nothing.
            const std::size_t nameEnd = NameEnd(subset, at + 1);
            const bool reference = nameEnd > at + 1 && nameEnd < subset.size() && subset[nameEnd] == ';';
            const std::string name(reference ? subset.substr(at + 1, nameEnd - at - 1) : std::string_view());
            at = reference ? nameEnd + 1 : at + 1;
            const auto found = reference ? parameters.find(name) : parameters.end();
            if (found == parameters.end() || depth >= kMaxDepth || found->second.size() > budget) continue;
            budget -= found->second.size();
            const std::string text = found->second;  // the table may grow while it is read
            DeclareIn(text, parameters, budget, depth + 1);
            continue;
        }
        const std::size_t end = DeclarationEnd(subset, at);
        const std::string_view declaration = subset.substr(at, end - at);
        at = end;
        if (declaration.starts_with("<!ATTLIST")) attributeLists_.emplace_back(declaration);
        if (declaration.substr(0, 8) != "<!ENTITY") continue;
        std::size_t i = SkipBlanks(declaration, 8);
        if (i == 8 || i >= declaration.size()) continue;
        const bool parameter = declaration[i] == '%';
        if (parameter) {
            const std::size_t after = SkipBlanks(declaration, i + 1);
            if (after == i + 1) continue;
            i = after;
        }
        const std::size_t nameEnd = NameEnd(declaration, i);
        if (nameEnd == i) continue;
        std::string name(declaration.substr(i, nameEnd - i));
        i = SkipBlanks(declaration, nameEnd);
        // SYSTEM or PUBLIC: an external entity, which is never fetched.
        if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\'')) continue;
        const char quote = declaration[i];
        const std::size_t close = declaration.find(quote, i + 1);
        if (close == std::string_view::npos) continue;
        std::string value = ReplacementText(declaration.substr(i + 1, close - i - 1));
        if (parameter) {
            parameters.emplace(std::move(name), std::move(value));
            continue;
        }
        // A name declared now may be one an earlier use left as written:
        // what was worked out for the entities before no longer holds (a
        // use would otherwise expand a cycle closed by this declaration).
        if (values_.emplace(std::move(name), std::move(value)).second) {
            costs_.clear();
            kept_.clear();
            balanced_.clear();
        }
    }
}

SubsetEntities::Result SubsetEntities::Expand(const std::string& name, std::string& out, bool paid) {
    const Result result = paid ? (Declares(name) || IsPredefined(name) ? Result::kExpanded : Result::kUnknown)
                               : Spend(name);
    if (result == Result::kExpanded) AppendName(name, out);
    return result;
}

SubsetEntities::Result SubsetEntities::Include(const std::string& name, bool paid, const std::string*& text) {
    text = nullptr;
    const auto value = values_.find(name);
    if (value == values_.end()) return Result::kUnknown;
    const Result result = paid ? Result::kExpanded : Spend(name);
    if (result == Result::kExpanded) text = &value->second;
    return result;
}

bool SubsetEntities::HoldsMarkup(const std::string& name) {
    if (values_.count(name) == 0) return false;
    const Cost* cost = CostOf(name, 0);
    return cost != nullptr && cost->markup;
}

bool SubsetEntities::Balanced(const std::string& name) {
    const auto value = values_.find(name);
    if (value == values_.end()) return true;
    const auto known = balanced_.find(name);
    if (known != balanced_.end()) return known->second;
    const bool balanced = MarkupBalanced(value->second);
    balanced_.emplace(name, balanced);
    return balanced;
}

SubsetEntities::Result SubsetEntities::ExpandText(std::string& text, const KeptReference& kept) {
    if (text.find('&') == std::string::npos) return Result::kExpanded;
    std::string out;
    out.reserve(text.size());
    const Result result = ExpandInto(text, out, kept);
    text.swap(out);
    return result;
}

namespace {

// One piece of a replacement or attribute text: plain bytes, a lone "&", a
// character reference or an entity name.
struct Piece {
    enum Kind { kPlain, kAmpersand, kCharacter, kName } kind;
    std::string_view text;  // the bytes, or the whole reference as written
    std::string_view name;  // kCharacter, kName: between "&" and ";"
};

// Calls take(piece) for each piece of text in order.
template <class Take>
void ForEachPiece(std::string_view text, Take&& take) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t amp = text.find('&', at);
        const std::size_t plainEnd = amp == std::string_view::npos ? text.size() : amp;
        if (plainEnd > at) take(Piece{Piece::kPlain, text.substr(at, plainEnd - at), {}});
        if (amp == std::string_view::npos) break;
        const std::string_view name = ReferenceName(text, amp);
        if (name.empty()) {
            take(Piece{Piece::kAmpersand, text.substr(amp, 1), {}});
            at = amp + 1;
            continue;
        }
        const Piece::Kind kind = name[0] == '#' ? Piece::kCharacter : Piece::kName;
        take(Piece{kind, text.substr(amp, name.size() + 2), name});
        at = amp + name.size() + 2;
    }
}

// Appends a piece that names no entity (plain bytes, a lone "&", a character
// reference: the character, or as written when it names none); false for a
// name, which the caller expands. `asWritten`, when given, is set for a "&"
// or reference appended as written.
bool AppendLiteral(const Piece& piece, std::string& out, bool* asWritten = nullptr) {
    if (piece.kind == Piece::kName) return false;
    const long code = piece.kind == Piece::kCharacter ? CharacterCode(piece.name) : -1;
    // These are XML texts: a character is its UTF-8.
    if (!AppendCharacter(code, true, out)) {
        out.append(piece.text);
        if (asWritten != nullptr) *asWritten = piece.kind != Piece::kPlain;
    }
    return true;
}

}  // namespace

const SubsetEntities::Cost* SubsetEntities::CostOf(const std::string& name, int level) {
    if (const auto found = costs_.find(name); found != costs_.end()) return &found->second;
    if (level > kMaxDepth) return nullptr;
    const std::string& value = values_.find(name)->second;
    // Marked as being worked out; the entry stays where it is while the
    // table grows (its elements do not move).
    Cost& entry = costs_.emplace(name, Cost{}).first->second;
    Cost cost;
    cost.units = kReferenceCost;
    int deepest = 0;
    bool cut = false;
    ForEachPiece(value, [&](const Piece& piece) {
        if (cut || cost.over) return;
        if (piece.kind == Piece::kPlain) {
            cost.units += piece.text.size();
            if (piece.text.find('<') != std::string_view::npos) cost.markup = true;
        }
        if (piece.kind == Piece::kName) {
            const std::string inner(piece.name);
            if (IsPredefined(inner)) {
                ++cost.units;
            } else if (values_.count(inner) != 0) {
                const Cost* used = CostOf(inner, level + 1);
                if (used == nullptr) {
                    cut = true;
                } else if (used->over || used->height < 0) {
                    cost.over = true;  // past a bound, or a cycle
                    if (used->units > kMaxExpandedBytes) cost.units = used->units;  // past the budget
                } else {
                    cost.units += used->units;
                    cost.markup = cost.markup || used->markup;
                    deepest = std::max(deepest, used->height);
                }
            }
        }
        if (cost.units > kMaxExpandedBytes) cost.over = true;
    });
    cost.height = deepest + 1;
    if (cost.height > kMaxDepth) cost.over = true;
    if (cut && level > 0) {
        // Deeper than the bound below the use that asked, which says nothing
        // of this entity's own depth: worked out again when it is used.
        costs_.erase(name);
        return nullptr;
    }
    if (cut) cost.over = true;  // asked for at the top: deeper than the bound
    entry = cost;
    return &entry;
}

void SubsetEntities::AppendExpansion(std::string_view text, std::string& out) {
    ForEachPiece(text, [&](const Piece& piece) {
        if (AppendLiteral(piece, out)) return;
        const std::string inner(piece.name);
        char predefined = 0;
        if (IsPredefined(inner, &predefined)) {
            out += predefined;
        } else if (const auto kept = kept_.find(inner); kept != kept_.end()) {
            out.append(kept->second);
        } else if (const auto value = values_.find(inner); value != values_.end()) {
            const std::size_t mark = out.size();
            AppendExpansion(value->second, out);
            if (out.size() - mark <= kKeptBytes) kept_.emplace(inner, out.substr(mark));
        } else {
            out.append(piece.text);  // unknown: as written
        }
    });
}

void SubsetEntities::AppendName(const std::string& name, std::string& out) {
    char predefined = 0;
    if (IsPredefined(name, &predefined)) {
        out += predefined;
    } else {
        AppendExpansion(values_.find(name)->second, out);
    }
}

SubsetEntities::Result SubsetEntities::Spend(const std::string& name) {
    // The predefined five cannot be redeclared to anything else in XML.
    if (IsPredefined(name)) {
        if (spent_ + 1 > kMaxExpandedBytes) return Result::kOverLimit;
        ++spent_;
        return Result::kExpanded;
    }
    if (values_.count(name) == 0) return Result::kUnknown;
    const Cost* cost = CostOf(name, 0);
    if (cost == nullptr || cost->height > kMaxDepth) return Result::kOverLimit;
    if (cost->over && cost->units <= kMaxExpandedBytes) return Result::kOverLimit;  // a cycle or too deep
    if (spent_ + cost->units > kMaxExpandedBytes) {
        spent_ = kMaxExpandedBytes;  // a use past the budget spends the rest of it
        return Result::kOverLimit;
    }
    spent_ += cost->units;
    return Result::kExpanded;
}

SubsetEntities::Result SubsetEntities::SpendDefault(std::size_t bytes) {
    const std::size_t units = bytes + kReferenceCost;
    if (units > kMaxExpandedBytes - spent_) {
        spent_ = kMaxExpandedBytes;
        return Result::kOverLimit;
    }
    spent_ += units;
    return Result::kExpanded;
}

// The document's own text: its bytes are bounded by the document's size and
// are not charged; each reference is expanded whole or kept as written.
SubsetEntities::Result SubsetEntities::ExpandInto(std::string_view text, std::string& out,
                                                  const KeptReference& kept) {
    Result result = Result::kExpanded;
    ForEachPiece(text, [&](const Piece& piece) {
        bool asWritten = false;
        if (!AppendLiteral(piece, out, &asWritten)) {
            const Result named = Expand(std::string(piece.name), out);
            if (named == Result::kOverLimit) result = named;
            asWritten = named != Result::kExpanded;
            if (asWritten) out.append(piece.text);
        }
        if (asWritten && kept) kept(piece.text);
    });
    return result;
}

}  // namespace markup::detail
