// Geometry in the drawing description: path nodes from the import's kind
// bytes, boxes, matrices and the text's font.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "description.h"
#include "json_text.h"

namespace host::import {
namespace {

// The most points one described path may hold.
constexpr size_t kMaxPathPoints = 65535;

using Node = PathNode;

void AppendInt(std::string& out, int64_t v) {
    char digits[24];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, v);
    out.append(digits, end.ptr);
}

// Appended in place: a path of many nodes made a few strings a point.
void AppendNode(std::string& out, const Node& n, svgf::HostPoint offset) {
    out += "[\"";
    out += n.command;
    out += '"';
    for (int i = 0; i < n.count; ++i) {
        out += ", ";
        AppendInt(out, ClampHost(int64_t{n.p[i].x} + offset.x));
        out += ", ";
        AppendInt(out, ClampHost(int64_t{n.p[i].y} + offset.y));
    }
    out += ']';
}

}  // namespace

// The kind bytes read as nodes, one input point at a time: a move, a line,
// two controls and a curve's end, and the close bit after the node (or
// the curve) it marks. Controls that do not come in twos before an end are
// taken as lines, and a path that does not begin with a move begins with
// one at its first point.
class PathNodeRuns::NodeStream {
  public:
    NodeStream(const svgf::HostPoint* points, const uint8_t* kinds, size_t count)
        : points_(points), kinds_(kinds), count_(count) {}

    bool Next(Node& node) {
        while (queued_ == 0) {
            if (!Step()) return false;
        }
        node = queue_[head_];
        head_ = (head_ + 1) % kQueue;
        --queued_;
        return true;
    }
    bool Malformed() const { return malformed_; }

  private:
    // One input point pushes four nodes at the most.
    static constexpr size_t kQueue = 8;

    void Push(const Node& node) {
        queue_[(head_ + queued_) % kQueue] = node;
        ++queued_;
        any_ = true;
    }
    void FlushControls() {
        for (size_t k = 0; k < controls_; ++k) Push({any_ ? 'L' : 'M', {points_[controlStart_ + k]}, 1});
        if (controls_ > 0) malformed_ = true;
        controls_ = 0;
    }
    // Reads the next input point; false once all were read.
    bool Step() {
        if (at_ >= count_) {
            if (finished_) return false;
            finished_ = true;
            FlushControls();
            return true;
        }
        const size_t i = at_++;
        const uint8_t kind = kinds_[i];
        const uint8_t role = kind & svgf::node::kRoleMask;
        const bool close = (kind & svgf::node::kClose) != 0;
        if (role == svgf::node::kControl) {
            // Controls run on in the input: the pending ones end at this one.
            if (controls_ == 0) controlStart_ = i;
            ++controls_;
            closePending_ = closePending_ || close;
            if (controls_ > 2) {
                Push({any_ ? 'L' : 'M', {points_[controlStart_]}, 1});
                ++controlStart_;
                --controls_;
                malformed_ = true;
            }
            return true;
        }
        if (role == svgf::node::kCurveEnd && controls_ == 2) {
            Push({'C', {points_[controlStart_], points_[controlStart_ + 1], points_[i]}, 3});
            controls_ = 0;
        } else {
            FlushControls();
            const bool move = role == svgf::node::kMove || !any_;
            if (role == svgf::node::kCurveEnd) malformed_ = true;
            if (!any_ && role != svgf::node::kMove) malformed_ = true;
            Push({move ? 'M' : 'L', {points_[i]}, 1});
        }
        if (close || closePending_) Push({'Z', {}, 0});
        closePending_ = false;
        return true;
    }

    const svgf::HostPoint* points_;
    const uint8_t* kinds_;
    size_t count_;
    size_t at_ = 0;
    size_t controlStart_ = 0;
    size_t controls_ = 0;
    bool closePending_ = false;
    bool any_ = false;  // a node was made
    bool finished_ = false;
    bool malformed_ = false;
    Node queue_[kQueue] = {};
    size_t head_ = 0;
    size_t queued_ = 0;
};

PathNodeRuns::PathNodeRuns(const svgf::HostPoint* points, const uint8_t* kinds, size_t count,
                           svgf::HostPoint offset)
    : offset_(offset) {
    if (points == nullptr || kinds == nullptr || count == 0) count = 0;
    ahead_ = std::make_unique<NodeStream>(points, kinds, count);
    emit_ = std::make_unique<NodeStream>(points, kinds, count);
    haveAhead_ = ahead_->Next(aheadNode_);
}

PathNodeRuns::~PathNodeRuns() = default;

bool PathNodeRuns::More() const {
    return carry_ || subpathReady_ || leftInSubpath_ > 0 || haveAhead_;
}

bool PathNodeRuns::Malformed() const {
    return emit_->Malformed();
}

void PathNodeRuns::MeasureSubpath() {
    // A subpath: its move and the nodes up to the next move.
    subpathPoints_ = static_cast<size_t>(aheadNode_.count);
    subpathNodes_ = 1;
    while ((haveAhead_ = ahead_->Next(aheadNode_)) && aheadNode_.command != 'M') {
        subpathPoints_ += static_cast<size_t>(aheadNode_.count);
        ++subpathNodes_;
    }
    subpathReady_ = true;
}

