// The cascade: the declarations that apply to an element (presentation
// attributes, then the sheet's rules, then its "style" attribute), each
// converted and handed to the computed style's setter of its property.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "markup/attr_element.h"
#include "markup/style/css_attribute_lookup.h"
#include "markup/style/css_declarations.h"
#include "markup/style/css_manager.h"
#include "markup/style/css_token_source.h"
#include "css_kept_matches.h"
#include "style_heap.h"
#include "truncate_to_int32.h"

namespace markup::style {

namespace {

// Saturates a 64-bit value to the int32 range, so a sum of two int32 values cannot wrap.
std::int32_t Clamp(std::int64_t value) {
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// CSS pixels per absolute unit.
double CssPixelsPer(std::uint32_t unit) {
    // px, and any code not listed, gives 1.0, so px lengths pass through unchanged.
    switch (unit) {
        case kCSSUnitIn: return kCssPixelsPerInch;
        case kCSSUnitCm: return kCssPixelsPerCentimetre;
        case kCSSUnitMm: return kCssPixelsPerMillimetre;
        case kCSSUnitPt: return kCssPixelsPerPoint;
        case kCSSUnitPc: return kCssPixelsPerPica;
        default: return 1.0;
    }
}

// Units 1 to 9: the absolute lengths, em, ex and zero.
bool IsAbsoluteUnit(std::uint32_t unit) {
    return unit >= kCSSUnitPt && unit <= kCSSUnitZero;
}

}  // namespace

// --- Conversions -----------------------------------------------------------

std::int32_t CSSManager::ConvertUnitToDevice(Graphics& graphics, float number, std::uint32_t unit) {
    // Converts through the Graphics object's own scale for each unit; a code that is not listed
    // gives 0.
    switch (unit) {
        case kCSSUnitIn: return graphics.InchesToUnits(number);
        case kCSSUnitCm: return graphics.CentimetresToUnits(number);
        case kCSSUnitMm: return graphics.MillimetresToUnits(number);
        case kCSSUnitPt: return graphics.PointsToUnits(number);
        case kCSSUnitPc: return graphics.PicasToUnits(number);
        case kCSSUnitPx: return graphics.PixelsToUnits(number);
        case kCSSUnitEm: return graphics.EmsToUnits(number);
        case kCSSUnitEx: return graphics.ExsToUnits(number);
        default: return 0;
    }
}

void CSSManager::ConvertAbsolute(const CSSAppliedValue& value, const StyleProperties& style,
                                 std::int32_t& out) {
    // A non-numerical value, or a unit outside the branches below, leaves out as the caller set
    // it.
    if (!value.IsNumerical()) return;
    const double number = value.number;
    const std::uint32_t unit = value.unit;
    // pt through px go through the device conversion; em uses the exact font size, so 2em at a
    // size of 16 gives 32; ex is taken as half an em, so 1ex at 16 gives 8.
    if (unit >= kCSSUnitPt && unit <= kCSSUnitPx) {
        out = ConvertUnitToDevice(style.GetGraphics(), static_cast<float>(number), unit);
    } else if (unit == kCSSUnitEm) {
        out = detail::TruncateToInt32(number * style.GetFontSizeExact());
    } else if (unit == kCSSUnitEx) {
        out = detail::TruncateToInt32(number * style.GetFontSizeExact() * 0.5);
    } else if (unit == kCSSUnitZero) {
        out = 0;
    }
}

void CSSManager::ConvertAbsoluteDouble(const CSSAppliedValue& value, const StyleProperties& style,
                                       double& out) {
    if (!value.IsNumerical()) return;
    const double number = value.number;
    const std::uint32_t unit = value.unit;
    // Lengths keep their fractions here (a stroke 0.5px wide stays 0.5).
    // Only SVG's properties take this road, whose user units are CSS
    // pixels: an inch is 96 of them.
    if (unit >= kCSSUnitPt && unit <= kCSSUnitPx) {
        // For example, 0.5in gives 0.5 * 96 = 48.
        out = number * CssPixelsPer(unit);
    } else if (unit == kCSSUnitEm) {
        out = number * style.GetFontSizeExact();
    } else if (unit == kCSSUnitEx) {
        out = number * style.GetFontSizeExact() * 0.5;
    } else if (unit == kCSSUnitZero) {
        out = 0.0;
    }
}

// Sets out together with a unit code that tells the caller how to read it: a percentage, a device
// length, or the bare number under kStyleUnitOther; a non-numerical value leaves both untouched.
void CSSManager::ConvertLength(const CSSAppliedValue& value, const StyleProperties& style, std::int32_t& out,
                               std::int32_t& unit) {
    if (!value.IsNumerical()) return;
    const std::uint32_t code = value.unit;
    if (code == kCSSUnitPercent) {
        // The percentage itself, truncated: 12.7% gives 12.
        out = detail::TruncateToInt32(value.number);
        unit = kStyleUnitPercent;
    } else if (IsAbsoluteUnit(code)) {
        ConvertAbsolute(value, style, out);
        unit = kStyleUnitAbsolute;
    } else {
        out = detail::TruncateToInt32(value.number);
        unit = kStyleUnitOther;
    }
}

void CSSManager::ConvertLengthDouble(const CSSAppliedValue& value, const StyleProperties& style, double& out,
                                     std::int32_t& unit) {
    if (!value.IsNumerical()) return;
    const std::uint32_t code = value.unit;
    if (code == kCSSUnitPercent) {
        out = value.number;
        unit = kStyleUnitPercent;
    } else if (IsAbsoluteUnit(code)) {
        ConvertAbsoluteDouble(value, style, out);
        unit = kStyleUnitAbsolute;
    } else {
        out = value.number;
        unit = kStyleUnitOther;
    }
}

void CSSManager::ConvertRelative(const CSSAppliedValue& value, const StyleProperties& style,
                                 std::int32_t& current) {
    if (!value.IsNumerical()) return;
    const std::uint32_t code = value.unit;
    if (code == kCSSUnitPercent) {
        // A percentage of the current value in integer steps: 150% of 16 gives trunc(2400) / 100 =
        // 24, and 12.5% of 10 gives 125 / 100 = 1.
        current = detail::TruncateToInt32(value.number * current) / 100;
    } else if (IsAbsoluteUnit(code)) {
        ConvertAbsolute(value, style, current);
    }
}

// Codes up to kCSSUnitZero (percentages and lengths) scale or replace the current height; a bare
// number is stored truncated, so 1.5 gives 1; any other code leaves current as it is.
void CSSManager::ConvertLineHeight(const CSSAppliedValue& value, const StyleProperties& style,
                                   std::int32_t& current) {
    if (!value.IsNumerical()) return;
    const std::uint32_t code = value.unit;
    if (code <= kCSSUnitZero) {
        ConvertRelative(value, style, current);
    } else if (code == kCSSUnitNumber) {
        current = detail::TruncateToInt32(value.number);
    }
}

namespace {

// An absolute length is added onto current, and any other unit replaces it; the result is clamped
// to 0..INT32_MAX, so current 10 with tmp -30 gives 0.
void AddOrReplace(std::int32_t tmp, std::int32_t unit, std::int32_t& current) {
    const std::int64_t result = unit == kStyleUnitAbsolute ? static_cast<std::int64_t>(current) + tmp : tmp;
    current = result < 0 ? 0 : Clamp(result);
}

}  // namespace

void CSSManager::ApplyPaddingValue(const CSSAppliedValue& value, const StyleProperties& style,
                                   std::int32_t& current, std::int32_t& unit) {
    std::int32_t tmp = 0;
    // For a keyword, tmp stays 0 and unit is left as passed in, so an absolute unit keeps current
    // and any other unit sets it to 0.
    if (!value.IsKeyword()) ConvertLength(value, style, tmp, unit);
    AddOrReplace(tmp, unit, current);
}

void CSSManager::ApplyMarginValue(const CSSAppliedValue& value, const StyleProperties& style,
                                  std::int32_t& current, std::int32_t& unit) {
    std::int32_t tmp = 0;
    if (!value.IsKeyword()) {
        ConvertLength(value, style, tmp, unit);
    } else if (value.word == 267) {
        unit = kStyleUnitAbsolute;
    }
    AddOrReplace(tmp, unit, current);
}

void CSSManager::ApplyBorderWidthValue(const CSSAppliedValue& value, const StyleProperties& style,
                                       std::int32_t& current) {
    std::int32_t tmp = 0;
    if (!value.IsKeyword()) {
        ConvertAbsolute(value, style, tmp);
    } else {
        // A keyword's width is read from its number field.
        tmp = detail::TruncateToInt32(value.number);
    }
    AddOrReplace(tmp, kStyleUnitAbsolute, current);
}

void CSSManager::GetURLText(const CSSAppliedValue& value, String& out) {
    // Emptied first, so a keyword value leaves out empty.
    out.Empty();
    if (!value.IsKeyword()) GetCSSURLText(value.TextString(), out);
}

// --- Collecting --------------------------------------------------------------

void CSSManager::ApplyCascade(Node* node, ExtraObject* style) {
    // Records that are not StyleProperties get no cascade.
    if (auto* record = dynamic_cast<StyleProperties*>(style)) ApplyCascade(node, record);
}

void CSSManager::ApplyCascade(Node* node, StyleProperties* style) {
    if (!node || !style) return;
    // Matches are collected afresh on every call; ApplyCascadeAgain reuses kept ones instead.
    std::vector<CSSAppliedDeclaration> sheet;
    CollectMatchingValues(node, sheet);
    Cascade(node, style, sheet);
}

void CSSManager::ApplyCascadeAgain(Node* node, StyleProperties* style) {
    if (!node || !style) return;
    // The current tree-edit and sheet-change counts are handed to the kept matches before any
    // lookup.
    keptMatches_->Check(TreeEdits(), SheetChanges());
    // Held here: a cascade may load another document, an edit after which
    // the kept matches are let go.
    std::shared_ptr<const std::vector<CSSAppliedDeclaration>> sheet = keptMatches_->Find(node);
    // On a miss, the node's matches are collected once and kept for later calls.
    if (!sheet) {
        auto matched = std::make_shared<std::vector<CSSAppliedDeclaration>>();
        CollectMatchingValues(node, *matched);
        sheet = matched;
        keptMatches_->Keep(node, sheet);
    }
    Cascade(node, style, *sheet);
}

void CSSManager::Cascade(Node* node, StyleProperties* style, const std::vector<CSSAppliedDeclaration>& sheet) {
    // The values handed out for the last node are no longer in use, unless
    // this node's cascade runs inside another's.
    if (cascadeDepth_ == 0) memo_->Settle();
    // The guard raises cascadeDepth_ for this cascade and lowers it on every way out, so a nested
    // cascade skips the Settle above and the memo pointers taken here stay valid.
    struct Nested {
        int& depth;
        explicit Nested(int& d) : depth(++d) {}
        ~Nested() { --depth; }
    } nested(cascadeDepth_);
    // Points into the memo; it stays valid until the next Settle at depth 0.
    const detail::DeclarationMemo::Values* inline_ = StyleAttributeValues(node);
    std::vector<CSSAppliedDeclaration> all;
    if (presentationNames_ && !presentationNames_->names.empty()) PresentationValues(node, all);
    const auto add = [&](const detail::DeclarationMemo::Values* values, bool important) {
        if (!values) return;
        for (std::size_t i = 0; i < values->values.size(); ++i) {
            if (values->values[i].Important() == important)
                all.push_back(CSSAppliedDeclaration{&values->values[i], values->declarations[i]});
        }
    };
    // Presentation attributes count below every rule, important or not.
    // The sheet's list is sorted with its important part last.
    const auto sheetImportant =
        std::find_if(sheet.begin(), sheet.end(), [&](const auto& d) { return d.value->Important(); });
    // The final order is presentation values, the sheet's normal declarations, the style
    // attribute's normal ones, the sheet's important ones, then the style attribute's important
    // ones.
    all.insert(all.end(), sheet.begin(), sheetImportant);
    add(inline_, false);
    all.insert(all.end(), sheetImportant, sheet.end());
    add(inline_, true);
    if (!all.empty()) ApplyDeclarations(all, style);
    // "inherit" has been answered: the parent need not outlive the record.
    style->ForgetParent();
}

bool CSSManager::AttributeTextsCut() const {
    return memo_->Cut();
}

// The whole attribute is parsed (firstOnly is false), so every declaration it holds is returned.
const detail::DeclarationMemo::Values* CSSManager::StyleAttributeValues(Node* node) {
    const AttrElement* element = AsAttrElement(node);
    if (!element) return nullptr;
    const Attribute* attribute = FindTypeAttribute(*element, AttributeIdsOf(element->TypeId()).style);
    if (!attribute) return nullptr;
    return &memo_->Get(std::string_view(attribute->value.Text(), attribute->value.Length()), false, *tokenizer_,
                       css_);
}

void CSSManager::PresentationValues(Node* node, std::vector<CSSAppliedDeclaration>& out) {
    const AttrElement* element = AsAttrElement(node);
    if (!element) return;
    std::string text;
    for (const auto& [index, id] : AttributeIdsOf(element->TypeId()).presentation) {
        const Attribute* attribute = element->FindAttribute(id, false);
        if (!attribute || attribute->value.IsEmpty()) continue;
        // An attribute gives its own property only: its value ends at the
        // first ";", so that it cannot smuggle in further declarations.
        const std::string_view value(attribute->value.Text(), attribute->value.Length());
        // For example, a value "2; x: y" yields the text name + ":2".
        text = presentationNames_->names[index];
        text += ':';
        text += value.substr(0, value.find(';'));
        // With firstOnly set, only the first property of the text is read.
        const detail::DeclarationMemo::Values& values = memo_->Get(text, true, *tokenizer_, css_);
        for (std::size_t i = 0; i < values.values.size(); ++i)
            out.push_back(CSSAppliedDeclaration{&values.values[i], values.declarations[i]});
    }
}

void CSSManager::CollectSheetDeclarations(Node* node, Vector<CSSDeclaration>& out) {
    CollectMatchingDeclarations(node, out);
}

// Fills out with one declaration per value and no rule; the entries point into
// attributeProperties_, which is emptied and refilled here, so they last only until the next call.
void CSSManager::CollectStyleAttribute(Node* node, Vector<CSSDeclaration>& out) {
    const AttrElement* element = AsAttrElement(node);
    if (!element) return;
    const Attribute* attribute = FindTypeAttribute(*element, AttributeIdsOf(element->TypeId()).style);
    if (!attribute) return;
    while (attributeProperties_->Count()) attributeProperties_->DeleteLast();
    while (attributeTokens_->Count()) attributeTokens_->DeleteLast();
    tokenizer_->Tokenize(attribute->value, 0, *attributeTokens_);
    CSSTokenSource cursor(attributeTokens_.get());
    ParseCSSDeclarations(cursor, css_, *attributeProperties_);
    for (std::uint32_t p = 0; p < attributeProperties_->Count(); ++p) {
        CSSProperty* property = attributeProperties_->At(p);
        for (std::uint32_t v = 0; v < property->ValueCount(); ++v) {
            out.Add(CSSDeclaration(nullptr, property, property->ValueAt(v)));
        }
    }
}

// Copy on write: a list shared with others is never changed in place.
void CSSManager::AddPresentationAttribute(const String& name) {
    // The list may be shared: the manager gets a copy of its own.
    auto names = presentationNames_ ? std::make_shared<PresentationNames>(*presentationNames_)
                                    : std::make_shared<PresentationNames>();
    names->Add(std::string(name.Text(), name.Length()));
    presentationNames_ = std::move(names);
    // AttributeIdsOf's presentation entries index into this name list, so each change to the list
    // is followed by ForgetAttributeIds.
    ForgetAttributeIds();
}

void CSSManager::SetPresentationAttributes(std::shared_ptr<const PresentationNames> names) {
    // The given list is held shared and not copied; AddPresentationAttribute copies it before any
    // change.
    presentationNames_ = std::move(names);
    ForgetAttributeIds();
}

void CSSManager::ClearPresentationAttributes() {
    presentationNames_.reset();
    ForgetAttributeIds();
}

}  // namespace markup::style
