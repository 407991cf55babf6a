// The keyword code tables of the computed style's enumerated properties.
// Each keyword a setter does not list stores the table's "other" code.
#include <array>

#include "markup/style/css_ids.h"
#include "style_values.h"

namespace markup::style::detail {

namespace {

// Float's fourth code answers the HTML dictionary's value after "right",
// a word CSS.dic does not have: no declaration sets it.
constexpr std::uint32_t kHtmlValueAfterRight = 203;

// {id, other, count, codes' keywords, keywords each code is set by}
// clang-format off
constexpr KeywordTable kTables[] = {
    {kPropFontStretch, 0, 10,
     {kKeywordNormal, kKeywordWider, kKeywordNarrower, kKeywordUltraCondensed, kKeywordExtraCondensed,
      kKeywordSemiCondensed, kKeywordSemiExpanded, kKeywordExpanded, kKeywordExtraExpanded,
      kKeywordUltraExpanded},
     {0, kKeywordWider, kKeywordNarrower, kKeywordUltraCondensed, kKeywordExtraCondensed,
      kKeywordSemiCondensed, kKeywordSemiExpanded, kKeywordExpanded, kKeywordExtraExpanded,
      kKeywordUltraExpanded}},
    {kPropBackgroundRepeat, 3, 4,
     {kKeywordRepeat, kKeywordRepeatX, kKeywordRepeatY, kKeywordNoRepeat},
     {kKeywordRepeat, kKeywordRepeatX, kKeywordRepeatY, 0}},
    {kPropBackgroundAttachment, 0, 2,
     {kKeywordScroll, kKeywordFixed},
     {0, kKeywordFixed}},
    {kPropTextTransform, 0, 4,
     {kKeywordNone, kKeywordCapitalize, kKeywordUppercase, kKeywordLowercase},
     {0, kKeywordCapitalize, kKeywordUppercase, kKeywordLowercase}},
    {kPropTextAlign, 0, 4,
     {kKeywordLeft, kKeywordRight, kKeywordCenter, kKeywordJustify},
     {0, kKeywordRight, kKeywordCenter, kKeywordJustify}},
    {kPropPosition, 0, 4,
     {kKeywordStatic, kKeywordRelative, kKeywordAbsolute, kKeywordFixed},
     {0, kKeywordRelative, kKeywordAbsolute, kKeywordFixed}},
    {kPropFloat, 0, 4,
     {kKeywordNone, kKeywordLeft, kKeywordRight, kHtmlValueAfterRight},
     {0, kKeywordLeft, kKeywordRight, kHtmlValueAfterRight}},
    {kPropClear, 0, 4,
     {kKeywordNone, kKeywordLeft, kKeywordRight, kKeywordBoth},
     {0, kKeywordLeft, kKeywordRight, kKeywordBoth}},
    {kPropDisplay, 0, 4,
     {kKeywordNone, kKeywordBlock, kKeywordInline, kKeywordListItem},
     {0, kKeywordBlock, kKeywordInline, kKeywordListItem}},
    {kPropWhiteSpace, 0, 3,
     {kKeywordNormal, kKeywordPre, kKeywordNowrap},
     {0, kKeywordPre, kKeywordNowrap}},
    {kPropListStyleType, 0, 9,
     {kKeywordNone, kKeywordDisc, kKeywordCircle, kKeywordSquare, kKeywordDecimal, kKeywordLowerRoman,
      kKeywordUpperRoman, kKeywordLowerAlpha, kKeywordUpperAlpha},
     {0, kKeywordDisc, kKeywordCircle, kKeywordSquare, kKeywordDecimal, kKeywordLowerRoman,
      kKeywordUpperRoman, kKeywordLowerAlpha, kKeywordUpperAlpha}},
    {kPropListStylePosition, 0, 2,
     {kKeywordInside, kKeywordOutside},
     {0, kKeywordOutside}},
    {kPropWritingMode, 0, 6,
     {kKeywordLrTb, kKeywordRlTb, kKeywordTbRl, kKeywordLr, kKeywordRl, kKeywordTb},
     {0, kKeywordRlTb, kKeywordTbRl, kKeywordLr, kKeywordRl, kKeywordTb}},
    {kPropAlignmentBaseline, 5, 8,
     {kKeywordTextBeforeEdge, kKeywordTopCss2, kKeywordHanging, kKeywordMathematical, kKeywordCentral,
      kKeywordBaseline, kKeywordIdeographic, kKeywordTextAfterEdge},
     {kKeywordTextBeforeEdge, kKeywordTopCss2, kKeywordHanging, kKeywordMathematical, kKeywordCentral,
      kKeywordBaseline, kKeywordIdeographic, kKeywordTextAfterEdge}},
    {kPropDirection, 0, 2,
     {kKeywordLtr, kKeywordRtl},
     {0, kKeywordRtl}},
    {kPropUnicodeBidi, 0, 3,
     {kKeywordNormal, kKeywordEmbed, kKeywordBidiOverride},
     {0, kKeywordEmbed, kKeywordBidiOverride}},
    {kPropTextAnchor, 0, 3,
     {kKeywordStart, kKeywordMiddleCss2, kKeywordEnd},
     {0, kKeywordMiddleCss2, kKeywordEnd}},
    // baseline-shift's keywords beside its length: sub and super are not
    // the percentages they store.
    {kPropBaselineShift, 0, 3,
     {kKeywordBaseline, kKeywordSub, kKeywordSuper},
     {0, kKeywordSub, kKeywordSuper}},
    {kPropFillRule, 0, 2,
     {kKeywordEvenodd, kKeywordNonzero},
     {0, kKeywordNonzero}},
    {kPropStrokeLinecap, 0, 4,
     {kKeywordButt, kKeywordRound, kKeywordSquareCss2, kKeywordButt},
     {kKeywordButt, kKeywordRound, kKeywordSquareCss2, 0}},
    {kPropStrokeLinejoin, 0, 4,
     {kKeywordMiter, kKeywordRound, kKeywordBevel, kKeywordMiter},
     {kKeywordMiter, kKeywordRound, kKeywordBevel, 0}},
    {kPropColorInterpolation, 1, 3,
     {kKeywordAuto, kKeywordSRGB, kKeywordLinearRGB},
     {kKeywordAuto, kKeywordSRGB, kKeywordLinearRGB}},
    {kPropColorRendering, 0, 3,
     {kKeywordAuto, kKeywordOptimizeSpeed, kKeywordOptimizeQuality},
     {kKeywordAuto, kKeywordOptimizeSpeed, kKeywordOptimizeQuality}},
    {kPropShapeRendering, 0, 4,
     {kKeywordAuto, kKeywordOptimizeSpeed, kKeywordCrispEdges, kKeywordGeometricPrecision},
     {0, kKeywordOptimizeSpeed, kKeywordCrispEdges, kKeywordGeometricPrecision}},
    {kPropTextRendering, 0, 4,
     {kKeywordAuto, kKeywordOptimizeSpeed, kKeywordOptimizeLegibility, kKeywordGeometricPrecision},
     {0, kKeywordOptimizeSpeed, kKeywordOptimizeLegibility, kKeywordGeometricPrecision}},
    {kPropImageRendering, 0, 3,
     {kKeywordAuto, kKeywordOptimizeSpeed, kKeywordOptimizeQuality},
     {kKeywordAuto, kKeywordOptimizeSpeed, kKeywordOptimizeQuality}},
    // Collapse hides as hidden does: SVG has no rows or columns to close.
    {kPropVisibility, 0, 3,
     {kKeywordVisible, kKeywordHidden, kKeywordHidden},
     {0, kKeywordHidden, kKeywordCollapse}},
    {kPropOverflow, 0, 4,
     {kKeywordVisible, kKeywordHidden, kKeywordScroll, kKeywordAuto},
     {0, kKeywordHidden, kKeywordScroll, kKeywordAuto}},
    {kPropClipRule, 0, 2,
     {kKeywordEvenodd, kKeywordNonzero},
     {0, kKeywordNonzero}},
    {kPropPointerEvents, 0, 10,
     {kKeywordNoneCss2, kKeywordVisibleFill, kKeywordVisibleStroke, kKeywordVisiblePainted,
      kKeywordVisibleFillStroke, kKeywordPainted, kKeywordFill, kKeywordStroke, kKeywordFillStroke,
      kKeywordAll},
     {0, kKeywordVisibleFill, kKeywordVisibleStroke, kKeywordVisiblePainted, 0, kKeywordPainted, kKeywordFill,
      kKeywordStroke, kKeywordFillStroke, kKeywordAll}},
    {kPropCursor, 0, 13,
     {kKeywordAuto, kKeywordCrosshair, kKeywordDefault, kKeywordPointer, kKeywordMove, kKeywordEResize,
      kKeywordNeResize, kKeywordNwResize, kKeywordNResize, kKeywordSeResize, kKeywordSwResize, kKeywordText,
      kKeywordHelp},
     {0, kKeywordCrosshair, kKeywordDefault, kKeywordPointer, 0, kKeywordEResize, kKeywordNeResize,
      kKeywordNwResize, kKeywordNResize, kKeywordSeResize, kKeywordSwResize, kKeywordText, kKeywordHelp}},
    {kPropBorderLeftStyle, 0, 9,
     {kKeywordNone, kKeywordDotted, kKeywordDashed, kKeywordSolid, kKeywordDouble, kKeywordGroove,
      kKeywordRidge, kKeywordInset, kKeywordOutset},
     {0, kKeywordDotted, kKeywordDashed, kKeywordSolid, kKeywordDouble, kKeywordGroove, kKeywordRidge,
      kKeywordInset, kKeywordOutset}},
    {kPropBorderRightStyle, 0, 9,
     {kKeywordNone, kKeywordDotted, kKeywordDashed, kKeywordSolid, kKeywordDouble, kKeywordGroove,
      kKeywordRidge, kKeywordInset, kKeywordOutset},
     {0, kKeywordDotted, kKeywordDashed, kKeywordSolid, kKeywordDouble, kKeywordGroove, kKeywordRidge,
      kKeywordInset, kKeywordOutset}},
    {kPropBorderTopStyle, 0, 9,
     {kKeywordNone, kKeywordDotted, kKeywordDashed, kKeywordSolid, kKeywordDouble, kKeywordGroove,
      kKeywordRidge, kKeywordInset, kKeywordOutset},
     {0, kKeywordDotted, kKeywordDashed, kKeywordSolid, kKeywordDouble, kKeywordGroove, kKeywordRidge,
      kKeywordInset, kKeywordOutset}},
    {kPropBorderBottomStyle, 0, 9,
     {kKeywordNone, kKeywordDotted, kKeywordDashed, kKeywordSolid, kKeywordDouble, kKeywordGroove,
      kKeywordRidge, kKeywordInset, kKeywordOutset},
     {0, kKeywordDotted, kKeywordDashed, kKeywordSolid, kKeywordDouble, kKeywordGroove, kKeywordRidge,
      kKeywordInset, kKeywordOutset}},
    {kPropColorInterpolationFilters, 0, 3,
     {kKeywordLinearRGB, kKeywordAuto, kKeywordSRGB},
     {0, kKeywordAuto, kKeywordSRGB}},
    {kPropDominantBaseline, 0, 12,
     {kKeywordAuto, kKeywordUseScript, kKeywordNoChange, kKeywordResetSize, kKeywordIdeographic,
      kKeywordAlphabetic, kKeywordHanging, kKeywordMathematical, kKeywordCentral, kKeywordMiddleCss2,
      kKeywordTextAfterEdge, kKeywordTextBeforeEdge},
     {0, kKeywordUseScript, kKeywordNoChange, kKeywordResetSize, kKeywordIdeographic, kKeywordAlphabetic,
      kKeywordHanging, kKeywordMathematical, kKeywordCentral, kKeywordMiddleCss2, kKeywordTextAfterEdge,
      kKeywordTextBeforeEdge}},
    {kPropColorProfile, 0, 2,
     {kKeywordAuto, kKeywordSRGB},
     {0, kKeywordSRGB}},
};
// clang-format on

}  // namespace

const KeywordTable* FindKeywordTable(std::uint32_t id) {
    // Every record's setters ask: the tables by id, made once.
    static const std::array<const KeywordTable*, kPropertySlots> byId = [] {
        std::array<const KeywordTable*, kPropertySlots> index{};
        for (const KeywordTable& table : kTables) {
            // If two tables share an id, the first in kTables wins. An id at or above
            // kPropertySlots is never indexed.
            if (table.id < kPropertySlots && index[table.id] == nullptr) index[table.id] = &table;
        }
        return index;
    }();
    // An id outside the index, or a property with no table, gives null.
    return id < kPropertySlots ? byId[id] : nullptr;
}

std::uint8_t KeywordCode(const KeywordTable& table, std::uint32_t keyword) {
    // Keyword 0 never matches and goes straight to the table's other code. A zero in sets means no
    // keyword selects that code directly.
    if (keyword != 0) {
        for (std::uint8_t code = 0; code < table.count; ++code) {
            // The first matching code wins. Background-repeat lists no setter for code 3, so
            // kKeywordNoRepeat is unmatched and falls to other (3), which reads back as
            // kKeywordNoRepeat.
            if (table.sets[code] == keyword) return code;
        }
    }
    // The other code absorbs every unlisted keyword. Visibility's collapse matches code 2, whose
    // read keyword is hidden, so it reads back as hidden.
    return table.other;
}

std::uint32_t CodeKeyword(const KeywordTable& table, std::uint8_t code) {
    // A code at or past count reads as code 0's keyword. For example, code 7 in a four-entry table
    // gives reads[0].
    return code < table.count ? table.reads[code] : table.reads[0];
}

}  // namespace markup::style::detail
