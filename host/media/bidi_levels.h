// The direction of each stretch of a text run: the embedding levels the
// Unicode bidirectional algorithm (UAX #9, by ICU) gives its characters in
// a left-to-right paragraph, as a renderer resolves a line of SVG text
// (`direction: ltr`), and the visual order of stretches of given levels.
#ifndef HOST_MEDIA_BIDI_LEVELS_H
#define HOST_MEDIA_BIDI_LEVELS_H

#include <cstddef>
#include <cstdint>
#include <vector>

struct UBiDi;

namespace host::media::detail {

class BidiLevels {
  public:
    BidiLevels();
    ~BidiLevels();
    BidiLevels(const BidiLevels&) = delete;
    BidiLevels& operator=(const BidiLevels&) = delete;

    // Resolves the levels of the UTF-16 text (rules up to L1). A text with
    // no right-to-left character (nor an embedding or override that starts
    // one) is level 0 throughout, found without the algorithm; so is one
    // the algorithm fails on.
    void Resolve(const uint16_t* text, size_t count);
    // The level of the code at `i` of the text last resolved: odd levels
    // run right to left.
    uint8_t At(size_t i) const { return levels_.empty() ? 0 : levels_[i]; }

  private:
    UBiDi* bidi_ = nullptr;
    std::vector<uint8_t> levels_;  // empty: all 0
};

// The order, left to right, in which stretches of the given levels in
// logical order are shown (rule L2): the stretches' indexes.
std::vector<size_t> VisualOrder(const std::vector<uint8_t>& levels);

}  // namespace host::media::detail

#endif  // HOST_MEDIA_BIDI_LEVELS_H
