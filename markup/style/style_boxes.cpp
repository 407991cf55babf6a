// The style mapper's box rules: margins and paddings of tables, cells,
// lists and the body, side widths, and the border colours that shade a
// background into a raised edge.
#include "imageload/image_handler.h"
#include "markup/style/colour_shading.h"
#include "markup/style/css_ids.h"
#include "platform/system_info.h"
#include "style_map_detail.h"

namespace markup::style::detail {

namespace {

// Converts a pixel count into the units the record stores. Attribute-given lengths pass through
// it, but fixed numbers such as 19, 40 and 18 in ApplyBoxLengths are stored unconverted.
std::int32_t Pixels(StyleContext& c, std::int32_t value) {
    return c.graphics.PixelsToUnits(static_cast<float>(value));
}

// A number attribute of another element; false without it.
bool NumberOf(const Node* node, std::uint32_t id, std::int32_t& out) {
    // The attribute is looked up on the given node, not on the element being styled. out is
    // written only when the attribute exists, so a caller's preset default survives when it is
    // missing.
    const AttrElement* element = AsAttrElement(node);
    const Attribute* attribute = element ? element->FindAttribute(id, true) : nullptr;
    if (!attribute) return false;
    out = ReadDecimal(attribute->value.Text());
    return true;
}

std::uint32_t KindOf(const Node* node) {
    // A null node, or one that is not a DocElement, gives kind 0, which matches none of the kinds
    // tested in this file.
    const auto* element = dynamic_cast<const DocElement*>(node);
    return element ? element->TypeId() : 0;
}

bool IsList(std::uint32_t kind) {
    return kind == 105 || kind == 153;
}

// Left and right always get the same value, so callers pass a single side width.
void SetMargins(StyleContext& c, std::int32_t top, std::int32_t side, std::int32_t bottom) {
    c.style.SetIntLength(kPropMarginTop, top, kStyleUnitAbsolute);
    c.style.SetIntLength(kPropMarginRight, side, kStyleUnitAbsolute);
    c.style.SetIntLength(kPropMarginBottom, bottom, kStyleUnitAbsolute);
    c.style.SetIntLength(kPropMarginLeft, side, kStyleUnitAbsolute);
}

}  // namespace

void ApplyBoxLengths(StyleContext& c) {
    const std::uint32_t k = c.kind;
    // Spacing defaults to 2 and can be replaced by attribute 23 of the nearest ancestor of kind
    // 139; all four margins take it. For example, a value of 5 becomes Pixels(c, 5) on every side.
    if (k == 141 || k == 146) {
        std::int32_t spacing = 2;
        NumberOf(c.node.FindAncestorOfType(139), 23, spacing);
        const std::int32_t value = Pixels(c, spacing);
        SetMargins(c, value, value, value);
    } else if ((k >= 59 && k <= 64) || k == 67 || k == 109 || k == 112 || k == 113 || k == 139) {
        SetMargins(c, 0, 0, 19);
    } else if (IsList(k)) {
        // A list directly inside another list gets no bottom margin; a list under any other parent
        // gets 19.
        SetMargins(c, 0, 0, IsList(KindOf(c.node.Parent())) ? 0 : 19);
    } else if (k == 24) {
        SetMargins(c, 0, 40, 19);
    } else if (k == 40) {
        SetMargins(c, 0, 18, 0);
    } else if (k == 72) {
        std::int32_t side = 0;
        std::int32_t bottom = 0;
        // Each attribute is read only if present, so a missing one stays 0. Only positive values
        // are converted to units; zero and negative numbers are stored as read.
        c.Number(0x480051, side);
        c.Number(0x4800B6, bottom);
        SetMargins(c, 0, side > 0 ? Pixels(c, side) : side, bottom > 0 ? Pixels(c, bottom) : bottom);
    } else {
        SetMargins(c, 0, 0, 0);
    }
    // Runs after the chain, so kind 73 (which falls into the else branch) ends with margins 0, 8,
    // 0, 0 for top, right, bottom and left.
    if (k == 73) c.style.SetIntLength(kPropMarginRight, 8, kStyleUnitAbsolute);
}

void ApplySideWidths(StyleContext& c) {
    std::int32_t width = 0;
    const std::uint32_t k = c.kind;
    if (k == 141 || k == 146) {
        width = 0;
    } else if (k == 139 || k == 72 || k == 103) {
        if (const Attribute* border = c.element ? c.element->FindAttribute(16, true) : nullptr) {
            // A border attribute with an empty value counts as width 1. One with a value is read
            // as a decimal, and an absent one leaves the width 0.
            width = border->value.IsEmpty() ? 1 : ReadDecimal(border->value.Text());
        }
    } else if (k == 73 && c.ControlKind() == 9 && c.mode == 1) {
        width = 2;
    }
    const auto word = static_cast<std::uint32_t>(Pixels(c, width));
    // The loop covers the ids from top width to left width, so all four sides get the same
    // converted width, stored as a raw word.
    for (std::uint32_t id = kPropBorderTopWidth; id <= kPropBorderLeftWidth; ++id) c.style.SetWord(id, word);
}

void ApplyPaddings(StyleContext& c) {
    const std::uint32_t k = c.kind;
    // Padding defaults to 1, or attribute 22 of the nearest kind-139 ancestor. Unlike the margin
    // spacing, this number is stored without pixel conversion.
    if (k == 141 || k == 146) {
        std::int32_t padding = 1;
        NumberOf(c.node.FindAncestorOfType(139), 22, padding);
        for (std::uint32_t id = kPropPaddingTop; id <= kPropPaddingLeft; ++id)
            c.style.SetIntLength(id, padding, kStyleUnitAbsolute);
        return;
    }
    // The root kind depends on the document kind (25 for some kinds, kKindDocument otherwise);
    // kind 24 is excluded even when it is the root. Bottom padding is left as inherited.
    if (k == c.mapper.RootKind() && k != 24) {
        std::int32_t side = c.mode == 1 ? 8 : 10;
        std::int32_t top = c.mode == 1 ? 8 : 12;
        // Defaults are used as they are, and only attribute values go through the pixel
        // conversion.
        if (c.Number(0x19005E, side)) side = Pixels(c, side);
        if (c.Number(0x1900A9, top)) top = Pixels(c, top);
        c.style.SetIntLength(kPropPaddingRight, side, kStyleUnitAbsolute);
        c.style.SetIntLength(kPropPaddingLeft, side, kStyleUnitAbsolute);
        c.style.SetIntLength(kPropPaddingTop, top, kStyleUnitAbsolute);
        return;
    }
    // Only kind 85 reaches the indent logic; every other kind keeps the paddings it inherited or
    // was given.
    if (k != 85) return;
    std::int32_t lists = 0;
    // Counts the unbroken run of list ancestors starting at the parent. For example, an item whose
    // parent and grandparent are lists and whose great-grandparent is not gets lists 2 and an
    // indent of 80.
    for (const Node* up = c.node.Parent(); up && IsList(KindOf(up)); up = up->Parent()) ++lists;
    std::int32_t indent = 40 * lists;
    // The list image stands where a marker would: its width widens the
    // indent, and its height less 12 is added to the top padding.
    if (const imageload::Image* image = c.style.GetImage(kPropListStyleImage);
        image && c.ControlKind() == 9) {
        indent += Pixels(c, image->bounds.Width());
        std::int32_t unit = 0;
        // The current top padding's unit is read but ignored; the sum is stored as absolute.
        const std::int32_t top = c.style.GetIntLength(kPropPaddingTop, unit);
        c.style.SetIntLength(kPropPaddingTop, top + Pixels(c, image->bounds.Height()) - 12,
                             kStyleUnitAbsolute);
    }
    String marker;
    c.style.GetSecondString(marker);
    // Outside mode 1, a marker string wider than 20 replaces the whole indent, including any image
    // widening, with its width less 20. For example, a marker 30 units wide gives a left padding
    // of 10.
    if (!marker.IsEmpty() && c.mode != 1) {
        const GraphicsSize extent = c.style.TextExtent(marker.Text(), static_cast<std::int32_t>(marker.Length()));
        if (extent.cx > 20) indent = extent.cx - 20;
    }
    c.style.SetIntLength(kPropPaddingLeft, indent, kStyleUnitAbsolute);
}

namespace {

std::uint32_t System(int index) {
    return platform::SystemColour(index);
}

// The light and dark edge of a colour; black, white and no colour at all
// take the button face and shadow.
void Shade(std::uint32_t base, bool found, std::uint32_t& light, std::uint32_t& dark) {
    // Only the low 24 bits are compared and shaded, so any flag bits above them, such as a
    // transparency mark, are dropped first.
    base &= 0x00FFFFFF;
    if (!found || base == 0 || base == 0xFFFFFF) {
        light = System(platform::kColourButtonFace);
        dark = System(platform::kColourButtonShadow);
        return;
    }
    light = ShadeColour(base, kLightShade);
    dark = ShadeColour(base, kDarkShade);
}

// The background colour of the nearest ancestor of the body's type.
bool BodyBackground(StyleContext& c, std::uint32_t& out) {
    // The search starts at the parent, so an element with no parent, or whose parent is not a
    // DocElement, finds no background and falls back to the system colours.
    DocElement* body = c.node.Parent() ? dynamic_cast<DocElement*>(c.node.Parent()) : nullptr;
    body = body ? body->FindAncestorOfType(25) : nullptr;
    StyleProperties* record = body ? c.StyleOf(body) : nullptr;
    if (!record) return false;
    out = record->GetWord(kPropBackgroundColor);
    return true;
}

// The first colour goes to left and top and the second to right and bottom; swapping the arguments
// turns a raised edge into a sunken one.
void SetBorders(StyleContext& c, std::uint32_t first, std::uint32_t second) {
    c.style.SetWord(kPropBorderLeftColor, first);
    c.style.SetWord(kPropBorderTopColor, first);
    c.style.SetWord(kPropBorderRightColor, second);
    c.style.SetWord(kPropBorderBottomColor, second);
}

}  // namespace

void ApplyBorderColours(StyleContext& c) {
    const std::uint32_t k = c.kind;
    // The fixed starting colour used by kinds that no branch below recolours. In mode 2 it carries
    // the transparency mark.
    std::uint32_t light = 0x800080;
    if (c.mode == 2) light |= kTransparentMark;
    std::uint32_t dark = light;
    const bool imageInput = k == 73 && c.ControlKind() == 9;
    const Node* parent = c.node.Parent();
    // Kind 72 under a kind-1 parent that carries attribute 80, and image inputs in mode 1, take
    // the link colour on both edges.
    if ((k == 72 && KindOf(parent) == 1 && AsAttrElement(parent) &&
         AsAttrElement(parent)->FindAttribute(80, true)) ||
        (imageInput && c.mode == 1)) {
        light = dark = c.mapper.LinkColour();
    }
    std::uint32_t border = kColourNotSet;
    if (k == 139 || k == 141 || k == 146) {
        // Resets to the not-set sentinel when attribute 17 is missing, so the later tests can rely
        // on it.
        if (!c.Colour(17, border)) border = kColourNotSet;
    }
    if (k == 139) {
        if (c.mode == 2) {
            const bool set = border != kColourNotSet;
            // In mode 2 a border colour fills both edges, otherwise the system button colours do.
            // Attributes 19 and 18 then override light and dark separately.
            light = set ? border : System(platform::kColourButtonFace);
            dark = set ? border : System(platform::kColourButtonShadow);
            c.Colour(19, light);
            c.Colour(18, dark);
        } else {
            std::uint32_t base = border;
            bool found = border != kColourNotSet;
            // Without a border colour, the body's background is shaded instead, and black, white
            // or no background falls back to the system colours.
            if (!found) found = BodyBackground(c, base);
            Shade(base, found, light, dark);
        }
        SetBorders(c, light, dark);
        return;
    }
    if (k == 141 || k == 146) {
        if (c.mode == 2) {
            light = dark = kColourNotSet;
            c.Colour(19, light);
            c.Colour(18, dark);
            if (light == kColourNotSet) {
                // Edges that attributes 19 and 18 leave unset are shaded from the border colour,
                // or from the system colours when it too is missing.
                light = border != kColourNotSet ? ShadeColour(border, kLightShade) : System(platform::kColourButtonFace);
            }
            if (dark == kColourNotSet) {
                dark = border != kColourNotSet ? ShadeColour(border, kDarkShade) : System(platform::kColourButtonShadow);
            }
        } else {
            std::uint32_t base = 0;
            const bool found = BodyBackground(c, base);
            Shade(base, found, light, dark);
        }
        // Dark goes on left and top here, the reverse of kind 139.
        SetBorders(c, dark, light);
        return;
    }
    if (k == 67) {
        if (c.mode == 2) {
            light = System(platform::kColourButtonFace);
            dark = System(platform::kColourButtonShadow);
            if (c.Has(38)) {
                light |= kTransparentMark;
                dark |= kTransparentMark;
            }
        } else {
            std::uint32_t base = 0;
            bool found = false;
            // Walks up from the parent to the first record whose background lacks the transparency
            // mark, and shades that colour. With no such ancestor, the system colours are used.
            for (Node* up = c.node.Parent(); up && !found; up = up->Parent()) {
                StyleProperties* record = c.StyleOf(up);
                if (record && (record->GetWord(kPropBackgroundColor) & kTransparentMark) == 0) {
                    base = record->GetWord(kPropBackgroundColor);
                    found = true;
                }
            }
            Shade(base, found, light, dark);
        }
        SetBorders(c, dark, light);
        return;
    }
    // All other kinds use the default, or link, colour with light on left and top.
    SetBorders(c, light, dark);
}

}  // namespace markup::style::detail
