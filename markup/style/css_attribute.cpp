// CSSAttribute: the plain kinds, the factories and the URL text of a value.
#include "markup/style/css_attribute.h"

#include "colour/colour_names.h"
#include "markup/style/css_colours.h"
#include "markup/style/css_ids.h"
#include "style_heap.h"

namespace markup::style {

CSSAttribute::~CSSAttribute() = default;

// PropertyName looks the id up in the dictionary on each call; an id the dictionary does not
// define gives an empty String rather than a name.
String CSSAttribute::PropertyName() const {
    const CSSAttributeDef* property = css_->FindProperty(propertyId_);
    return property ? property->Name() : String();
}

// Each kind clones through detail::CopyOf of its own concrete type, so the copy is of that kind
// and not of the CSSAttribute base.
CSSAttribute* CSSStringAttribute::Clone() const {
    return detail::CopyOf(*this);
}

CSSAttribute* CSSIdentAttribute::Clone() const {
    return detail::CopyOf(*this);
}

CSSAttribute* CSSURLAttribute::Clone() const {
    return detail::CopyOf(*this);
}

CSSAttribute* CSSUnknownAttribute::Clone() const {
    return detail::CopyOf(*this);
}

CSSAttribute* CSSWideKeywordAttribute::Clone() const {
    return detail::CopyOf(*this);
}

// Only the text "initial" answers true; "inherit", the other wide keyword IsCSSWideKeyword
// accepts, answers false.
bool CSSWideKeywordAttribute::IsInitial() const {
    return String::CompareCase(Text(), String("initial"), false) == 0;
}

// The same CompareCase call and mode as IsInitial, so the two functions agree on which spellings
// count as "initial".
bool IsCSSWideKeyword(const String& text) {
    return String::CompareCase(text, String("inherit"), false) == 0 ||
           String::CompareCase(text, String("initial"), false) == 0;
}

// The keyword number GroupValue writes is thrown away; only whether the property's group accepts
// the text, kDict_Ok, matters here.
bool IsCSSKeyword(const CSSDictionary& css, std::uint32_t propertyId, const String& text) {
    std::uint32_t keyword = 0;
    return css.GroupValue(keyword, propertyId, text) == kDict_Ok;
}

// The border side colours are tested as one id range from kPropBorderLeftColor to
// kPropBorderBottomColor, so every id between those two is taken as a colour property.
bool CSSPropertyTakesColour(std::uint32_t id) {
    return id == kPropColor || id == kPropBackgroundColor || id == kPropFill || id == kPropStroke ||
           id == kPropStopColor || (id >= kPropBorderLeftColor && id <= kPropBorderBottomColor) ||
           id == kPropFloodColor || id == kPropLightingColor;
}

namespace {

// The properties whose keywords are colour names.
bool IsColourProperty(std::uint32_t id) {
    // This test is narrower than CSSPropertyTakesColour: it adds kPropBorderColor but leaves out
    // fill, stroke, stop, flood and lighting colours, so a group keyword for those properties
    // becomes a group value, not a colour.
    return id == kPropColor || id == kPropBackgroundColor || id == kPropBorderColor ||
           (id >= kPropBorderLeftColor && id <= kPropBorderBottomColor);
}

// The property whose number tokens are keywords (font weights).
constexpr std::uint32_t kFontWeight = kPropFontWeight;
// The property whose identifiers are names (font families).
constexpr std::uint32_t kFontFamily = kPropFontFamily;

std::unique_ptr<CSSAttribute> KindOfToken(std::uint32_t tokenType, std::uint32_t propertyId,
                                          const CSSDictionary& css) {
    switch (tokenType) {
        case kCSSIdentifier:
            // Only font-family keeps an identifier that is no keyword as a name; any other
            // property makes it an unknown value.
            if (propertyId == kFontFamily) return detail::Make<CSSIdentAttribute>(css);
            return detail::Make<CSSUnknownAttribute>(css);
        case kCSSString:
            return detail::Make<CSSStringAttribute>(css);
        case kCSSNumber:
            // For font-weight a number becomes a group value even when the group did not match its
            // text, since this runs only after the keyword test has failed.
            if (propertyId == kFontWeight) return detail::Make<CSSGroupAttribute>(css);
            return detail::Make<CSSNumberAttribute>(css);
        case kCSSPercentage:
            return detail::Make<CSSPercentAttribute>(css);
        case kCSSZero:
            return detail::Make<CSSZeroAttribute>(css);
        case kCSSURL:
            return detail::Make<CSSURLAttribute>(css);
        case kCSSRGB:
        case kCSSHexColour6:
        case kCSSHexColour3:
            return detail::Make<CSSColorAttribute>(css);
        default:
            // A length or an angle: the value reads its unit.
            if ((tokenType >= kCSSPoints && tokenType <= kCSSExes) ||
                (tokenType >= kCSSDegrees && tokenType <= kCSSRadians))
                return detail::Make<CSSLengthAttribute>(css);
            // A token type outside both unit ranges, and not named above, is unknown.
            return detail::Make<CSSUnknownAttribute>(css);
    }
}

}  // namespace

// A keyword is recognised by the group match alone: the format words of
// the dictionary are the token types a property admits, which the value
// classes read themselves.
std::unique_ptr<CSSAttribute> CreateCSSAttributeFromText(const String& text, std::uint32_t tokenType,
                                                         bool& recognised, std::uint32_t propertyId,
                                                         const CSSDictionary& css) {
    std::unique_ptr<CSSAttribute> value;
    // The checks run in order: a group keyword wins over the token type, then a colour name
    // outside the group, then an rgb() text that ParseCSSColour rejects, and only then the token
    // type alone.
    if (IsCSSKeyword(css, propertyId, text)) {
        if (IsColourProperty(propertyId)) {
            value = detail::Make<CSSColorAttribute>(css);
        } else {
            value = detail::Make<CSSGroupAttribute>(css);
        }
    } else if (tokenType == kCSSIdentifier && CSSPropertyTakesColour(propertyId) &&
               colour::ColourByName(std::string_view(text.Text(), text.Length()))) {
        // A colour keyword among other values ("url(#id) orange"): the
        // property's group holds only the keywords of CSS 2's first list.
        value = detail::Make<CSSColorAttribute>(css);
    } else if (tokenType == kCSSRGB && !ParseCSSColour(std::string_view(text.Text(), text.Length()))) {
        // The scanner's rgb() form admits channels of both kinds mixed.
        value = detail::Make<CSSUnknownAttribute>(css);
    } else {
        // The text matched none of the cases above, so KindOfToken chooses from the token type and
        // property alone.
        value = KindOfToken(tokenType, propertyId, css);
    }
    // The property first: a colour keyword's word comes from the property's
    // group.
    value->SetPropertyId(propertyId);
    value->SetText(text);
    // recognised is set on every path, from the built value's TypeCode: for an identifier such as
    // "foo" under a property that has no such keyword, takes no colour and is not font-family,
    // KindOfToken builds a CSSUnknownAttribute.
    recognised = value->TypeCode() != kCSSUnknownValue;
    return value;
}

std::unique_ptr<CSSAttribute> CreateCSSAttributeFromToken(const CSSToken& token, bool& recognised,
                                                          std::uint32_t propertyId, const CSSDictionary& css) {
    return CreateCSSAttributeFromText(token.Text(), token.Type(), recognised, propertyId, css);
}

std::unique_ptr<CSSAttribute> CreateCSSAttribute(std::uint32_t propertyId, std::uint32_t typeCode,
                                                 const CSSDictionary& css) {
    std::unique_ptr<CSSAttribute> value;
    switch (typeCode) {
        case kCSSGroupValue: value = detail::Make<CSSGroupAttribute>(css); break;
        case kCSSLengthValue: value = detail::Make<CSSLengthAttribute>(css); break;
        case kCSSZeroValue: value = detail::Make<CSSZeroAttribute>(css); break;
        case kCSSPercentValue: value = detail::Make<CSSPercentAttribute>(css); break;
        case kCSSColourValue: value = detail::Make<CSSColorAttribute>(css); break;
        case kCSSURLValue: value = detail::Make<CSSURLAttribute>(css); break;
        case kCSSNumberValue: value = detail::Make<CSSNumberAttribute>(css); break;
        case kCSSStringValue: value = detail::Make<CSSStringAttribute>(css); break;
        case kCSSIdentValue: value = detail::Make<CSSIdentAttribute>(css); break;
        case kCSSUnknownValue: value = detail::Make<CSSUnknownAttribute>(css); break;
        case kCSSWideKeywordValue: value = detail::Make<CSSWideKeywordAttribute>(css); break;
        // A type code outside the list returns null before any property id is set, so a caller
        // must check the result; no text is set on any path.
        default: return nullptr;
    }
    value->SetPropertyId(propertyId);
    return value;
}

void GetCSSURLText(const CSSAttribute& value, String& out) {
    GetCSSURLText(value.Text(), out);
}

// The URL is whatever lies between the first '(' and the last ')', with spaces and quotes
// stripped: "url( \"a.png\" )" gives a.png.
void GetCSSURLText(const String& text, String& out) {
    out.Empty();
    const std::int32_t open = text.Find('(');
    const std::int32_t close = text.ReverseFind(')');
    // Without a '(', or with the last ')' not after it, out stays empty: "url(" and ")x(" both
    // give nothing.
    if (open < 0 || close <= open) return;
    // For "url(a)", open is 3 and close is 5, so Mid takes one character from index 4: "a".
    out = text.Mid(static_cast<std::uint32_t>(open) + 1, static_cast<std::uint32_t>(close - open - 1));
    out.TrimLeft();
    out.TrimRight();
    // Each quote kind is removed at most once from the front, both kinds in turn, so "'a loses
    // both leading quotes; the ends are handled apart, so mismatched quotes such as "a' are both
    // removed.
    for (char quote : {'"', '\''}) {
        char first = 0;
        if (out.GetAt(0, first) && first == quote) out.DeleteAt(0, 1);
    }
    for (char quote : {'"', '\''}) {
        char last = 0;
        // The Length() test keeps Length() - 1 from being taken on an empty string.
        if (out.Length() && out.GetAt(out.Length() - 1, last) && last == quote) out.Truncate(out.Length() - 1);
    }
    // Trimming again drops spaces that sat inside the quotes: "url(\" a \")" gives a.
    out.TrimLeft();
    out.TrimRight();
}

}  // namespace markup::style
