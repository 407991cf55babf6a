// The cascade's apply loop: each declaration's value converted into the
// computed style through the setter of its property id.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "markup/style/css_ids.h"
#include "markup/style/css_manager.h"
#include "markup/style/family_list_memo.h"
#include "truncate_to_int32.h"

namespace markup::style {

using detail::TruncateToInt32;

namespace {

// A family name as a face name: a string's quotes go.
String Unquoted(const String& family) {
    const std::uint32_t length = family.Length();
    if (length < 2 || family.Text() == nullptr) return family;
    const char first = family.Text()[0];
    if ((first == '\'' || first == '"') && family.Text()[length - 1] == first) return family.Mid(1, length - 2);
    return family;
}

// The keyword id and its dictionary number; 0 for a value that is no keyword.
std::uint32_t Keyword(const CSSAppliedValue& value) {
    return value.IsKeyword() ? value.word : 0;
}

double KeywordNumber(const CSSAppliedValue& value) {
    return value.IsKeyword() ? value.number : 0.0;
}

// CSS's font weights: the nine numbers, normal and bold, and bolder and
// lighter relative to the inherited weight (CSS 2.1, 15.6).
std::int32_t KeywordWeight(std::uint32_t keyword, std::int32_t inherited) {
    // The nine numbers' keywords run in order, 100 to 900.
    if (keyword >= kKeyword100 && keyword <= kKeyword900)
        return static_cast<std::int32_t>(keyword - kKeyword100 + 1) * 100;
    switch (keyword) {
        case kKeywordBold: return 700;
        case kKeywordBolder: return inherited < 400 ? 400 : inherited < 600 ? 700 : 900;
        case kKeywordLighter: return inherited < 600 ? 100 : inherited < 800 ? 400 : 700;
        default: return 400;  // normal
    }
}

class Applier {
  public:
    Applier(const std::vector<CSSAppliedDeclaration>& list, StyleProperties& style)
        : list_(list), style_(style) {}

    void Run() {
        // The font size comes first: an em or ex of any other length is of
        // the element's own font size, wherever that was declared (CSS 2.1,
        // 4.3.2), and its own relative sizes count from the parent's.
        for (const CSSAppliedDeclaration& declaration : list_) {
            const CSSAppliedValue& value = *declaration.value;
            if (value.type != CSSAppliedValue::kNoAttribute && value.propertyId == kPropFontSize)
                Take(value, false);
        }
        const void* previous = nullptr;
        for (index_ = 0; index_ < list_.size(); ++index_) {
            const CSSAppliedDeclaration& declaration = list_[index_];
            const bool fresh = declaration.declaration != previous || index_ == 0;
            if (fresh) {
                TakeWeakAlias();
                EndFamilyList();
                applied_ = false;
                named_ = false;
                paintURL_ = false;
            }
            previous = declaration.declaration;
            const CSSAppliedValue& value = *declaration.value;
            if (value.type == CSSAppliedValue::kNoAttribute || value.propertyId == kPropFontSize) continue;
            Take(value, fresh);
        }
        TakeWeakAlias();
        EndFamilyList();
    }

    // The step each property id's values take.
    using Step = void (Applier::*)(std::uint32_t id, const CSSAppliedValue& value);
    struct PropertyStep {
        std::uint32_t id;
        Step step;
    };
    static const PropertyStep kSteps[];

    // True when the table holds every id from 0 to the last in its place.
    static constexpr bool StepsInIdOrder(const PropertyStep* steps, std::size_t count) {
        if (count != kPropLastId + 1) return false;
        for (std::uint32_t id = 0; id < count; ++id) {
            if (steps[id].id != id || steps[id].step == nullptr) return false;
        }
        return true;
    }

  private:
    void Take(const CSSAppliedValue& value, bool fresh) {
        if (value.type == kCSSWideKeywordValue) {
            TakeWideKeyword(value);
            return;
        }
        if (value.type == kCSSUnknownValue) return;
        const std::uint32_t id = value.propertyId;
        if (id < kPropFontFamily || id > kPropLastId) return;
        // A dash array replaces the one inherited or declared before; its
        // values then add one entry each.
        if (id == kPropStrokeDasharray && fresh) style_.ClearDashes();
        Apply(id, value);
    }

