// Text-run layout along a straight, possibly turned, baseline.
#include "host/media/text_layout.h"

#include <cmath>
#include <numbers>

#include "host/media/outline_builder.h"
#include "text_shaper.h"

namespace host::media {
namespace {

// Quarter turns get exact factors so that vertical and reversed runs stay
// on one line instead of drifting by a rounding unit.
void Direction(int32_t angle, double* c, double* s) {
    constexpr int64_t kFull = 360LL * svgf::svc::kFontRotationUnitsPerDegree;
    constexpr int64_t kQuarter = kFull / 4;
    const int64_t a = ((static_cast<int64_t>(angle) % kFull) + kFull) % kFull;
    if (a % kQuarter == 0) {
        static constexpr double kCos[4] = {1, 0, -1, 0};
        static constexpr double kSin[4] = {0, 1, 0, -1};
        *c = kCos[a / kQuarter];
        *s = kSin[a / kQuarter];
        return;
    }
    const double radians =
        static_cast<double>(a) / svgf::svc::kFontRotationUnitsPerDegree * std::numbers::pi / 180.0;
    *c = std::cos(radians);
    *s = std::sin(radians);
}

}  // namespace

std::optional<std::vector<svgf::HostPoint>> LayoutRun(FontLibrary& fonts, const FontRequest& font,
                                                      std::u16string_view text, svgf::HostPoint start,
                                                      int32_t baselineAngle) {
    // Checks the font even for an empty run, so a bad font never passes.
    if (!fonts.PairAdvance(font, u' ', u' ')) return std::nullopt;
    double c = 1.0, s = 0.0;
    Direction(baselineAngle, &c, &s);
    std::vector<svgf::HostPoint> origins;
    origins.reserve(text.size());
    int64_t distance = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i > 0) {
            std::optional<int32_t> advance = fonts.PairAdvance(font, text[i - 1], text[i]);
            if (!advance) return std::nullopt;
            distance += *advance;
        }
        svgf::HostPoint p;
        const double d = static_cast<double>(distance);
        // Along one line the run does not come back: the rest lies beyond too.
        if (!RoundToHost(start.x + d * c, &p.x) || !RoundToHost(start.y + d * s, &p.y)) break;
        origins.push_back(p);
    }
    return origins;
}

}  // namespace host::media

namespace host::media {
namespace {

// The font handle and one glyph's, given back however the curves end.
class HeldFont {
  public:
    HeldFont(FontLibrary& fonts, const FontRequest& font, int32_t angle)
        : fonts_(fonts), handle_(fonts.CreateFont(font.fontId, font.styleFlags, font.size, angle)) {}
    ~HeldFont() {
        if (handle_ != 0) fonts_.ReleaseFont(handle_);
    }
    HeldFont(const HeldFont&) = delete;
    HeldFont& operator=(const HeldFont&) = delete;
    svgf::HostHandle handle() const { return handle_; }

  private:
    FontLibrary& fonts_;
    svgf::HostHandle handle_;
};

// Where the text export writes the run as text elements of their own, each
// of which a renderer shapes alone from its first origin: at a character
// whose origin is not the one before it plus their pair advance on one line
// (as the module checks a run's origins), and at every character of turned
// text, which stands at its own origin turned about it; never inside a
// letter and its marks, which shaping places together. The first character
// of each piece, and the run's end.
std::vector<size_t> TextPieces(FontLibrary& fonts, const FontRequest& font, std::u16string_view text,
                               const std::vector<svgf::HostPoint>& origins, int32_t angle) {
    std::vector<size_t> starts;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i > 0 && detail::ExtendsCluster(text, i)) continue;
        bool apart = i == 0 || angle != 0 || origins[i].y != origins[start].y;
        if (!apart) {
            const std::optional<int32_t> advance = fonts.PairAdvance(font, text[i - 1], text[i]);
            apart = !advance || int64_t{origins[i].x} - *advance - origins[i - 1].x != 0;
        }
        if (apart) starts.push_back(start = i);
    }
    starts.push_back(text.size());
    return starts;
}

}  // namespace

bool GlyphCurves(FontLibrary& fonts, const FontRequest& font, std::u16string_view text,
                 const std::vector<svgf::HostPoint>& origins, int32_t angle, size_t* leftOut,
                 std::u32string* undrawn, const GlyphSink& sink) {
    if (leftOut != nullptr) *leftOut = 0;
    if (origins.size() != text.size()) return false;
    HeldFont held(fonts, font, angle);
    if (held.handle() == 0) return false;
    double c = 1.0, s = 0.0;
    Direction(angle, &c, &s);
    // One glyph at a time: its buffers are used again for the next. Each
    // stands where shaping its piece puts it from the piece's first origin,
    // turned with the baseline about it.
    TextPath placed;
    svgf::HostPoint at{};
    bool stopped = false;
    const auto place = [&](size_t, FontLibrary::GlyphOffset offset, svgf::HostOutline& outline) {
        placed.points.clear();
        placed.nodeTypes.clear();
        const svgf::HostPoint* points = svgf::OutlinePoints(&outline);
        const uint8_t* types = svgf::OutlineTypes(&outline);
        for (uint16_t n = 0; n < outline.nodeCount; ++n) {
            const double x = static_cast<double>(points[n].x) + offset.x;
            const double y = static_cast<double>(points[n].y) + offset.y;
            svgf::HostPoint p;
            if (!RoundToHost(at.x + x * c - y * s, &p.x) || !RoundToHost(at.y + x * s + y * c, &p.y)) {
                if (leftOut != nullptr) ++*leftOut;
                return true;
            }
            placed.points.push_back(p);
            placed.nodeTypes.push_back(types[n]);
        }
        stopped = !placed.points.empty() && !sink(placed);
        return !stopped;
    };
    const std::vector<size_t> pieces = TextPieces(fonts, font, text, origins, angle);
    const auto* codes = reinterpret_cast<const uint16_t*>(text.data());
    for (size_t k = 0; k + 1 < pieces.size() && !stopped; ++k) {
        at = origins[pieces[k]];
        if (!fonts.RunGlyphs(held.handle(), codes + pieces[k], pieces[k + 1] - pieces[k], place, undrawn))
            return false;
    }
    return true;
}

}  // namespace host::media
