// The name tables, each searched front to back. The attribute table keeps
// its own order, which is not the order of its ids.
#include "svgimport/names.h"

#include <array>

#include "colour/colour_names.h"

namespace SVG {
namespace {

// One table row: an id and its spelling. The views point at string literals, so the tables can be
// constexpr and every view returned stays valid.
struct NameEntry {
    int32_t id;
    std::string_view name;
};

// Compares whole names byte by byte, so case counts and a prefix never matches. The first row with
// the name wins, and an empty name finds nothing because no row is empty.
template <size_t N>
int32_t Find(const std::array<NameEntry, N>& table, std::string_view name) {
    for (const NameEntry& entry : table) {
        if (entry.name == name) return entry.id;
    }
    return kUnknownName;
}

// One row for each element id 0 to 22, in id order. The array size must equal the row count: spare
// rows would be id 0 with an empty name, which Find would then match for an empty name.
constexpr std::array<NameEntry, 23> kElements{{
    {element::kSvg, "svg"},
    {element::kG, "g"},
    {element::kDefs, "defs"},
    {element::kDesc, "desc"},
    {element::kTitle, "title"},
    {element::kPath, "path"},
    {element::kText, "text"},
    {element::kRect, "rect"},
    {element::kCircle, "circle"},
    {element::kEllipse, "ellipse"},
    {element::kLine, "line"},
    {element::kPolyline, "polyline"},
    {element::kPolygon, "polygon"},
    {element::kUse, "use"},
    {element::kImage, "image"},
    {element::kSwitch, "switch"},
    {element::kA, "a"},
    {element::kLinearGradient, "linearGradient"},
    {element::kRadialGradient, "radialGradient"},
    {element::kStop, "stop"},
    {element::kPattern, "pattern"},
    {element::kClipPath, "clipPath"},
    {element::kMask, "mask"},
}};

namespace a = attribute;
// Every attribute id 0 to 49 appears once, but not in id order (viewBox, 9, is followed by
// transform, 13). As each name appears once, the order changes only how soon a lookup stops, and a
// row's place says nothing about its id.
constexpr std::array<NameEntry, 50> kAttributes{{
    {a::kStyle, "style"},
    {a::kId, "id"},
    {a::kClass, "class"},
    {a::kX, "x"},
    {a::kY, "y"},
    {a::kWidth, "width"},
    {a::kHeight, "height"},
    {a::kRefX, "refX"},
    {a::kRefY, "refY"},
    {a::kViewBox, "viewBox"},
    {a::kTransform, "transform"},
    {a::kSpreadMethod, "spreadMethod"},
    {a::kGradientUnits, "gradientUnits"},
    {a::kGradientTransform, "gradientTransform"},
    {a::kD, "d"},
    {a::kRx, "rx"},
    {a::kRy, "ry"},
    {a::kCx, "cx"},
    {a::kCy, "cy"},
    {a::kR, "r"},
    {a::kX1, "x1"},
    {a::kX2, "x2"},
    {a::kY1, "y1"},
    {a::kY2, "y2"},
    {a::kOffset, "offset"},
    {a::kPoints, "points"},
    {a::kDx, "dx"},
    {a::kDy, "dy"},
    {a::kPreserveAspectRatio, "preserveAspectRatio"},
    {a::kAllowZoomAndPan, "allowZoomAndPan"},
    {a::kContentScriptType, "contentScriptType"},
    {a::kXlinkType, "xlink:type"},
    {a::kXlinkRole, "xlink:role"},
    {a::kXlinkTitle, "xlink:title"},
    {a::kXlinkShow, "xlink:show"},
    {a::kXlinkActuate, "xlink:actuate"},
    {a::kXlinkHref, "xlink:href"},
    {a::kStartOffset, "startOffset"},
    {a::kMarkerUnits, "markerUnits"},
    {a::kMarkerWidth, "markerWidth"},
    {a::kMarkerHeight, "markerHeight"},
    {a::kOrient, "orient"},
    {a::kFlatness, "flatness"},
    {a::kNominalLength, "nominalLength"},
    {a::kFx, "fx"},
    {a::kFy, "fy"},
    {a::kClipPathUnits, "clipPathUnits"},
    {a::kMaskUnits, "maskUnits"},
    {a::kPatternUnits, "patternUnits"},
    {a::kPatternTransform, "patternTransform"},
}};

namespace p = property;
// The 65 rows run in id order 0 to 64, the count kPropertyCount gives. Names such as mask also
// appear in the element table, but each table is searched on its own, so they do not clash.
constexpr std::array<NameEntry, 65> kProperties{{
    {p::kFill, "fill"},
    {p::kFillOpacity, "fill-opacity"},
    {p::kStopColor, "stop-color"},
    {p::kStopOpacity, "stop-opacity"},
    {p::kStroke, "stroke"},
    {p::kStrokeWidth, "stroke-width"},
    {p::kStrokeLinecap, "stroke-linecap"},
    {p::kStrokeLinejoin, "stroke-linejoin"},
    {p::kStrokeMiterlimit, "stroke-miterlimit"},
    {p::kStrokeDasharray, "stroke-dasharray"},
    {p::kStrokeDashoffset, "stroke-dashoffset"},
    {p::kStrokeOpacity, "stroke-opacity"},
    {p::kMarkerStart, "marker-start"},
    {p::kMarkerEnd, "marker-end"},
    {p::kMarkerMid, "marker-mid"},
    {p::kMarker, "marker"},
    {p::kShapeRendering, "shape-rendering"},
    {p::kTextRendering, "text-rendering"},
    {p::kImageRendering, "image-rendering"},
    {p::kColorProfile, "color-profile"},
    {p::kRenderingIntent, "rendering-intent"},
    {p::kFontFamily, "font-family"},
    {p::kFontStyle, "font-style"},
    {p::kFontVariant, "font-variant"},
    {p::kFontWeight, "font-weight"},
    {p::kFontStretch, "font-stretch"},
    {p::kFontSize, "font-size"},
    {p::kFontSizeAdjust, "font-size-adjust"},
    {p::kFont, "font"},
    {p::kTextAlign, "text-align"},
    {p::kVerticalAlign, "vertical-align"},
    {p::kTextDecoration, "text-decoration"},
    {p::kLetterSpacing, "letter-spacing"},
    {p::kWordSpacing, "word-spacing"},
    {p::kDirection, "direction"},
    {p::kUnicodeBidi, "unicode-bidi"},
    {p::kAltglyph, "altglyph"},
    {p::kClipPath, "clip-path"},
    {p::kMask, "mask"},
    {p::kDisplay, "display"},
    {p::kVisibility, "visibility"},
    {p::kOpacity, "opacity"},
    {p::kFillRule, "fill-rule"},
    {p::kClipRule, "clip-rule"},
    {p::kTextAnchor, "text-anchor"},
    {p::kColor, "color"},
    {p::kFloodColor, "flood-color"},
    {p::kFloodOpacity, "flood-opacity"},
    {p::kLightingColor, "lighting-color"},
    {p::kColorInterpolation, "color-interpolation"},
    {p::kColorInterpolationFilters, "color-interpolation-filters"},
    {p::kColorRendering, "color-rendering"},
    {p::kDominantBaseline, "dominant-baseline"},
    {p::kAlignmentBaseline, "alignment-baseline"},
    {p::kBaselineShift, "baseline-shift"},
    {p::kGlyphOrientationHorizontal, "glyph-orientation-horizontal"},
    {p::kGlyphOrientationVertical, "glyph-orientation-vertical"},
    {p::kKerning, "kerning"},
    {p::kPointerEvents, "pointer-events"},
    {p::kWritingMode, "writing-mode"},
    {p::kOverflow, "overflow"},
    {p::kClip, "clip"},
    {p::kCursor, "cursor"},
    {p::kEnableBackground, "enable-background"},
    {p::kFilter, "filter"},
}};


}  // namespace

// Element names must match exactly, case included: "SVG" or "lineargradient" gives -1.
int32_t ElementId(std::string_view name) {
    return Find(kElements, name);
}

int32_t AttributeId(std::string_view name) {
    return Find(kAttributes, name);
}

// Hyphenated presentation-property names. The same text given to AttributeId finds nothing, as no
// property name is in the attribute table.
int32_t PropertyId(std::string_view name) {
    return Find(kProperties, name);
}

// The reverse of PropertyId, found by scanning for the id rather than by indexing, so it does not
// rely on row order. An id of -1, 65 or any other id not in a row gives an empty view.
std::string_view PropertyName(int32_t id) {
    for (const NameEntry& entry : kProperties) {
        if (entry.id == id) return entry.name;
    }
    return {};
}

// The colour names the CSS engine reads too, so that presentation
// attributes and style sheets read the same names.
std::optional<uint32_t> ColourByName(std::string_view name) {
    // The platform value passes through as the colour module gives it; none comes back for a name
    // that module does not know.
    return colour::ColourByName(name);
}

}  // namespace SVG
