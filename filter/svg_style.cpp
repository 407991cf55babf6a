/*
 * Builds the CSS text for SVG style classes: fill, stroke and font declarations, and the rules
 * that name them .filN, .strN and .fntN. Each fill kind makes its "fill:" value and then appends
 * the shared fill-rule and opacity parts through WithCommonText. The colour stroke puts
 * "stroke:#RRGGBB" in front of the base stroke parts. AddPart joins the parts with ";" and skips
 * empty ones, so a property left at its default adds nothing.
 */
#include "svg_style.h"

#include "c_format.h"

namespace svgf {
namespace {

// Adds a part to a CSS text, separated from what is there by ";".
void AddPart(std::string& text, const std::string& part) {
    // An empty part is skipped and the separator goes in only after existing text, so "" plus "a"
    // gives "a", then "a;b".
    if (part.empty()) return;
    if (!text.empty()) text += ';';
    text += part;
}

// SVGStroke::CssText never passes 0, so "inherit" comes only from codes other than 0, 1 and 2.
const char* CapName(int32_t cap) {
    switch (cap) {
        case 1:
            return "round";
        case 2:
            return "square";
        default:
            return "inherit";
    }
}

const char* JoinName(int32_t join) {
    switch (join) {
        case 1:
            return "round";
        case 2:
            return "bevel";
        default:
            return "inherit";
    }
}

// A name with a space is quoted so that the family list keeps it as one item, e.g. Times New Roman
// becomes 'Times New Roman'.
std::string QuotedWhenBlank(const std::string& name) {
    return name.find(' ') == std::string::npos ? name : "'" + name + "'";
}

}  // namespace

// Each channel gives two uppercase hex digits, high nibble first: red 255, green 16, blue 0 gives
// "#FF1000".
std::string ColourText(SVGColor colour) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "#";
    for (uint8_t channel : {colour.red, colour.green, colour.blue}) {
        text += kDigits[channel >> 4];
        text += kDigits[channel & 0xF];
    }
    return text;
}

SVGFill::~SVGFill() = default;

std::string SVGFill::CommonText() const {
    std::string text;
    // Only fillRule 1 and 2 write a rule. Opacity is scaled from 0–255, so 128 prints
    // "fill-opacity:0.501961"; opacityOfElement picks the whole element's opacity instead.
    if (fillRule == 1) text = "fill-rule:nonzero";
    if (fillRule == 2) text = "fill-rule:inherit";
    if (opacity != kOpaque) {
        AddPart(text, FormatC(opacityOfElement ? "opacity:%f" : "fill-opacity:%f", opacity / 255.0));
    }
    return text;
}

// When the common text is empty, base comes back unchanged.
std::string SVGFill::WithCommonText(std::string base) const {
    AddPart(base, CommonText());
    return base;
}

std::string SVGFill_None::CssText() const {
    // Nothing is filled, so only an opacity of the whole element counts.
    return opacityOfElement ? WithCommonText("fill:none") : "fill:none";
}

std::string SVGFill_Color::CssText() const {
    return WithCommonText("fill:" + ColourText(colour));
}

std::string SVGFill_InlineReference::CssText() const {
    return WithCommonText("fill:url(#" + id + ")");
}

std::string FillClassRule(int number, const SVGFill& fill) {
    // E.g. number 3 with a red colour fill gives ".fil3 {fill:#FF0000}".
    return FormatC(".fil%d {", number) + fill.CssText() + "}";
}

std::string FillReferenceClassRule(int number, const std::string& id, double opacity,
                                   bool opacityOfElement) {
    std::string rule = FormatC(".fil%d {", number) + "fill:url(#" + id + ")";
    // -1.0 leaves out the opacity; any other value is printed as given, with no division by 255.
    if (opacity != -1.0) AppendC(rule, opacityOfElement ? ";opacity:%f" : ";fill-opacity:%f", opacity);
    return rule + "}";
}

