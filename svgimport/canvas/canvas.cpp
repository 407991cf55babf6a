// The canvas's frame: its callback record with the host, groups, links,
// clip shapes and the pattern tiles the host asks for.
#include "svgimport/canvas.h"

#include <cmath>
#include <utility>

#include "canvas_detail.h"
#include "platform/files.h"
#include "svgimport/even_odd.h"

namespace SVG {

using detail::TruncateHost;

// The host calls this with the tile value it was handed, read back as a WPatternTile that names
// its canvas. A null tile, or one without a canvas, answers 0 and draws nothing.
int32_t SVGF_CALL WCanvasHostCallback(svgf::HostHandle target, uintptr_t tile, uintptr_t value) {
    const auto* record = reinterpret_cast<const WPatternTile*>(tile);
    if (record == nullptr || record->canvas == nullptr) return 0;
    return record->canvas->OnHostCallback(target, record, value);
}

// current_ and handle_ both start as the host handle; only current_ changes, while a tile is
// drawn. The host's exchange entry installs WCanvasHostCallback and hands back the record it
// replaces into saved_. If the context or that entry is missing, nothing is installed.
WCanvas_UDI::WCanvas_UDI(svgf::HostHandle handle, WContinuationFn continuation, void* continuationValue,
                         WZoomMgr* zoom, uint32_t hostValue, WTileDrawer* reader, svgf::FilterContext* context)
    : current_(handle),
      continuation_(continuation),
      continuationValue_(continuationValue),
      zoom_(zoom),
      hostValue_(hostValue),
      reader_(reader),
      handle_(handle),
      context_(context) {
    installed_.callback = &WCanvasHostCallback;
    if (const auto exchange = Drawing<svgf::draw::ExchangeCallbackFn>(svgf::draw::kExchangeCallback)) {
        exchange(handle_, &installed_, &saved_);
    }
}

WCanvas_UDI::~WCanvas_UDI() {
    if (const auto exchange = Drawing<svgf::draw::ExchangeCallbackFn>(svgf::draw::kExchangeCallback)) {
        // The record saved at construction goes back to the host; ours takes the canvas's own
        // record and is then dropped.
        const svgf::HostCallbackRecord restore = saved_;
        svgf::HostCallbackRecord ours{};
        exchange(handle_, &restore, &ours);
    }
    // The host has taken the embedded pictures it was handed.
    for (const std::string& path : pictureFiles_) platform::SystemFiles().Remove(path);
}

const svgf::HostServiceTable* WCanvas_UDI::Services() const {
    return context_ != nullptr ? context_->services : nullptr;
}

// Without a continuation function, drawing always goes on; with one, it goes on only while the
// function answers nonzero.
bool WCanvas_UDI::Continue() const {
    return continuation_ == nullptr || continuation_(continuationValue_) != 0;
}

int32_t WCanvas_UDI::BeginGroup(const WGroup& group) {
    // A group clipped away shows nothing: it is refused, its content unread.
    const WClippath* clip = group.presentation.clipPath.get();
    if (clip != nullptr && clip->clipsAll) return 0;
    // The clip is pushed before the host's group begins, and EndGroup undoes this in reverse
    // order: it ends the host group, then pops the same clip.
    PushClipPaths(group.presentation.clipPath.get());
    if (const auto begin = Drawing<svgf::draw::BeginGroupFn>(svgf::draw::kBeginGroup)) begin(current_);
    return 1;
}

int32_t WCanvas_UDI::EndGroup(const WGroup& group) {
    if (const auto end = Drawing<svgf::draw::EndGroupFn>(svgf::draw::kEndGroup)) end(current_);
    PopClipPaths(group.presentation.clipPath.get());
    return 1;
}

int32_t WCanvas_UDI::BeginAnchor(const WAnchor& anchor) {
    // anchors_ is a stack of hrefs with the innermost link last. EndAnchor pops it and does
    // nothing on an empty stack.
    anchors_.push_back(anchor.href);
    return 1;
}

int32_t WCanvas_UDI::EndAnchor() {
    if (!anchors_.empty()) anchors_.pop_back();
    return 1;
}

int32_t WCanvas_UDI::OnHostCallback(svgf::HostHandle target, const WPatternTile* tile, svgf::HostWord) {
    if (tile == nullptr) return 0;
    // The host asks for a tile while one of the canvas's own drawing calls runs. Everything drawn
    // meanwhile goes to target, and current_ is restored before returning.
    const svgf::HostHandle saved = current_;
    current_ = target;
    // A tile's content lies outside the links around the filled object.
    std::vector<WString> links;
    // The swap empties anchors_ for the tile and keeps the outer links in links until the swap
    // below restores them.
    links.swap(anchors_);
    const void* drawing = tile->pattern != nullptr && tile->pattern->element != nullptr
                              ? tile->pattern->element
                              : static_cast<const void*>(tile->pattern);
    // drawingTiles_ holds, as a stack, the pattern's element (or the pattern itself when it has
    // none) for as long as its tile is drawn.
    drawingTiles_.push_back(drawing);
    {
        // TileObjects clears the omissions and substitution for the tile and restores them when
        // this scope ends, before the stack is popped.
        const TileObjects own(*this);
        if (tile->reader != nullptr && tile->pattern != nullptr) DrawPhasedTile(*tile);
    }
    drawingTiles_.pop_back();
    anchors_.swap(links);
    current_ = saved;
    return 1;
}

void WCanvas_UDI::DrawPhasedTile(const WPatternTile& tile) {
    // With no phase, the tile is drawn once, unshifted.
    if (tile.phase.x == 0 && tile.phase.y == 0) {
        tile.reader->DrawPatternTile(tile);
        return;
    }
    // The content moved back by the phase, and again a tile further on
    // where it wraps round: up to four copies, each cut to the tile.
    const double width = static_cast<double>(tile.cell.right) - tile.cell.left;
    // Worked case: a cell 100 wide with phase.x 30 gives the offsets -30 and 70. The part of the
    // content pushed out on one side by -30 comes back in on the other side in the copy shifted by
    // 70.
    const double height = static_cast<double>(tile.cell.top) - tile.cell.bottom;
    WClippath cell;
    auto path = std::make_unique<WPath>();
    const svgf::HostPoint corners[4] = {{tile.cell.left, tile.cell.bottom},
                                        {tile.cell.right, tile.cell.bottom},
                                        {tile.cell.right, tile.cell.top},
                                        {tile.cell.left, tile.cell.top}};
    // A square of five points, the last repeating the first, closed as one subpath.
    for (int k = 0; k < 4; ++k) path->AddPoint(corners[k], k == 0 ? segment::kMove : segment::kLine);
    path->AddPoint(corners[0], segment::kLine);
    path->CloseSubpath(0);
    cell.shapes.push_back(std::move(path));
    for (const double dx : {-tile.phase.x, width - tile.phase.x}) {
        for (const double dy : {-tile.phase.y, height - tile.phase.y}) {
            // When a phase component is 0, its offsets are 0 and the full size; the full-size copy
            // is skipped. A phase along x alone therefore draws two copies, not four.
            if ((dx > 0 && tile.phase.x == 0) || (dy > 0 && tile.phase.y == 0)) continue;
            WPatternTile copy = tile;
            copy.matrix.e += dx;
            copy.matrix.f += dy;
            // Each copy has its own push and pop, so the cell clips only that copy. The copy
            // differs from the tile only in its translation e and f.
            PushClipPaths(&cell);
            tile.reader->DrawPatternTile(copy);
            PopClipPaths(&cell);
        }
    }
}

void WCanvas_UDI::PushClipPaths(const WClippath* clip) {
    if (clip == nullptr) return;
    // A clip path's own clip-path clips it: its region is the common part.
    PushClipPaths(clip->presentation.clipPath.get());
    // A clip without shapes pushes nothing of its own and keeps no frame.
    if (clip->shapes.empty()) return;
    // The frame owns every record and every copied point list that a record points into, so these
    // stay valid until the frame is dropped at the matching pop.
    auto frame = std::make_unique<ClipFrame>();
    frame->clip = clip;
    frame->records.reserve(clip->shapes.size());
    for (const std::unique_ptr<WGraphicsPrimitive>& shape : clip->shapes) {
        svgf::HostClipRecord record{};
        if (shape != nullptr && shape->kind() == kind::kRectangle) {
            const auto& r = static_cast<const WRectangle&>(*shape);
            const detail::ShapeFrame f = detail::FrameOf(r.matrix);
            const WPoint m{r.x + r.width / 2, r.y + r.height / 2};
            if (f.straight) {
                // The host box spans the turned sides' extent along each axis. Example: width 10
                // and height 4 under a quarter turn (u along y, w along x) give w 4 and h 10, so
                // the sides swap.
                const double w = r.width * std::fabs(f.u.x) + r.height * std::fabs(f.w.x);
                const double h = r.width * std::fabs(f.u.y) + r.height * std::fabs(f.w.y);
                record.clip.kind = svgf::kClipRectangle;
                // The rect entries run top, left, bottom, right, each truncated toward zero.
                record.clip.shape.rect[0] = TruncateHost(m.y + h / 2);
                record.clip.shape.rect[1] = TruncateHost(m.x - w / 2);
                record.clip.shape.rect[2] = TruncateHost(m.y - h / 2);
                record.clip.shape.rect[3] = TruncateHost(m.x + w / 2);
            } else {
                // A turned rectangle clips as the path of its corners.
                const WPoint u{f.u.x * r.width / 2, f.u.y * r.width / 2};
                const WPoint w{f.w.x * r.height / 2, f.w.y * r.height / 2};
                const WPoint corners[4] = {{m.x - u.x - w.x, m.y - u.y - w.y},
                                           {m.x + u.x - w.x, m.y + u.y - w.y},
                                           {m.x + u.x + w.x, m.y + u.y + w.y},
                                           {m.x - u.x + w.x, m.y - u.y + w.y}};
                std::vector<svgf::HostPoint> points;
                for (const WPoint& c : corners) points.push_back({TruncateHost(c.x), TruncateHost(c.y)});
                points.push_back(points.front());
                frame->points.push_back(std::move(points));
                frame->kinds.emplace_back(detail::kClosedQuad.begin(), detail::kClosedQuad.end());
                record.clip.kind = svgf::kClipPath;
                record.clip.shape.path = {5, frame->points.back().data(), frame->kinds.back().data(), 0};
            }
        } else if (shape != nullptr && shape->kind() == kind::kPath) {
            const auto& p = static_cast<const WPath&>(*shape);
            record.clip.kind = svgf::kClipPath;
            // The path's own buffers are referred to, not copied.
            record.clip.shape.path = {p.Count(), p.points.data(), p.kinds.data(), 0};
            // The clip is turned only when there is one kind per point. The copies leave the
            // shape's own points untouched, and the count is read after turning.
            if (p.presentation.clipEvenOdd && p.points.size() == p.kinds.size()) {
                // The even-odd clip rule, as the host's non-zero one.
                frame->points.push_back(p.points);
                frame->kinds.push_back(p.kinds);
                // A crossing path comes back as another number of points.
                OrientForEvenOdd(frame->points.back(), frame->kinds.back(), &evenOdd_);
                record.clip.shape.path = {static_cast<uint32_t>(frame->points.back().size()),
                                          frame->points.back().data(), frame->kinds.back().data(), 0};
            }
        }
        // Every shape gives exactly one record, and an unrecognised or null shape gives a zeroed
        // one. PopClipPaths relies on this, since it pops once per shape.
        frame->records.push_back(record);
    }
    const auto push = Drawing<svgf::draw::PushClipFn>(svgf::draw::kPushClip);
    for (const svgf::HostClipRecord& record : frame->records) {
        // Records go one at a time, each with a count of 1. Without a push entry the frame is
        // still kept, so frames and pops stay paired.
        if (push != nullptr) push(current_, &record, 1);
    }
    clips_.push_back(std::move(frame));
}

void WCanvas_UDI::PopClipPaths(const WClippath* clip) {
    if (clip == nullptr) return;
    if (!clip->shapes.empty()) {
        const auto pop = Drawing<svgf::draw::PopClipFn>(svgf::draw::kPopClip);
        for (size_t i = 0; i < clip->shapes.size(); ++i) {
            if (pop != nullptr) pop(current_);
        }
        // The frame is dropped only when the top one belongs to this clip. The recursion then pops
        // the clip's own clip path, the reverse of the push order.
        if (!clips_.empty() && clips_.back()->clip == clip) clips_.pop_back();
    }
    PopClipPaths(clip->presentation.clipPath.get());
}

}  // namespace SVG
