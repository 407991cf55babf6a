// ElementChain: the element and its ancestors as matching reads them.
#include "css_element_chain.h"

#include <cstring>

namespace markup::style::detail {

namespace {

// The c <= ' ' test turns away most characters with a single comparison.
bool IsBlank(char c) {
    return c <= ' ' && (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f');
}

// Splitting a class list costs a unit for this many of its bytes and for
// this many of its words; a class test a unit for this many words
// compared, and this many bytes of those compared whole.
constexpr std::uint64_t kSplitBytesPerUnit = 16;
constexpr std::uint64_t kSplitWordsPerUnit = 4;
constexpr std::uint64_t kWordsPerUnit = 16;
constexpr std::uint64_t kComparedBytesPerUnit = 64;

}  // namespace

// Skips blanks, then reads to the next blank, leaving at just after the word; at the end of the
// list it returns an empty word.
std::string_view NextWord(std::string_view list, std::size_t& at) {
    while (at < list.size() && IsBlank(list[at])) ++at;
    const std::size_t start = at;
    while (at < list.size() && !IsBlank(list[at])) ++at;
    return list.substr(start, at - start);
}

// Takes up to the first 8 bytes and leaves the rest zero, so two words of equal length up to 8
// bytes are equal exactly when their heads are.
std::uint64_t WordHead(std::string_view word) {
    std::uint64_t head = 0;
    std::memcpy(&head, word.data(), word.size() < 8 ? word.size() : 8);
    return head;
}

void ElementChain::Start(const SelectorElements& elements, Handle element) {
    elements_ = &elements;
    levels_.clear();
    words_.clear();
    text_.clear();
    complete_ = false;
    keepCase_ = elements.NamesKeepCase();
    // Level 0 is the element itself; its ancestors are added only as Reach asks for them.
    levels_.push_back(Level{element, {}, 0, 0, 0, 0, 0, false});
}

// Walks up parent by parent, paying for each read; it returns false when the budget runs out or
// the root has been passed, and complete_ keeps a walk past the root from asking again.
bool ElementChain::Reach(std::size_t level, MatchWork& work) {
    while (levels_.size() <= level) {
        if (complete_) return false;
        const Handle parent = elements_->Parent(levels_.back().handle);
        if (!work.PayReads(*elements_)) return false;
        if (!parent) {
            complete_ = true;
            return false;
        }
        levels_.push_back(Level{parent, {}, 0, 0, 0, 0, 0, false});
    }
    return true;
}

std::string_view ElementChain::Name(std::size_t level) {
    Level& l = levels_[level];
    // A name is read once and cached, with no charge.
    if (!(l.known & kName)) {
        l.name = elements_->Name(l.handle);
        l.known |= kName;
    }
    return l.name;
}

bool ElementChain::ReadId(std::size_t level, MatchWork& work) {
    if (levels_[level].known & kId) return true;
    const bool has = elements_->Id(levels_[level].handle, value_);
    Level& l = levels_[level];
    l.known |= kId;
    if (has) {
        l.hasId = true;
        // The id is stored as an offset and length into text_ rather than as a view, since later
        // appends may move text_'s buffer.
        l.id = static_cast<std::uint32_t>(text_.size());
        l.idLength = static_cast<std::uint32_t>(value_.size());
        text_ += value_;
    }
    return work.PayReads(*elements_);
}

bool ElementChain::ReadClasses(std::size_t level, MatchWork& work) {
    if (levels_[level].known & kClasses) return true;
    const auto first = static_cast<std::uint32_t>(words_.size());
    std::uint64_t bytes = 0;
    if (elements_->Classes(levels_[level].handle, value_)) {
        const auto base = static_cast<std::uint32_t>(text_.size());
        text_ += value_;
        const std::string_view list(value_);
        bytes = list.size();
        std::size_t at = 0;
        for (std::string_view word = NextWord(list, at); !word.empty(); word = NextWord(list, at)) {
            const auto start = static_cast<std::uint32_t>(at - word.size());
            words_.push_back(ClassWord{WordHead(word), base + start, static_cast<std::uint32_t>(word.size())});
        }
    }
    Level& l = levels_[level];
    l.known |= kClasses;
    l.firstWord = first;
    l.wordCount = static_cast<std::uint32_t>(words_.size()) - first;
    // For example, a 40-byte list of 5 words costs 40/16 + 5/4 = 2 + 1 = 3 units.
    return work.PayReads(*elements_) &&
           work.Pay(bytes / kSplitBytesPerUnit + l.wordCount / kSplitWordsPerUnit);
}

std::string_view ElementChain::Id(std::size_t level) const {
    const Level& l = levels_[level];
    return std::string_view(text_).substr(l.id, l.idLength);
}

std::string_view ElementChain::Word(std::size_t level, std::size_t word) const {
    const ClassWord& w = words_[levels_[level].firstWord + word];
    return std::string_view(text_).substr(w.at, w.length);
}

bool ElementChain::HasClass(std::size_t level, std::string_view word, MatchWork& work) {
    if (!ReadClasses(level, work) || word.empty()) return false;
    const Level& l = levels_[level];
    const std::uint64_t head = WordHead(word);
    const ClassWord* const first = words_.data() + l.firstWord;
    const ClassWord* const end = first + l.wordCount;
    // Words of the same length and first bytes are compared whole.
    std::uint64_t compared = 0;
    const ClassWord* w = first;
    for (; w != end; ++w) {
        if (w->head != head || w->length != word.size()) continue;
        // For words of up to 8 bytes, equal length and equal head already prove a match.
        if (word.size() <= 8) break;
        compared += word.size();
        // The first 8 bytes are already known to be equal from the heads, so only the rest is
        // compared.
        if (std::memcmp(text_.data() + w->at + 8, word.data() + 8, word.size() - 8) == 0) break;
    }
    const bool found = w != end;
    const auto words = static_cast<std::uint64_t>(w - first) + (found ? 1 : 0);
    // The cost counts the words scanned, up to and including the match; when the budget fails, the
    // result is false even if the word was found.
    return work.Pay(words / kWordsPerUnit + compared / kComparedBytesPerUnit) && found;
}

bool ElementChain::FirstChild(std::size_t level, MatchWork& work) {
    // The answer is cached in the known bits, so only the first question is paid for.
    if (!(levels_[level].known & kFirstChildAsked)) {
        const bool first = elements_->PreviousSibling(levels_[level].handle) == nullptr;
        levels_[level].known |= kFirstChildAsked | (first ? kFirstChild : 0);
        if (!work.PayReads(*elements_)) return false;
    }
    return (levels_[level].known & kFirstChild) != 0;
}

}  // namespace markup::style::detail
