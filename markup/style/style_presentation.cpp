// The HTML presentational rules of the style mapper: alignment, lists,
// backgrounds and colours, font styles and faces of code-like elements,
// font sizes from the step table, the control-kind word and the flag and
// kind words of the record.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "markup/style/css_attribute.h"
#include "markup/style/css_ids.h"
#include "markup/style/graphics_imp.h"
#include "platform/resource_strings.h"
#include "platform/system_info.h"
#include "style_map_detail.h"

namespace markup::style::detail {

// Gives null when the context has no element, so every helper built on Attr treats a missing
// element the same as a missing attribute.
const Attribute* StyleContext::Attr(std::uint32_t id) const {
    return element ? element->FindAttribute(id, true) : nullptr;
}

// Reports only whether the attribute is present: text that is not a number still returns true and
// stores 0. When the attribute is absent, out is left untouched, so callers preset their default
// first (ApplyLists starts at 1).
bool StyleContext::Number(std::uint32_t id, std::int32_t& out) const {
    const Attribute* attribute = Attr(id);
    if (!attribute) return false;
    out = ReadDecimal(attribute->value.Text());
    return true;
}

// out is written only on success; a present but unreadable colour returns false, just as a missing
// attribute does.
bool StyleContext::Colour(std::uint32_t id, std::uint32_t& out) const {
    const Attribute* attribute = Attr(id);
    return attribute && ReadColour(attribute->value, css, out);
}

// Code 0 stands for a missing attribute, and the callers' switches treat 0 as nothing to apply.
std::uint32_t StyleContext::ValueCode(std::uint32_t id) const {
    const Attribute* attribute = Attr(id);
    return attribute ? attribute->valueCode : 0;
}

// Asks the mapper for the record of another node; the result stays null if the mapper leaves it
// unset.
StyleProperties* StyleContext::StyleOf(Node* at) const {
    StyleProperties* record = nullptr;
    mapper.GetStyle(at, record);
    return record;
}

std::int32_t ReadDecimal(const char* text) {
    // strtol saturates where atol's overflow is undefined.
    const long value = std::strtol(text ? text : "", nullptr, 10);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

// Tries three forms in order: a hash form with six or three digits, then six bare digits with a
// hash put in front, then a name looked up in the dictionary. out is written only when one of them
// succeeds.
bool ReadColour(const String& text, const CSSDictionary* css, std::uint32_t& out) {
    String trimmed = text;
    trimmed.TrimLeft();
    trimmed.TrimRight();
    if (trimmed.IsEmpty()) return false;
    std::uint32_t word = 0;
    if (trimmed.Text()[0] == '#') {
        if (!CSSColorAttribute::SixDigitWord(trimmed, word) && !CSSColorAttribute::ThreeDigitWord(trimmed, word)) {
            return false;
        }
        out = word;
        return true;
    }
    // Old documents write the six digits without their "#".
    String hashed("#");
    hashed += trimmed;
    // Only exactly six characters get the implied hash, so three bare digits go on to the name
    // lookup instead.
    if (trimmed.Length() == 6 && CSSColorAttribute::SixDigitWord(hashed, word)) {
        out = word;
        return true;
    }
    // Names need the dictionary; without one, anything that is not hexadecimal fails.
    if (!css) return false;
    CSSColorAttribute colour(*css);
    colour.SetText(trimmed);
    // Values the attribute marks as special yield no colour word, so the result is false and out
    // is left unset.
    if (colour.IsSpecial()) return false;
    out = colour.ColourWord();
    return true;
}

namespace {

bool TextIs(const Attribute* attribute, const char* text) {
    // A null attribute never matches.
    return attribute && String::CompareCase(attribute->value, String(text), false) == 0;
}

bool KindIn(std::uint32_t kind, std::initializer_list<std::uint32_t> kinds) {
    for (std::uint32_t k : kinds) {
        if (k == kind) return true;
    }
    return false;
}

bool IsHeading(std::uint32_t kind) {
    // The six kinds 59 to 64; ApplyFontSize turns them into steps 65 minus kind, so kind 59
    // becomes step 6 and kind 64 becomes step 1.
    return kind >= 59 && kind <= 64;
}

// The font as the record now describes it, its metrics read.
platform::TextMetrics MetricsNow(StyleContext& c) {
    platform::TextMetrics metrics;
    Font* font = c.graphics.CreateFontFromRequest(c.style.MakeFontRequest());
    // If no font can be made, the metrics stay default-constructed and the caller works with
    // those.
    if (font) c.graphics.TextMetrics(font, metrics);
    return metrics;
}

void SetFontStep(StyleContext& c, std::int32_t step) {
    // The record stores the pixel size that the graphics step table gives, not the step itself, so
    // later readers see only pixels.
    c.style.SetIntLength(kPropFontSize, c.graphics.FontSizePixels(step), kStyleUnitAbsolute);
}

void ApplyAlignment(StyleContext& c) {
    // For the listed kinds, the headings and controls 1, 6 and 15, the float the record already
    // holds is kept.
    if (KindIn(c.kind, {141, 45, 150, 146, 31, 109, 113, 112, 67, 139, 140, 171}) || IsHeading(c.kind)) return;
    const std::uint32_t control = c.ControlKind();
    if (control == 1 || control == 6 || control == 15) return;
    // Attribute 5 is also read by ApplyTextAlignment, so for the remaining kinds one attribute
    // sets both float and text-align.
    const Attribute* align = c.Attr(5);
    if (!align) return;
    // "Center" stores what any other value does.
    if (TextIs(align, "Left")) {
        c.style.SetKeyword(kPropFloat, kKeywordLeft);
    } else if (TextIs(align, "Right")) {
        c.style.SetKeyword(kPropFloat, kKeywordRight);
    } else {
        c.style.SetKeyword(kPropFloat, kKeywordNone);
    }
}

void ApplyLists(StyleContext& c) {
    if (c.kind == 105) {
        std::int32_t start = 1;
        // The start defaults to 1 when attribute 159 is absent.
        c.Number(159, start);
        c.style.SetStartValue(static_cast<std::uint32_t>(start));
    }
    // An element that already has a list image keeps its image marker; only kinds 105, 153 and 85
    // get a type here.
    if (!KindIn(c.kind, {105, 153, 85}) || c.style.GetImage(kPropListStyleImage) != nullptr) return;
    // Mode 2 turns circle and square into disc, both for an explicit type and for the nesting
    // default.
    const bool alternative = c.mode == 2;
    // An explicit type wins over the nesting default; codes not listed leave the type the record
    // already holds.
    if (const Attribute* type = c.Attr(170)) {
        switch (type->valueCode) {
            case 6: c.style.SetKeyword(kPropListStyleType, kKeywordDecimal); break;
            case 7: c.style.SetKeyword(kPropListStyleType, kKeywordLowerAlpha); break;
            case 8: c.style.SetKeyword(kPropListStyleType, kKeywordUpperAlpha); break;
            case kKeywordCircle:
                c.style.SetKeyword(kPropListStyleType, alternative ? kKeywordDisc : kKeywordCircle);
                break;
            case kKeywordDisc: c.style.SetKeyword(kPropListStyleType, kKeywordDisc); break;
            case 104: c.style.SetKeyword(kPropListStyleType, kKeywordLowerRoman); break;
            case 105: c.style.SetKeyword(kPropListStyleType, kKeywordUpperRoman); break;
            case kKeywordSquare:
                c.style.SetKeyword(kPropListStyleType, alternative ? kKeywordDisc : kKeywordSquare);
                break;
            default: break;
        }
        return;
    }
    // Without a type, kind 105 is always decimal and kind 153 steps from the inherited marker:
    // none becomes disc, disc becomes circle, and anything else becomes square, so the third level
    // and every deeper one stay square. Kind 85 keeps what it inherited.
    if (c.kind == 105) {
        c.style.SetKeyword(kPropListStyleType, kKeywordDecimal);
    } else if (c.kind == 153) {
        const std::uint32_t inherited = c.style.GetKeyword(kPropListStyleType);
        std::uint32_t next = inherited == kKeywordNone   ? kKeywordDisc
                             : inherited == kKeywordDisc ? kKeywordCircle
                                                         : kKeywordSquare;
        c.style.SetKeyword(kPropListStyleType, alternative ? kKeywordDisc : next);
    }
}

void ApplyTextAlignment(StyleContext& c) {
    const std::uint32_t control = c.ControlKind();
    // Kind 31 and the kinds that return next ignore attribute 5 altogether.
    if (c.kind == 31) {
        c.style.SetKeyword(kPropTextAlign, kKeywordCenter);
        return;
    }
    if (c.kind == 140 || control == 6 || control == 15) {
        c.style.SetKeyword(kPropTextAlign, kKeywordLeft);
        return;
    }
    // Kind 67 is centred before attribute 5 is read, so an explicit alignment still overrides it.
    if (c.kind == 67) c.style.SetKeyword(kPropTextAlign, kKeywordCenter);
    const std::uint32_t value = c.ValueCode(5);
    switch (value) {
        case 0: break;
        case kKeywordCenter:
        case kKeywordJustify:
        case kKeywordLeft:
        case kKeywordRight: c.style.SetKeyword(kPropTextAlign, value); break;
        // Codes other than the four keywords go to the separate align word, and text-align keeps
        // what it held.
        default: c.style.SetAlignWord(value); break;
    }
}

void ApplyBackground(StyleContext& c) {
    // The background starts out transparent for every element, so only a colour found below paints
    // it.
    c.style.SetTransparentBackground();
    const bool root = c.kind == c.mapper.RootKind();
    const bool cell = c.kind == 141 || c.kind == 146;
    std::uint32_t colour = 0;
    bool set = false;
    // In mode 1, kind 139 ignores its own attribute 14; cells (141, 146) without a colour of their
    // own then take the colour of their nearest kind 139 ancestor.
    if (KindIn(c.kind, {25, 82, 139, 141, 146, 90, 173}) && !(c.mode == 1 && c.kind == 139)) {
        set = c.Colour(14, colour);
        if (!set && cell && c.mode == 1) {
            if (auto* table = AsAttrElement(c.node.FindAncestorOfType(139))) {
                const Attribute* attribute = table->FindAttribute(14, true);
                set = attribute && ReadColour(attribute->value, c.css, colour);
            }
        }
    }
    const std::uint32_t control = c.ControlKind();
    // The root and controls 6 and 15 fall back to the system window colour when nothing else set a
    // colour.
    if (!set && (root || control == 6 || control == 15)) {
        colour = platform::SystemColour(platform::kColourWindow);
        set = true;
    }
    if (set) c.style.SetWord(kPropBackgroundColor, colour);
}

void ApplyLinkColour(StyleContext& c) {
    if (c.kind != 25) return;
    // The link colour is state shared on the mapper: each kind 25 element resets it to this
    // default and then applies its own attribute 96. ApplyTextColour reads it later for kind 1
    // with attribute 80, so it must run first.
    c.mapper.SetLinkColour(0xFF0000);
    std::uint32_t colour = 0;
    if (c.Colour(96, colour)) c.mapper.SetLinkColour(colour);
}

void ApplyTextColour(StyleContext& c) {
    // Control and kind defaults come first; an explicit attribute colour below overrides them.
    const std::uint32_t control = c.ControlKind();
    if (c.kind == 67) {
        c.style.SetWord(kPropColor, platform::SystemColour(platform::kColourButtonShadow));
    } else if (control == 1) {
        c.style.SetWord(kPropColor, platform::SystemColour(platform::kColourButtonText));
    } else if (control == 4 || control == 6 || control == 15 || control == 16) {
        c.style.SetWord(kPropColor, platform::SystemColour(platform::kColourWindowText));
    } else if (c.kind == 1 && c.Has(80)) {
        c.style.SetWord(kPropColor, c.mapper.LinkColour());
    }
    if (!KindIn(c.kind, {55, 25, 17, 67})) return;
    // Kind 55, and kind 67 in mode 2, read attribute 38; the other two kinds read attribute 165.
    const std::uint32_t id = (c.kind == 55 || (c.kind == 67 && c.mode == 2)) ? 38 : 165;
    std::uint32_t colour = 0;
    if (!c.Colour(id, colour)) return;
    c.style.SetWord(kPropColor, colour);
    // The bit marks an explicit colour. InheritFrom copies the whole flags word, so descendants
    // carry the bit too.
    if (c.kind != 67) c.style.SetFlagsWord(c.style.GetFlagsWord() | 0x2000000);
}

void ApplyFontSize(StyleContext& c) {
    // The assignments run in order and the last one that matches wins.
    if (IsHeading(c.kind)) SetFontStep(c, 65 - static_cast<std::int32_t>(c.kind));
    if (c.kind == 64 || c.ControlKind() == 16) SetFontStep(c, 1);
    if (KindIn(c.kind, {73, 122, 143})) SetFontStep(c, c.mode == 2 ? 1 : 2);
    if (c.kind == 113 || c.kind == 112) SetFontStep(c, 2);
    std::int32_t unit = 0;
    // These kinds shrink by one step. For example, a size at step 3 becomes step 2. At step 1 the
    // computed step is 0, so the pixel size itself drops by one, keeping its unit, unless it is
    // already 1.
    if (KindIn(c.kind, {77, 120, 126, 35, 151})) {
        const std::int32_t size = c.style.GetIntLength(kPropFontSize, unit);
        const std::int32_t step = c.graphics.FontSizeStep(size) - 1;
        if (step >= 1) {
            SetFontStep(c, step);
        } else if (size != 1) {
            c.style.SetIntLength(kPropFontSize, size - 1, unit);
        }
    }
    if (c.kind == 135 || c.kind == 136) {
        const std::int32_t step = c.graphics.FontSizeStep(c.style.GetIntLength(kPropFontSize, unit));
        // One step smaller, but never below step 1.
        if (step >= 2) SetFontStep(c, step - 1);
    }
    // Attribute 154 is packed into one byte of size request: 64 when plain, 128 for a leading '+',
    // 192 for '-', with the number in the low bits only when it is 0 to 7. So "+2" gives 130, "-1"
    // gives 193 and "9" gives 64. The pixel size is not changed here.
    if (const Attribute* size = c.Attr(154)) {
        const char* text = size->value.Text();
        while (*text == ' ') ++text;
        std::uint8_t mark = 64;
        if (*text == '+') {
            mark = 128;
        } else if (*text == '-') {
            mark = 192;
        }
        if (mark != 64) ++text;
        const std::int32_t n = ReadDecimal(text);
        c.style.SetSizeRequest(static_cast<std::uint8_t>(mark | (n >= 0 && n <= 7 ? n : 0)));
    }
}

// Sets or clears flags 314 (line-through) and 386 (underline) of the text
// decoration, keeping the other two.
void SetDecoration(StyleContext& c, std::uint32_t keyword, bool on) {
    // Nothing is done when the decoration is already in the wanted state.
    if (c.style.GetTextDecoration(keyword) == on) return;
    if (on) {
        c.style.SetTextDecoration(keyword);
        return;
    }
    // The setter only adds a decoration, so clearing works by setting 164 and then adding back
    // each decoration that was on. This relies on 164 resetting all four.
    const std::uint32_t all[] = {314, 344, 386, 271};
    bool kept[4];
    for (int i = 0; i < 4; ++i) kept[i] = all[i] != keyword && c.style.GetTextDecoration(all[i]);
    c.style.SetTextDecoration(164);
    for (int i = 0; i < 4; ++i) {
        if (kept[i]) c.style.SetTextDecoration(all[i]);
    }
}

void ApplyFontStyles(StyleContext& c) {
    const std::uint32_t k = c.kind;
    // Kind 109 only resets white-space and skips every other font style.
    if (k == 109) {
        c.style.SetKeyword(kPropWhiteSpace, kKeywordNormal);
        return;
    }
    // Plain kinds are handled after the setters, so they cancel any bold, italic, line-through and
    // underline they inherited.
    const bool plain = KindIn(k, {73, 122, 143});
    if (KindIn(k, {113, 158, 88, 112})) c.style.SetKeyword(kPropWhiteSpace, kKeywordPre);
    if (KindIn(k, {13, 133, 146}) || IsHeading(k)) c.style.SetFlag(kPropFontWeight, true);
    if (plain) c.style.SetFlag(kPropFontWeight, false);
    if (KindIn(k, {69, 49, 33, 154, 5}) || (k == 43 && c.mode == 2)) c.style.SetFlag(kPropFontStyle, true);
    if (plain) c.style.SetFlag(kPropFontStyle, false);
    if (k == 132 || k == 42) SetDecoration(c, 314, true);
    if (plain) SetDecoration(c, 314, false);
    if (k == 152 || k == 74 || (k == 1 && c.Has(80))) SetDecoration(c, 386, true);
    if (plain) SetDecoration(c, 386, false);
}

String DefaultFace() {
    char buffer[64];
    // The resource string may be up to 63 characters; if loading returns 0 or less, the built-in
    // face is used.
    if (platform::LoadResourceString(10301, buffer, sizeof buffer) > 0) return String(buffer);
    return String(kDefaultFontFace);
}

void ApplyFaces(StyleContext& c) {
    const std::uint32_t k = c.kind;
    // Kind 143 picks its face by mode: mode 2 uses the default face and mode 1 uses Courier New;
    // other modes set neither.
    if (k == 73 || k == 122 || (k == 143 && c.mode == 2)) c.style.SetFontFamily(DefaultFace());
    if (KindIn(k, {113, 112, 77, 120, 35, 151}) || (k == 143 && c.mode == 1)) c.style.SetFontFamily("Courier New");
    if (k == 55) {
        if (const Attribute* face = c.Attr(67)) {
            std::string text(face->value.Text(), face->value.Length());
            // Keeps only the first name before a comma, so "Arial, Helvetica" gives "Arial"; with
            // no comma, find returns npos and substr keeps the whole text. The name is then cut to
            // 31 characters.
            text = text.substr(0, text.find(','));
            if (text.size() > 31) text.resize(31);
            c.style.SetFontFamily(String(text.c_str()));
            c.style.SetFlagsWord(c.style.GetFlagsWord() | 0x8000000);
        }
    }
}

void ApplyBaseFont(StyleContext& c) {
    std::int32_t n = 0;
    if (c.kind != 17 || !c.Number(154, n)) return;
    // Clamped to 1 to 7: 0 becomes 1 and 9 becomes 7.
    n = n < 2 ? 1 : n > 7 ? 7 : n;
    c.style.SetFlagsWord(c.style.GetFlagsWord() | 0x4000000);
    SetFontStep(c, n);
}

// Sources of embedded objects and images, the placeholders of scripts and
// hidden inputs, the checked state of check boxes and radio buttons.
void ApplyObjects(StyleContext& c) {
    const std::uint32_t control = c.ControlKind();
    if (control == 9) {
        // The source attribute depends on the kind: 34 for kind 6, 64 for kind 72, and 157 for all
        // others.
        const std::uint32_t source = c.kind == 6 ? 34 : c.kind == 72 ? 64 : 157;
        const Attribute* attribute = c.Attr(source);
        String text;
        const String* image = nullptr;
        if (attribute) {
            image = &attribute->value;
        } else if (c.kind == 121 && c.placeholders) {
            text = "X.SCRIPT";
            image = &text;
        } else if (c.kind == 168 && c.placeholders) {
            text = "X.JSP";
            image = &text;
        } else if (c.kind == 181 || c.kind == 183) {
            image = &text;
        } else if (c.kind == 73 && c.placeholders) {
            text = "X.HIDDEN";
            image = &text;
        }
        if (image) c.style.SetImage(kPropListStyleImage, image);
    }
    // The low byte of the start value holds the checked state; the upper bits keep the list start
    // set by ApplyLists.
    std::uint32_t checked = c.style.GetStartValue() & 0xFF;
    if (control == 16 || control == 4) checked = c.Has(28) ? 1 : 0;
    // Kind 67 reads as checked unless attribute 116 is present or, in mode 2, attribute 38.
    if (c.kind == 67) checked = (c.Has(116) || (c.mode == 2 && c.Has(38))) ? 0 : 1;
    c.style.SetStartValue((c.style.GetStartValue() & ~0xFFu) | checked);
}

void ApplyFontWords(StyleContext& c) {
    // Pairs with step 1 of ApplyPresentation: the inherited ascent was taken off there, and this
    // adds the ascent of the element's final font. For example, a word of 20 with an inherited
    // ascent of 12 becomes 8, and with a new ascent of 15 it ends at 23. Unsigned wrap-around
    // cancels out between the two steps.
    const platform::TextMetrics metrics = MetricsNow(c);
    std::uint32_t word = c.style.GetFontWord() + static_cast<std::uint32_t>(metrics.ascent);
    c.style.SetFontWord2(static_cast<std::uint32_t>(metrics.descent));
    if (c.kind == 136) word += 5;
    if (c.kind == 135) word -= 5;
    c.style.SetFontWord(word);
}

// One row per kind, ORing a flag bit into the flags word. InheritFrom copies the word, so the bit
// also holds for the element's descendants.
struct KindFlag {
    std::uint32_t kind;
    std::uint32_t flag;
};

constexpr KindFlag kKindFlags[] = {
    {2, 0x200},     {4, 0x4000},   {11, 0x8000},    {13, 0x80000},    {23, 0x800},   {33, 0x400},
    {35, 0x1000},   {42, 0x40},    {43, 0x100},     {49, 0x2},        {69, 0x100000}, {74, 0x20},
    {77, 0x20000},  {111, 0x10000}, {114, 0x40000}, {120, 0x80},      {132, 0x10},   {133, 0x1},
    {135, 0x800000}, {136, 0x1000000}, {151, 0x400000}, {152, 0x4},   {154, 0x2000},
};

void ApplyKindWords(StyleContext& c) {
    for (const KindFlag& row : kKindFlags) {
        if (row.kind == c.kind) c.style.SetFlagsWord(c.style.GetFlagsWord() | row.flag);
    }
    if (KindIn(c.kind, {109, 113, 24, 48, 40, 45, 5}) || IsHeading(c.kind)) c.style.SetKindWord(c.kind);
    // Kind 112 is recorded under kind 113.
    if (c.kind == 112) c.style.SetKindWord(113);
    if (KindIn(c.kind, {105, 153, 46, 44, 92})) c.style.SetImageKind(c.kind);
    // Kind 67 clears to the right by default; an attribute 32 code handled below overrides it, and
    // code 13 means both.
    if (c.kind == 67) c.style.SetKeyword(kPropClear, kKeywordRight);
    switch (c.ValueCode(32)) {
        case 13: c.style.SetKeyword(kPropClear, kKeywordBoth); break;
        case kKeywordLeft: c.style.SetKeyword(kPropClear, kKeywordLeft); break;
        case kKeywordRight: c.style.SetKeyword(kPropClear, kKeywordRight); break;
        default: break;
    }
    if (c.kind == 50 && c.Has(79)) {
        // Kind 50 with attribute 79 is shown inline when the value code is non-zero, and hidden
        // otherwise.
        c.style.SetKeyword(kPropDisplay, c.ValueCode(79) != 0 ? kKeywordInline : kKeywordNone);
    }
}

}  // namespace

std::uint32_t ControlKindOf(const StyleContext& c) {
    switch (c.kind) {
        case 72:
        case 50:
        case 6:
        case 121:
        case 168:
        case 103:
        case 183:
        case 181: return 9;
        // The type text decides the control. A missing type gives 6, the same as "Text", and
        // unrecognised text gives 20.
        case 73: {
            const Attribute* type = c.Attr(170);
            if (!type) return 6;
            if (TextIs(type, "Radio")) return 16;
            if (TextIs(type, "Checkbox")) return 4;
            if (TextIs(type, "Password")) return 15;
            if (TextIs(type, "Reset") || TextIs(type, "Submit") || TextIs(type, "Button")) return 1;
            if (TextIs(type, "Image")) return 9;
            if (TextIs(type, "Textarea")) return 12;
            if (TextIs(type, "File")) return 7;
            // A text field written out is the field without a type.
            if (TextIs(type, "Text")) return 6;
            return 20;
        }
        // Attribute 154 wins over attribute 110.
        case 122: return c.Has(154) ? 18 : c.Has(110) ? 13 : 5;
        case 143: return 12;
        case 90: return 11;
        case 67: return 17;
        case 172: return 10;
        case 85: {
            // ApplyPresentation calls this before ApplyLists, so kind 85 is judged by the image
            // and type the record held at that moment.
            if (c.style.GetImage(kPropListStyleImage) != nullptr) return 9;
            switch (c.style.GetKeyword(kPropListStyleType)) {
                case kKeywordCircle: return 2;
                case kKeywordDisc: return 3;
                case kKeywordSquare: return 19;
                default: return 20;
            }
        }
        default: return 20;
    }
}

// The order matters: the control kind is stored before the steps that read it, the link colour is
// set before the text colour, the font size and styles are set before the font words measure the
// font, and the list image is set by ApplyObjects before ApplyKindWords.
void ApplyPresentation(StyleContext& c) {
    // 1: the font word counts from the inherited font's ascent.
    if (c.style.GetFontWord() != 0) {
        c.style.SetFontWord(c.style.GetFontWord() - static_cast<std::uint32_t>(MetricsNow(c).ascent));
    }
    c.style.SetControlKind(ControlKindOf(c));
    ApplyAlignment(c);                                          // 2
    ApplyLists(c);                                              // 3
    c.style.SetPresentationalCode(c.ValueCode(175));            // 4
    // Cleared for every element, so a background image never carries over; it is set again only
    // for the five kinds that have attribute 11.
    c.style.SetImage(kPropBackgroundImage, nullptr);            // 5
    if (KindIn(c.kind, {25, 82, 139, 141, 146})) {
        if (const Attribute* image = c.Attr(11)) c.style.SetImage(kPropBackgroundImage, &image->value);
    }
    ApplyTextAlignment(c);                                      // 6
    ApplyBackground(c);
    ApplyLinkColour(c);
    ApplyTextColour(c);
    ApplyBoxLengths(c);
    ApplySideWidths(c);
    ApplyPaddings(c);
    ApplyFontSize(c);
    ApplyFontStyles(c);                                         // 7
    ApplyFaces(c);                                              // 8
    ApplyBaseFont(c);                                           // 9
    // Kind 171 keeps the border colours it already holds.
    if (c.kind != 171) ApplyBorderColours(c);
    ApplyObjects(c);                                            // 10
    ApplyFontWords(c);
    ApplyControlText(c);
    ApplySizes(c);
    ApplyKindWords(c);                                          // 11, 12
}

}  // namespace markup::style::detail