bool PathNodeRuns::Next(std::string& out, const std::function<void(std::string&)>& spill) {
    if (!More()) return false;
    constexpr size_t kSpillAt = 1 << 16;
    out += '[';
    size_t points = 0;
    bool first = true;
    const auto write = [&](const Node& n) {
        if (!first) out += ", ";
        first = false;
        AppendNode(out, n, offset_);
        points += static_cast<size_t>(n.count);
        if (n.count > 0) last_ = n.p[n.count - 1];
        if (out.size() >= kSpillAt && spill) spill(out);
    };
    if (carry_) {
        // A subpath longer than a run goes on from where the last run ended.
        write({'M', {last_}, 1});
        write(carried_);
        carry_ = false;
    }
    while (true) {
        if (leftInSubpath_ == 0) {
            if (!subpathReady_) {
                if (!haveAhead_) break;
                MeasureSubpath();
            }
            // Whole subpaths each where they fit.
            if (points > 0 && points + subpathPoints_ > kMaxPathPoints) break;
            subpathReady_ = false;
            leftInSubpath_ = subpathNodes_;
            last_ = {0, 0};
        }
        Node n;
        if (!emit_->Next(n)) {
            leftInSubpath_ = 0;
            break;
        }
        --leftInSubpath_;
        if (points + static_cast<size_t>(n.count) > kMaxPathPoints) {
            carried_ = n;
            carry_ = true;
            break;
        }
        write(n);
    }
    out += ']';
    ++runs_;
    return true;
}

std::string AreaMembers(const svgf::HostRect& box, svgf::HostPoint offset) {
    const int64_t left = std::min(box.left, box.right), right = std::max(box.left, box.right);
    const int64_t bottom = std::min(box.bottom, box.top), top = std::max(box.bottom, box.top);
    const int64_t x = ClampHost(left + offset.x), y = ClampHost(bottom + offset.y);
    return "\"x\": " + Int(x) + ", \"y\": " + Int(y) + ", \"width\": " + Int(SideFrom(x, right - left)) +
           ", \"height\": " + Int(SideFrom(y, top - bottom));
}

bool IsIdentity(const svgf::HostMatrix& m) {
    return m.m[0] == 1 && m.m[1] == 0 && m.m[2] == 0 && m.m[3] == 0 && m.m[4] == 1 && m.m[5] == 0;
}

svgf::HostRect PlacedBounds(const svgf::HostRect& box, const svgf::HostMatrix& m) {
    double left = 0, top = 0, right = 0, bottom = 0;
    for (int corner = 0; corner < 4; ++corner) {
        const double x = corner & 1 ? box.right : box.left, y = corner & 2 ? box.top : box.bottom;
        const double px = m.m[0] * x + m.m[1] * y + m.m[2], py = m.m[3] * x + m.m[4] * y + m.m[5];
        left = corner == 0 ? px : std::min(left, px);
        right = corner == 0 ? px : std::max(right, px);
        bottom = corner == 0 ? py : std::min(bottom, py);
        top = corner == 0 ? py : std::max(top, py);
    }
    const auto host = [](double v) {
        return static_cast<int32_t>(std::clamp(std::round(std::isfinite(v) ? v : 0.0), -2147483647.0, 2147483647.0));
    };
    return {host(left), host(top), host(right), host(bottom)};
}

std::string MatrixJson(const svgf::HostMatrix& m, svgf::HostPoint offset, Warnings& warnings, MatrixTerms* kept) {
    std::string out;
    out.reserve(160);
    out += '[';
    for (int i = 0; i < 6; ++i) {
        double v = std::isfinite(m.m[i]) ? m.m[i] : 0;
        if (i > 0) out += ", ";
        if (i == 2 || i == 5) {
            const double moved = std::round(v) + (i == 2 ? offset.x : offset.y);
            out += Int(ClampHost(static_cast<int64_t>(std::clamp(moved, -4e9, 4e9))));
            continue;
        }
        if (std::fabs(v) > 1e6) {
            warnings.push_back("a matrix term beyond a million was cut to one");
            v = std::clamp(v, -1e6, 1e6);
        }
        const int term = i < 2 ? i : i - 1;
        if (kept == nullptr) {
            AppendJsonNumber(out, v);
        } else {
            // The same bits read back the same: the text kept stands.
            if (!kept->kept || std::memcmp(&kept->value[term], &v, sizeof v) != 0) {
                kept->value[term] = v;
                kept->text[term].clear();
                AppendJsonNumber(kept->text[term], v);
            }
            out += kept->text[term];
        }
    }
    if (kept != nullptr) kept->kept = true;
    out += ']';
    return out;
}

std::string FontJson(const std::string& family, int32_t size, uint32_t styleWord) {
    // Exactly one of the low 18 bits: 2k for weight 100 (k + 1), 2k + 1 italic.
    int weight = 400;
    bool italic = false;
    for (int bit = 0; bit < 18; ++bit) {
        if ((styleWord & (1u << bit)) != 0) {
            weight = 100 * (bit / 2 + 1);
            italic = (bit & 1) != 0;
            break;
        }
    }
    std::string out =
        "{\"family\": " + JsonString(Utf8OrLatin1(family)) + ", \"size\": " + Int(std::max(size, 1));
    if (weight != 400) out += ", \"weight\": " + Int(weight);
    if (italic) out += ", \"italic\": true";
    if ((styleWord & 0x40000000u) != 0) {
        out += ", \"capitals\": \"all\"";
    } else if ((styleWord & 0x20000000u) != 0) {
        out += ", \"capitals\": \"small\"";
    }
    return out + "}";
}

}  // namespace host::import
