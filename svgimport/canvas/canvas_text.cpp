// Texts to the host: the text's frame as a host transform, its font and
// style word, a text object for the host's advances, the character origins
// along the baseline and the text's box.
//
// The text's own frame is host units, y up, its origin at the anchor point,
// the font size its unit of height. The transform sent maps it onto the
// page through the text's whole matrix (every transform around it, the
// root's mirror of the y axis undone), scaled by the same vertical length
// the reader converted the font size with, so that the size is not scaled
// twice.
#include <algorithm>
#include <functional>
#include <cmath>
#include <new>
#include <vector>

#include "canvas_detail.h"

namespace SVG {

using detail::TruncateHost;
namespace svc = svgf::svc;

namespace {

// Draws the characters [from, from + n) of a text at the origins made for them.
using TextFnCall = std::function<void(size_t from, size_t n)>;

// The most characters the host takes in one text (its text objects and its
// text entry alike); a longer text goes in pieces of at most this many.
constexpr size_t kMostTextCharacters = size_t{1} << 20;

// The style word's bit of small capitals.
constexpr uint32_t kSmallCapitals = 0x20000000;

// The length of the piece of `wide` from `from`: at most the host's most,
// never parting a surrogate pair.
size_t PieceLength(const uint16_t* wide, size_t length, size_t from) {
    size_t n = std::min(length - from, kMostTextCharacters);
    if (from + n < length && n > 1 && wide[from + n - 1] >= 0xD800 && wide[from + n - 1] < 0xDC00) --n;
    return n;
}

// The host's style bits of a weight code, upright and italic.
uint32_t WeightBits(int32_t weight, bool italic) {
    uint32_t upright = 0x40;
    switch (weight) {
        case 4: upright = 0x1; break;
        case 3: case 5: upright = 0x4; break;
        case 6: upright = 0x10; break;
        case 8: upright = 0x100; break;
        case 9: upright = 0x400; break;
        case 1: case 10: upright = 0x1000; break;
        case 2: case 11: upright = 0x4000; break;
        case 12: upright = 0x10000; break;
        default: break;
    }
    return italic ? upright << 1 : upright;
}

// The linear part of the text's frame on the page.
void SetFrame(const WMatrix& m, svgf::HostTransform& t) {
    const double scale = std::hypot(m.c, m.d);
    if (!(scale > 0) || !std::isfinite(scale)) return;  // a collapsed frame stays as the host made it
    t.m[0] = m.a / scale;
    t.m[1] = -m.c / scale;
    t.m[3] = m.b / scale;
    t.m[4] = -m.d / scale;
}

}  // namespace

// The font style word of a font: its weight and slant, and small capitals
// (the host's one decoration bit; text decorations have none).
uint32_t FontStyleWord(const WFont& font) {
    return WeightBits(font.weight, font.italic) | (font.smallCaps ? kSmallCapitals : 0u);
}

bool WCanvas_UDI::FrameText(const WText& text, TextLayout& out) {
    const WFont* font = text.presentation.font.get();
    const uint16_t* wide = text.text.Wide();
    const size_t length = text.text.WideLength();
    if (font == nullptr || wide == nullptr || length == 0 || length > static_cast<size_t>(INT32_MAX)) return false;
    const svgf::HostServiceTable* services = Services();
    const auto combine = detail::Service<svc::MatrixCombineFn>(services, svc::kMatrixCombine);
    const auto byDescription = detail::Service<svc::FontByDescriptionFn>(services, svc::kFontByDescription);
    const auto byName = detail::Service<svc::FontByNameFn>(services, svc::kFontByName);

    // 1. The frame: the linear part, then with the anchor point as its
    // translation.
    svgf::HostTransform linear{};
    detail::InitialiseTransform(services, &linear);
    detail::InitialiseTransform(services, &out.transform);
    SetFrame(text.matrix, linear);
    if (combine != nullptr) {
        combine(&out.transform, &linear);
    } else {
        out.transform = linear;
    }
    out.transform.m[2] += text.x;
    out.transform.m[5] += text.y;

    // 2., 3. The style word and the font.
    out.style = FontStyleWord(*font);
    svgf::FontRecord record{};
    if (font->family.Empty()) {
        if (byDescription == nullptr) return false;
        out.font = byDescription(&record, out.style);
    } else {
        if (byName == nullptr) return false;
        // The runs of a text mostly share their family.
        if (font->family.Text() != familyText_) {
            familyText_.assign(font->family.Text());
            familyUtf8_ = Utf8Of(familyText_);
        }
        out.font = byName(familyUtf8_.c_str(), &record, 0, 0);
    }
    out.em = std::isfinite(font->size.value) ? std::fabs(font->size.value) : 0;
    out.size = TruncateHost(out.em);
    return true;
}

bool WCanvas_UDI::MeasurePiece(const TextLayout& layout, const uint16_t* wide, size_t n, int32_t* advances) {
    const svgf::HostServiceTable* services = Services();
    const auto create = detail::Service<svc::CreateFontFn>(services, svc::kCreateFont);
    const auto setText = detail::Service<svc::SetTextFn>(services, svc::kSetText);
    const auto finish = detail::Service<svc::ReleaseFontFn>(services, svc::kReleaseFont);
    if (create == nullptr || setText == nullptr || finish == nullptr) return false;
    const svgf::HostHandle object = create(0, layout.font, layout.style, layout.size, &layout.transform, 0, 0);
    if (object == 0) return false;
    const int32_t set = setText(object, wide, static_cast<int32_t>(n), advances);
    // An object the host made is always finished, whether its text took.
    const int32_t finished = finish(object);
    return set != 0 && finished != 0;
}

bool WCanvas_UDI::LayOutText(const WText& text, TextLayout& out) {
    if (!FrameText(text, out)) return false;
    // 4. The text object gives each character's advance.
    const uint16_t* wide = text.text.Wide();
    const size_t length = text.text.WideLength();
    try {
        out.advances.assign(length, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (size_t from = 0; from < length;) {
        const size_t n = PieceLength(wide, length, from);
        if (!MeasurePiece(out, wide + from, n, out.advances.data() + from)) return false;
        from += n;
    }
    return true;
}

double WCanvas_UDI::MeasureText(const WText& text) {
    TextLayout layout;
    if (!LayOutText(text, layout)) return WCanvas::MeasureText(text);
    int64_t advance = 0;
    for (const int32_t a : layout.advances) advance += a;
    return static_cast<double>(advance);
}

void WCanvas_UDI::MeasureAdvances(const WText& text, std::vector<double>& out) {
    TextLayout layout;
    if (!LayOutText(text, layout)) {
        WCanvas::MeasureAdvances(text, out);
        return;
    }
    out.assign(layout.advances.begin(), layout.advances.end());
}

namespace {

// The segment code of a host outline's node.
int32_t SegmentOf(uint8_t type) {
    switch (type & svgf::node::kRoleMask) {
        case svgf::node::kMove: return segment::kMove;
        case svgf::node::kLine: return segment::kLine;
        case svgf::node::kCurveEnd: return segment::kCurveEnd;
        default: return segment::kControl;
    }
}

// One glyph's outline, its origin at `origin` of the text's frame, taken
// into the frame's points and kinds.
void AppendGlyph(const svgf::HostOutline& outline, svgf::HostPoint origin, std::vector<svgf::HostPoint>& points,
                 std::vector<int32_t>& codes, std::vector<bool>& closes) {
    const svgf::HostPoint* at = svgf::OutlinePoints(&outline);
    const uint8_t* types = svgf::OutlineTypes(const_cast<svgf::HostOutline*>(&outline));
    for (uint16_t n = 0; n < outline.nodeCount; ++n) {
        const int64_t x = int64_t{origin.x} + at[n].x, y = int64_t{origin.y} + at[n].y;
        points.push_back({static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)),
                          static_cast<int32_t>(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX))});
        codes.push_back(SegmentOf(types[n]));
        closes.push_back((types[n] & svgf::node::kClose) != 0);
    }
}

}  // namespace

