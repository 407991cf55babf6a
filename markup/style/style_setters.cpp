// StyleProperties' setters: the only writers of the value record.
#include <cmath>

#include "markup/style/css_ids.h"
#include "markup/style/style_properties.h"
#include "markup/url_mapper.h"
#include "style_values.h"
#include "truncate_to_int32.h"

namespace markup::style {

namespace {

// Word properties are the only ones stored in the words slots; SetWord drops any other id
// silently. The ranges accept every id that lies numerically between their two ends.
bool IsWordId(std::uint32_t id) {
    return id == kPropColor || id == kPropBackgroundColor || id == kPropVerticalAlign ||
           id == kPropTextIndent || id == kPropLineHeight ||
           (id >= kPropBorderTopWidth && id <= kPropBorderLeftWidth) ||
           (id >= kPropBorderLeftColor && id <= kPropBorderBottomColor) || id == kPropFloodColor ||
           id == kPropLightingColor;
}

// Ids accepted by SetIntLength. Font size also qualifies, and for it the setter additionally
// updates the font size kept in the record.
bool IsIntLengthId(std::uint32_t id) {
    return id == kPropFontSize || (id >= kPropMarginTop && id <= kPropMarginLeft) ||
           (id >= kPropPaddingTop && id <= kPropPaddingLeft) || (id >= kPropWidth && id <= kPropLeft) ||
           id == kPropBackgroundPositionX || id == kPropBackgroundPositionY;
}

// Ids accepted by SetLength, stored as a double with a two-bit unit. Any id missing from this list
// is ignored by that setter.
bool IsLengthId(std::uint32_t id) {
    return id == kPropFontSizeAdjust || id == kPropWordSpacing || id == kPropLetterSpacing ||
           id == kPropGlyphOrientationVertical || id == kPropGlyphOrientationHorizontal ||
           id == kPropBaselineShift || id == kPropFillOpacity || id == kPropStrokeWidth ||
           id == kPropStrokeDashoffset || id == kPropStrokeOpacity || id == kPropStopOpacity ||
           id == kPropOpacity || id == kPropFloodOpacity || id == kPropKerning;
}

// Only these three lengths record the caller's mark. For every other length id, the mark already
// in the slot is left as it was.
bool KeepsMark(std::uint32_t id) {
    return id == kPropBaselineShift || id == kPropStopOpacity || id == kPropOpacity;
}

// The transparent form of a colour word: all ones in its top byte.
constexpr std::uint32_t kTransparentByte = 0xFF000000u;

}  // namespace

// Cursor keywords are stored in the list marker rather than in the codes slot. Ids without a
// keyword table are ignored.
void StyleProperties::SetKeyword(std::uint32_t id, std::uint32_t keyword) {
    if (id == kPropCursor) {
        SetListMarker(keyword);
        return;
    }
    const detail::KeywordTable* table = detail::FindKeywordTable(id);
    if (!table) return;
    if (id == kPropOverflow) {
        // Keyword inherit only marks the overflow as inherited and keeps the
        // code; every other keyword clears that mark first.
        values_->overflowInherit = false;
        // Because the code is left untouched here, the overflow value in force before "inherit"
        // stays readable alongside the inherit mark.
        if (keyword == kKeywordInheritCss2) {
            values_->overflowInherit = true;
            return;
        }
    }
    // The stored value is the table's code for the keyword, not the keyword id itself.
    values_->codes[id] = detail::KeywordCode(*table, keyword);
}

// Only the three font flags are accepted. Dropping the cached font makes the next request rebuild
// it from the new flag.
void StyleProperties::SetFlag(std::uint32_t id, bool on) {
    if (id != kPropFontStyle && id != kPropFontVariant && id != kPropFontWeight) return;
    values_->flags[id] = on;
    font_ = nullptr;
}

void StyleProperties::SetFontWeight(std::int32_t weight) {
    // Clamped to 100..900 before the bold flag is derived. For example, 50 becomes 100 and stays
    // not bold; 650 is stored as is and sets the flag, since 650 >= 600.
    values_->fontWeight = weight < 100 ? 100 : weight > 900 ? 900 : weight;
    SetFlag(kPropFontWeight, values_->fontWeight >= 600);
}

void StyleProperties::SetWord(std::uint32_t id, std::uint32_t word) {
    if (IsWordId(id)) values_->words[id] = word;
}

// The OR keeps the low 24 bits of the current word. For example, 0x00336699 becomes 0xFF336699, so
// the colour survives alongside the transparent mark.
void StyleProperties::SetTransparentBackground() {
    values_->words[kPropBackgroundColor] |= kTransparentByte;
}

void StyleProperties::SetIntLength(std::uint32_t id, std::int32_t value, std::int32_t unit) {
    if (!IsIntLengthId(id)) return;
    // Masking keeps only the unit's low two bits; a unit of 5 is stored as 1.
    values_->intLengths[id] = detail::IntLength{value, unit & 3};
    if (id == kPropFontSize) {
        values_->fontSize = value;
        font_ = nullptr;
    }
}

void StyleProperties::SetFontSize(double value, std::int32_t unit) {
    if (!std::isfinite(value)) return;
    // Non-finite sizes are rejected above. The length slot gets the value through TruncateToInt32,
    // while fontSize keeps the full double used for the font.
    values_->intLengths[kPropFontSize] = detail::IntLength{detail::TruncateToInt32(value), unit & 3};
    values_->fontSize = value;
    font_ = nullptr;
}

void StyleProperties::SetLength(std::uint32_t id, double value, std::int32_t unit, bool mark) {
    if (!IsLengthId(id)) return;
    detail::Length& length = values_->lengths[id];
    length.value = value;
    length.unit = unit & 3;
    // The unit is masked here as in the other length setters.
    if (KeepsMark(id)) length.mark = mark;
}

void StyleProperties::SetMiterLimit(double value, std::int32_t unit) {
    // No id check applies, and the mark is always cleared.
    values_->miterLimit = detail::Length{value, unit & 3, false};
}

void StyleProperties::SetFontFamily(const String& family) {
    values_->family = family;
    font_ = nullptr;
}

void StyleProperties::SetTextDecoration(std::uint32_t keyword) {
    bool* flags = values_->decoration;
    // Each decoration keyword adds its own flag without clearing the others, so underline followed
    // by overline keeps both. Only "none" clears all four, and other keywords change nothing.
    switch (keyword) {
        case kKeywordNone:
            for (std::uint32_t i = 0; i < 4; ++i) flags[i] = false;
            break;
        case kKeywordLineThrough: flags[detail::kLineThrough] = true; break;
        case kKeywordOverline: flags[detail::kOverline] = true; break;
        case kKeywordUnderline: flags[detail::kUnderline] = true; break;
        case kKeywordBlink: flags[detail::kBlink] = true; break;
        default: break;
    }
    // The font is dropped even when the keyword changed no flag.
    font_ = nullptr;
}

void StyleProperties::SetFillColour(std::uint32_t colour, double alpha) {
    values_->fill.kind = kPaintKindColour;
    values_->fill.colour = colour;
    values_->fill.alpha = alpha;
    // Clearing the reference stops a previously resolved URL paint from lingering. The fallback
    // fields are not touched.
    values_->fill.reference = StyleReference();
}

void StyleProperties::SetStrokeColour(std::uint32_t colour, double alpha) {
    values_->stroke.kind = kPaintKindColour;
    values_->stroke.colour = colour;
    values_->stroke.alpha = alpha;
    values_->stroke.reference = StyleReference();
}

namespace {

// Any keyword other than these two leaves the paint completely unchanged. For both of them, the
// stored colour is kept while the alpha and reference are reset.
void PaintKeyword(detail::Paint& paint, std::uint32_t keyword) {
    if (keyword == kKeywordNoneCss2) {
        paint.kind = kPaintKindNone;
    } else if (keyword == kKeywordCurrentColor) {
        paint.kind = kPaintKindCurrentColour;
    } else {
        return;
    }
    paint.alpha = 1.0;
    paint.reference = StyleReference();
}

}  // namespace

void StyleProperties::SetFillKeyword(std::uint32_t keyword) {
    PaintKeyword(values_->fill, keyword);
}

void StyleProperties::SetStrokeKeyword(std::uint32_t keyword) {
    PaintKeyword(values_->stroke, keyword);
}

// The kind becomes URL even when resolution finds nothing. The fallback is cleared, so
// SetFillFallback must be called after this setter for the fallback to take effect.
void StyleProperties::SetFillURL(const String* text) {
    values_->fill.kind = kPaintKindURL;
    values_->fill.reference = ResolveReference(text);
    values_->fill.fallback = false;
}

void StyleProperties::SetStrokeURL(const String* text) {
    values_->stroke.kind = kPaintKindURL;
    values_->stroke.reference = ResolveReference(text);
    values_->stroke.fallback = false;
}

// Only the fallback fields change; the paint's kind and reference stay as they were.
void StyleProperties::SetFillFallback(std::uint32_t colour, double alpha) {
    values_->fill.fallback = true;
    values_->fill.fallbackColour = colour;
    values_->fill.fallbackAlpha = alpha;
}

void StyleProperties::SetStrokeFallback(std::uint32_t colour, double alpha) {
    values_->stroke.fallback = true;
    values_->stroke.fallbackColour = colour;
    values_->stroke.fallbackAlpha = alpha;
}

void StyleProperties::SetReference(std::uint32_t id, const String* text) {
    if (id == kPropCursor) {
        // The list image keeps only the element.
        const StyleReference reference = ResolveReference(text);
        // The document part is cleared here, unlike in the other reference slots.
        values_->references.At<kPropCursor>() = StyleReference{nullptr, reference.element};
        return;
    }
    // Only clip path, mask and filter reach the reference slots; every other id is ignored.
    if (id != kPropClipPath && id != kPropMask && id != kPropFilter) return;
    *values_->references.Find(id) = ResolveReference(text);
}

void StyleProperties::SetMarker(std::uint32_t id, const String* text) {
    // Marker ids are taken as one inclusive range, start through end.
    if (id < kPropMarkerStart || id > kPropMarkerEnd) return;
    *values_->markers.Find(id) = ResolveReference(text);
}

void StyleProperties::SetImage(std::uint32_t id, const String* text) {
    detail::StyleImageRef* slot = id == kPropBackgroundImage
                                      ? &values_->images[0]
                                      : (id == kPropListStyleImage ? &values_->images[1] : nullptr);
    if (!slot) return;
    // A null text empties the slot without looking anything up.
    if (!text) {
        slot->Reset();
        return;
    }
    // The background resolves against the base URL's folder; the list
    // image through the pane's remembered mappings. A text that maps to no
    // file is asked for as written.
    String local;
    bool mapped = false;
    // If there is no pane, nothing is mapped and the text is passed to the image handler as
    // written.
    if (pane_ && id == kPropBackgroundImage) {
        String folder;
        pane_->GetLocalFolder(folder);
        const URLSpec base = pane_->GetBaseURL();
        mapped = URLMapper::Instance().Resolve(*text, base.HostRef(), folder, local, false) && !local.IsEmpty();
    } else if (pane_) {
        mapped = pane_->MapURLToLocalFile(*text, local);
    }
    std::int32_t width = 0;
    std::int32_t height = 0;
    int loaded = 0;
    // The cache's use is taken before the old image is given back, so that
    // setting the same picture again keeps it cached.
    slot->Reset(imageload::ImageHandler::Instance().GetImage(mapped ? local : *text, width, height, loaded, nullptr));
}

// Clears the list so that the following AddDash calls build a fresh one.
void StyleProperties::ClearDashes() {
    values_->dashes.clear();
}

// Dashes accumulate in call order, each with its unit masked to two bits.
void StyleProperties::AddDash(double value, std::int32_t unit) {
    values_->dashes.push_back(StyleDash{value, unit & 3});
}

void StyleProperties::SetEnableBackground(std::uint32_t keyword, const std::int32_t words[4]) {
    // Any keyword other than "new" only clears blockGiven. The four stored numbers remain in place
    // but no longer count as given.
    if (keyword != kKeywordNew) {
        values_->blockGiven = false;
        return;
    }
    // A null array stores four zeros while still marking the block as given.
    for (std::uint32_t i = 0; i < 4; ++i) values_->block[i] = words ? words[i] : 0;
    values_->blockGiven = true;
}

// Setting an explicit colour cancels currentColor mode.
void StyleProperties::SetStopColor(std::uint32_t colour, bool mark, double alpha) {
    values_->stopColour = colour;
    values_->stopAlpha = alpha;
    values_->stopCurrentColour = false;
    values_->stopColourMark = mark;
}

// The marker keyword and the cursor's element reference exclude each other: setting the keyword
// clears the reference here, and SetReference for the cursor replaces the reference slot.
void StyleProperties::SetListMarker(std::uint32_t keyword) {
    values_->listMarker = detail::KeywordCode(*detail::FindKeywordTable(kPropCursor), keyword);
    values_->references.At<kPropCursor>() = StyleReference();
}

void StyleProperties::SetPresentationalCode(std::uint32_t valueId) {
    // Four value ids map to codes 1 through 4; every other value id resets the code to 0.
    switch (valueId) {
        case 21: values_->presentationalCode = 1; break;
        case 33: values_->presentationalCode = 2; break;
        case 152: values_->presentationalCode = 3; break;
        case 239: values_->presentationalCode = 4; break;
        default: values_->presentationalCode = 0; break;
    }
}

void StyleProperties::SetSecondString(const String& text) {
    values_->second = text;
}

// The word and its mark are always replaced together.
void StyleProperties::SetDefaultOnlyWord(std::uint32_t word, bool mark) {
    values_->defaultOnlyWord = word;
    values_->defaultOnlyWordMark = mark;
}

void StyleProperties::SetDefaultOnlyLength(double value, std::int32_t unit, bool mark) {
    values_->defaultOnlyLength = detail::Length{value, unit & 3, mark};
}

// The record takes ownership of the object, and any object attached earlier is destroyed by the
// move assignment.
void StyleProperties::SetAttachedObject(std::unique_ptr<ExtraObject> object) {
    values_->attached = std::move(object);
}

// The stored colour and alpha are kept, and the mark is forced on.
void StyleProperties::SetStopCurrentColour() {
    values_->stopCurrentColour = true;
    values_->stopColourMark = true;
}

// Only the alpha is stored here; the colour word itself is set through SetWord.
void StyleProperties::SetColourAlpha(double alpha) {
    values_->colourAlpha = alpha;
}

}  // namespace markup::style
