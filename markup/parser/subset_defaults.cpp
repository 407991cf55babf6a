// Attribute defaults of a document's internal subset.
#include "markup/parser/subset_defaults.h"

namespace markup::detail {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Names of the subset: anything up to a blank or a mark of the grammar.
bool IsNameByte(char c) {
    // Stops at a blank, ">", a parenthesis, a quote or "|"; "#" counts as a name byte, so "#FIXED"
    // or "#REQUIRED" is read as one name.
    return !IsBlank(c) && c != '>' && c != '(' && c != ')' && c != '"' && c != '\'' && c != '|';
}

// A cursor over the declaration after its keyword; every method advances it only past what it
// accepted.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    // A ">" counts as the end, so the declaration's close stops the attribute loop even when more
    // text follows it.
    bool AtEnd() const { return at_ >= text_.size() || text_[at_] == '>'; }
    // Past the end it gives '\0', which matches none of the marks the parser tests.
    char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
    // Skips blanks; whether there were any.
    bool Blanks() {
        const std::size_t from = at_;
        while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
        return at_ > from;
    }
    std::string_view Name() {
        const std::size_t from = at_;
        while (at_ < text_.size() && IsNameByte(text_[at_])) ++at_;
        return text_.substr(from, at_ - from);
    }
    // A parenthesised list of names; false when it does not close.
    bool Group() {
        // Takes the first ")" after the cursor without reading the names inside, so an unclosed
        // group fails however much text follows.
        const std::size_t close = text_.find(')', at_);
        if (Peek() != '(' || close == std::string_view::npos) return false;
        at_ = close + 1;
        return true;
    }
    // A quoted literal's content; false when there is none.
    bool Literal(std::string_view& out) {
        const char quote = Peek();
        if (quote != '"' && quote != '\'') return false;
        // The literal ends at the next byte equal to its opening quote, so 'a"b' yields a"b.
        const std::size_t close = text_.find(quote, at_ + 1);
        if (close == std::string_view::npos) return false;
        out = text_.substr(at_ + 1, close - at_ - 1);
        at_ = close + 1;
        return true;
    }

  private:
    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

void SubsetDefaults::Declare(const std::vector<std::string>& lists) {
    for (const std::string& list : lists) DeclareList(list);
}

void SubsetDefaults::DeclareList(std::string_view declaration) {
    constexpr std::string_view kKeyword = "<!ATTLIST";
    // Anything but an attribute-list declaration is ignored, and the keyword must be followed by a
    // blank.
    if (!declaration.starts_with(kKeyword)) return;
    Reader reader(declaration.substr(kKeyword.size()));
    if (!reader.Blanks()) return;
    const std::string element(reader.Name());
    if (element.empty()) return;
    // A declaration that breaks off keeps the definitions before the break.
    while (true) {
        reader.Blanks();
        if (reader.AtEnd()) return;
        const std::string_view attribute = reader.Name();
        if (attribute.empty() || !reader.Blanks()) return;
        bool cdata = false;
        if (reader.Peek() == '(') {
            if (!reader.Group()) return;
        } else {
            const std::string_view type = reader.Name();
            if (type.empty()) return;
            cdata = type == "CDATA";
            // A NOTATION type needs a blank and then a closed group of names before its default.
            if (type == "NOTATION" && (!reader.Blanks() || !reader.Group())) return;
        }
        if (!reader.Blanks()) return;
        std::string_view value;
        if (reader.Peek() == '#') {
            const std::string_view keyword = reader.Name();
            // These keywords give no default, so parsing goes on to the next attribute; for "x
            // CDATA #IMPLIED y CDATA 'v'" only y gets a default.
            if (keyword == "#REQUIRED" || keyword == "#IMPLIED") continue;
            if (keyword != "#FIXED" || !reader.Blanks()) return;
        }
        if (!reader.Literal(value)) return;
        // Names hold no blank: element and attribute are told apart.
        std::string key = element;
        key += ' ';
        key += attribute;
        // The first definition of an element and attribute pair wins, also across declarations:
        // after "<!ATTLIST a x CDATA 'one'>" and "<!ATTLIST a x CDATA 'two'>", x keeps "one".
        if (!declared_.insert(std::move(key)).second) continue;
        defaults_[element].push_back({std::string(attribute), std::string(value), cdata});
    }
}

const std::vector<SubsetDefaults::Default>* SubsetDefaults::For(std::string_view element) const {
    if (defaults_.empty()) return nullptr;
    const auto found = defaults_.find(element);
    return found != defaults_.end() ? &found->second : nullptr;
}

// Drops leading and trailing spaces and keeps one space of each inner run, so "  a   b " becomes
// "a b"; tabs and line ends are left as they are.
void SubsetDefaults::CollapseSpaces(std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    value.swap(out);
}

}  // namespace markup::detail
