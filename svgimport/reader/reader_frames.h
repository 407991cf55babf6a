// The frames the reader draws content in: a group of an element's own
// transform and style, and the viewport an element establishes. Shared by
// the builders of structure and of markers.
#ifndef SVGIMPORT_READER_FRAMES_H
#define SVGIMPORT_READER_FRAMES_H

#include "reader_detail.h"

namespace SVG {

template <typename Body>
int32_t WParser::InGroup(const markup::WDOMHandle& element, const WMatrix& local, Body body) {
    if (canvas_ == nullptr) return 0;
    const size_t mark = definitions_.Mark();
    int32_t result = 0;
    {
        detail::MatrixFrame frame(*this);
        frame.Compose(local);
        WGroup group;
        group.matrix = Current();
        ResolveStyle(element, group.presentation, nullptr);
        if (!measuring_ && ClipsInBoxUnits(element)) {
            if (const std::optional<WBox> box = MeasureContent(body)) ClipOnBox(element, group.presentation, *box);
        }
        if (canvas_->BeginGroup(group) != 0) {
            // The group's opacity multiplies into everything inside it.
            const double opacity = opacity_;
            opacity_ = group.presentation.opacity;
            body();
            opacity_ = opacity;
            result = canvas_->EndGroup(group) != 0 ? 1 : 0;
        }
        group.ReleasePresentation();
    }
    definitions_.ReleaseFrom(mark);
    return result;
}

template <typename Body>
std::optional<WBox> WParser::MeasureContent(Body body) {
    // Drawn once more in the current user space, scaled to host units
    // with y up as on the page, on a canvas that keeps the extent.
    constexpr double k = static_cast<double>(kHostUnitsPerInch) / kUserUnitsPerInch;
    detail::BoundsCanvas bounds(false);
    WCanvas* const canvas = canvas_;
    // Measuring spends nothing of the budget of content drawn again.
    const long drawnAgain = drawnAgain_;
    const bool budgetSpent = budgetSpent_, budgetMet = limitsMet_.drawnAgain;
    canvas_ = &bounds;
    measuring_ = true;
    {
        detail::MatrixFrame frame(*this);
        Current() = WMatrix(k, 0, 0, -k, 0, 0);
        UpdateInverse();
        body();
    }
    measuring_ = false;
    canvas_ = canvas;
    drawnAgain_ = drawnAgain;
    budgetSpent_ = budgetSpent;
    limitsMet_.drawnAgain = budgetMet;
    if (!bounds.Any()) return std::nullopt;
    return WBox{bounds.Left() / k, -bounds.Top() / k, (bounds.Right() - bounds.Left()) / k,
                (bounds.Top() - bounds.Bottom()) / k};
}

template <typename Body>
int32_t WParser::InViewport(const markup::WDOMHandle& owner, const ViewportRegion& region, Body body) {
    // A viewport without area, or a view box without it, shows nothing.
    if (!(region.width > 0 && region.height > 0)) return 1;
    const detail::Attributes attributes(owner);
    const std::optional<detail::ViewBox> box = detail::ViewBoxOf(attributes);
    if (box && !(box->width > 0 && box->height > 0)) return 1;
    if (canvas_ == nullptr) return 0;
    const double outerWidth = ViewportWidth();
    const double outerHeight = ViewportHeight();
    int32_t result = 0;
    {
        detail::MatrixFrame frame(*this);
        WGroup group;
        group.matrix = Current();
        if (!detail::OverflowShown(attributes, owner)) {
            auto clip = std::make_unique<WClippath>();
            auto rectangle = std::make_unique<WRectangle>();
            rectangle->Place(Current(), region.x, region.y, region.width, region.height);
            clip->shapes.push_back(std::move(rectangle));
            group.presentation.clipPath = std::move(clip);
        }
        if (canvas_->BeginGroup(group) != 0) {
            if (box) {
                frame.Compose(detail::ViewBoxMatrix(*box, detail::AspectRatioOf(attributes), region));
                SetViewport(box->width, box->height);
            } else {
                frame.Compose(WMatrix(1, 0, 0, 1, region.x, region.y));
                SetViewport(region.width, region.height);
            }
            body();
            result = canvas_->EndGroup(group) != 0 ? 1 : 0;
        }
        group.ReleasePresentation();
    }
    SetViewport(outerWidth, outerHeight);
    return result;
}

}  // namespace SVG

#endif  // SVGIMPORT_READER_FRAMES_H
