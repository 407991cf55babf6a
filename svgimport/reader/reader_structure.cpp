// Structure: groups, links, `use` instances and `switch` choices. Every
// group and link the canvas opens is closed again, whatever its content.
#include <algorithm>
#include <cctype>

#include "reader_detail.h"
#include "reader_frames.h"

namespace SVG {

using markup::WDOMHandle;

int32_t WParser::DoNestedSvg(const WDOMHandle& element, const WLength* width, const WLength* height) {
    const detail::Attributes attributes(element);
    const WLength whole{100, unit::kPercent};
    const auto size = [&](const WLength* given, int32_t id, int32_t axis) {
        WLength length = given != nullptr && given->kind != unit::kNone ? *given : attributes.Length(id);
        if (length.kind == unit::kNone) length = whole;
        return detail::UserLength(*this, length, axis);
    };
    // Its x, y and sizes count in the space around it, before its own
    // transform (which SVG 2 allows) places the viewport.
    const ViewportRegion region{detail::UserLength(*this, attributes.Length(attribute::kX), kHorizontal),
                                detail::UserLength(*this, attributes.Length(attribute::kY), kVertical),
                                size(width, attribute::kWidth, kHorizontal),
                                size(height, attribute::kHeight, kVertical)};
    return InGroup(element, detail::TransformOf(attributes),
                   [&] { InViewport(element, region, [&] { WalkChildren(element); }); });
}

int32_t WParser::DrawRoot() {
    // The root's own transform (as SVG 2 allows), clip path and mask apply
    // to the whole drawing: its content goes in a group of them, when it
    // has any; the group, or the walk without one, takes its opacity.
    const detail::Attributes attributes(root_);
    const WComputedStyle style = StyleOf(root_);
    const bool grouped =
        attributes.Find(attribute::kTransform) != nullptr || !style.clipPath.Empty() || !style.mask.Empty();
    opacity_ = 1;
    int32_t result = 0;
    if (grouped) {
        result = InGroup(root_, detail::TransformOf(attributes), [&] { WalkChildren(root_); });
    } else {
        opacity_ = OpacityWithin(root_);
        result = WalkChildren(root_);
    }
    opacity_ = 1;
    return result;
}

int32_t WParser::DoGroup(const WDOMHandle& element) {
    const detail::Attributes attributes(element);
    return InGroup(element, detail::TransformOf(attributes), [&] { WalkChildren(element); });
}

int32_t WParser::DoAnchor(const WDOMHandle& element) {
    if (canvas_ == nullptr) return 0;
    const detail::Attributes attributes(element);
    WAnchor anchor;
    if (const std::string_view* href = attributes.Find(attribute::kXlinkHref)) anchor.href.Assign(*href);
    if (canvas_->BeginAnchor(anchor) == 0) return 0;
    // A link places its content by its own transform, as a group does.
    detail::MatrixFrame frame(*this);
    frame.Compose(detail::TransformOf(attributes));
    const double opacity = opacity_;
    opacity_ = OpacityWithin(element);
    WalkChildren(element);
    opacity_ = opacity;
    return canvas_->EndAnchor() != 0 ? 1 : 0;
}

int32_t WParser::DoUse(const WDOMHandle& element) {
    const detail::Attributes attributes(element);
    const std::string_view* href = attributes.Href();
    const IdIndex* index = activeIds_;
    const WDOMHandle target = href != nullptr ? ResolveUse(element, *href, index) : WDOMHandle();
    if (target.IsNull()) return 0;
    // Past the drawn-again budget the instance would draw nothing: its
    // group is not opened, nor its target's style computed (a long style
    // attribute read again for each of many uses).
    if (budgetSpent_) return 0;
    // The content of another document resolves its references there.
    const IdIndex* const outerIds = activeIds_;
    activeIds_ = index;
    // The instance is placed by the use's transform, then its x and y.
    WMatrix local = detail::TransformOf(attributes);
    local.Multiply(1, 0, 0, 1, detail::UserLength(*this, attributes.Length(attribute::kX), kHorizontal),
                   detail::UserLength(*this, attributes.Length(attribute::kY), kVertical));
    int32_t drawn = 0;
    ++uses_;
    const detail::DrawingAgain again(styles_, true);
    const WLength width = attributes.Length(attribute::kWidth);
    const WLength height = attributes.Length(attribute::kHeight);
    const int32_t opened = InGroup(element, local, [&] {
        // The instance's content inherits from the use.
        ForgetStyle();
        detail::InstanceScope instance(styles_, element, target);
        if (SvgName(target) == "symbol") {
            // A symbol's instance is a viewport of the use's size (the
            // whole of the viewport around it by default).
            const WLength whole{100, unit::kPercent};
            const ViewportRegion region{0, 0,
                                        detail::UserLength(*this, width.kind != unit::kNone ? width : whole, kHorizontal),
                                        detail::UserLength(*this, height.kind != unit::kNone ? height : whole, kVertical)};
            detail::Visit visit(drawing_, target);
            if (!visit.Entered()) return;
            // The symbol instance is a group of its own: its opacity counts.
            const double opacity = opacity_;
            opacity_ = OpacityWithin(target);
            if (opacity_ > 0) InViewport(target, region, [&] { drawn = WalkChildren(target); });
            opacity_ = opacity;
        } else if (KindOf(target) == element::kSvg) {
            // The use's sizes, where given, stand for the svg's own.
            detail::Visit visit(drawing_, target);
            if (visit.Entered()) drawn = DoNestedSvg(target, &width, &height);
        } else {
            // DrawElement refuses an element already being drawn: a use
            // inside what it refers to ends there.
            drawn = DrawElement(target);
        }
    });
    ForgetStyle();
    --uses_;
    activeIds_ = outerIds;
    return opened != 0 && drawn != 0 ? 1 : 0;
}

int32_t WParser::DoSwitch(const WDOMHandle& element) {
    // A switch is a group: its transform and style hold for the child it
    // draws, the first whose conditions hold (and that is SVG's).
    const detail::Attributes attributes(element);
    int32_t result = 1;
    InGroup(element, detail::TransformOf(attributes), [&] {
        for (WDOMHandle child = element.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
            if (child.GetNodeType() != markup::kDOMElementNode) continue;
            if (Foreign(child)) continue;
            const detail::Attributes conditions(child);
            if (!detail::ConditionsHold(conditions)) continue;
            result = DrawNode(child);
            return;
        }
    });
    return result;
}

}  // namespace SVG
