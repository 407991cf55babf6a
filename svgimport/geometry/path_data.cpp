// Path data and point lists to host points: a small reader over the path
// grammar that keeps the current point, the subpath's start and the last
// control point in user units, so that relative, smooth and closing
// commands never depend on rounded host coordinates.
#include "svgimport/path_data.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "svgimport/path_vertices.h"
#include "svgimport/values.h"

namespace SVG {
namespace {

constexpr bool IsSeparator(char c) {
    return IsWhiteSpace(c) || c == ',';
}

WPoint Plus(WPoint a, WPoint b) {
    return {a.x + b.x, a.y + b.y};
}

WPoint Reflect(WPoint control, WPoint about) {
    return {2 * about.x - control.x, 2 * about.y - control.y};
}

// Adds to `bounds` the points where a cubic from `p0` turns back along an
// axis: with its end points they give the curve's own extent, which its
// control points may overshoot by far.
void AddCubicExtremes(WUserBounds& bounds, WPoint p0, WPoint p1, WPoint p2, WPoint p3) {
    const auto at = [&](double t) {
        const double u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        return WPoint{a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
    };
    const auto roots = [&](double v0, double v1, double v2, double v3) {
        // The derivative over 3: a t^2 + b t + c.
        const double a = -v0 + 3 * v1 - 3 * v2 + v3;
        const double b = 2 * (v0 - 2 * v1 + v2);
        const double c = v1 - v0;
        const auto take = [&](double t) {
            if (t > 0 && t < 1) bounds.Add(at(t));
        };
        const double scale = std::fabs(a) + std::fabs(b) + std::fabs(c);
        if (!(scale > 0) || !std::isfinite(scale)) return;
        if (std::fabs(a) <= 1e-12 * scale) {
            if (std::fabs(b) > 1e-12 * scale) take(-c / b);
            return;
        }
        const double discriminant = b * b - 4 * a * c;
        if (discriminant < 0) return;
        const double root = std::sqrt(discriminant);
        take((-b + root) / (2 * a));
        take((-b - root) / (2 * a));
    };
    roots(p0.x, p1.x, p2.x, p3.x);
    roots(p0.y, p1.y, p2.y, p3.y);
}

class PathReader {
  public:
    PathReader(std::string_view data, const WMatrix& toHost, WPath& path, WUserBounds* bounds,
               WPathVertices* vertices)
        : text_(data), toHost_(toHost), path_(path), bounds_(bounds), vertices_(vertices) {}

    void Read() {
        ReadCommands();
        EndOpenSubpath();
    }

  private:
    void ReadCommands() {
        char command = 0;
        while (true) {
            SkipSeparators();
            if (pos_ >= text_.size()) return;
            const char c = text_[pos_];
            if (IsCommand(c)) {
                command = c;
                ++pos_;
            } else if (command == 0 || !StartsNumber(c) || command == 'Z' || command == 'z') {
                return;  // not path data: what was read stays
            } else if (command == 'M') {
                command = 'L';  // pairs after a move are lines
            } else if (command == 'm') {
                command = 'l';
            }
            if (!started_ && command != 'M' && command != 'm') return;
            if (!Segment(command)) return;
        }
    }

    // Where an open subpath reaches beyond the host's range, the line that
    // closes it for filling is cut there too (its pieces run along the
    // range's edge, where its stroke shows nothing).
    void EndOpenSubpath() {
        if (started_ && !reopen_) AppendHostLine(path_, toHost_.Transform(current_), toHost_.Transform(start_), false);
    }

    static bool IsCommand(char c) {
        switch (c) {
            case 'M':
            case 'm':
            case 'L':
            case 'l':
            case 'H':
            case 'h':
            case 'V':
            case 'v':
            case 'C':
            case 'c':
            case 'S':
            case 's':
            case 'Q':
            case 'q':
            case 'T':
            case 't':
            case 'A':
            case 'a':
            case 'Z':
            case 'z':
                return true;
            default:
                return false;
        }
    }
    static bool StartsNumber(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.'; }

    void SkipSeparators() {
        while (pos_ < text_.size() && IsSeparator(text_[pos_])) ++pos_;
    }

    bool Number(double* out) {
        SkipSeparators();
        const size_t taken = ScanNumber(text_.substr(pos_), out);
        if (taken == 0 || !std::isfinite(*out)) return false;
        pos_ += taken;
        return true;
    }
    bool Pair(bool relative, WPoint* out) {
        WPoint p;
        if (!Number(&p.x) || !Number(&p.y)) return false;
        *out = relative ? Plus(current_, p) : p;
        return true;
    }
    bool Flag(bool* out) {
        SkipSeparators();
        if (pos_ >= text_.size() || (text_[pos_] != '0' && text_[pos_] != '1')) return false;
        *out = text_[pos_] == '1';
        ++pos_;
        return true;
    }

    // Control points stay out of the bounds: a curve's extent is its own.
    void Emit(WPoint p, int32_t code) {
        path_.AddPoint(HostPointOf(toHost_, p), code);
        if (bounds_ != nullptr && code != segment::kControl) bounds_->Add(p);
    }
    // A straight segment from the current point, cut where it leaves the
    // host's range.
    void EmitLine(WPoint p) {
        AppendHostLine(path_, toHost_.Transform(current_), toHost_.Transform(p), true);
        if (bounds_ != nullptr) bounds_->Add(p);
    }

    // A drawing command after a close starts its subpath at the start.
    void EnsureSubpath() {
        if (!reopen_) return;
        reopen_ = false;
        subpath_ = path_.points.size();
        Emit(current_, segment::kMove);
    }

    void LineTo(WPoint p) {
        EnsureSubpath();
        EmitLine(p);
        if (vertices_ != nullptr) vertices_->Line(current_, p);
        current_ = p;
    }
    // `vertex`: the curve ends a segment of its own (an arc's pieces do not).
    void CubicTo(WPoint c1, WPoint c2, WPoint end, bool vertex = true) {
        EnsureSubpath();
        if (bounds_ != nullptr) AddCubicExtremes(*bounds_, current_, c1, c2, end);
        const WPoint h[4] = {toHost_.Transform(current_), toHost_.Transform(c1), toHost_.Transform(c2),
                             toHost_.Transform(end)};
        if (std::all_of(std::begin(h), std::end(h), InHostRange)) {
            Emit(c1, segment::kControl);
            Emit(c2, segment::kControl);
            Emit(end, segment::kCurveEnd);
        } else {
            // Control points held to the host's range would bend the curve.
            AppendHostCubic(path_, h[0], h[1], h[2], h[3]);
            if (bounds_ != nullptr) bounds_->Add(end);
        }
        if (vertices_ != nullptr && vertex) vertices_->Cubic(current_, c1, c2, end);
        current_ = end;
    }

    // One segment's numbers; false when they are missing or bad.
    bool Segment(char command) {
        const bool relative = command >= 'a';
        const char upper = relative ? static_cast<char>(command - 'a' + 'A') : command;
        // The first move is absolute even when written "m".
        const bool rel = relative && (started_ || upper != 'M');
        Previous previous = Previous::kOther;
        switch (upper) {
            case 'M': {
                WPoint p;
                if (!Pair(rel, &p)) return false;
                EndOpenSubpath();
                subpath_ = path_.points.size();
                Emit(p, segment::kMove);
                if (vertices_ != nullptr) vertices_->Move(p);
                current_ = start_ = p;
                started_ = true;
                reopen_ = false;
                break;
            }
            case 'L': {
                WPoint p;
                if (!Pair(rel, &p)) return false;
                LineTo(p);
                break;
            }
            case 'H':
            case 'V': {
                double v;
                if (!Number(&v)) return false;
                WPoint p = current_;
                double& axis = upper == 'H' ? p.x : p.y;
                axis = rel ? axis + v : v;
                LineTo(p);
                break;
            }
            case 'C': {
                WPoint c1, c2, end;
                if (!Pair(rel, &c1) || !Pair(rel, &c2) || !Pair(rel, &end)) return false;
                CubicTo(c1, c2, end);
                control_ = c2;
                previous = Previous::kCubic;
                break;
            }
            case 'S': {
                WPoint c2, end;
                if (!Pair(rel, &c2) || !Pair(rel, &end)) return false;
                const WPoint c1 = previous_ == Previous::kCubic ? Reflect(control_, current_) : current_;
                CubicTo(c1, c2, end);
                control_ = c2;
                previous = Previous::kCubic;
                break;
            }
            case 'Q':
            case 'T': {
                WPoint q, end;
                if (upper == 'Q') {
                    if (!Pair(rel, &q) || !Pair(rel, &end)) return false;
                } else {
                    if (!Pair(rel, &end)) return false;
                    q = previous_ == Previous::kQuadratic ? Reflect(control_, current_) : current_;
                }
                const WPoint from = current_;
                // The cubic that is the quadratic: controls two thirds of
                // the way from each end to the quadratic's control.
                CubicTo({from.x + 2.0 / 3 * (q.x - from.x), from.y + 2.0 / 3 * (q.y - from.y)},
                        {end.x + 2.0 / 3 * (q.x - end.x), end.y + 2.0 / 3 * (q.y - end.y)}, end);
                control_ = q;
                previous = Previous::kQuadratic;
                break;
            }
            case 'A': {
                double rx, ry, rotation;
                bool large, sweep;
                WPoint end;
                if (!Number(&rx) || !Number(&ry) || !Number(&rotation) || !Flag(&large) || !Flag(&sweep) ||
                    !Pair(rel, &end)) {
                    return false;
                }
                if (rx == 0 || ry == 0) {
                    LineTo(end);
                } else {
                    const WPoint from = current_;
                    const std::vector<WCubic> cubics = ArcToCubics(from, rx, ry, rotation, large, sweep, end);
                    for (const WCubic& c : cubics) CubicTo(c.control1, c.control2, c.end, false);
                    // The arc is one segment: it leaves as its first piece
                    // does and arrives as its last.
                    if (vertices_ != nullptr && !cubics.empty()) {
                        const WPoint last = cubics.size() > 1 ? cubics[cubics.size() - 2].end : from;
                        const WCubic& f = cubics.front();
                        const WCubic& l = cubics.back();
                        vertices_->Segment(CubicStartDirection(from, f.control1, f.control2, f.end),
                                           CubicEndDirection(last, l.control1, l.control2, l.end), end);
                    }
                    current_ = end;
                }
                break;
            }
            case 'Z':
                // A close right after a move draws a line of no length back
                // to the start: a subpath that round and square caps show.
                if (!reopen_ && started_ && path_.points.size() == subpath_ + 1) Emit(start_, segment::kLine);
                // The closing line is cut where it leaves the host's range.
                if (!reopen_ && started_)
                    AppendHostLine(path_, toHost_.Transform(current_), toHost_.Transform(start_), false);
                if (!reopen_ && path_.points.size() > subpath_ + 1) path_.CloseSubpath(subpath_);
                if (vertices_ != nullptr) vertices_->Close();
                current_ = start_;
                reopen_ = true;
                break;
            default:
                return false;
        }
        previous_ = previous;
        return true;
    }

    enum class Previous { kOther, kCubic, kQuadratic };

    std::string_view text_;
    size_t pos_ = 0;
    const WMatrix& toHost_;
    WPath& path_;
    WUserBounds* bounds_;
    WPathVertices* vertices_;
    bool started_ = false;
    bool reopen_ = false;  // closed: the next drawing command moves to the start first
    size_t subpath_ = 0;   // index of the subpath's move
    WPoint current_;
    WPoint start_;
    WPoint control_;  // the last cubic's second control, or the last quadratic's control
    Previous previous_ = Previous::kOther;
};

int32_t HostCoordinate(double v) {
    const double r = RoundHalfAway(v);
    if (!(r > INT32_MIN)) return std::isnan(r) ? 0 : INT32_MIN;
    return r >= INT32_MAX ? INT32_MAX : static_cast<int32_t>(r);
}

}  // namespace

svgf::HostPoint HostPointOf(const WMatrix& toHost, WPoint user) {
    const WPoint h = toHost.Transform(user);
    return {HostCoordinate(h.x), HostCoordinate(h.y)};
}

bool InHostRange(WPoint host) {
    return host.x >= INT32_MIN && host.x <= INT32_MAX && host.y >= INT32_MIN && host.y <= INT32_MAX;
}

namespace {

// Halvings of a curve that crosses the edge of the host's range, enough to
// bring a piece of one across 2^33 units down to a unit or so.
constexpr int kRangeHalvings = 36;

bool AllBeyondOneEdge(const WPoint (&p)[4]) {
    const auto all = [&](auto test) { return std::all_of(std::begin(p), std::end(p), test); };
    constexpr double low = INT32_MIN, high = INT32_MAX;
    return all([](WPoint q) { return q.x > high; }) || all([](WPoint q) { return q.x < low; }) ||
           all([](WPoint q) { return q.y > high; }) || all([](WPoint q) { return q.y < low; });
}

void AppendCubicPiece(WPath& path, const WPoint (&p)[4], int depth) {
    const auto held = [](WPoint h) { return svgf::HostPoint{HostCoordinate(h.x), HostCoordinate(h.y)}; };
    if (std::all_of(std::begin(p), std::end(p), InHostRange)) {
        path.AddPoint(held(p[1]), segment::kControl);
        path.AddPoint(held(p[2]), segment::kControl);
        path.AddPoint(held(p[3]), segment::kCurveEnd);
        return;
    }
    // A piece wholly beyond one edge lies along it once held: a line.
    if (depth >= kRangeHalvings || AllBeyondOneEdge(p)) {
        AppendHostLine(path, p[0], p[3], true);
        return;
    }
    const auto mid = [](WPoint a, WPoint b) { return WPoint{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
    const WPoint a = mid(p[0], p[1]), b = mid(p[1], p[2]), c = mid(p[2], p[3]);
    const WPoint ab = mid(a, b), bc = mid(b, c), centre = mid(ab, bc);
    AppendCubicPiece(path, {p[0], a, ab, centre}, depth + 1);
    AppendCubicPiece(path, {centre, bc, c, p[3]}, depth + 1);
}

}  // namespace

void AppendHostCubic(WPath& path, WPoint p0, WPoint p1, WPoint p2, WPoint p3) {
    const bool finite = std::isfinite(p0.x) && std::isfinite(p0.y) && std::isfinite(p1.x) && std::isfinite(p1.y) &&
                        std::isfinite(p2.x) && std::isfinite(p2.y) && std::isfinite(p3.x) && std::isfinite(p3.y);
    if (!finite) {
        AppendHostLine(path, p0, p3, true);
        return;
    }
    AppendCubicPiece(path, {p0, p1, p2, p3}, 0);
}

void AppendHostLine(WPath& path, WPoint from, WPoint to, bool withEnd) {
    const auto held = [](WPoint h) { return svgf::HostPoint{HostCoordinate(h.x), HostCoordinate(h.y)}; };
    const bool finite = std::isfinite(from.x) && std::isfinite(from.y) && std::isfinite(to.x) && std::isfinite(to.y);
    if (finite && !(InHostRange(from) && InHostRange(to))) {
        // Each piece between the range's edge lines lies on one side of
        // each: held to the range, it runs along the edge it lies beyond
        // (or stays at a corner), and what lies within keeps its shape.
        double cuts[4];
        int count = 0;
        const auto cut = [&](double a, double b) {
            for (const double edge : {static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)}) {
                if ((a - edge) * (b - edge) < 0) cuts[count++] = (edge - a) / (b - a);
            }
        };
        cut(from.x, to.x);
        cut(from.y, to.y);
        for (int i = 1; i < count; ++i) {
            for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
        }
        for (int i = 0; i < count; ++i) {
            const double t = cuts[i];
            path.AddPoint(held({from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)}), segment::kLine);
        }
    }
    if (withEnd) path.AddPoint(held(to), segment::kLine);
}

void WUserBounds::Add(WPoint p) {
    if (!any) {
        low = high = p;
        any = true;
        return;
    }
    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
}

namespace {

// Long data is given room for as many points as it can hold in the common
// case (a point takes two characters at the least, "h1"; arcs may give
// more): a growing array would hold twice its points at each move, and
// pages of the room it does not use are never touched.
constexpr size_t kRoomFrom = 1 << 16;

void MakeRoom(WPath& path, size_t points) {
    path.points.reserve(path.points.size() + points);
    path.kinds.reserve(path.kinds.size() + points);
}

}  // namespace

void ReadPathData(std::string_view data, const WMatrix& toHost, WPath& path, WUserBounds* bounds,
                  WPathVertices* vertices) {
    if (data.size() >= kRoomFrom) MakeRoom(path, data.size() / 2 + 1);
    PathReader(data, toHost, path, bounds, vertices).Read();
}

void ReadPoints(std::string_view text, const WMatrix& toHost, WPath& path, bool closed, WUserBounds* bounds,
                WPathVertices* vertices) {
    const size_t first = path.points.size();
    // A pair takes three characters at the least ("1,2 " less its blank).
    if (text.size() >= kRoomFrom) MakeRoom(path, text.size() / 3 + 1);
    size_t pos = 0;
    const auto number = [&](double* out) {
        while (pos < text.size() && IsSeparator(text[pos])) ++pos;
        const size_t taken = ScanNumber(text.substr(pos), out);
        pos += taken;
        return taken > 0 && std::isfinite(*out);
    };
    WPoint p, previous, start;
    while (number(&p.x) && number(&p.y)) {
        const bool move = path.points.size() == first;
        if (move) {
            path.AddPoint(HostPointOf(toHost, p), segment::kMove);
            start = p;
        } else {
            AppendHostLine(path, toHost.Transform(previous), toHost.Transform(p), true);
        }
        if (bounds != nullptr) bounds->Add(p);
        if (vertices != nullptr) move ? vertices->Move(p) : vertices->Line(previous, p);
        previous = p;
    }
    if (closed && path.points.size() > first && vertices != nullptr) vertices->Close();
    // The closing line (of a polyline, the one that closes it for filling)
    // is cut where it leaves the host's range.
    if (path.points.size() > first) AppendHostLine(path, toHost.Transform(previous), toHost.Transform(start), false);
    if (closed && path.points.size() > first) {
        path.kinds.back() |= svgf::import_node::kClose | svgf::import_node::kOnCurve;
        path.kinds[first] = static_cast<uint8_t>(path.kinds[first] & ~svgf::import_node::kOnCurve);
    }
}

std::vector<WCubic> ArcToCubics(WPoint from, double rx, double ry, double rotation, bool largeArc, bool sweep,
                                WPoint to) {
    std::vector<WCubic> out;
    if (from.x == to.x && from.y == to.y) return out;
    // A straight segment, controls on the chord: for a zero radius, and for
    // an arc whose numbers no double holds.
    const auto line = [&] {
        out.assign(1, WCubic{{from.x + (to.x - from.x) / 3, from.y + (to.y - from.y) / 3},
                             {from.x + 2 * (to.x - from.x) / 3, from.y + 2 * (to.y - from.y) / 3},
                             to});
        return out;
    };
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (rx == 0 || ry == 0 || !std::isfinite(rx) || !std::isfinite(ry) || !std::isfinite(rotation))
        return line();
    constexpr double kPi = std::numbers::pi;
    const double phi = std::fmod(rotation, 360.0) * kPi / 180;
    const double cosPhi = std::cos(phi);
    const double sinPhi = std::sin(phi);
    // The ends in the ellipse's own frame, about the chord's midpoint.
    const double dx = (from.x - to.x) / 2;
    const double dy = (from.y - to.y) / 2;
    const double x1 = cosPhi * dx + sinPhi * dy;
    const double y1 = -sinPhi * dx + cosPhi * dy;
    // (u, v): the start on the unit circle the ellipse maps to; h its
    // distance from the centre of the chord. Radii that cannot reach the
    // ends grow until they just do (h = 1), keeping their ratio; the
    // hypotenuses keep tiny and huge radii from overflowing squares.
    double h = std::hypot(x1 / rx, y1 / ry);
    if (!(h <= 1)) {
        const double grownX = std::hypot(x1, y1 * (rx / ry));
        const double grownY = std::hypot(x1 * (ry / rx), y1);
        if (!(grownX > 0 && grownY > 0) || !std::isfinite(grownX) || !std::isfinite(grownY)) return line();
        rx = grownX;
        ry = grownY;
        h = 1;
    }
    if (!(h > 0)) return line();  // radii so large that the arc is its chord
    const double u = x1 / rx, v = y1 / ry;
    // The centre on the unit circle's side the flags choose, at
    // sqrt(1 - h^2) / h times the half-chord turned a quarter.
    const double side = largeArc == sweep ? -1 : 1;
    const double reach = side * std::sqrt(std::max(0.0, (1 - h) * (1 + h)));
    const double nu = u / h, nv = v / h;
    // The start and the end seen from the centre, on the unit circle.
    const double theta1 = std::atan2(v + reach * nu, u - reach * nv);
    // The short way round turns 2 asin(h), the long way the rest of a turn.
    const double shortTurn = 2 * std::asin(std::min(h, 1.0));
    const double delta = (largeArc ? 2 * kPi - shortTurn : shortTurn) * (sweep ? 1 : -1);
    if (!std::isfinite(theta1) || !std::isfinite(delta) || delta == 0) return line();

    const int count = std::max(1, static_cast<int>(std::ceil(std::fabs(delta) / (kPi / 2) - 1e-9)));
    const double step = delta / count;
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    // Points are taken from the start, not from the centre: a centre far
    // away (huge radii) would cancel the arc's own small offsets.
    const auto at = [&](double t) {
        const double half = (t - theta1) / 2, mid = theta1 + half, s = 2 * std::sin(half);
        const double ex = -rx * s * std::sin(mid), ey = ry * s * std::cos(mid);
        return WPoint{from.x + cosPhi * ex - sinPhi * ey, from.y + sinPhi * ex + cosPhi * ey};
    };
    const auto tangent = [&](double t) {
        const double ex = -(k * rx) * std::sin(t), ey = (k * ry) * std::cos(t);
        return WPoint{cosPhi * ex - sinPhi * ey, sinPhi * ex + cosPhi * ey};
    };
    double t = theta1;
    WPoint p = from;
    for (int i = 0; i < count; ++i) {
        const double t2 = i + 1 == count ? theta1 + delta : t + step;
        const WPoint q = i + 1 == count ? to : at(t2);
        const WPoint d1 = tangent(t), d2 = tangent(t2);
        const WCubic c{{p.x + d1.x, p.y + d1.y}, {q.x - d2.x, q.y - d2.y}, q};
        if (!std::isfinite(c.control1.x) || !std::isfinite(c.control1.y) || !std::isfinite(c.control2.x) ||
            !std::isfinite(c.control2.y) || !std::isfinite(q.x) || !std::isfinite(q.y))
            return line();
        out.push_back(c);
        p = q;
        t = t2;
    }
    return out;
}

}  // namespace SVG
