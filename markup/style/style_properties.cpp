// StyleProperties: the initial values, the inheritance copy, the getters
// and the record's font and measurements.
#include "markup/style/style_properties.h"

#include <mutex>

#include "markup/style/css_ids.h"
#include "markup/style/graphics_imp.h"
#include "style_values.h"
#include "truncate_to_int32.h"

namespace markup::style {

using detail::FindKeywordTable;

StyleMapContext::~StyleMapContext() = default;
BaseStyleProperties::~BaseStyleProperties() = default;

namespace {

// Ids of the properties the inheritance copy takes as they are. Those
// from writing-mode on (and kerning) are inherited in SVG.
constexpr std::uint32_t kInheritedKeywords[] = {kPropTextTransform,
                                                kPropTextAlign,
                                                kPropWhiteSpace,
                                                kPropListStyleType,
                                                kPropWritingMode,
                                                kPropDirection,
                                                kPropTextAnchor,
                                                kPropFillRule,
                                                kPropStrokeLinecap,
                                                kPropStrokeLinejoin,
                                                kPropColorInterpolation,
                                                kPropColorRendering,
                                                kPropShapeRendering,
                                                kPropTextRendering,
                                                kPropImageRendering,
                                                kPropVisibility,
                                                kPropClipRule,
                                                kPropPointerEvents,
                                                kPropColorInterpolationFilters,
                                                kPropColorProfile};
// The spacings are inherited; a baseline shift is the
// element's own, each span's added to its parent's by the text layout.
constexpr std::uint32_t kInheritedWords[] = {kPropColor, kPropTextIndent, kPropLineHeight};
// Each entry is copied whole: value, unit and mark together.
constexpr std::uint32_t kInheritedLengths[] = {kPropFontSizeAdjust,
                                               kPropWordSpacing,
                                               kPropLetterSpacing,
                                               kPropGlyphOrientationVertical,
                                               kPropGlyphOrientationHorizontal,
                                               kPropFillOpacity,
                                               kPropStrokeWidth,
                                               kPropStrokeDashoffset,
                                               kPropStrokeOpacity,
                                               kPropKerning};
// Marker references are passed on through Take rather than by plain assignment.
constexpr std::uint32_t kInheritedMarkers[] = {kPropMarkerStart, kPropMarkerMid, kPropMarkerEnd};

}  // namespace

namespace {

// Blocks of value records given back, for the next records. A few suffice:
// records are made and released in nested order as the reader walks a
// document. The list is never destroyed, so that records released late in
// the process's end still find it. The address sanitizer sees every block
// come and go.
#if defined(__SANITIZE_ADDRESS__)
#define SVGFILTER_KEEPS_NO_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SVGFILTER_KEEPS_NO_BLOCKS 1
#endif
#endif
#ifdef SVGFILTER_KEEPS_NO_BLOCKS
// Under the address sanitizer nothing is kept, so every record goes straight to the global
// allocator and back.
constexpr std::size_t kKeptBlocks = 0;
#else
// At most 64 blocks are kept at a time.
constexpr std::size_t kKeptBlocks = 64;
#endif

// A stack guarded by the lock, with count as its top. The array has at least one slot because C++
// does not allow an array of length zero.
struct KeptBlocks {
    std::mutex lock;
    std::size_t count = 0;
    void* blocks[kKeptBlocks > 0 ? kKeptBlocks : 1] = {};
};

KeptBlocks& Kept() {
    // Created once on first use; C++ makes the initialisation of a function-local static run once,
    // even when the first calls come from several threads.
    static KeptBlocks* kept = new KeptBlocks;
    return *kept;
}

}  // namespace

void* StyleProperties::Values::operator new(std::size_t size) {
    // Only allocations of exactly sizeof(Values) are reused, so a larger derived type always goes
    // to the global allocator. The last block kept is handed out first.
    if (size == sizeof(Values) && kKeptBlocks > 0) {
        KeptBlocks& kept = Kept();
        std::lock_guard<std::mutex> hold(kept.lock);
        if (kept.count > 0) return kept.blocks[--kept.count];
    }
    return ::operator new(size);
}

void StyleProperties::Values::operator delete(void* block, std::size_t size) noexcept {
    // Null and other sizes go straight to the global delete. Once 64 blocks are kept, further
    // blocks are freed.
    if (block != nullptr && size == sizeof(Values) && kKeptBlocks > 0) {
        KeptBlocks& kept = Kept();
        std::lock_guard<std::mutex> hold(kept.lock);
        if (kept.count < kKeptBlocks) {
            kept.blocks[kept.count++] = block;
            return;
        }
    }
    ::operator delete(block);
}

StyleProperties::StyleProperties(StyleMapContext* mapper) : values_(std::make_unique<Values>()), mapper_(mapper) {
    Graphics& graphics = GetGraphics();
    // The initial size is step 3 of the step table, stored in pixels.
    SetIntLength(kPropFontSize, graphics.FontSizePixels(3), kStyleUnitAbsolute);
    // A root's relative sizes count from the initial size.
    values_->parentFontSize = values_->fontSize;
    SetIntLength(kPropBackgroundPositionX, 0, kStyleUnitAbsolute);
    SetIntLength(kPropBackgroundPositionY, 0, kStyleUnitAbsolute);
    SetKeyword(kPropBackgroundRepeat, kKeywordRepeat);
    SetKeyword(kPropTextTransform, kKeywordNone);
    SetKeyword(kPropTextAlign, kKeywordLeft);
    SetKeyword(kPropListStyleType, kKeywordNone);
    // This and the later loops rely on the ids of each property group being consecutive.
    for (std::uint32_t id = kPropBorderLeftStyle; id <= kPropBorderBottomStyle; ++id)
        SetKeyword(id, kKeywordNone);
    SetFontWeight(400);
    SetFlag(kPropFontStyle, false);
    SetIntLength(kPropWidth, 100, kStyleUnitPercent);
    SetIntLength(kPropHeight, 100, kStyleUnitPercent);
    for (std::uint32_t id = kPropMarginTop; id <= kPropMarginLeft; ++id)
        SetIntLength(id, 0, kStyleUnitAbsolute);
    for (std::uint32_t id = kPropPaddingTop; id <= kPropPaddingLeft; ++id)
        SetIntLength(id, 0, kStyleUnitAbsolute);
    SetKeyword(kPropFloat, kKeywordNone);
    SetKeyword(kPropClear, kKeywordNone);
    SetKeyword(kPropDisplay, kKeywordBlock);
    SetKeyword(kPropWhiteSpace, kKeywordNormal);
    SetLength(kPropStopOpacity, 1.0, kStyleUnitInitial, false);
    SetTextDecoration(kKeywordNone);
    SetFlag(kPropFontVariant, false);
    SetKeyword(kPropBackgroundAttachment, kKeywordScroll);
    SetKeyword(kPropListStylePosition, kKeywordOutside);
    SetPresentationalCode(0);
    SetKeyword(kPropPosition, kKeywordStatic);
    SetKeyword(kPropFontStretch, kKeywordNormal);
    SetKeyword(kPropStrokeLinecap, kKeywordButt);
    SetKeyword(kPropStrokeLinejoin, kKeywordMiter);
    SetKeyword(kPropColorInterpolation, kKeywordSRGB);
    SetKeyword(kPropColorRendering, kKeywordAuto);
    SetKeyword(kPropShapeRendering, kKeywordAuto);
    SetKeyword(kPropImageRendering, kKeywordAuto);
    SetKeyword(kPropTextRendering, kKeywordAuto);
    SetKeyword(kPropVisibility, kKeywordVisible);
    SetKeyword(kPropDirection, kKeywordLtr);
    SetKeyword(kPropUnicodeBidi, kKeywordNormal);
    SetKeyword(kPropTextAnchor, kKeywordStart);
    SetKeyword(kPropAlignmentBaseline, kKeywordBaseline);
    // Both rules start non-zero, as SVG has them.
    SetKeyword(kPropFillRule, kKeywordNonzero);
    SetKeyword(kPropClipRule, kKeywordNonzero);
    SetKeyword(kPropOverflow, kKeywordVisible);
    SetKeyword(kPropWritingMode, kKeywordLrTb);
    SetKeyword(kPropPointerEvents, kKeywordVisiblePainted);
    SetKeyword(kPropColorInterpolationFilters, kKeywordLinearRGB);
    SetKeyword(kPropDominantBaseline, kKeywordAuto);
    SetKeyword(kPropColorProfile, kKeywordAuto);
    SetLength(kPropFloodOpacity, 1.0, kStyleUnitInitial);
    SetLength(kPropKerning, 0.0, kStyleUnitInitial);
    SetListMarker(kKeywordAuto);
    SetLength(kPropStrokeDashoffset, 0.0, kStyleUnitInitial);
    SetLength(kPropStrokeWidth, 1.0, kStyleUnitInitial);
    SetLength(kPropStrokeOpacity, 100.0, kStyleUnitInitial);
    SetStrokeKeyword(kKeywordNoneCss2);
    SetStopColor(0, false);
    SetDefaultOnlyWord(0, false);
    // SVG paints an element without a fill black.
    SetFillColour(0);
    SetLength(kPropGlyphOrientationVertical, 0.0, kStyleUnitInitial);
    SetLength(kPropGlyphOrientationHorizontal, 0.0, kStyleUnitInitial);
    SetLength(kPropBaselineShift, 0.0, kStyleUnitAbsolute, false);
    SetLength(kPropFillOpacity, 100.0, kStyleUnitInitial);
    SetMiterLimit(8.0, kStyleUnitInitial);
    SetLength(kPropFontSizeAdjust, 1.0, kStyleUnitInitial);
    SetLength(kPropOpacity, 1.0, kStyleUnitInitial, false);
    SetDefaultOnlyLength(1.0, kStyleUnitInitial, false);
    SetFontFamily(kDefaultFontFace2);
    SetWord(kPropColor, 0);
    SetTransparentBackground();
    for (std::uint32_t id = kPropWordSpacing; id <= kPropLetterSpacing; ++id)
        SetLength(id, 0.0, kStyleUnitInitial);
    SetWord(kPropVerticalAlign, 0);
    SetWord(kPropTextIndent, 0);
    SetWord(kPropLineHeight, 0);
    for (std::uint32_t id = kPropBorderLeftColor; id <= kPropBorderBottomColor; ++id) SetWord(id, 0);
    // The side widths start at the keyword medium.
    for (std::uint32_t id = kPropBorderTopWidth; id <= kPropBorderLeftWidth; ++id) SetWord(id, 2);
    // The four box offsets from top to left start at 0.
    for (std::uint32_t id = kPropTop; id <= kPropLeft; ++id) SetIntLength(id, 0, kStyleUnitAbsolute);
}

StyleProperties::~StyleProperties() = default;

Graphics& StyleProperties::GetGraphics() const {
    // A record without a mapper uses the process-wide graphics instance.
    return mapper_ ? mapper_->GetGraphics() : Graphics::Instance();
}

// Copies only the pieces listed below; everything else keeps the values the constructor gave this
// record. The parent is referred to, not owned.
void StyleProperties::InheritFrom(const StyleProperties& parent) {
    Values& v = *values_;
    const Values& p = *parent.values_;
    parent_ = &parent;
    // A size is its value with its unit: 140 user units are not 140 pixels.
    v.intLengths[kPropFontSize] = p.intLengths[kPropFontSize];
    v.fontSize = p.fontSize;
    // Relative sizes in this record count from the parent's exact size.
    v.parentFontSize = p.fontSize;
    for (std::uint32_t id : kInheritedKeywords) v.codes[id] = p.codes[id];
    for (std::uint32_t id : {kPropFontStyle, kPropFontVariant, kPropFontWeight}) v.flags[id] = p.flags[id];
    v.fontWeight = p.fontWeight;
    for (std::uint32_t id : kInheritedWords) v.words[id] = p.words[id];
    for (std::uint32_t id : kInheritedLengths) v.lengths[id] = p.lengths[id];
    for (std::uint32_t id : kInheritedMarkers) v.markers.Take(id, p.markers);
    // These values come from the parent only where this record's own mark is set.
    for (std::uint32_t id : {kPropStopOpacity, kPropOpacity}) {
        if (v.lengths[id].mark) v.lengths[id] = p.lengths[id];
    }
    if (v.defaultOnlyLength.mark) v.defaultOnlyLength = p.defaultOnlyLength;
    if (v.stopColourMark) {
        v.stopColour = p.stopColour;
        v.stopAlpha = p.stopAlpha;
        v.stopCurrentColour = p.stopCurrentColour;
    }
    v.colourAlpha = p.colourAlpha;
    if (v.defaultOnlyWordMark) v.defaultOnlyWord = p.defaultOnlyWord;
    // Line-through, underline and blink always come from the parent; overline only when
    // overflowInherit is set.
    v.decoration[detail::kLineThrough] = p.decoration[detail::kLineThrough];
    v.decoration[detail::kUnderline] = p.decoration[detail::kUnderline];
    v.decoration[detail::kBlink] = p.decoration[detail::kBlink];
    if (v.overflowInherit) v.decoration[detail::kOverline] = p.decoration[detail::kOverline];
    v.presentationalCode = p.presentationalCode;
    v.fill = p.fill;
    v.stroke = p.stroke;
    v.miterLimit = p.miterLimit;
    // The list marker's document and element travel with the list item's
    // children; clip paths, masks and filters apply to the element that
    // names them, never again to its children.
    v.references.At<kPropCursor>() = p.references.At<kPropCursor>();
    for (std::uint32_t i = 0; i < 4; ++i) v.block[i] = p.block[i];
    v.blockGiven = p.blockGiven;
    v.dashes = p.dashes;
    v.family = p.family;
    v.second = p.second;
    // The copy takes a use of its own, so that each record gives back
    // exactly what it holds.
    v.images[1] = p.images[1];
    // The words are copied whole, so flags from ApplyKindWords and ApplyTextColour and the checked
    // byte of the start value reach the children. ApplyPresentation then adjusts the font word.
    fontWord_ = parent.fontWord_;
    fontWord2_ = parent.fontWord2_;
    controlKind_ = parent.controlKind_;
    imageKind_ = parent.imageKind_;
    kindWord_ = parent.kindWord_;
    flagsWord_ = parent.flagsWord_;
    alignWord_ = parent.alignWord_;
    sizeRequest_ = parent.sizeRequest_;
    startValue_ = parent.startValue_;
    // Dropping the cached font makes the next GetFont build a font from the inherited values.
    font_ = nullptr;
}

std::int32_t StyleProperties::GetFontSize() const {
    return values_->intLengths[kPropFontSize].value;
}

double StyleProperties::GetFontSizeExact() const {
    return values_->fontSize;
}

double StyleProperties::GetInheritedFontSize() const {
    // A negative parent size means none was recorded, so the record's own size is used.
    return values_->parentFontSize >= 0 ? values_->parentFontSize : values_->fontSize;
}

std::int32_t StyleProperties::GetFontSizeUnit() const {
    return values_->intLengths[kPropFontSize].unit;
}

bool StyleProperties::GetDecorationFlag() const {
    return values_->flags[kPropFontVariant];
}

String& StyleProperties::GetFontFamily(String& out) const {
    out = values_->family;
    return out;
}

namespace {

// Fills only the out values of the branch taken. Current colour resolves to the text colour word
// at the time of the call, so a later colour change shows through.
std::int32_t PaintAnswer(const detail::Paint& paint, std::uint32_t textColour, DocTree*& document, Node*& element,
                         std::uint32_t& colour) {
    switch (paint.kind) {
        case kPaintKindURL:
            document = paint.reference.document;
            element = paint.reference.element;
            return kStylePaintURL;
        case kPaintKindColour:
            colour = paint.colour;
            return kStylePaintColour;
        case kPaintKindCurrentColour:
            colour = textColour;
            return kStylePaintColour;
        default:
            return kStylePaintNone;
    }
}

}  // namespace

std::int32_t StyleProperties::GetFill(DocTree*& document, Node*& element, std::uint32_t& colour) const {
    return PaintAnswer(values_->fill, values_->words[kPropColor], document, element, colour);
}

std::int32_t StyleProperties::GetStroke(DocTree*& document, Node*& element, std::uint32_t& colour) const {
    return PaintAnswer(values_->stroke, values_->words[kPropColor], document, element, colour);
}

std::uint8_t StyleProperties::FillKind() const {
    return values_->fill.kind;
}

std::uint8_t StyleProperties::StrokeKind() const {
    return values_->stroke.kind;
}

double StyleProperties::GetFillOpacity(std::int32_t& unit) const {
    return GetLength(kPropFillOpacity, unit);
}

double StyleProperties::GetStrokeWidth(std::int32_t& unit) const {
    return GetLength(kPropStrokeWidth, unit);
}

double StyleProperties::GetStrokeMiterlimit(std::int32_t& unit) const {
    unit = values_->miterLimit.unit;
    return values_->miterLimit.value;
}

double StyleProperties::GetStrokeDashoffset(std::int32_t& unit) const {
    return GetLength(kPropStrokeDashoffset, unit);
}

double StyleProperties::GetStrokeOpacity(std::int32_t& unit) const {
    return GetLength(kPropStrokeOpacity, unit);
}

double StyleProperties::GetOpacity(std::int32_t& unit) const {
    return GetLength(kPropOpacity, unit);
}

std::uint32_t StyleProperties::GetStrokeLinecap() const {
    return GetKeyword(kPropStrokeLinecap);
}

std::uint32_t StyleProperties::GetStrokeLinejoin() const {
    return GetKeyword(kPropStrokeLinejoin);
}

// The number of dash entries; GetDash reads them by index.
std::uint32_t StyleProperties::GetDashCount() const {
    return static_cast<std::uint32_t>(values_->dashes.size());
}

bool StyleProperties::GetDash(std::uint32_t index, double& value, std::int32_t& unit) const {
    // An index out of range returns false and leaves value and unit untouched.
    if (index >= values_->dashes.size()) return false;
    value = values_->dashes[index].value;
    unit = values_->dashes[index].unit;
    return true;
}

DocTree* StyleProperties::GetClipPath(Node*& element) const {
    // The element is passed out through the parameter and the document is returned, both taken
    // from the one stored reference.
    const StyleReference& clip = values_->references.At<kPropClipPath>();
    element = clip.element;
    return clip.document;
}

DocTree* StyleProperties::GetMask(Node*& element) const {
    const StyleReference& mask = values_->references.At<kPropMask>();
    element = mask.element;
    return mask.document;
}

std::uint32_t StyleProperties::GetStopColor() const {
    // A stop set to the current colour follows the text colour word; GetStopAlpha likewise takes
    // the colour's alpha.
    return values_->stopCurrentColour ? values_->words[kPropColor] : values_->stopColour;
}

double StyleProperties::GetStopAlpha() const {
    return values_->stopCurrentColour ? values_->colourAlpha : values_->stopAlpha;
}

namespace {

double PaintAlpha(const detail::Paint& paint, double colourAlpha) {
    // URL and none paints count as fully opaque.
    if (paint.kind == kPaintKindCurrentColour) return colourAlpha;
    return paint.kind == kPaintKindColour ? paint.alpha : 1.0;
}

}  // namespace

double StyleProperties::GetFillAlpha() const {
    return PaintAlpha(values_->fill, values_->colourAlpha);
}

double StyleProperties::GetStrokeAlpha() const {
    return PaintAlpha(values_->stroke, values_->colourAlpha);
}

namespace {

bool PaintFallback(const detail::Paint& paint, std::uint32_t& colour, double& alpha) {
    // Only a URL paint with a fallback gives a colour; the out values are written only when true
    // is returned.
    if (paint.kind != kPaintKindURL || !paint.fallback) return false;
    colour = paint.fallbackColour;
    alpha = paint.fallbackAlpha;
    return true;
}

}  // namespace

bool StyleProperties::GetFillFallback(std::uint32_t& colour, double& alpha) const {
    return PaintFallback(values_->fill, colour, alpha);
}

bool StyleProperties::GetStrokeFallback(std::uint32_t& colour, double& alpha) const {
    return PaintFallback(values_->stroke, colour, alpha);
}

double StyleProperties::GetStopOpacity(std::int32_t& unit) const {
    return GetLength(kPropStopOpacity, unit);
}

std::uint32_t StyleProperties::GetKeyword(std::uint32_t id) const {
    // The cursor code is stored in listMarker, so it is read through GetListMarker.
    if (id == kPropCursor) return GetListMarker();
    const detail::KeywordTable* table = FindKeywordTable(id);
    // Ids without a keyword table answer 0.
    return table ? detail::CodeKeyword(*table, values_->codes[id]) : 0;
}

// The bold flag and the number are reconciled at 600. With the flag set, 400 reads as 700 and 800
// stays 800; with the flag clear, 700 reads as 400 and 300 stays 300.
std::int32_t StyleProperties::GetFontWeight() const {
    const std::int32_t weight = values_->fontWeight;
    if (values_->flags[kPropFontWeight]) return weight >= 600 ? weight : 700;
    return weight < 600 ? weight : 400;
}

bool StyleProperties::GetFlag(std::uint32_t id) const {
    // Ids at or above the slot count read as false, or as 0 with unit 0 in the getters below.
    return id < detail::kPropertySlots && values_->flags[id];
}

std::uint32_t StyleProperties::GetWord(std::uint32_t id) const {
    return id < detail::kPropertySlots ? values_->words[id] : 0;
}

std::int32_t StyleProperties::GetIntLength(std::uint32_t id, std::int32_t& unit) const {
    if (id >= detail::kPropertySlots) {
        unit = 0;
        return 0;
    }
    unit = values_->intLengths[id].unit;
    return values_->intLengths[id].value;
}

double StyleProperties::GetLength(std::uint32_t id, std::int32_t& unit) const {
    if (id >= detail::kPropertySlots) {
        unit = 0;
        return 0.0;
    }
    unit = values_->lengths[id].unit;
    return values_->lengths[id].value;
}

bool StyleProperties::GetLengthMark(std::uint32_t id) const {
    return id < detail::kPropertySlots && values_->lengths[id].mark;
}

bool StyleProperties::GetTextDecoration(std::uint32_t keyword) const {
    // Keywords other than the four always answer false.
    switch (keyword) {
        case kKeywordLineThrough: return values_->decoration[detail::kLineThrough];
        case kKeywordOverline: return values_->decoration[detail::kOverline];
        case kKeywordUnderline: return values_->decoration[detail::kUnderline];
        case kKeywordBlink: return values_->decoration[detail::kBlink];
        default: return false;
    }
}

bool StyleProperties::GetOverflowInherit() const {
    return values_->overflowInherit;
}

StyleReference StyleProperties::GetReference(std::uint32_t id) const {
    // Returns a copy; when nothing is stored, a default-constructed reference is returned.
    const StyleReference* reference = values_->references.Find(id);
    return reference ? *reference : StyleReference();
}

DocTree* StyleProperties::GetMarker(std::uint32_t id, Node*& element) const {
    const StyleReference* marker = values_->markers.Find(id);
    // element is cleared when no marker is stored.
    element = marker ? marker->element : nullptr;
    return marker ? marker->document : nullptr;
}

imageload::Image* StyleProperties::GetImage(std::uint32_t id) const {
    // Only two ids have an image slot: 0 holds the background image and 1 the list image.
    if (id == kPropBackgroundImage) return values_->images[0].Get();
    if (id == kPropListStyleImage) return values_->images[1].Get();
    return nullptr;
}

bool StyleProperties::GetEnableBackground(std::int32_t words[4]) const {
    // All four words are copied in any case; the result tells whether they were given.
    for (std::uint32_t i = 0; i < 4; ++i) words[i] = values_->block[i];
    return values_->blockGiven;
}

std::uint32_t StyleProperties::GetListMarker() const {
    // Translates the stored code through the cursor's keyword table, which GetKeyword also uses
    // for that id.
    const detail::KeywordTable* table = FindKeywordTable(kPropCursor);
    return detail::CodeKeyword(*table, values_->listMarker);
}

std::uint32_t StyleProperties::GetPresentationalCode() const {
    return values_->presentationalCode;
}

String& StyleProperties::GetSecondString(String& out) const {
    out = values_->second;
    return out;
}

std::uint32_t StyleProperties::GetDefaultOnlyWord() const {
    return values_->defaultOnlyWord;
}

double StyleProperties::GetDefaultOnlyLength(std::int32_t& unit) const {
    unit = values_->defaultOnlyLength.unit;
    return values_->defaultOnlyLength.value;
}

ExtraObject* StyleProperties::GetAttachedObject() const {
    // The record keeps holding the object; the pointer is valid only while it does.
    return values_->attached.get();
}

namespace {

// The face name the font back end knows: without the quotes a style sheet
// writes around a family name with blanks ('DejaVu Sans').
String UnquotedFace(const String& family) {
    const std::uint32_t length = family.Length();
    // Text shorter than two characters, or without text, is returned unchanged.
    if (length < 2 || family.Text() == nullptr) return family;
    const char first = family.Text()[0];
    // Both ends must carry the same quote: "'DejaVu Sans'" gives DejaVu Sans, while a name opened
    // with a single quote and closed with a double quote is kept as it is.
    if ((first == '\'' || first == '"') && family.Text()[length - 1] == first) return family.Mid(1, length - 2);
    return family;
}

}  // namespace

FontRequest StyleProperties::MakeFontRequest() const {
    FontRequest request;
    // The stored size is used in its own unit, unconverted. Bold comes from the flag alone, not
    // from the numeric weight.
    request.size = values_->intLengths[kPropFontSize].value;
    request.bold = values_->flags[kPropFontWeight] ? 1 : 0;
    request.italic = values_->flags[kPropFontStyle];
    request.strikeOut = values_->decoration[detail::kLineThrough];
    request.underline = values_->decoration[detail::kUnderline];
    request.face = UnquotedFace(values_->family);
    request.fontWord = fontWord_;
    return request;
}

Font* StyleProperties::GetFont() {
    // The cached font is kept until InheritFrom clears it.
    if (font_) return font_;
    FontRequest request = MakeFontRequest();
    const double factor = mapper_ ? mapper_->PointsFactor() : 1.0;
    // Divides by the points factor and rounds half up, treating a factor of 0 as 1. For example,
    // 25 with a factor of 1.5 gives 16.67 + 0.5, which truncates to 17.
    const double pixels = factor != 0.0 ? request.size / factor + 0.5 : request.size + 0.5;
    request.size = detail::TruncateToInt32(pixels);
    font_ = GetGraphics().CreateFontFromRequest(request);
    return font_;
}

GraphicsSize StyleProperties::TextExtent(const char* text, std::int32_t length) {
    // GetFont is called for its cached font, but the measuring below uses a font made at the
    // request's unconverted size and then multiplies the extent by the points factor.
    GetFont();
    Graphics& graphics = GetGraphics();
    const FontRequest request = MakeFontRequest();
    Font* font = graphics.CreateFont(request.size, request.bold > 0, request.italic, request.underline,
                                     request.strikeOut, request.face);
    DeviceContext& dc = mapper_ ? mapper_->MeasuringContext() : graphics.GetDeviceContext();
    dc.font = font;
    const GraphicsSize measured = graphics.TextExtent(text, length, font);
    const double factor = mapper_ ? mapper_->PointsFactor() : 1.0;
    return GraphicsSize{detail::TruncateToInt32(measured.cx * factor), detail::TruncateToInt32(measured.cy * factor)};
}

GraphicsSize StyleProperties::EmExtent() {
    // The width and height of one "M" in the record's font.
    return TextExtent("M", 1);
}

std::int32_t StyleProperties::FontMetric() {
    // The italic overhang of the font that the current request describes.
    return GetGraphics().ItalicOverhang(MakeFontRequest());
}

}  // namespace markup::style
