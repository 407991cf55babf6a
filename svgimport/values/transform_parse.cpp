// Transform lists: each keyword with its bracketed numbers, multiplied into
// the result in written order. The numbers are read as path data reads
// them: a sign, or a second decimal point, ends one number and starts the
// next. The text is read in place, without allocating: every element's
// transform passes through here.
#include <cmath>

#include "svgimport/values.h"

namespace SVG {
namespace {

// The most numbers a transform takes (matrix).
constexpr int kMostNumbers = 6;

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
    return text;
}

class ListReader {
  public:
    explicit ListReader(std::string_view text) : text_(text) {}

    void SkipWhiteSpace() {
        while (at_ < text_.size() && IsWhiteSpace(text_[at_])) ++at_;
    }

    // White space with at most one comma in it.
    void SkipCommaWhiteSpace() {
        SkipWhiteSpace();
        if (Take(',')) SkipWhiteSpace();
    }

    bool Take(char c) {
        if (at_ >= text_.size() || text_[at_] != c) return false;
        ++at_;
        return true;
    }

    bool AtEnd() const { return at_ >= text_.size(); }

    std::string_view Keyword() {
        const size_t start = at_;
        while (at_ < text_.size() && IsLetter(text_[at_])) ++at_;
        return text_.substr(start, at_ - start);
    }

    // "(" numbers ")": false when the brackets or a number are missing, or
    // there are more than kMostNumbers. The numbers' values are read only
    // when `numbers` is given.
    bool Numbers(double* numbers, int* count) {
        *count = 0;
        SkipWhiteSpace();
        if (!Take('(')) return false;
        SkipWhiteSpace();
        if (Take(')')) return true;
        while (true) {
            if (*count == kMostNumbers) return false;
            const size_t span = ScanNumber(text_.substr(at_), numbers != nullptr ? &numbers[*count] : nullptr);
            if (span == 0) return false;
            at_ += span;
            ++*count;
            SkipWhiteSpace();
            if (Take(')')) return true;
            // A comma must have a number after it; without one the next
            // number may follow right on (a sign or a point starts it).
            if (Take(',')) SkipWhiteSpace();
        }
    }

  private:
    std::string_view text_;
    size_t at_ = 0;
};

// Whether the keyword names a transform that takes `count` numbers.
bool Takes(std::string_view keyword, int count) {
    if (keyword == "matrix") return count == 6;
    if (keyword == "translate" || keyword == "scale") return count == 1 || count == 2;
    if (keyword == "rotate") return count == 1 || count == 3;
    if (keyword == "skewX" || keyword == "skewY") return count == 1;
    return false;
}

// The transform of a keyword with a count of numbers it takes.
WMatrix TransformOf(std::string_view keyword, const double* n, int count) {
    if (keyword == "matrix") return WMatrix(n[0], n[1], n[2], n[3], n[4], n[5]);
    if (keyword == "translate") return WMatrix(1, 0, 0, 1, n[0], count == 2 ? n[1] : 0);
    if (keyword == "scale") return WMatrix(n[0], 0, 0, count == 2 ? n[1] : n[0], 0, 0);
    if (keyword == "rotate") {
        const double angle = n[0] * kRadiansPerDegree;
        const double cs = std::cos(angle), sn = std::sin(angle);
        WMatrix rotation(cs, sn, -sn, cs, 0, 0);
        if (count == 1) return rotation;
        // About (cx, cy): translate(cx, cy) rotate(angle) translate(-cx, -cy).
        WMatrix about(1, 0, 0, 1, n[1], n[2]);
        about.Multiply(rotation);
        about.Multiply(1, 0, 0, 1, -n[1], -n[2]);
        return about;
    }
    if (keyword == "skewX") return WMatrix(1, 0, std::tan(n[0] * kRadiansPerDegree), 1, 0, 0);
    return WMatrix(1, std::tan(n[0] * kRadiansPerDegree), 0, 1, 0, 0);  // skewY
}

// Reads the list; its product goes into `result` when that is given.
bool ReadList(std::string_view text, WMatrix* result) {
    // CSS's "none", the value SVG 2 lets the attribute take, is no transform.
    if (Trimmed(text) == "none") return true;
    ListReader reader(text);
    reader.SkipWhiteSpace();
    while (!reader.AtEnd()) {
        const std::string_view keyword = reader.Keyword();
        double numbers[kMostNumbers];
        int count = 0;
        if (keyword.empty() || !reader.Numbers(result != nullptr ? numbers : nullptr, &count)) return false;
        if (!Takes(keyword, count)) return false;
        if (result != nullptr) result->Multiply(TransformOf(keyword, numbers, count));
        // Transforms follow one another with or without white space and
        // one comma between them; a last comma is let pass, as renderers
        // let it.
        reader.SkipCommaWhiteSpace();
    }
    return true;
}

}  // namespace

std::optional<WMatrix> ReadTransformList(std::string_view text) {
    WMatrix result;
    if (!ReadList(text, &result)) return std::nullopt;
    return result;
}

bool TransformListReads(std::string_view text) {
    return ReadList(text, nullptr);
}

WMatrix ParseTransform(std::string_view text) {
    return ReadTransformList(text).value_or(WMatrix());
}

}  // namespace SVG