bool WCanvas_UDI::AppendTextOutlines(const WText& text, WPath& out) {
    TextLayout layout;
    if (!LayOutText(text, layout)) return false;
    const svgf::HostServiceTable* services = Services();
    const auto create = detail::Service<svc::CreateFontFn>(services, svc::kCreateFont);
    const auto finish = detail::Service<svc::ReleaseFontFn>(services, svc::kReleaseFont);
    const auto outline = detail::Service<svc::GlyphOutlineFn>(services, svc::kGlyphOutline);
    const auto release1 = detail::Service<svc::GlyphReleaseFn>(services, svc::kGlyphRelease1);
    const auto release2 = detail::Service<svc::GlyphReleaseFn>(services, svc::kGlyphRelease2);
    const auto transformPoints = detail::Service<svc::TransformPointsFn>(services, svc::kTransformPoints);
    if (outline == nullptr || transformPoints == nullptr) return false;
    const svgf::HostHandle object = create(0, layout.font, layout.style, layout.size, &layout.transform, 0, 0);
    if (object == 0) return false;
    // The glyphs in the text's frame, each at its origin along the baseline.
    std::vector<svgf::HostPoint> points;
    std::vector<int32_t> codes;
    std::vector<bool> closes;
    const uint16_t* wide = text.text.Wide();
    int64_t x = 0;
    for (size_t i = 0; i < layout.advances.size(); ++i) {
        svgf::HostHandle glyph = 0;
        svgf::HostOutline* shape = nullptr;
        if (outline(object, wide[i], &glyph, &shape) != 0 && shape != nullptr)
            AppendGlyph(*shape, {static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)), 0}, points,
                        codes, closes);
        if (glyph != 0) {
            if (release1 != nullptr) release1(glyph);
            if (release2 != nullptr) release2(glyph);
        }
        x += layout.advances[i];
    }
    finish(object);
    if (points.empty() || points.size() > static_cast<size_t>(INT32_MAX)) return true;
    transformPoints(points.data(), &layout.transform, static_cast<int32_t>(points.size()));
    size_t first = out.points.size();
    for (size_t n = 0; n < points.size(); ++n) {
        if (codes[n] == segment::kMove) first = out.points.size();
        out.AddPoint(points[n], codes[n]);
        if (closes[n]) out.CloseSubpath(first);
    }
    return true;
}

