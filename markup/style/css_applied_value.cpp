// CSSAppliedValue: a typed attribute read into the form the cascade applies.
#include "markup/style/css_applied_value.h"

#include "markup/style/css_ids.h"
#include "style_heap.h"

namespace markup::style {

// Copies exactly textLength bytes from the text pointer that AppliedValueOf took from the
// attribute's own text, into a String sized to fit.
String CSSAppliedValue::TextString() const {
    String out(textLength);
    out.Append(text, textLength);
    return out;
}

namespace {

// Fill, stroke and stop colour take the colour names of the colour
// property: their own keyword groups hold none, so without this every
// named colour of an SVG drawing would be an unknown value.
std::unique_ptr<CSSColorAttribute> NamedColour(const CSSAttribute& value) {
    constexpr std::uint32_t kColourProperty = kPropColor;
    const std::uint32_t id = value.PropertyId();
    // Only an unknown value of fill, stroke or stop colour is retried; any other attribute gets
    // nullptr and is read as it stands.
    if (value.TypeCode() != kCSSUnknownValue || (id != kPropFill && id != kPropStroke && id != kPropStopColor)) {
        return nullptr;
    }
    if (!IsCSSKeyword(value.Dictionary(), kColourProperty, value.Text())) return nullptr;
    auto colour = detail::Make<CSSColorAttribute>(value.Dictionary());
    // SetText runs while the id is the colour property's, so the text is read as a colour; the
    // attribute's own id is then put back.
    colour->SetPropertyId(kColourProperty);
    colour->SetText(value.Text());
    colour->SetPropertyId(id);
    return colour;
}

}  // namespace

CSSAppliedValue AppliedValueOf(const CSSAttribute* attribute, bool important) {
    CSSAppliedValue out;
    if (important) out.flags |= CSSAppliedValue::kImportant;
    // A null attribute yields a value carrying only the important flag.
    if (!attribute) return out;
    const String& text = attribute->Text();
    out.text = text.Text();
    out.textLength = text.Length();
    out.propertyId = attribute->PropertyId();
    // The substitute colour lives only until this function returns; out copies its word and alpha,
    // while text and property id come from the original attribute.
    const std::unique_ptr<CSSColorAttribute> named = NamedColour(*attribute);
    const CSSAttribute& value = named ? *named : *attribute;
    out.type = static_cast<std::uint8_t>(value.TypeCode());
    // The value's kind decides what fills word, number and unit, and which flags are set.
    switch (value.TypeCode()) {
        case kCSSGroupValue:
            static_cast<const CSSGroupAttribute&>(value).Keyword(out.word, out.number);
            break;
        case kCSSColourValue: {
            const auto& colour = static_cast<const CSSColorAttribute&>(value);
            out.word = colour.ColourWord();
            out.number = colour.Alpha();
            break;
        }
        case kCSSWideKeywordValue:
            if (static_cast<const CSSWideKeywordAttribute&>(value).IsInitial())
                out.flags |= CSSAppliedValue::kInitial;
            break;
        default:
            // Any type not handled above leaves word, number and unit at their defaults unless it
            // is numerical.
            if (value.IsNumerical()) {
                const auto& numerical = static_cast<const CSSNumericalAttribute&>(value);
                out.flags |= CSSAppliedValue::kNumerical;
                out.number = numerical.Number();
                out.unit = static_cast<std::uint8_t>(numerical.UnitCode());
            }
            break;
    }
    return out;
}

}  // namespace markup::style
