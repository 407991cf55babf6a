// What matching has read of one element and its ancestors: each one's
// name, id and class words, read from the document once however many
// selectors test them, and the class words split once, so that a class
// test compares whole words, not bytes.
//
// Level 0 is the element, level i + 1 the parent of level i; a level is
// reached when the matcher or the sheet's index first climbs to it, and
// each of its facts is read when first asked for. What the document makes
// a read look through (SelectorElements::Cost), and the words and bytes a
// class list is split into, are paid to the work then; the answer itself
// is paid by the test or the step that asks. Siblings are not kept: a
// sibling's parent is its sibling's, a level of the chain.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "markup/style/css_selector_match.h"

namespace markup::style::detail {

class ElementChain {
  public:
    using Handle = SelectorElements::Handle;

    // Forgets what was read; the element is level 0.
    void Start(const SelectorElements& elements, Handle element);

    const SelectorElements& Elements() const { return *elements_; }
    // Whether the document's names compare with their case.
    bool KeepCase() const { return keepCase_; }

    // Whether the level exists, climbing to it now (each parent asked for
    // paid as its reads cost, not as a step); false past the root or when
    // the work cannot pay.
    bool Reach(std::size_t level, MatchWork& work);
    // Whether the level is known to be the root (its parent was asked for
    // and there is none); false when that is not known yet.
    bool KnownRoot(std::size_t level) const { return complete_ && level + 1 == levels_.size(); }
    Handle HandleAt(std::size_t level) const { return levels_[level].handle; }

    // The facts of a reached level, read when first asked for; those that
    // take `work` are false as well when it cannot pay for the reading.
    std::string_view Name(std::size_t level);
    bool ReadId(std::size_t level, MatchWork& work);
    bool HasId(std::size_t level) const { return levels_[level].hasId; }
    std::string_view Id(std::size_t level) const;
    bool ReadClasses(std::size_t level, MatchWork& work);
    std::size_t WordCount(std::size_t level) const { return levels_[level].wordCount; }
    std::string_view Word(std::size_t level, std::size_t word) const;
    // Whether the level's class list holds the word, the words compared
    // paid to `work` (false as well when it cannot pay).
    bool HasClass(std::size_t level, std::string_view word, MatchWork& work);
    // Whether the level has no earlier element sibling.
    bool FirstChild(std::size_t level, MatchWork& work);

    // Room for a value read from the document, reused by every test.
    std::string& Value() { return value_; }

  private:
    enum Known : std::uint8_t { kName = 1, kId = 2, kClasses = 4, kFirstChildAsked = 8, kFirstChild = 16 };
    struct Level {
        Handle handle;
        std::string_view name;
        std::uint32_t id, idLength;  // in text_
        std::uint32_t firstWord, wordCount;
        std::uint8_t known;  // Known bits
        bool hasId;
    };
    // A class word: its place in text_, its length and its first eight
    // bytes, which settle most comparisons without reading the text.
    struct ClassWord {
        std::uint64_t head;
        std::uint32_t at, length;
    };

    const SelectorElements* elements_ = nullptr;
    std::vector<Level> levels_;
    std::vector<ClassWord> words_;
    std::string text_;
    std::string value_;
    // The root was reached: no level past the last.
    bool complete_ = false;
    bool keepCase_ = false;
};

// The first eight bytes of a word, zero-padded, as one number.
std::uint64_t WordHead(std::string_view word);
// The next word of a blank-separated list from `at`, which it moves past
// the word; empty past the last.
std::string_view NextWord(std::string_view list, std::size_t& at);

}  // namespace markup::style::detail