namespace {

// The host's origins of a text's places (host units, y up), one after
// another: each rounded, but one a whole number of units from the place
// before keeps that distance exactly wherever rounding would give it
// another, so that a letter's marks stand where its advance ends even when
// the letter's turned place lies half a unit from whole (as sin 30 degrees
// puts it), and the export keeps the cluster one piece.
class PlaceRounding {
  public:
    svgf::HostPoint Next(double x, double y) {
        svgf::HostPoint origin{Host(x), Host(y)};
        if (any_ && std::isfinite(x) && std::isfinite(y) && std::isfinite(lastX_) && std::isfinite(lastY_)) {
            const double dx = x - lastX_, dy = y - lastY_;
            const double wholeX = std::round(dx), wholeY = std::round(dy);
            // The turns that lay places out leave some units of the last
            // place of their coordinates.
            const double noise = 1e-6 + 1e-12 * (std::fabs(x) + std::fabs(y));
            const double keptX = last_.x + wholeX, keptY = last_.y + wholeY;
            // The distance kept, as long as the origin still rounds the place.
            if (std::fabs(dx - wholeX) <= noise && std::fabs(dy - wholeY) <= noise &&
                std::fabs(keptX - x) <= 0.5 + noise && std::fabs(keptY - y) <= 0.5 + noise)
                origin = {Host(keptX), Host(keptY)};
        }
        any_ = true;
        lastX_ = x;
        lastY_ = y;
        last_ = origin;
        return origin;
    }

  private:
    static int32_t Host(double v) {
        return static_cast<int32_t>(std::clamp(std::isfinite(v) ? std::round(v) : 0.0, double{INT32_MIN},
                                               double{INT32_MAX}));
    }
    bool any_ = false;
    double lastX_ = 0, lastY_ = 0;
    svgf::HostPoint last_{};
};

}  // namespace

// A text whose characters stand where the reader put them: their origins
// in the text's frame (host units, y up), each its place scaled as the
// frame is; no text object is asked for advances. The text box spans
// them all.
int32_t WCanvas_UDI::DrawPlaced(const WText& text, const TextLayout& layout, const Passes& passes) {
    const uint16_t* wide = text.text.Wide();
    const size_t length = text.text.WideLength();
    if (text.origins.size() != length) return 1;
    const double scale = std::hypot(text.matrix.c, text.matrix.d);
    if (!(scale > 0) || !std::isfinite(scale)) return 1;
    std::vector<svgf::HostPoint> origins;
    try {
        origins.reserve(length);
    } catch (const std::bad_alloc&) {
        return 1;
    }
    PlaceRounding rounding;
    for (const WPoint& at : text.origins) origins.push_back(rounding.Next(at.x * scale, -at.y * scale));
    int64_t left = origins[0].x, right = left, bottom = origins[0].y, top = bottom;
    for (const svgf::HostPoint& p : origins) {
        left = std::min<int64_t>(left, p.x);
        right = std::max<int64_t>(right, p.x);
        bottom = std::min<int64_t>(bottom, p.y);
        top = std::max<int64_t>(top, p.y);
    }
    const svgf::HostBox box = TextBox(layout, left, right, bottom, top);
    for (const Pass& pass : passes) {
        Records records;
        ApplyStyle(text.presentation, pass, box, nullptr, records);
        PushClipPaths(text.presentation.clipPath.get());
        if (const auto draw = Drawing<svgf::draw::TextFn>(svgf::draw::kText)) {
            for (size_t from = 0; from < length;) {
                const size_t n = PieceLength(wide, length, from);
                draw(current_, &records.attributes, layout.font, layout.style, layout.size, 0, &layout.transform,
                     origins.data() + from, wide + from, static_cast<int32_t>(n), &box);
                from += n;
            }
        }
        PopClipPaths(text.presentation.clipPath.get());
    }
    return 1;
}