    void Apply(std::uint32_t id, const CSSAppliedValue& value) { (this->*kSteps[id].step)(id, value); }

    // "inherit" takes the parent's value (the initial one at the root),
    // "initial" the value a fresh record starts with.
    void TakeWideKeyword(const CSSAppliedValue& value) {
        const StyleProperties* from = (value.flags & CSSAppliedValue::kInitial) ? nullptr : style_.Parent();
        if (!from) {
            if (!initial_) initial_ = std::make_unique<StyleProperties>(style_.Mapper());
            from = initial_.get();
        }
        style_.TakeProperty(value.propertyId, *from);
    }

    // The values from index_ to the end of its declaration which the family
    // steps take, as the memo's key of their list.
    std::string FamilyListKey() const {
        std::string key;
        const void* const declaration = list_[index_].declaration;
        for (std::size_t at = index_; at < list_.size() && list_[at].declaration == declaration; ++at) {
            const CSSAppliedValue& value = *list_[at].value;
            if (value.type == CSSAppliedValue::kNoAttribute || value.type == kCSSWideKeywordValue ||
                value.type == kCSSUnknownValue)
                continue;
            if (value.propertyId == kPropFontFamily) FamilyListMemo::AddFamily(key, value.Text());
            if (value.propertyId == kPropGenericFamily && value.IsKeyword())
                FamilyListMemo::AddGeneric(key, TruncateToInt32(KeywordNumber(value)));
        }
        return key;
    }

    // At a declaration's first family value: a list whose family is kept
    // sets it at once, and its family values then take nothing; another's
    // family is kept once its values are taken.
    void StartFamilyList() {
        if (listStarted_) return;
        listStarted_ = true;
        FamilyListMemo* const memo = style_.GetGraphics().FamilyLists();
        if (memo == nullptr) return;
        std::string key = FamilyListKey();
        if (key.empty()) return;
        if (const std::optional<String>* kept = memo->Find(key)) {
            if (kept->has_value()) style_.SetFontFamily(**kept);
            applied_ = true;
            return;
        }
        familyKey_ = std::move(key);
    }

    void EndFamilyList() {
        if (!familyKey_.empty()) style_.GetGraphics().FamilyLists()->Keep(std::move(familyKey_), familySet_);
        familyKey_.clear();
        familySet_.reset();
        listStarted_ = false;
    }

    // The family steps set the family through here, so that what a list
    // came to is known at its end.
    void SetFamily(const String& family) {
        style_.SetFontFamily(family);
        if (!familyKey_.empty()) familySet_ = family;
    }

    // --- The steps, one for each kind of property ---

    // Shorthands (their members carry the values), clip and the miter
    // limit set nothing here.
    void NoEffect(std::uint32_t, const CSSAppliedValue&) {}

    // The keyword properties.
    void KeywordValue(std::uint32_t id, const CSSAppliedValue& value) {
        if (value.IsKeyword()) style_.SetKeyword(id, Keyword(value));
    }

    // The first family of the list with an installed face, or one the
    // platform binds a face of the same metrics to, or generic family with
    // a face; else the first whose face the platform puts in its place
    // only weakly, since fontconfig lists those after the families of the
    // list; while none is, the first named holds the place.
    void FontFamily(std::uint32_t, const CSSAppliedValue& value) {
        StartFamilyList();
        if (applied_) return;
        const String family = value.TextString();
        bool weakly = false;
        if (!style_.GetGraphics().HasFace(Unquoted(family), &weakly)) {
            if (!named_) {
                SetFamily(family);
                named_ = true;
            }
        } else if (!weakly) {
            SetFamily(family);
            applied_ = true;
        } else if (weakAlias_.IsEmpty()) {
            weakAlias_ = family;
        }
    }

    // At the end of a declaration: its list's first family of a weak
    // alias, where nothing of the list went before it.
    void TakeWeakAlias() {
        if (!applied_ && !weakAlias_.IsEmpty()) {
            SetFamily(weakAlias_);
            applied_ = true;
        }
        weakAlias_.Empty();
    }

    void GenericFamily(std::uint32_t, const CSSAppliedValue& value) {
        StartFamilyList();
        if (applied_ || !value.IsKeyword()) return;
        const std::int32_t family = TruncateToInt32(KeywordNumber(value));
        String face;
        // A family no installed face belongs to leaves the family as it
        // was rather than naming no face at all.
        if (style_.GetGraphics().FindFamilyFace(static_cast<std::uint8_t>(family), face)) {
            SetFamily(face);
            applied_ = true;
        }
    }

