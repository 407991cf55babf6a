// The style mapper's form controls and list items: the texts controls
// show, their widths and heights measured in the record's font, and the
// marker numbers of list items.
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "markup/style/css_ids.h"
#include "markup/style/list_numbering.h"
#include "platform/system_info.h"
#include "style_map_detail.h"

namespace markup::style::detail {

namespace {

// Sizes computed from attribute counts stay inside 32 bits.
std::int32_t Saturate(std::int64_t value) {
    // For example, 3,000,000,000 becomes INT32_MAX; the 64-bit products computed by callers are
    // cut here rather than wrapped.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

struct Measure {
    Graphics& graphics;
    Font* font;
    platform::TextMetrics metrics;
    GraphicsSize frame;

    // The frame is twice the sum of border and edge size on each axis. For example, a border of 1
    // and an edge of 2 give 6.
    explicit Measure(StyleContext& c) : graphics(c.graphics), font(nullptr) {
        font = graphics.CreateFontFromRequest(c.style.MakeFontRequest());
        if (font) graphics.TextMetrics(font, metrics);
        const GraphicsSize border = graphics.BorderSize();
        const GraphicsSize edge = graphics.EdgeSize();
        frame = {2 * (border.cx + edge.cx), 2 * (border.cy + edge.cy)};
    }
    // With no font created, every measured text is zero by zero.
    GraphicsSize Text(const String& text) const {
        return font ? graphics.TextExtent(text.Text(), static_cast<std::int32_t>(text.Length()), font)
                    : GraphicsSize{};
    }
};

// The text of the element's first text child; empty when it has none.
String FirstText(const DocElement& node) {
    // Only direct children are searched, and the first one of kind kKindText supplies the text.
    for (const Node* child = node.FirstChild(); child; child = child->NextSibling()) {
        const auto* run = dynamic_cast<const DocElement*>(child);
        if (run && run->TypeId() == kKindText) return run->Text();
    }
    return String();
}

void SetSize(StyleContext& c, std::int32_t width, std::int32_t widthUnit, std::int32_t height,
             std::int32_t heightUnit) {
    c.style.SetIntLength(kPropWidth, width, widthUnit);
    c.style.SetIntLength(kPropHeight, height, heightUnit);
}

// The rows and columns of a text area.
void AreaCells(StyleContext& c, std::int32_t& columns, std::int32_t& rows) {
    // Attributes 39 and 143 give columns and rows. A non-empty attribute 154 then overrides them
    // in the form columns,rows: "40,8" gives 40 and 8. Without a comma, only columns is replaced.
    columns = 0;
    rows = 0;
    c.Number(39, columns);
    c.Number(143, rows);
    const Attribute* size = c.Attr(154);
    if (!size || size->value.IsEmpty()) return;
    const char* text = size->value.Text();
    columns = ReadDecimal(text);
    const char* comma = std::strchr(text + 1, ',');
    if (comma) rows = ReadDecimal(comma + 1);
}

// A length attribute: a percentage as written, else pixels converted.
bool LengthAttribute(StyleContext& c, std::uint32_t id, std::int32_t& value, std::int32_t& unit) {
    const Attribute* attribute = c.Attr(id);
    if (!attribute) return false;
    value = ReadDecimal(attribute->value.Text());
    // "50%" stores 50 as a percentage, while "120" is converted from pixels into absolute units.
    // On a missing attribute, value and unit are left untouched, which OtherSize relies on.
    if (attribute->value.Find('%') >= 0) {
        unit = kStyleUnitPercent;
    } else {
        value = c.graphics.PixelsToUnits(static_cast<float>(value));
        unit = kStyleUnitAbsolute;
    }
    return true;
}

void SelectListSize(StyleContext& c, const Measure& m) {
    GraphicsSize size{};
    // Outside mode 2, the extent of "M" is the smallest size. In mode 2 the size starts at zero.
    if (c.mode != 2) size = c.style.TextExtent("M", 1);
    for (const Node* child = c.node.FirstChild(); child; child = child->NextSibling()) {
        const auto* option = dynamic_cast<const DocElement*>(child);
        // Only kind-106 children whose first child is a DocElement contribute their text.
        if (!option || option->TypeId() != 106 || !option->FirstChild()) continue;
        const auto* first = dynamic_cast<const DocElement*>(option->FirstChild());
        if (!first) continue;
        const String& text = first->Text();
        const GraphicsSize extent = c.style.TextExtent(text.Text(), static_cast<std::int32_t>(text.Length()));
        size.cx = std::max(size.cx, extent.cx);
        size.cy = std::max(size.cy, extent.cy);
    }
    std::int32_t rows = 1;
    c.Number(154, rows);
    // For example, 4 rows of text 16 high with a frame height of 6 give 70. When no text had any
    // width, the measured size is stored without frame or scroll bar.
    if (size.cx > 0) {
        size.cy = Saturate(std::int64_t{rows} * size.cy + m.frame.cy);
        size.cx = Saturate(std::int64_t{c.graphics.PixelsToUnits(static_cast<float>(
                               platform::SystemMetric(platform::kMetricVerticalScrollWidth)))} +
                           size.cx + m.frame.cx);
    }
    SetSize(c, size.cx, kStyleUnitAbsolute, size.cy, kStyleUnitAbsolute);
}

void OtherSize(StyleContext& c, const Measure& m, bool button) {
    std::int32_t width = 0, widthUnit = kStyleUnitInitial;
    std::int32_t height = 0, heightUnit = kStyleUnitInitial;
    GraphicsSize label{};
    if (button) {
        String text;
        label = m.Text(c.style.GetSecondString(text));
    }
    // Without attribute 183, a button takes one and a half times its label width plus the frame.
    // For example, a label 40 wide with a frame of 6 gives 66 before conversion.
    if (!LengthAttribute(c, 183, width, widthUnit) && button) {
        width = c.graphics.PixelsToUnits(
            static_cast<float>(c.graphics.ToLogical(label.cx + label.cx / 2 + m.frame.cx)));
        widthUnit = kStyleUnitAbsolute;
    }
    // Kind 67 takes its height from attribute 154, every other kind from attribute 78.
    if (!LengthAttribute(c, c.kind == 67 ? 154 : 78, height, heightUnit)) {
        if (button || c.kind == 67) {
            const std::int32_t logical = button ? c.graphics.ToLogical(label.cy + m.frame.cy) : c.graphics.ToLogical(2);
            height = c.graphics.PixelsToUnits(static_cast<float>(logical));
            heightUnit = kStyleUnitAbsolute;
        }
    }
    // Kind 90 fills any side still unset with 100% width and one line height plus two border
    // heights. Sizes left at kStyleUnitInitial are stored as 0 with that unit.
    if (c.kind == 90) {
        if (widthUnit == kStyleUnitInitial) {
            width = 100;
            widthUnit = kStyleUnitPercent;
        }
        if (heightUnit == kStyleUnitInitial) {
            height = m.metrics.height + 2 * c.graphics.BorderSize().cy;
            heightUnit = kStyleUnitAbsolute;
        }
    }
    SetSize(c, width, widthUnit, height, heightUnit);
}

}  // namespace

void ApplyControlText(StyleContext& c) {
    const std::uint32_t control = c.ControlKind();
    // Only these controls, and kind 90, show a text.
    const bool shows = control == 1 || control == 6 || control == 15 || control == 7 || control == 9 ||
                       control == 12 || c.kind == 90;
    if (!shows) return;
    // Attribute 176 wins over every default. Control 1 without it gets a fixed label that depends
    // on the mode, and the other showing controls without it get nothing.
    if (const Attribute* value = c.Attr(176)) {
        c.style.SetSecondString(value->value);
    } else if (control == 1) {
        c.style.SetSecondString(c.mode == 2 ? "Submit" : "Submit Query");
    } else if (control == 12 || c.kind == 90) {
        c.style.SetSecondString(FirstText(c.node));
    }
}

void ApplySizes(StyleContext& c) {
    const Measure m(c);
    const std::uint32_t control = c.ControlKind();
    const std::int32_t average = m.metrics.aveCharWidth;
    // Control 1 in mode 1 skips this branch and is sized by OtherSize as a button.
    if (control == 1 && c.mode != 1) {
        String text;
        const GraphicsSize label = m.Text(c.style.GetSecondString(text));
        std::int32_t width = label.cx + m.frame.cx;
        if (c.mode == 2) {
            // Mode 2 keeps at least 38; other modes add half the label width.
            width = std::max(width, 38);
        } else {
            width += label.cx / 2;
        }
        SetSize(c, width, kStyleUnitAbsolute, label.cy + m.frame.cy, kStyleUnitAbsolute);
    } else if (control == 16 || control == 4) {
        const std::int32_t box = c.graphics.PixelsToUnits(13.0f);
        SetSize(c, box, kStyleUnitAbsolute, box, kStyleUnitAbsolute);
    } else if (control == 6 || control == 15 || control == 7) {
        std::int32_t n = 0;
        // A missing or zero size attribute means 20 characters. For example, with an average width
        // of 7 and a frame of 6, the width is 7 × 20 + 6 + 2 = 148.
        if (!c.Number(154, n) || n == 0) n = 20;
        std::int64_t width = std::int64_t{average} * n + m.frame.cx + 2;
        if (control == 7) {
            const std::int32_t browse = m.Text("Browse...").cx;
            // Control 7 adds room for a "Browse..." button, sized like other buttons at one and a
            // half times its text, plus a frame and a border.
            width += browse + browse / 2 + m.frame.cx + c.graphics.BorderSize().cx;
        }
        SetSize(c, Saturate(width), kStyleUnitAbsolute, m.metrics.height + m.frame.cy, kStyleUnitAbsolute);
    } else if (control == 12) {
        std::int32_t columns = 0, rows = 0;
        AreaCells(c, columns, rows);
        const GraphicsSize bars = c.graphics.ScrollBarSize();
        // The scroll bar size is added on both axes, with columns times the average character
        // width and rows times the line height.
        SetSize(c, Saturate(std::int64_t{bars.cx} + std::int64_t{average} * columns + m.frame.cx), kStyleUnitAbsolute,
                Saturate(std::int64_t{bars.cy} + std::int64_t{m.metrics.height} * rows + m.frame.cy),
                kStyleUnitAbsolute);
    } else if (c.kind == 122) {
        SelectListSize(c, m);
    } else if (c.kind == 85) {
        SetSize(c, 0, kStyleUnitAbsolute, 5, kStyleUnitAbsolute);
    } else {
        OtherSize(c, m, control == 1);
    }
}

void NumberListItem(StyleContext& c) {
    // Only the five numbered styles get a marker text; bullets and none return without setting
    // one.
    const std::uint32_t type = c.style.GetKeyword(kPropListStyleType);
    if (type != kNumberDecimal && type != kNumberLowerLetters && type != kNumberUpperLetters &&
        type != kNumberLowerRoman && type != kNumberUpperRoman) {
        return;
    }
    // The items before this one at its level, wrappers (181) entered and
    // left; gathered first and styled from the earliest on, so that no item
    // waits on a chain of earlier ones.
    std::vector<Node*> items;
    Node* at = c.node.PreviousSibling();
    Node* level = c.node.Parent();
    for (;;) {
        // When the current level runs out inside a kind-181 wrapper, the walk climbs to the
        // wrapper's previous sibling. It stops at the first level whose parent is not kind 181.
        while (!at && level && dynamic_cast<DocElement*>(level) &&
               static_cast<DocElement*>(level)->TypeId() == 181) {
            at = level->PreviousSibling();
            level = level->Parent();
        }
        if (!at) break;
        const auto* element = dynamic_cast<const DocElement*>(at);
        const std::uint32_t kind = element ? element->TypeId() : 0;
        // Non-empty wrappers are entered from their last child; empty ones are passed over like
        // any other sibling.
        if (kind == 181 && at->FirstChild()) {
            level = at;
            at = at->LastChild();
            continue;
        }
        if (kind == 85) items.push_back(at);
        at = at->PreviousSibling();
    }
    std::int32_t count = 0;
    // Items styled with list-style-type none are not counted.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        StyleProperties* record = c.StyleOf(*it);
        if (record && record->GetKeyword(kPropListStyleType) != kKeywordNone) ++count;
    }
    String text;
    // For example, two counted earlier items and a start value of 1 pass 3 to the marker text.
    ListMarkerText(type, count + static_cast<std::int32_t>(c.style.GetStartValue()), text);
    c.style.SetSecondString(text);
}

}  // namespace markup::style::detail