// The text box of characters of the text's frame whose origins run from
// x = `first` to x = `last`: the font size around them, the last one's
// advance left out.
svgf::HostBox WCanvas_UDI::TextBox(const TextLayout& layout, int64_t first, int64_t last, int64_t bottom,
                                   int64_t top) {
    const svgf::HostServiceTable* services = Services();
    const auto transformPoints = detail::Service<svc::TransformPointsFn>(services, svc::kTransformPoints);
    const auto bounds = detail::Service<svc::BoundingBoxFn>(services, svc::kBoundingBox);
    const double s = layout.em;
    const double left = static_cast<double>(first), right = static_cast<double>(last);
    const double low = static_cast<double>(bottom), high = static_cast<double>(top);
    svgf::HostPoint corners[4] = {{TruncateHost(left - s), TruncateHost(high + s)},
                                  {TruncateHost(right + 2 * s), TruncateHost(high + s)},
                                  {TruncateHost(right + 2 * s), TruncateHost(low - s)},
                                  {TruncateHost(left - s), TruncateHost(low - s)}};
    svgf::HostBox box{};
    if (transformPoints != nullptr && bounds != nullptr) {
        transformPoints(corners, &layout.transform, 4);
        bounds(corners, 4, &box);
    }
    return box;
}

int32_t WCanvas_UDI::DrawText(const WText& text) {
    if (!Continue()) return 0;
    const Passes passes = PassesOf(text.presentation);
    if (passes.count == 0) return 1;
    TextLayout layout;
    if (!FrameText(text, layout)) return 1;
    const uint16_t* wide = text.text.Wide();
    const size_t length = text.text.WideLength();
    if (!text.origins.empty()) return DrawPlaced(text, layout, passes);
    // A paint or a mask laid on the box needs the whole text's box first,
    // and so all its advances; so does a text the host takes in one piece.
    // A longer one goes in pieces the host takes, each measured and drawn
    // in turn under its own box, so that it holds one piece's advances.
    const bool byBox = (text.presentation.fill != nullptr && text.presentation.fill->kind() == paint::kUri) ||
                       text.presentation.mask != nullptr;
    const bool whole = byBox || length <= kMostTextCharacters;
    std::vector<int32_t> advances;
    std::vector<svgf::HostPoint> origins;
    try {
        advances.resize(whole ? length : kMostTextCharacters);
        origins.reserve(std::min(length, kMostTextCharacters));
    } catch (const std::bad_alloc&) {
        return 1;
    }
    // 5. Origins along the baseline, each the advances before it added up
    // (and clamped) one at a time.
    const auto next = [](int64_t x, int32_t advance) {
        return std::clamp<int64_t>(x + advance, INT32_MIN, INT32_MAX);
    };
    const auto originsOf = [&](size_t from, size_t n, const int32_t* pieceAdvances, int64_t& x) {
        origins.clear();
        for (size_t i = 0; i < n; ++i) {
            origins.push_back({static_cast<int32_t>(x), 0});
            if (from + i + 1 < length) x = next(x, pieceAdvances[i]);
        }
    };
    // 6. The text entry, styled and clipped, for each of the pieces given.
    const auto drawPieces = [&](const svgf::HostBox& box, const std::function<void(TextFnCall)>& pieces) {
        for (const Pass& pass : passes) {
            Records records;
            ApplyStyle(text.presentation, pass, box, nullptr, records);
            PushClipPaths(text.presentation.clipPath.get());
            if (const auto draw = Drawing<svgf::draw::TextFn>(svgf::draw::kText)) {
                pieces([&](size_t from, size_t n) {
                    draw(current_, &records.attributes, layout.font, layout.style, layout.size, 0, &layout.transform,
                         origins.data(), wide + from, static_cast<int32_t>(n), &box);
                });
            }
            PopClipPaths(text.presentation.clipPath.get());
        }
    };
    if (whole) {
        for (size_t from = 0; from < length;) {
            const size_t n = PieceLength(wide, length, from);
            if (!MeasurePiece(layout, wide + from, n, advances.data() + from)) return 1;
            from += n;
        }
        int64_t last = 0;
        for (size_t i = 1; i < length; ++i) last = next(last, advances[i - 1]);
        drawPieces(TextBox(layout, 0, last), [&](const TextFnCall& call) {
            int64_t x = 0;
            for (size_t from = 0; from < length;) {
                const size_t n = PieceLength(wide, length, from);
                originsOf(from, n, advances.data() + from, x);
                call(from, n);
                from += n;
            }
        });
        return 1;
    }
    int64_t x = 0;
    for (size_t from = 0; from < length;) {
        const size_t n = PieceLength(wide, length, from);
        if (!MeasurePiece(layout, wide + from, n, advances.data())) return 1;
        const int64_t first = x;
        originsOf(from, n, advances.data(), x);
        drawPieces(TextBox(layout, first, origins.back().x), [&](const TextFnCall& call) { call(from, n); });
        from += n;
    }
    return 1;
}

}  // namespace SVG