    // Italic: the keyword's number says whether the flag is on.
    void FontFlag(std::uint32_t id, const CSSAppliedValue& value) {
        if (value.IsKeyword()) style_.SetFlag(id, KeywordNumber(value) == 1.0);
    }

    // The weight a keyword names; bolder and lighter step from the one
    // inherited (or declared before).
    void FontWeight(std::uint32_t, const CSSAppliedValue& value) {
        if (value.IsKeyword()) style_.SetFontWeight(KeywordWeight(Keyword(value), style_.GetFontWeight()));
    }

    void FontVariant(std::uint32_t, const CSSAppliedValue& value) {
        const std::uint32_t keyword = Keyword(value);
        if (keyword == kKeywordNormal) style_.SetFlag(kPropFontVariant, false);
        if (keyword == kKeywordSmallCaps) style_.SetFlag(kPropFontVariant, true);
    }

    void FontSize(std::uint32_t, const CSSAppliedValue& value) {
        if (value.IsNumerical()) {
            NumericFontSize(value);
        } else {
            KeywordFontSize(value);
        }
    }

    void NumericFontSize(const CSSAppliedValue& value) {
        // Relative sizes count from the inherited size, not from a size an
        // earlier declaration of this element set.
        const double parent = style_.GetInheritedFontSize();
        const double number = value.number;
        switch (value.unit) {
            case kCSSUnitPercent: style_.SetFontSize(number * parent / 100); return;
            case kCSSUnitEm: style_.SetFontSize(number * parent); return;
            case kCSSUnitEx: style_.SetFontSize(number * parent * 0.5); return;
            default: break;
        }
        if (!style_.GetGraphics().CountsCssUnits()) {
            IntLength(kPropFontSize, value);
            return;
        }
        // SVG's sizes keep their fractions (10.5px, 7.5pt).
        double out = 0.0;
        std::int32_t unit = 0;
        CSSManager::ConvertLengthDouble(value, style_, out, unit);
        style_.SetFontSize(out, unit);
    }

    void KeywordFontSize(const CSSAppliedValue& value) {
        Graphics& graphics = style_.GetGraphics();
        const double parent = style_.GetInheritedFontSize();
        const std::uint32_t keyword = Keyword(value);
        switch (keyword) {
            case kKeywordLarge:
            case kKeywordMedium:
            case kKeywordSmall:
            case kKeywordXLarge:
            case kKeywordXSmall:
            case kKeywordXxLarge:
            case kKeywordXxSmall: {
                const std::int32_t index = TruncateToInt32(KeywordNumber(value));
                if (graphics.CountsCssUnits()) {
                    // CSS's table: medium is the initial size, each step
                    // 1.2 times the one below.
                    style_.SetFontSize(graphics.FontSizePixels(3) * std::pow(1.2, std::clamp(index, 1, 7) - 4));
                    break;
                }
                style_.SetIntLength(kPropFontSize, graphics.FontSizePixels(index), kStyleUnitAbsolute);
                break;
            }
            case kKeywordLarger:
            case kKeywordSmaller: {
                if (graphics.CountsCssUnits()) {
                    style_.SetFontSize(keyword == kKeywordLarger ? parent * 1.2 : parent / 1.2);
                    break;
                }
                std::int32_t step = graphics.FontSizeStep(style_.GetFontSize());
                step = keyword == kKeywordLarger ? (step < 7 ? step + 1 : 7) : (step > 1 ? step - 1 : 1);
                style_.SetIntLength(kPropFontSize, graphics.FontSizePixels(step), kStyleUnitAbsolute);
                break;
            }
            default: break;
        }
    }

    void FontSizeAdjust(std::uint32_t id, const CSSAppliedValue& value) {
        style_.SetLength(id, value.IsNumerical() ? value.number : 1.0, kStyleUnitInitial);
    }

    void Colour(std::uint32_t id, const CSSAppliedValue& value) {
        if (!value.IsColour()) return;
        style_.SetWord(id, value.word);
        style_.SetColourAlpha(value.number);
    }

    // The border sides' colours: the word alone.
    void BorderColour(std::uint32_t id, const CSSAppliedValue& value) {
        if (value.IsColour()) style_.SetWord(id, value.word);
    }

