// The selector reader: a rule's prelude text into steps and conditions,
// with its specificity, normalised text and index key.
#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "css_name_characters.h"
#include "markup/style/css_selector_match.h"

namespace markup::style {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The ASCII name characters; those beyond it are detail::NonAsciiNameLength's.
bool IsNameStart(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '\\';
}

bool IsNameChar(unsigned char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-';
}

class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool AtEnd() const { return at_ >= text_.size(); }
    char Peek(std::size_t ahead = 0) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0'; }
    std::string_view Slice(std::size_t n) const { return text_.substr(std::min(at_, text_.size()), n); }
    void Skip(std::size_t n = 1) { at_ = std::min(text_.size(), at_ + n); }
    bool SkipBlanks() {
        const std::size_t from = at_;
        while (!AtEnd() && IsBlank(Peek())) ++at_;
        return at_ != from;
    }

    // The bytes of the name character here (a backslash counts as one, its
    // escape follows), 0 where none is. A backslash at the end or before a
    // line break starts no escape (CSS 2.1), so it is none.
    std::size_t NameCharHere(bool start) const {
        if (AtEnd()) return 0;
        const auto c = static_cast<unsigned char>(Peek());
        if (c >= 0x80) return detail::NonAsciiNameLength(text_, at_);
        if (c == '\\') {
            const char next = Peek(1);
            return at_ + 1 < text_.size() && next != '\n' && next != '\r' && next != '\f' ? 1 : 0;
        }
        return (start ? IsNameStart(c) : IsNameChar(c)) ? 1 : 0;
    }

    // Appends the name characters from here on, their escapes read.
    void NameChars(std::string& out) {
        for (std::size_t n = NameCharHere(false); n > 0; n = NameCharHere(false)) {
            if (Peek() == '\\') {
                at_ = detail::ReadEscape(text_, at_, out);
            } else {
                out.append(Slice(n));
                Skip(n);
            }
        }
    }

    // An identifier (a leading "-" allowed); false when none starts here.
    bool Identifier(std::string& out) {
        out.clear();
        std::size_t start = at_;
        if (Peek() == '-') Skip();
        if (NameCharHere(true) == 0) {
            at_ = start;
            return false;
        }
        if (text_[start] == '-') out += '-';
        NameChars(out);
        return true;
    }

    // A quoted string without its quotes; false when unterminated.
    bool Quoted(std::string& out) {
        const char quote = Peek();
        Skip();
        out.clear();
        while (!AtEnd() && Peek() != quote) {
            if (Peek() == '\n' || Peek() == '\r') return false;
            if (Peek() == '\\') {
                at_ = detail::ReadEscape(text_, at_, out);
                continue;
            }
            out += Peek();
            Skip();
        }
        if (AtEnd()) return false;
        Skip();
        return true;
    }

    // Past a functional pseudo-class's arguments, to its ")".
    bool SkipArguments() {
        int depth = 1;
        while (!AtEnd()) {
            const char c = Peek();
            if (c == '"' || c == '\'') {
                std::string ignored;
                if (!Quoted(ignored)) return false;
                continue;
            }
            Skip();
            if (c == '(') ++depth;
            if (c == ')' && --depth == 0) return true;
        }
        return false;
    }

  private:
    std::string_view text_;
    std::size_t at_ = 0;
};

constexpr std::size_t kMaxSteps = 256;

struct Counts {
    std::uint32_t ids = 0, classes = 0, types = 0;
};

bool ReadAttribute(Reader& r, SelectorCondition& out) {
    r.Skip();  // "["
    r.SkipBlanks();
    std::string name;
    // A namespace prefix ("ns|a", "*|a", "|a") is read past: names are
    // compared without namespaces.
    if (r.Peek() == '*' && r.Peek(1) == '|') r.Skip(2);
    if (r.Peek() == '|') r.Skip();
    if (!r.Identifier(name)) return false;
    if (r.Peek() == '|' && r.Peek(1) != '=') {
        r.Skip();
        if (!r.Identifier(name)) return false;
    }
    r.SkipBlanks();
    out.name = name;
    if (r.Peek() == ']') {
        r.Skip();
        out.test = SelectorTest::kAttrExists;
        return true;
    }
    const char op = r.Peek();
    switch (op) {
        case '=': out.test = SelectorTest::kAttrEquals; break;
        case '~': out.test = SelectorTest::kAttrIncludes; break;
        case '|': out.test = SelectorTest::kAttrDashMatch; break;
        case '^': out.test = SelectorTest::kAttrPrefix; break;
        case '$': out.test = SelectorTest::kAttrSuffix; break;
        case '*': out.test = SelectorTest::kAttrSubstring; break;
        default: return false;
    }
    r.Skip();
    if (op != '=') {
        if (r.Peek() != '=') return false;
        r.Skip();
    }
    r.SkipBlanks();
    if (r.Peek() == '"' || r.Peek() == '\'') {
        if (!r.Quoted(out.value)) return false;
    } else if (!r.Identifier(out.value)) {
        return false;
    }
    r.SkipBlanks();
    if (r.Peek() != ']') return false;
    r.Skip();
    return true;
}

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Whether CSS 2.1 and Selectors level 3 know the pseudo-class or
// pseudo-element, written with arguments or without as it is defined: a
// selector naming another is invalid, and so is the whole rule it is in.
bool KnownPseudo(std::string_view folded, bool element, bool function) {
    if (IsOneOf(folded, {"first-line", "first-letter", "before", "after"})) return !function;
    if (element) return false;
    if (function)
        return IsOneOf(folded,
                       {"lang", "not", "nth-child", "nth-last-child", "nth-of-type", "nth-last-of-type"});
    return IsOneOf(folded, {"first-child", "link", "visited", "hover", "active", "focus", "root",
                            "last-child", "first-of-type", "last-of-type", "only-child", "only-of-type",
                            "empty", "target", "enabled", "disabled", "checked"});
}

