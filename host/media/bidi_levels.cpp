// Bidirectional levels through ICU's implementation of UAX #9.
#include "bidi_levels.h"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <limits>

namespace host::media::detail {
namespace {

// Whether the text holds a character that can make any of it run right to
// left in a left-to-right paragraph.
bool TurnsRightToLeft(const uint16_t* text, size_t count) {
    for (size_t i = 0; i < count;) {
        UChar32 c = 0;
        U16_NEXT(text, i, count, c);
        switch (u_charDirection(c)) {
            case U_RIGHT_TO_LEFT:
            case U_RIGHT_TO_LEFT_ARABIC:
            case U_RIGHT_TO_LEFT_EMBEDDING:
            case U_RIGHT_TO_LEFT_OVERRIDE:
            case U_RIGHT_TO_LEFT_ISOLATE:
                return true;
            default:
                break;
        }
    }
    return false;
}

}  // namespace

BidiLevels::BidiLevels() : bidi_(ubidi_open()) {}

BidiLevels::~BidiLevels() {
    if (bidi_ != nullptr) ubidi_close(bidi_);
}

void BidiLevels::Resolve(const uint16_t* text, size_t count) {
    levels_.clear();
    if (!TurnsRightToLeft(text, count)) return;
    if (bidi_ == nullptr || count > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return;
    UErrorCode status = U_ZERO_ERROR;
    const auto length = static_cast<int32_t>(count);
    ubidi_setPara(bidi_, reinterpret_cast<const UChar*>(text), length, UBIDI_LTR, nullptr, &status);
    // The levels after rule L1: blanks at the line's end are at the
    // paragraph's level.
    const UBiDiLevel* levels = U_SUCCESS(status) ? ubidi_getLevels(bidi_, &status) : nullptr;
    if (levels != nullptr && U_SUCCESS(status)) levels_.assign(levels, levels + count);
}

std::vector<size_t> VisualOrder(const std::vector<uint8_t>& levels) {
    std::vector<size_t> order(levels.size());
    if (levels.empty()) return order;
    std::vector<int32_t> map(levels.size());
    ubidi_reorderVisual(levels.data(), static_cast<int32_t>(levels.size()), map.data());
    for (size_t v = 0; v < order.size(); ++v) order[v] = static_cast<size_t>(map[v]);
    return order;
}

}  // namespace host::media::detail