    // Flood and lighting colours. Only filters read them, and nothing
    // inherits them: currentColor is the colour at this point.
    void FilterColour(std::uint32_t id, const CSSAppliedValue& value) {
        if (value.IsColour()) {
            style_.SetWord(id, value.word);
        } else if (Keyword(value) == kKeywordCurrentColor) {
            style_.SetWord(id, style_.GetWord(kPropColor));
        }
    }

    void BackgroundColour(std::uint32_t id, const CSSAppliedValue& value) {
        if (!value.IsColour()) return;
        if (value.IsSpecialColour()) {
            style_.SetTransparentBackground();
        } else {
            style_.SetWord(id, value.word);
        }
    }

    void URLText(std::uint32_t id, const CSSAppliedValue& value) {
        String text;
        CSSManager::GetURLText(value, text);
        const String* given = text.IsEmpty() ? nullptr : &text;
        switch (id) {
            case kPropBackgroundImage:
            case kPropListStyleImage: style_.SetImage(id, given); break;
            case kPropMarkerStart:
            case kPropMarkerMid:
            case kPropMarkerEnd: style_.SetMarker(id, given); break;
            default: style_.SetReference(id, given); break;
        }
    }

    // SVG's text spacing: a length with its fraction (1.5px is not 1),
    // "normal" none; a percentage is no spacing value.
    void Spacing(std::uint32_t id, const CSSAppliedValue& value) {
        if (value.IsNumerical() && value.unit != kCSSUnitPercent) {
            double out = 0.0;
            std::int32_t unit = 0;
            CSSManager::ConvertLengthDouble(value, style_, out, unit);
            style_.SetLength(id, out, unit);
        } else if (Keyword(value) == kKeywordNormal) {
            style_.SetLength(id, 0.0, kStyleUnitInitial);
        }
    }

    void TextIndent(std::uint32_t id, const CSSAppliedValue& value) {
        if (!value.IsNumerical()) return;
        auto current = static_cast<std::int32_t>(style_.GetWord(id));
        CSSManager::ConvertRelative(value, style_, current);
        style_.SetWord(id, static_cast<std::uint32_t>(current));
    }

    void TextDecoration(std::uint32_t, const CSSAppliedValue& value) {
        if (value.IsKeyword()) style_.SetTextDecoration(Keyword(value));
    }

    void VerticalAlign(std::uint32_t id, const CSSAppliedValue& value) {
        const auto lineHeight = static_cast<std::int32_t>(style_.GetWord(kPropLineHeight));
        const std::uint32_t keyword = Keyword(value);
        if (value.IsNumerical()) {
            std::int32_t current = lineHeight;
            CSSManager::ConvertRelative(value, style_, current);
            style_.SetWord(id, static_cast<std::uint32_t>(current));
        } else if (keyword == kKeywordBottom || keyword == kKeywordMiddle || keyword == kKeywordTextBottom ||
                   keyword == kKeywordTextTop || keyword == kKeywordTop || keyword == kKeywordBaseline) {
            style_.SetWord(id, 0);
        } else if (keyword == kKeywordSub) {
            style_.SetWord(id, static_cast<std::uint32_t>(-(lineHeight / 2)));
        } else if (keyword == kKeywordSuper) {
            style_.SetWord(id, static_cast<std::uint32_t>(lineHeight / 2));
        }
    }

    void LineHeight(std::uint32_t id, const CSSAppliedValue& value) {
        if (!value.IsNumerical()) return;
        auto current = static_cast<std::int32_t>(style_.GetWord(id));
        CSSManager::ConvertLineHeight(value, style_, current);
        style_.SetWord(id, static_cast<std::uint32_t>(current));
    }

    void Margin(std::uint32_t id, const CSSAppliedValue& value) {
        std::int32_t unit = 0;
        std::int32_t current = style_.GetIntLength(id, unit);
        CSSManager::ApplyMarginValue(value, style_, current, unit);
        style_.SetIntLength(id, current, unit);
    }

    void Padding(std::uint32_t id, const CSSAppliedValue& value) {
        std::int32_t unit = 0;
        std::int32_t current = style_.GetIntLength(id, unit);
        CSSManager::ApplyPaddingValue(value, style_, current, unit);
        style_.SetIntLength(id, current, unit);
    }