bool ReadPseudo(Reader& r, SelectorStep& step, Counts& counts) {
    r.Skip();  // ":"
    const bool element = r.Peek() == ':';
    if (element) r.Skip();
    std::string name;
    if (!r.Identifier(name)) return false;
    const std::string folded = FoldedName(name);
    const bool function = r.Peek() == '(';
    if (function) {
        r.Skip();
        if (!r.SkipArguments()) return false;
    }
    if (!KnownPseudo(folded, element, function)) return false;
    // The old single-colon pseudo-elements count as elements too.
    const bool isElement = element || folded == "first-line" || folded == "first-letter" || folded == "before" ||
                           folded == "after";
    SelectorCondition condition{SelectorTest::kNever, folded, {}};
    if (!element && folded == "first-child") condition.test = SelectorTest::kFirstChild;
    if (!element && folded == "root") condition.test = SelectorTest::kRoot;
    (isElement ? counts.types : counts.classes) += 1;
    step.conditions.push_back(std::move(condition));
    return true;
}

// One sequence of simple selectors; false when nothing or something
// invalid is there.
bool ReadStep(Reader& r, SelectorStep& step, Counts& counts) {
    bool any = false;
    std::string name;
    if (r.Peek() == '*' || r.Peek() == '|' || r.Identifier(name)) {
        bool universal = name.empty();
        if (universal && r.Peek() == '*') r.Skip();
        // "ns|type", "*|type", "|type": the prefix is read past.
        if (r.Peek() == '|' && r.Peek(1) != '=') {
            r.Skip();
            if (r.Peek() == '*') {
                r.Skip();
                universal = true;
                name.clear();
            } else if (r.Identifier(name)) {
                universal = false;
            } else {
                return false;
            }
        }
        // The name as written: whether its case counts is the document's.
        if (!universal) {
            step.conditions.push_back({SelectorTest::kType, name, {}});
            ++counts.types;
        }
        any = true;
    }
    for (;;) {
        const char c = r.Peek();
        if (c == '#') {
            r.Skip();
            std::string id;
            // An id is a name: it may start with a digit.
            r.NameChars(id);
            if (id.empty()) return false;
            step.conditions.push_back({SelectorTest::kId, id, {}});
            ++counts.ids;
        } else if (c == '.') {
            r.Skip();
            std::string word;
            if (!r.Identifier(word)) return false;
            step.conditions.push_back({SelectorTest::kClass, word, {}});
            ++counts.classes;
        } else if (c == '[') {
            SelectorCondition condition{};
            if (!ReadAttribute(r, condition)) return false;
            step.conditions.push_back(std::move(condition));
            ++counts.classes;
        } else if (c == ':') {
            if (!ReadPseudo(r, step, counts)) return false;
        } else {
            break;
        }
        any = true;
    }
    return any;
}

std::string ConditionText(const SelectorCondition& c) {
    switch (c.test) {
        case SelectorTest::kType: return c.name;
        case SelectorTest::kClass: return "." + c.name;
        case SelectorTest::kId: return "#" + c.name;
        case SelectorTest::kAttrExists: return "[" + c.name + "]";
        case SelectorTest::kFirstChild: return ":first-child";
        case SelectorTest::kRoot: return ":root";
        case SelectorTest::kNever: return ":" + c.name;
        default: break;
    }
    static constexpr const char* kOps[] = {"=", "~=", "|=", "^=", "$=", "*="};
    const auto op = static_cast<std::size_t>(c.test) - static_cast<std::size_t>(SelectorTest::kAttrEquals);
    return "[" + c.name + kOps[op] + "\"" + c.value + "\"]";
}

std::uint32_t Held(std::uint32_t count) {
    return count < 999 ? count : 999;
}