SVGStroke::~SVGStroke() = default;

std::string SVGStroke::CssText() const {
    std::string text;
    // Each property is written only when it differs from the value compared here: width 1, cap 0,
    // join 0, miter limit 8, dash offset 0.
    if (width != 1) AddPart(text, FormatC("stroke-width:%d", width));
    if (cap != 0) AddPart(text, std::string("stroke-linecap:") + CapName(cap));
    if (join != 0) AddPart(text, std::string("stroke-linejoin:") + JoinName(join));
    if (miterLimit != 8.0) AddPart(text, FormatC("stroke-miterlimit:%G", miterLimit));
    if (!dashes.empty()) {
        std::string dash = "stroke-dasharray:";
        // Dashes {4, 2} give "stroke-dasharray:4 2"; the offset is written only when there are
        // dashes.
        for (size_t i = 0; i < dashes.size(); ++i) AppendC(dash, i == 0 ? "%d" : " %d", dashes[i]);
        AddPart(text, dash);
        if (dashOffset != 0) AddPart(text, FormatC("stroke-dashoffset:%d", dashOffset));
    }
    if (opacity != kOpaque) AddPart(text, FormatC("stroke-opacity:%f", opacity / 255.0));
    return text;
}

std::string SVGStroke_Color::CssText() const {
    std::string text = "stroke:" + ColourText(colour);
    AddPart(text, SVGStroke::CssText());
    return text;
}

std::string StrokeClassRule(int number, const SVGStroke& stroke) {
    return FormatC(".str%d {", number) + stroke.CssText() + "}";
}

std::string SVGFontProps::FamilyText() const {
    // A nonzero secondFirst swaps the order: family "Arial" and secondFamily "Times New Roman"
    // then give "'Times New Roman',Arial".
    const std::string& first = secondFirst != 0 ? secondFamily : family;
    const std::string& second = secondFirst != 0 ? family : secondFamily;
    if (!first.empty() && !second.empty()) return QuotedWhenBlank(first) + "," + QuotedWhenBlank(second);
    if (!first.empty()) return QuotedWhenBlank(first);
    if (!second.empty()) return QuotedWhenBlank(second);
    return {};
}

std::string SVGFontProps::CssText() const {
    // The shorthand joins bare values with spaces ("font:italic bold 12px Arial"); otherwise each
    // value gets its property name and ";" separates them. The order (style, variant, weight,
    // size, family) is the one the shorthand requires.
    const bool shorthand = separateProperties == 0;
    std::string text = shorthand ? "font:" : "";
    bool first = true;
    auto add = [&](const char* property, const std::string& value) {
        if (!first) text += shorthand ? " " : ";";
        first = false;
        if (!shorthand) text += property;
        text += value;
    };
    if (italic != 0) add("font-style:", "italic");
    if (smallCaps != 0) add("font-variant:", "small-caps");
    // Weight is always written: 400 as normal, 700 as bold, anything else as its number.
    add("font-weight:", weight == 400 ? "normal" : weight == 700 ? "bold" : FormatC("%d", weight));
    // The shorthand takes no size without a unit; user units are pixels.
    add("font-size:", FormatC(shorthand ? "%dpx" : "%d", size));
    std::string families = FamilyText();
    if (!families.empty()) add("font-family:", families);
    return text;
}

std::string VerticalAlignText(uint32_t kind) {
    // Any nonzero kind other than 1 gives sub. The leading ";" relies on the font text before it,
    // which is never empty, since weight and size are always added.
    if (kind == 0) return {};
    return kind == 1 ? ";vertical-align:super" : ";vertical-align:sub";
}

std::string FontClassRule(int number, const SVGFontProps& font, uint32_t verticalAlign) {
    return FormatC(".fnt%d {", number) + font.CssText() + VerticalAlignText(verticalAlign) + "}";
}

}  // namespace svgf