    void BorderWidth(std::uint32_t id, const CSSAppliedValue& value) {
        auto current = static_cast<std::int32_t>(style_.GetWord(id));
        CSSManager::ApplyBorderWidthValue(value, style_, current);
        style_.SetWord(id, static_cast<std::uint32_t>(current));
    }

    void IntLength(std::uint32_t id, const CSSAppliedValue& value) {
        if (!value.IsNumerical()) return;
        std::int32_t out = 0;
        std::int32_t unit = 0;
        CSSManager::ConvertLength(value, style_, out, unit);
        style_.SetIntLength(id, out, unit);
    }

    // A numerical value as a double with its unit code; false for another.
    bool NumberOf(const CSSAppliedValue& value, double& out, std::int32_t& unit) {
        if (!value.IsNumerical()) return false;
        CSSManager::ConvertLengthDouble(value, style_, out, unit);
        return true;
    }

    void DoubleLength(std::uint32_t id, const CSSAppliedValue& value, bool mark) {
        double out = 0.0;
        std::int32_t unit = 0;
        if (NumberOf(value, out, unit)) style_.SetLength(id, out, unit, mark);
    }

    void Length(std::uint32_t id, const CSSAppliedValue& value) { DoubleLength(id, value, false); }

    // A ratio of lengths, never below 1 (the value reader drops less).
    void MiterLimit(std::uint32_t, const CSSAppliedValue& value) {
        double out = 0.0;
        std::int32_t unit = 0;
        if (NumberOf(value, out, unit)) style_.SetMiterLimit(out, unit);
    }

    // An angle keeps its unit: deg 1, grad 2, rad 3. A number without a
    // unit is in degrees, as SVG's own properties take angles; any other
    // value (auto) clears the field.
    void GlyphOrientation(std::uint32_t id, const CSSAppliedValue& value) {
        const bool numeric = value.IsNumerical();
        if (numeric &&
            (value.unit == kCSSUnitDeg || value.unit == kCSSUnitNumber || value.unit == kCSSUnitZero)) {
            style_.SetLength(id, value.number, 1);
        } else if (numeric && value.unit == kCSSUnitGrad) {
            style_.SetLength(id, value.number, 2);
        } else if (numeric && value.unit == kCSSUnitRad) {
            style_.SetLength(id, value.number, 3);
        } else {
            style_.SetLength(id, 0.0, 0);
        }
    }

    // The keyword tells sub and super from the percentages they store; a
    // length keeps its fraction.
    void BaselineShift(std::uint32_t id, const CSSAppliedValue& value) {
        const std::uint32_t keyword = Keyword(value);
        if (value.IsNumerical()) {
            double out = 0.0;
            std::int32_t unit = 0;
            CSSManager::ConvertLengthDouble(value, style_, out, unit);
            style_.SetLength(id, out, unit, false);
            style_.SetKeyword(id, kKeywordBaseline);
        } else if (keyword == kKeywordAuto) {
            style_.SetLength(id, 0.0, 0, true);
            style_.SetKeyword(id, kKeywordBaseline);
        } else if (keyword == kKeywordBaseline) {
            style_.SetLength(id, 0.0, kStyleUnitAbsolute, false);
            style_.SetKeyword(id, kKeywordBaseline);
        } else if (keyword == kKeywordSub) {
            style_.SetLength(id, 50.0, 2, false);
            style_.SetKeyword(id, kKeywordSub);
        } else if (keyword == kKeywordSuper) {
            style_.SetLength(id, 150.0, 2, false);
            style_.SetKeyword(id, kKeywordSuper);
        }
    }

    void Fill(std::uint32_t, const CSSAppliedValue& value) { Paint(true, value); }
    void Stroke(std::uint32_t, const CSSAppliedValue& value) { Paint(false, value); }

