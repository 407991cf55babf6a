// Rectangles, ellipses and paths to the host. A rectangle or ellipse that
// its matrix leaves on the host's axes goes through the host's rectangle or
// ellipse entry; one turned or skewed goes as a path (four lines, or four
// cubic arcs), as does a rectangle with a linear fountain, whose box the
// fountain may widen, and a rectangle or ellipse whose box a fountain (the
// fill's or a mask's) or a pattern's lattice did widen: the host keeps a
// path's box.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "canvas_detail.h"
#include "svgimport/even_odd.h"
#include "svgimport/path_data.h"

namespace SVG {

using detail::RoundHost;

namespace {

// The control distance of a quarter ellipse as one cubic segment.
constexpr double kArc = 0.5522847498307936;

struct Corners {
    WPoint p[4];
};

// A rectangle's corners, counter-clockwise from the corner before its
// orientation's lower left.
Corners CornersOf(WPoint m, WPoint u, WPoint w) {
    return {{{m.x - u.x - w.x, m.y - u.y - w.y},
             {m.x + u.x - w.x, m.y + u.y - w.y},
             {m.x + u.x + w.x, m.y + u.y + w.y},
             {m.x - u.x + w.x, m.y - u.y + w.y}}};
}

svgf::HostPoint Rounded(WPoint p) {
    return {RoundHost(p.x), RoundHost(p.y)};
}

bool SameBox(const svgf::HostBox& a, const svgf::HostBox& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool IsLinearFountain(const svgf::HostFillRecord* fill) {
    if (fill == nullptr || fill->kind != svgf::kFillFountain) return false;
    svgf::HostFountain f;
    std::memcpy(&f, fill->body, sizeof f);
    return f.subKind == 1;
}

namespace node = svgf::import_node;

bool AllInHostRange(std::initializer_list<WPoint> points) {
    return std::all_of(points.begin(), points.end(), InHostRange);
}

// A closed polygon of host points (not yet rounded) whose sides are cut
// where they cross the edges of the host's range: what lies within keeps
// its shape where each corner held to the range alone would not.
void HeldPolygon(std::initializer_list<WPoint> corners, std::vector<svgf::HostPoint>& points,
                 std::vector<uint8_t>& kinds) {
    const std::vector<WPoint> p(corners);
    WPath path;
    path.AddPoint(Rounded(p.front()), segment::kMove);
    for (size_t i = 1; i <= p.size(); ++i) AppendHostLine(path, p[i - 1], p[i % p.size()], true);
    path.CloseSubpath(0);
    points = std::move(path.points);
    kinds = std::move(path.kinds);
}

// An axis-aligned box (lower left p, size e) cut to half the host's range,
// so that the host's centre and size of the box (each 32 bits) hold it.
void HoldBoxToRange(WPoint& p, WPoint& e) {
    const auto hold = [](double v) {
        return std::clamp(v, static_cast<double>(INT32_MIN / 2), static_cast<double>(INT32_MAX / 2));
    };
    const WPoint low{hold(p.x), hold(p.y)}, high{hold(p.x + e.x), hold(p.y + e.y)};
    p = low;
    e = {high.x - low.x, high.y - low.y};
}

// An ellipse about m with half-axes u and w as four quarter arcs from the
// end of u, counter-clockwise.
void EllipseOutline(WPoint m, WPoint u, WPoint w, std::vector<svgf::HostPoint>& points,
                    std::vector<uint8_t>& kinds) {
    const auto at = [&](double a, double b) { return Rounded({m.x + a * u.x + b * w.x, m.y + a * u.y + b * w.y}); };
    points = {at(1, 0),      at(1, kArc),    at(kArc, 1),  at(0, 1),   at(-kArc, 1),  at(-1, kArc), at(-1, 0),
              at(-1, -kArc), at(-kArc, -1),  at(0, -1),    at(kArc, -1), at(1, -kArc)};
    points.push_back(points.front());
    kinds = {0x00};
    for (int arc = 0; arc < 4; ++arc) kinds.insert(kinds.end(), {node::kControl, node::kControl, node::kCurveEnd});
    kinds.back() |= node::kClose;
}

// A rectangle about m with half-sides u and w; an upright one may round
// its corners by `corner`.
void RectangleOutline(WPoint m, WPoint u, WPoint w, double corner, std::vector<svgf::HostPoint>& points,
                      std::vector<uint8_t>& kinds) {
    const Corners c = CornersOf(m, u, w);
    const double hx = std::fabs(u.x) + std::fabs(w.x), hy = std::fabs(u.y) + std::fabs(w.y);
    const double r = std::min({corner, hx, hy});
    if (!(r > 0)) {
        points = {Rounded(c.p[0]), Rounded(c.p[1]), Rounded(c.p[2]), Rounded(c.p[3]), Rounded(c.p[0])};
        kinds.assign(detail::kClosedQuad.begin(), detail::kClosedQuad.end());
        return;
    }
    // Counter-clockwise from the lower side, each corner a quarter arc.
    const double l = m.x - hx, b = m.y - hy, rt = m.x + hx, t = m.y + hy, k = r * (1 - kArc);
    points.clear();
    kinds.clear();
    const auto add = [&](double x, double y, uint8_t kind) {
        points.push_back(Rounded({x, y}));
        kinds.push_back(kind);
    };
    add(l + r, b, 0x00);
    add(rt - r, b, node::kLine);
    add(rt - k, b, node::kControl), add(rt, b + k, node::kControl), add(rt, b + r, node::kCurveEnd);
    add(rt, t - r, node::kLine);
    add(rt, t - k, node::kControl), add(rt - k, t, node::kControl), add(rt - r, t, node::kCurveEnd);
    add(l + r, t, node::kLine);
    add(l + k, t, node::kControl), add(l, t - k, node::kControl), add(l, t - r, node::kCurveEnd);
    add(l, b + r, node::kLine);
    add(l, b + k, node::kControl), add(l + k, b, node::kControl), add(l + r, b, node::kCurveEnd | node::kClose);
}

}  // namespace

int32_t WCanvas_UDI::DrawRectangle(const WRectangle& rectangle) {
    if (!Continue()) return 0;
    const auto [x, y, width, height] = detail::Upright(rectangle.x, rectangle.y, rectangle.width, rectangle.height);
    const detail::ShapeFrame frame = detail::FrameOf(rectangle.matrix);
    WPoint m{x + width / 2, y + height / 2};
    const WPresentation& style = rectangle.presentation;
    {
        const WPoint u{frame.u.x * width / 2, frame.u.y * width / 2};
        const WPoint w{frame.w.x * height / 2, frame.w.y * height / 2};
        const WPoint h{std::fabs(u.x) + std::fabs(w.x), std::fabs(u.y) + std::fabs(w.y)};
        const svgf::HostBox extent{RoundHost(m.x - h.x), RoundHost(m.y + h.y), RoundHost(m.x + h.x),
                                   RoundHost(m.y - h.y)};
        const double corner = frame.straight ? rectangle.corner : 0;
        const auto outline = [&](std::vector<svgf::HostPoint>& points, std::vector<uint8_t>& kinds) {
            RectangleOutline(m, u, w, corner, points, kinds);
        };
        // SVG starts a rectangle at its least user x and y (past a rounded
        // corner); w points against the user y axis.
        const double along = width > 0 ? std::min({corner, width / 2, height / 2}) / (width / 2) : 0;
        const WPoint start{m.x - u.x * (1 - along) + w.x, m.y - u.y * (1 - along) + w.y};
        if (DrawSubstituted(rectangle, extent, outline, [&] { DrawRectangle(rectangle); }, start)) return 1;
    }

    if (!frame.straight) {
        const WPoint u{frame.u.x * width / 2, frame.u.y * width / 2};
        const WPoint w{frame.w.x * height / 2, frame.w.y * height / 2};
        const Corners c = CornersOf(m, u, w);
        if (!AllInHostRange({c.p[0], c.p[1], c.p[2], c.p[3]})) {
            std::vector<svgf::HostPoint> points;
            std::vector<uint8_t> kinds;
            HeldPolygon({c.p[0], c.p[1], c.p[2], c.p[3]}, points, kinds);
            SendPath(style, points, kinds, detail::BoxOf(points));
            return 1;
        }
        std::vector<svgf::HostPoint> points{Rounded(c.p[0]), Rounded(c.p[1]), Rounded(c.p[2]), Rounded(c.p[3])};
        points.push_back(points.front());
        SendPath(style, points, {detail::kClosedQuad.begin(), detail::kClosedQuad.end()}, detail::BoxOf(points));
        return 1;
    }

    // On the host's axes (a quarter turn swaps the sides).
    WPoint e{width * std::fabs(frame.u.x) + height * std::fabs(frame.w.x),
             width * std::fabs(frame.u.y) + height * std::fabs(frame.w.y)};
    WPoint p{m.x - e.x / 2, m.y - e.y / 2};
    // Beyond the host's range the rectangle is the part of it within.
    HoldBoxToRange(p, e);
    m = {p.x + e.x / 2, p.y + e.y / 2};
    const svgf::HostBox box{RoundHost(p.x), RoundHost(p.y + e.y), RoundHost(p.x + e.x), RoundHost(p.y)};
    for (const Pass& pass : PassesOf(style)) {
        svgf::HostBox second = box;
        Records records;
        ApplyStyle(style, pass, box, &second, records);
        if (IsLinearFountain(records.fill.record.get()) || !SameBox(second, box)) {
            std::vector<svgf::HostPoint> points;
            std::vector<uint8_t> kinds;
            RectangleOutline(m, {e.x / 2, 0}, {0, e.y / 2}, rectangle.corner, points, kinds);
            SendPathWith(style, records, static_cast<uint32_t>(points.size()), points.data(), kinds.data(), second);
            continue;
        }
        PushClipPaths(style.clipPath.get());
        if (const auto draw = Drawing<svgf::draw::RectangleFn>(svgf::draw::kRectangle)) {
            draw(current_, &records.attributes, RoundHost(m.x), RoundHost(m.y), RoundHost(e.x), RoundHost(e.y),
                 RoundHost(std::max(rectangle.corner, 0.0)), 0, &second, 0);
        }
        PopClipPaths(style.clipPath.get());
    }
    return 1;
}

int32_t WCanvas_UDI::DrawEllipse(const WEllipse& ellipse) {
    if (!Continue()) return 0;
    const double rx = std::fabs(ellipse.rx), ry = std::fabs(ellipse.ry);
    const detail::ShapeFrame frame = detail::FrameOf(ellipse.matrix);
    const WPoint m{ellipse.cx, ellipse.cy};
    const WPresentation& style = ellipse.presentation;
    const WPoint u{frame.u.x * rx, frame.u.y * rx};
    const WPoint w{frame.w.x * ry, frame.w.y * ry};
    // The ellipse's own extent, not its control points'.
    const double hx = std::hypot(u.x, w.x), hy = std::hypot(u.y, w.y);
    const svgf::HostBox extent{RoundHost(m.x - hx), RoundHost(m.y + hy), RoundHost(m.x + hx), RoundHost(m.y - hy)};
    const auto outline = [&](std::vector<svgf::HostPoint>& points, std::vector<uint8_t>& kinds) {
        EllipseOutline(m, u, w, points, kinds);
    };
    // SVG starts an ellipse at the end of its x radius.
    if (DrawSubstituted(ellipse, extent, outline, [&] { DrawEllipse(ellipse); }, WPoint{m.x + u.x, m.y + u.y}))
        return 1;

    // Beyond the host's range an ellipse goes as its four arcs cut at the
    // range's edge.
    if (!AllInHostRange({{m.x - hx, m.y - hy}, {m.x + hx, m.y + hy}})) {
        const auto at = [&](double a, double b) { return WPoint{m.x + a * u.x + b * w.x, m.y + a * u.y + b * w.y}; };
        WPath path;
        path.AddPoint(Rounded(at(1, 0)), segment::kMove);
        AppendHostCubic(path, at(1, 0), at(1, kArc), at(kArc, 1), at(0, 1));
        AppendHostCubic(path, at(0, 1), at(-kArc, 1), at(-1, kArc), at(-1, 0));
        AppendHostCubic(path, at(-1, 0), at(-1, -kArc), at(-kArc, -1), at(0, -1));
        AppendHostCubic(path, at(0, -1), at(kArc, -1), at(1, -kArc), at(1, 0));
        path.CloseSubpath(0);
        SendPath(style, path.points, path.kinds, detail::BoxOf(path.points));
        return 1;
    }
    if (!frame.straight) {
        std::vector<svgf::HostPoint> points;
        std::vector<uint8_t> kinds;
        outline(points, kinds);
        SendPath(style, points, kinds, extent);
        return 1;
    }

    const WPoint r{rx * std::fabs(frame.u.x) + ry * std::fabs(frame.w.x),
                   rx * std::fabs(frame.u.y) + ry * std::fabs(frame.w.y)};
    const svgf::HostBox box{RoundHost(m.x - r.x), RoundHost(m.y + r.y), RoundHost(m.x + r.x), RoundHost(m.y - r.y)};
    for (const Pass& pass : PassesOf(style)) {
        svgf::HostBox second = box;
        Records records;
        ApplyStyle(style, pass, box, &second, records);
        if (!SameBox(second, box)) {
            std::vector<svgf::HostPoint> points;
            std::vector<uint8_t> kinds;
            outline(points, kinds);
            SendPathWith(style, records, static_cast<uint32_t>(points.size()), points.data(), kinds.data(), second);
            continue;
        }
        PushClipPaths(style.clipPath.get());
        if (const auto draw = Drawing<svgf::draw::EllipseFn>(svgf::draw::kEllipse)) {
            draw(current_, &records.attributes, RoundHost(m.x), RoundHost(m.y), RoundHost(2 * r.x),
                 RoundHost(2 * r.y), 0, 0, 0, 0, &second, 0);
        }
        PopClipPaths(style.clipPath.get());
    }
    return 1;
}

int32_t WCanvas_UDI::DrawPath(const WPath& path) {
    if (!Continue()) return 0;
    // A path without points has nothing to show, nor a box.
    if (path.points.empty() || path.kinds.size() != path.points.size()) return 1;
    const auto outline = [&](std::vector<svgf::HostPoint>& points, std::vector<uint8_t>& kinds) {
        points = path.points;
        kinds = path.kinds;
    };
    if (DrawSubstituted(path, path.box, outline, [&] { DrawPath(path); })) return 1;
    SendPath(path.presentation, path.points, path.kinds, path.box);
    return 1;
}

void WCanvas_UDI::SendPath(const WPresentation& style, const std::vector<svgf::HostPoint>& points,
                           const std::vector<uint8_t>& kinds, const svgf::HostBox& box) {
    // Even-odd filling goes to the host as subpaths turned for its
    // non-zero rule.
    std::vector<svgf::HostPoint> oriented;
    std::vector<uint8_t> orientedKinds;
    const std::vector<svgf::HostPoint>* sent = &points;
    const std::vector<uint8_t>* sentKinds = &kinds;
    bool traced = false;
    if (style.evenOdd && style.fill != nullptr) {
        oriented = points;
        orientedKinds = kinds;
        traced = OrientForEvenOdd(oriented, orientedKinds, &evenOdd_);
        sent = &oriented;
        sentKinds = &orientedKinds;
    }
    const auto send = [&](const Pass& pass, const std::vector<svgf::HostPoint>& p, const std::vector<uint8_t>& k) {
        svgf::HostBox second = box;
        Records records;
        ApplyStyle(style, pass, box, &second, records);
        SendPathWith(style, records, static_cast<uint32_t>(p.size()), p.data(), k.data(), second);
    };
    // The outline of a crossing path's filled region is not the path's:
    // its stroke goes along the path itself, over the fill.
    const bool stroked = !omit_.stroke && style.stroke != nullptr && style.stroke->paint == nullptr;
    for (const Pass& pass : PassesOf(style)) {
        if (traced && stroked && pass.fill && pass.outline) {
            send(Pass{true, false, pass.opacity}, *sent, *sentKinds);
            send(Pass{false, true, pass.opacity}, points, kinds);
        } else {
            send(pass, pass.fill ? *sent : points, pass.fill ? *sentKinds : kinds);
        }
    }
}

void WCanvas_UDI::SendPathWith(const WPresentation& style, const Records& records, uint32_t count,
                               const svgf::HostPoint* points, const uint8_t* kinds, const svgf::HostBox& box) {
    PushClipPaths(style.clipPath.get());
    if (const auto draw = Drawing<svgf::draw::PathFn>(svgf::draw::kPath)) {
        draw(current_, &records.attributes, count, points, kinds, &box, 0);
    }
    PopClipPaths(style.clipPath.get());
}

}  // namespace SVG