void Finish(ParsedSelector& out, const Counts& counts) {
    out.specificity = Held(counts.ids) * 1000000u + Held(counts.classes) * 1000u + Held(counts.types);
    out.text.clear();
    for (const SelectorStep& step : out.steps) {
        if (!out.text.empty()) {
            out.text += step.combinator == ' ' ? std::string(" ") : std::string(" ") + step.combinator + " ";
        }
        if (step.conditions.empty()) out.text += '*';
        for (const SelectorCondition& c : step.conditions) out.text += ConditionText(c);
    }
    out.ancestorKeys.clear();
    bool ancestor = true;
    for (std::size_t i = out.steps.size(); i-- > 1;) {
        ancestor = ancestor && (out.steps[i].combinator == ' ' || out.steps[i].combinator == '>');
        if (!ancestor) break;
        for (const SelectorCondition& c : out.steps[i - 1].conditions) {
            if (c.test == SelectorTest::kId) out.ancestorKeys.push_back(AncestorKey('#', c.name));
            if (c.test == SelectorTest::kClass) out.ancestorKeys.push_back(AncestorKey('.', c.name));
            if (c.test == SelectorTest::kType) out.ancestorKeys.push_back(AncestorKey(' ', c.name));
        }
    }
    out.keyKind = SelectorKeyKind::kUniversal;
    out.key.clear();
    const SelectorStep& last = out.steps.back();
    const SelectorCondition* found[3] = {nullptr, nullptr, nullptr};
    // "[id=x]" and "[class~=x]" select what "#x" and ".x" do ("[ID=x]" only
    // where names compare without case: it goes by the matcher).
    for (const SelectorCondition& c : last.conditions) {
        const bool id = c.test == SelectorTest::kId ||
                        (c.test == SelectorTest::kAttrEquals && c.name == "id" && !c.value.empty());
        const bool word = c.test == SelectorTest::kClass ||
                          (c.test == SelectorTest::kAttrIncludes && c.name == "class" && !c.value.empty() &&
                           c.value.find_first_of(" \t\n\r\f") == std::string::npos);
        if (id && !found[0]) found[0] = &c;
        if (word && !found[1]) found[1] = &c;
        if (c.test == SelectorTest::kType && !found[2]) found[2] = &c;
    }
    static constexpr SelectorKeyKind kKinds[] = {SelectorKeyKind::kId, SelectorKeyKind::kClass, SelectorKeyKind::kType};
    for (int i = 0; i < 3; ++i) {
        if (found[i]) {
            out.keyKind = kKinds[i];
            // Types are filed folded: the matcher compares their case.
            out.key = found[i]->test == SelectorTest::kType ? FoldedName(found[i]->name)
                      : found[i]->test == SelectorTest::kId || found[i]->test == SelectorTest::kClass
                          ? found[i]->name
                          : found[i]->value;
            break;
        }
    }
}

}  // namespace

std::uint64_t AncestorKey(char kind, std::string_view name) {
    // FNV-1a over the kind and the name. Its seed is fixed: what a try
    // costs the budget depends on the filter's answer, and where the budget
    // stops must not change from run to run. Names chosen to pass the filter
    // cost no more than selectors that pass it: their tests, each paid.
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&](unsigned char c) { hash = (hash ^ c) * 1099511628211ull; };
    mix(static_cast<unsigned char>(kind));
    for (char c : name) mix(static_cast<unsigned char>(kind == ' ' && c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    return hash;
}

bool ParsedSelector::Never() const {
    for (const SelectorStep& step : steps) {
        for (const SelectorCondition& c : step.conditions) {
            if (c.test == SelectorTest::kNever) return true;
        }
    }
    return false;
}

std::string FoldedName(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool ParseSelector(std::string_view text, ParsedSelector& out) {
    out = ParsedSelector();
    Reader r(text);
    Counts counts;
    r.SkipBlanks();
    char combinator = 0;
    for (;;) {
        // Matching recurses once a step: a selector is held to a length
        // that no style sheet reaches.
        if (out.steps.size() >= kMaxSteps) return false;
        SelectorStep step;
        step.combinator = combinator;
        if (!ReadStep(r, step, counts)) return false;
        out.steps.push_back(std::move(step));
        const bool blank = r.SkipBlanks();
        if (r.AtEnd()) break;
        const char c = r.Peek();
        if (c == '>' || c == '+' || c == '~') {
            combinator = c;
            r.Skip();
            r.SkipBlanks();
        } else if (blank) {
            combinator = ' ';
        } else {
            return false;
        }
    }
    Finish(out, counts);
    return true;
}

std::vector<std::string_view> SplitSelectorGroup(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    int brackets = 0, parens = 0;
    char quote = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : ',';
        if (quote) {
            if (c == '\\') {
                ++i;
            } else if (c == quote) {
                quote = 0;
            }
            if (i < text.size()) continue;
        }
        if (c == '\\' && i < text.size()) {
            ++i;
            continue;
        }
        if (c == '"' || c == '\'') quote = c;
        if (c == '[') ++brackets;
        if (c == ']') --brackets;
        if (c == '(') ++parens;
        if (c == ')') --parens;
        if (c == ',' && (i == text.size() || (brackets <= 0 && parens <= 0 && !quote))) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

bool ParseSelectorGroup(std::string_view text, std::vector<ParsedSelector>& out) {
    out.clear();
    for (const std::string_view part : SplitSelectorGroup(text)) {
        ParsedSelector selector;
        if (!ParseSelector(part, selector)) {
            out.clear();
            return false;
        }
        out.push_back(std::move(selector));
    }
    return !out.empty();
}

}  // namespace markup::style