    void Paint(bool fill, const CSSAppliedValue& value) {
        // "url(#id) fallback": the colour or none after a reference paints
        // only when the reference names no element.
        if (paintURL_) {
            paintURL_ = false;
            DocTree* document = nullptr;
            Node* element = nullptr;
            std::uint32_t colour = 0;
            const std::int32_t answer = fill ? style_.GetFill(document, element, colour)
                                             : style_.GetStroke(document, element, colour);
            if (answer == kStylePaintURL && element != nullptr) {
                // Kept for where the element gives no paint.
                if (!value.IsKeyword() && value.IsColour()) {
                    fill ? style_.SetFillFallback(value.word, value.number)
                         : style_.SetStrokeFallback(value.word, value.number);
                }
                return;
            }
        }
        if (!value.IsKeyword()) {
            if (value.IsColour()) {
                fill ? style_.SetFillColour(value.word, value.number)
                     : style_.SetStrokeColour(value.word, value.number);
                return;
            }
            String text;
            CSSManager::GetURLText(value, text);
            fill ? style_.SetFillURL(&text) : style_.SetStrokeURL(&text);
            paintURL_ = true;
            return;
        }
        const std::uint32_t keyword = Keyword(value);
        fill ? style_.SetFillKeyword(keyword) : style_.SetStrokeKeyword(keyword);
    }

    void FillOpacity(std::uint32_t id, const CSSAppliedValue& value) {
        if (value.IsNumerical()) {
            DoubleLength(id, value, false);
        } else if (Keyword(value) == kKeywordNoneCss2) {
            style_.SetLength(id, 0.0, 0);
        }
    }

    // "none" leaves the list the declaration emptied.
    void DashArray(std::uint32_t, const CSSAppliedValue& value) {
        double out = 0.0;
        std::int32_t unit = 0;
        if (NumberOf(value, out, unit)) style_.AddDash(out, unit);
    }

    void StopColour(std::uint32_t, const CSSAppliedValue& value) {
        if (value.IsColour()) {
            style_.SetStopColor(value.word, true, value.number);
        } else if (Keyword(value) == kKeywordCurrentColor) {
            style_.SetStopCurrentColour();
        }
    }

    void StopOpacity(std::uint32_t id, const CSSAppliedValue& value) {
        double out = 0.0;
        std::int32_t unit = 0;
        if (NumberOf(value, out, unit))
            style_.SetLength(id, out, unit == kStyleUnitAbsolute ? kStyleUnitOther : unit, true);
    }

    // "inherit" never gets here: the cascade takes the parent's.
    void Opacity(std::uint32_t id, const CSSAppliedValue& value) { DoubleLength(id, value, true); }

    // The numbers of "enable-background: new x y w h": up to four values
    // of the declarations that follow, each consumed.
    void EnableBackground(std::uint32_t id, const CSSAppliedValue& value) {
        const std::uint32_t keyword = Keyword(value);
        std::int32_t words[4] = {0, 0, 0, 0};
        if (keyword == kKeywordNew) {
            for (std::int32_t& slot : words) {
                const std::uint32_t next = index_ + 1;
                if (next >= list_.size()) continue;
                const CSSAppliedValue& number = *list_[next].value;
                if (number.type == CSSAppliedValue::kNoAttribute || number.propertyId != id ||
                    !number.IsNumerical()) {
                    continue;
                }
                slot = TruncateToInt32(number.number);
                index_ = next;
            }
        }
        if (keyword == kKeywordAccumulate || keyword == kKeywordNew) {
            style_.SetEnableBackground(keyword, words);
        }
    }

    void Cursor(std::uint32_t id, const CSSAppliedValue& value) {
        if (value.IsKeyword()) {
            style_.SetListMarker(Keyword(value));
        } else {
            URLText(id, value);
        }
    }

    void BackgroundPosition(std::uint32_t id, const CSSAppliedValue& value) {
        const std::uint32_t keyword = Keyword(value);
        if (value.IsNumerical()) {
            IntLength(id, value);
        } else if (keyword == kKeywordCenter) {
            style_.SetIntLength(id, 50, 2);
        } else if (id == kPropBackgroundPositionX && keyword == kKeywordLeft) {
            style_.SetIntLength(id, 0, 2);
        } else if (id == kPropBackgroundPositionX && keyword == kKeywordRight) {
            style_.SetIntLength(id, 100, 2);
        } else if (id == kPropBackgroundPositionY && keyword == kKeywordBottom) {
            style_.SetIntLength(id, 100, 2);
        } else if (id == kPropBackgroundPositionY && keyword == kKeywordTop) {
            style_.SetIntLength(id, 0, 2);
        }
    }

    void Kerning(std::uint32_t id, const CSSAppliedValue& value) {
        if (value.IsNumerical()) {
            DoubleLength(id, value, false);
        } else if (Keyword(value) == kKeywordAuto) {
            style_.SetLength(id, 0.0, kStyleUnitInitial);
        }
    }

    const std::vector<CSSAppliedDeclaration>& list_;
    StyleProperties& style_;
    std::unique_ptr<StyleProperties> initial_;  // made for the first "initial"
    std::uint32_t index_ = 0;
    bool applied_ = false;
    // A family not installed was named by the declaration.
    bool named_ = false;
    // The declaration's first family whose face is put in its place only
    // weakly, while no family of the list went before it.
    String weakAlias_;
    bool paintURL_ = false;  // the paint declaration so far is a reference
    // The declaration's family list was looked up; its key while what it
    // comes to is not kept (empty otherwise), and the family its values set
    // so far.
    bool listStarted_ = false;
    std::string familyKey_;
    std::optional<String> familySet_;
};

// One row per property id, in id order (row 0 stands for no property).
constexpr Applier::PropertyStep Applier::kSteps[] = {
    {0, &Applier::NoEffect},
    {kPropFontFamily, &Applier::FontFamily},
    {kPropFontStretch, &Applier::KeywordValue},
    {kPropFontStyle, &Applier::FontFlag},
    {kPropFontVariant, &Applier::FontVariant},
    {kPropFontWeight, &Applier::FontWeight},
    {kPropFontSize, &Applier::FontSize},
    {kPropFontSizeAdjust, &Applier::FontSizeAdjust},
    {kPropFont, &Applier::NoEffect},
    {kPropColor, &Applier::Colour},
    {kPropBackgroundColor, &Applier::BackgroundColour},
    {kPropBackgroundImage, &Applier::URLText},
    {kPropBackgroundRepeat, &Applier::KeywordValue},
    {kPropBackgroundAttachment, &Applier::KeywordValue},
    {kPropBackgroundPosition, &Applier::NoEffect},
    {kPropBackground, &Applier::NoEffect},
    {kPropWordSpacing, &Applier::Spacing},
    {kPropLetterSpacing, &Applier::Spacing},
    {kPropTextDecoration, &Applier::TextDecoration},
    {kPropVerticalAlign, &Applier::VerticalAlign},
    {kPropTextTransform, &Applier::KeywordValue},
    {kPropTextAlign, &Applier::KeywordValue},
    {kPropTextIndent, &Applier::TextIndent},
    {kPropLineHeight, &Applier::LineHeight},
    {kPropMarginTop, &Applier::Margin},
    {kPropMarginRight, &Applier::Margin},
    {kPropMarginBottom, &Applier::Margin},
    {kPropMarginLeft, &Applier::Margin},
    {kPropMargin, &Applier::NoEffect},
    {kPropPaddingTop, &Applier::Padding},
    {kPropPaddingRight, &Applier::Padding},
    {kPropPaddingBottom, &Applier::Padding},
    {kPropPaddingLeft, &Applier::Padding},
    {kPropPadding, &Applier::NoEffect},
    {kPropBorderTopWidth, &Applier::BorderWidth},
    {kPropBorderRightWidth, &Applier::BorderWidth},
    {kPropBorderBottomWidth, &Applier::BorderWidth},
    {kPropBorderLeftWidth, &Applier::BorderWidth},
    {kPropBorderWidth, &Applier::NoEffect},
    {kPropBorderColor, &Applier::NoEffect},
    {kPropBorderStyle, &Applier::NoEffect},
    {kPropBorderTop, &Applier::NoEffect},
    {kPropBorderRight, &Applier::NoEffect},
    {kPropBorderBottom, &Applier::NoEffect},
    {kPropBorderLeft, &Applier::NoEffect},
    {kPropBorder, &Applier::NoEffect},
    {kPropWidth, &Applier::IntLength},
    {kPropHeight, &Applier::IntLength},
    {kPropTop, &Applier::IntLength},
    {kPropRight, &Applier::IntLength},
    {kPropBottom, &Applier::IntLength},
    {kPropLeft, &Applier::IntLength},
    {kPropPosition, &Applier::KeywordValue},
    {kPropFloat, &Applier::KeywordValue},
    {kPropClear, &Applier::KeywordValue},
    {kPropDisplay, &Applier::KeywordValue},
    {kPropWhiteSpace, &Applier::KeywordValue},
    {kPropListStyleType, &Applier::KeywordValue},
    {kPropListStyleImage, &Applier::URLText},
    {kPropListStylePosition, &Applier::KeywordValue},
    {kPropListStyle, &Applier::NoEffect},
    {kPropWritingMode, &Applier::KeywordValue},
    {kPropGlyphOrientationVertical, &Applier::GlyphOrientation},
    {kPropGlyphOrientationHorizontal, &Applier::GlyphOrientation},
    {kPropAlignmentBaseline, &Applier::KeywordValue},
    {kPropDirection, &Applier::KeywordValue},
    {kPropUnicodeBidi, &Applier::KeywordValue},
    {kPropTextAnchor, &Applier::KeywordValue},
    {kPropBaselineShift, &Applier::BaselineShift},
    {kPropFill, &Applier::Fill},
    {kPropFillRule, &Applier::KeywordValue},
    {kPropFillOpacity, &Applier::FillOpacity},
    {kPropStroke, &Applier::Stroke},
    {kPropStrokeWidth, &Applier::Length},
    {kPropStrokeLinecap, &Applier::KeywordValue},
    {kPropStrokeLinejoin, &Applier::KeywordValue},
    {kPropStrokeDasharray, &Applier::DashArray},
    {kPropStrokeDashoffset, &Applier::Length},
    {kPropStrokeOpacity, &Applier::Length},
    {kPropStrokeMiterlimit, &Applier::MiterLimit},
    {kPropMarkerStart, &Applier::URLText},
    {kPropMarkerMid, &Applier::URLText},
    {kPropMarkerEnd, &Applier::URLText},
    {kPropColorInterpolation, &Applier::KeywordValue},
    {kPropColorRendering, &Applier::KeywordValue},
    {kPropShapeRendering, &Applier::KeywordValue},
    {kPropTextRendering, &Applier::KeywordValue},
    {kPropImageRendering, &Applier::KeywordValue},
    {kPropVisibility, &Applier::KeywordValue},
    {kPropStopColor, &Applier::StopColour},
    {kPropStopOpacity, &Applier::StopOpacity},
    {kPropOverflow, &Applier::KeywordValue},
    {kPropClip, &Applier::NoEffect},
    {kPropClipPath, &Applier::URLText},
    {kPropClipRule, &Applier::KeywordValue},
    {kPropMask, &Applier::URLText},
    {kPropOpacity, &Applier::Opacity},
    {kPropFilter, &Applier::URLText},
    {kPropEnableBackground, &Applier::EnableBackground},
    {kPropPointerEvents, &Applier::KeywordValue},
    {kPropCursor, &Applier::Cursor},
    {kPropBorderLeftColor, &Applier::BorderColour},
    {kPropBorderRightColor, &Applier::BorderColour},
    {kPropBorderTopColor, &Applier::BorderColour},
    {kPropBorderBottomColor, &Applier::BorderColour},
    {kPropBorderLeftStyle, &Applier::KeywordValue},
    {kPropBorderRightStyle, &Applier::KeywordValue},
    {kPropBorderTopStyle, &Applier::KeywordValue},
    {kPropBorderBottomStyle, &Applier::KeywordValue},
    {kPropBackgroundPositionX, &Applier::BackgroundPosition},
    {kPropBackgroundPositionY, &Applier::BackgroundPosition},
    {kPropGenericFamily, &Applier::GenericFamily},
    {kPropFloodColor, &Applier::FilterColour},
    {kPropFloodOpacity, &Applier::Length},
    {kPropLightingColor, &Applier::FilterColour},
    {kPropMarker, &Applier::KeywordValue},
    {kPropColorInterpolationFilters, &Applier::KeywordValue},
    {kPropDominantBaseline, &Applier::KeywordValue},
    {kPropKerning, &Applier::Kerning},
    {kPropColorProfile, &Applier::KeywordValue},
};
static_assert(Applier::StepsInIdOrder(Applier::kSteps, std::size(Applier::kSteps)),
              "a row for every property id, in id order");

}  // namespace

void CSSManager::ApplyDeclarations(const std::vector<CSSAppliedDeclaration>& declarations,
                                   StyleProperties* style) {
    if (!style) return;
    Applier(declarations, *style).Run();
}

}  // namespace markup::style
