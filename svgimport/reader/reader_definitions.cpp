// Definitions built for references: gradients (attributes and stops
// inherited along xlink:href chains), patterns, clip paths and masks, each
// placed in the referring element's space and, in objectBoundingBox units,
// on its box. Every chain and self-reference ends: an element whose
// building is under way is not built again inside itself.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "content_reuse.h"
#include "reader_detail.h"
#include "svgimport/stroke_outline.h"
#include "svgimport/path_data.h"

namespace SVG {

using markup::WDOMHandle;

namespace {

int32_t TruncatedHost(double v) {
    if (!(v > INT32_MIN)) return std::isnan(v) ? 0 : INT32_MIN;
    return v >= INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
}

constexpr int32_t kLinearAttributes[5] = {attribute::kX1, attribute::kY1, attribute::kX2, attribute::kY2,
                                          -100};
constexpr int32_t kRadialAttributes[5] = {attribute::kCx, attribute::kCy, attribute::kR, attribute::kFx,
                                          attribute::kFy};

// Whether a map keeps the host's axes on its axes (a quarter turn and
// mirrors included), so that the host's upright tiles can hold its lattice.
bool Upright(const WMatrix& m) {
    const double scale = std::fabs(m.a) + std::fabs(m.b) + std::fabs(m.c) + std::fabs(m.d);
    const double tolerance = 1e-9 * scale;
    return (std::fabs(m.b) <= tolerance && std::fabs(m.c) <= tolerance) ||
           (std::fabs(m.a) <= tolerance && std::fabs(m.d) <= tolerance);
}

// How near the edge a focus outside the circle is put.
constexpr double kFocusReach = 0.999;

bool HasStops(const WParser& reader, const WDOMHandle& element) {
    for (WDOMHandle child = element.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
        if (reader.KindOf(child) == element::kStop) return true;
    }
    return false;
}

bool HasElementChildren(const WDOMHandle& element) {
    for (WDOMHandle child = element.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
        if (child.GetNodeType() == markup::kDOMElementNode) return true;
    }
    return false;
}

bool IsGradient(int32_t id) {
    return id == element::kLinearGradient || id == element::kRadialGradient;
}

std::optional<bool> UnitsOf(const std::string_view* text) {
    if (text == nullptr) return std::nullopt;
    if (*text == "userSpaceOnUse") return false;
    if (*text == "objectBoundingBox") return true;
    return std::nullopt;
}

bool GradientFilled(const WRectangle* rectangle) {
    const WFill* paint = rectangle != nullptr ? rectangle->presentation.fill.get() : nullptr;
    if (paint == nullptr || paint->kind() != paint::kUri) return false;
    const WDefsObject* definition = static_cast<const WFill_URI&>(*paint).definition;
    return definition != nullptr &&
           (definition->kind() == kind::kLinearGradient || definition->kind() == kind::kRadialGradient);
}

// The page rectangle (left, bottom, right, top) of a rectangle whose
// matrix keeps the host's axes unturned; none otherwise.
std::optional<std::array<double, 4>> PageRectangle(const WRectangle& r) {
    const WMatrix& m = r.matrix;
    const double tolerance = 1e-9 * (std::fabs(m.a) + std::fabs(m.b) + std::fabs(m.c) + std::fabs(m.d));
    if (std::fabs(m.b) > tolerance || std::fabs(m.c) > tolerance) return std::nullopt;
    return std::array<double, 4>{r.x, r.y, r.x + r.width, r.y + r.height};
}

// Whether `inner` lies inside `outer`, but for the host unit the rounding
// may move an edge.
bool Inside(const std::array<double, 4>& outer, const std::array<double, 4>& inner) {
    constexpr double kRounding = 1;
    return outer[0] <= inner[0] + kRounding && outer[1] <= inner[1] + kRounding &&
           inner[2] <= outer[2] + kRounding && inner[3] <= outer[3] + kRounding;
}

// Outside its content's rectangle and its region a gradient mask is clear:
// the clip of both the element shows through, or null where the element's
// box (user units under `m`) lies inside both. An element of unknown box
// is clipped all the same.
std::unique_ptr<WClippath> RampClip(const WRectangle& content, const WRectangle& region, const WMatrix& m,
                                    const WBox* box) {
    std::optional<std::array<double, 4>> element;
    if (box != nullptr) {
        WRectangle placed;
        placed.Place(m, box->x, box->y, box->width, box->height);
        element = PageRectangle(placed);
    }
    const auto needed = [&](const WRectangle& r) {
        const std::optional<std::array<double, 4>> page = PageRectangle(r);
        return !element || !page || !Inside(*page, *element);
    };
    const auto copy = [](const WRectangle& r) {
        auto out = std::make_unique<WRectangle>();
        out->x = r.x;
        out->y = r.y;
        out->width = r.width;
        out->height = r.height;
        out->matrix = r.matrix;
        return out;
    };
    const bool byContent = needed(content);
    const bool byRegion = needed(region);
    if (!byContent && !byRegion) return nullptr;
    auto clip = std::make_unique<WClippath>();
    clip->shapes.push_back(copy(byContent ? content : region));
    if (byContent && byRegion) {
        clip->presentation.clipPath = std::make_unique<WClippath>();
        clip->presentation.clipPath->shapes.push_back(copy(region));
    }
    return clip;
}

}  // namespace

const detail::GradientSource& WParser::GradientSourceOf(const WDOMHandle& element, int32_t kindId) {
    // Every object filled with the gradient would otherwise read its chain
    // and compute its stops' styles again.
    std::unique_ptr<detail::GradientSource>& held = gradientSources_[NodeIdentity(element)];
    if (held) return *held;
    auto spec = std::make_unique<detail::GradientSource>();
    const int32_t* names = kindId == element::kLinearGradient ? kLinearAttributes : kRadialAttributes;
    WDOMHandle stops;  // the element whose stop children count
    std::vector<const void*> chain;
    WDOMHandle at = element;
    while (!at.IsNull() && IsGradient(KindOf(at)) &&
           chain.size() < static_cast<size_t>(kMaxDepth)) {
        const void* identity = NodeIdentity(at);
        if (std::find(chain.begin(), chain.end(), identity) != chain.end()) break;  // the chain loops
        chain.push_back(identity);
        const detail::Attributes attributes(at);
        // Geometry comes only from gradients of the same kind.
        if (KindOf(at) == kindId) {
            for (int i = 0; i < 5; ++i) {
                if (spec->value[i] || names[i] < 0) continue;
                if (attributes.Find(names[i]) != nullptr) spec->value[i] = attributes.Length(names[i]);
            }
        }
        if (!spec->boundingBox) spec->boundingBox = UnitsOf(attributes.Find(attribute::kGradientUnits));
        if (!spec->transform) {
            if (const std::string_view* t = attributes.Find(attribute::kGradientTransform))
                spec->transform = ParseTransform(*t);
        }
        spec->spread = spec->spread || attributes.Find(attribute::kSpreadMethod) != nullptr;
        if (!spec->spreadMethod) {
            if (const std::string_view* method = attributes.Find(attribute::kSpreadMethod))
                spec->spreadMethod = std::string(*method);
        }
        if (stops.IsNull() && HasStops(*this, at)) stops = at;
        const std::string_view* href = attributes.Href();
        at = href != nullptr && FollowHrefLink() ? ResolveHref(*href) : WDOMHandle();
    }
    if (!at.IsNull() && IsGradient(detail::ElementIdOf(at)) && chain.size() >= static_cast<size_t>(kMaxDepth))
        limitsMet_.hrefChain = true;
    // Stops: positions from their offsets, colours from their style.
    for (WDOMHandle stop = stops.GetFirstChild(); !stop.IsNull(); stop = stop.GetNextSibling()) {
        if (KindOf(stop) != element::kStop) continue;
        const detail::Attributes attributes(stop);
        uint16_t position = 0;
        if (const std::string_view* offset = attributes.Find(attribute::kOffset))
            StopOffsetFromText(*offset, &position);
        WComputedStyle style;
        if (styles_ == nullptr || !styles_->GetStyle(stop, &style)) style = WComputedStyle();
        WStopValue value = StopValueFromStyle(style.stopColour, style.stopOpacity);
        value.opacity = WithAlpha(value.opacity, style.stopAlpha);
        spec->stops.push_back({position, value});
        // Read once: a gradient of many stops must not hold a record each.
        if (styles_ != nullptr) styles_->Release(stop);
    }
    LetRecordGo(stops);
    held = std::move(spec);
    return *held;
}

std::unique_ptr<WGradient> WParser::BuildGradient(const WDOMHandle& element, const WBox* box, double reach) {
    const int32_t kindId = KindOf(element);
    if (!IsGradient(kindId)) return nullptr;
    if (!detail::SpendBuild(building_, nestedBuilds_, limits_.nestedBuilds, limitsMet_.nestedBuilds)) {
        return nullptr;
    }
    const bool linear = kindId == element::kLinearGradient;
    const detail::GradientSource& spec = GradientSourceOf(element, kindId);

    const bool boundingBox = spec.boundingBox.value_or(true);
    WMatrix toHost = Current();
    if (boundingBox) {
        // A box without area gives the gradient nothing to span.
        if (box == nullptr || !(box->width > 0 && box->height > 0)) return nullptr;
        toHost.Multiply(box->width, 0, 0, box->height, box->x, box->y);
    }
    if (spec.transform) toHost.Multiply(*spec.transform);
    // What the paint must cover: the box, and past it what a stroke reaches.
    std::optional<WBox> shown;
    if (box != nullptr) {
        const double r = std::isfinite(reach) ? std::max(reach, 0.0) : 0;
        shown = WBox{box->x - r, box->y - r, box->width + 2 * r, box->height + 2 * r};
    }
    const auto coordinate = [&](int i, int32_t horizontal, double fallbackFraction) {
        if (boundingBox) return detail::BoxFraction(spec.value[i].value_or(WLength{}), fallbackFraction);
        const WLength fallback{fallbackFraction * 100, unit::kPercent};
        return detail::UserLength(*this, spec.value[i].value_or(fallback), horizontal);
    };

    std::unique_ptr<WGradient> gradient;
    // A vector of no length or a radius of zero paints the last stop alone.
    bool lastStopAlone = false;
    if (linear) {
        auto g = std::make_unique<WLinearGradient>();
        const WPoint p1{coordinate(0, kHorizontal, 0), coordinate(1, kVertical, 0)};
        const WPoint p2{coordinate(2, kHorizontal, 1), coordinate(3, kVertical, 0)};
        lastStopAlone = p1.x == p2.x && p1.y == p2.y;
        const WPoint a = toHost.Transform(p1);
        // The ramp runs along the normal of its lines of equal colour,
        // which a non-uniform map does not keep at right angles to the
        // mapped vector: the host's vector is that normal, as long as the
        // ramp from one end line to the other.
        const WPoint b = detail::RampEnd(toHost, p1, p2);
        g->x1 = TruncatedHost(a.x);
        g->y1 = TruncatedHost(a.y);
        g->x2 = TruncatedHost(b.x);
        g->y2 = TruncatedHost(b.y);
        if (spec.spread) g->SetFlag(gradient_flag::kSpread);
        gradient = std::move(g);
    } else {
        auto g = std::make_unique<WRadialGradient>();
        const WPoint c{coordinate(0, kHorizontal, 0.5), coordinate(1, kVertical, 0.5)};
        // The focus defaults to the centre.
        const WPoint focus{spec.value[3] ? coordinate(3, kHorizontal, 0.5) : c.x,
                           spec.value[4] ? coordinate(4, kVertical, 0.5) : c.y};
        const double r = coordinate(2, kDiagonal, 0.5);
        lastStopAlone = r == 0;
        const WPoint hc = toHost.Transform(c), hf = toHost.Transform(focus);
        // The host's circle for the mapped ellipse: the radius of the same
        // area.
        const double hr = r * std::sqrt(std::fabs(toHost.a * toHost.d - toHost.b * toHost.c));
        g->cx = TruncatedHost(hc.x);
        g->cy = TruncatedHost(hc.y);
        g->fx = TruncatedHost(hf.x);
        g->fy = TruncatedHost(hf.y);
        g->r = TruncatedHost(hr);
        // SVG moves a focus outside the circle onto its edge.
        WPoint f = focus;
        const double off = std::hypot(f.x - c.x, f.y - c.y);
        if (off > r * kFocusReach && off > 0) {
            f = {c.x + (f.x - c.x) * r * kFocusReach / off, c.y + (f.y - c.y) * r * kFocusReach / off};
        }
        // The host's circle reaches at most half the larger side of the
        // shape's box (its edge pad only draws it in): a larger circle
        // would be squeezed into the box, its colours drawn too close.
        // A stroke's fountain is laid on that box as the fill's is, so
        // its circle is held to the same box, not to what the stroke may
        // reach past it. A repeated or reflected ramp that the box (and
        // the stroke past it) shows beyond the circle needs a larger one
        // too.
        const std::string method = spec.spreadMethod.value_or("pad");
        bool beyondReach = false;
        if (shown) {
            const WMatrix& m = Current();
            const double across = std::hypot(m.a * box->width, m.b * box->width);
            const double down = std::hypot(m.c * box->height, m.d * box->height);
            beyondReach = hr > 0.5 * std::max(across, down) * (1 + 1e-3);
            if (method == "reflect" || method == "repeat") {
                for (const WPoint corner : {WPoint{shown->x, shown->y}, WPoint{shown->x + shown->width, shown->y},
                                            WPoint{shown->x, shown->y + shown->height},
                                            WPoint{shown->x + shown->width, shown->y + shown->height}}) {
                    const WPoint h = m.Transform(corner);
                    beyondReach = beyondReach || std::hypot(h.x - hc.x, h.y - hc.y) > hr;
                }
            }
        }
        if (r > 0 && (ScalesUnevenly(toHost) || off > r * 1e-3 || beyondReach)) {
            g->banded = WRadialGradient::Banded{
                toHost, c, f, r, method == "reflect" ? 1 : method == "repeat" ? 2 : 0, {}};
        }
        gradient = std::move(g);
    }
    static constexpr uint16_t kValueFlags[5] = {0x01, 0x02, 0x04, 0x08, 0x10};
    for (int i = 0; i < 5; ++i) {
        if (spec.value[i]) gradient->SetFlag(kValueFlags[i]);
    }
    if (spec.transform) {
        gradient->matrix = *spec.transform;
        gradient->SetFlag(gradient_flag::kTransform);
    }

    for (const WStop& stop : spec.stops) {
        gradient->SetStop(stop.position, stop.value);
        gradient->SetFlag(gradient_flag::kStops);
    }
    if (lastStopAlone && gradient->stops.size() > 1) {
        gradient->stops.erase(gradient->stops.begin(), gradient->stops.end() - 1);
    }

    // The host's fountain only pads: a repeated or reflected ramp is
    // widened over the element's box, its stops repeated along it.
    const bool reflect = spec.spreadMethod == "reflect";
    if (!linear) {
        auto& radial = static_cast<WRadialGradient&>(*gradient);
        if (radial.banded) radial.banded->stops = radial.stops;
    }
    if ((reflect || spec.spreadMethod == "repeat") && shown && gradient->stops.size() > 1) {
        const WMatrix& m = Current();
        const WBox& b = *shown;
        const WPoint corners[4] = {m.Transform({b.x, b.y}), m.Transform({b.x + b.width, b.y}),
                                   m.Transform({b.x, b.y + b.height}), m.Transform({b.x + b.width, b.y + b.height})};
        detail::SpreadOverBox(*gradient, corners, reflect);
    }
    return gradient;
}

std::unique_ptr<WPattern> WParser::BuildPattern(const WDOMHandle& element, const WBox* box) {
    if (!detail::SpendBuild(building_, nestedBuilds_, limits_.nestedBuilds, limitsMet_.nestedBuilds)) {
        return nullptr;
    }
    detail::Visit building(building_, element);
    if (!building.Entered()) return nullptr;
    // Along its xlink:href chain a pattern takes the attributes it does not
    // give, and the content of the first pattern that has any.
    detail::Attributes attributes(element);
    WDOMHandle content = element;
    bool hasContent = HasElementChildren(element);
    {
        std::vector<const void*> chain{NodeIdentity(element)};
        const std::string_view* href = attributes.Href();
        WDOMHandle at = href != nullptr && FollowHrefLink() ? ResolveHref(*href) : WDOMHandle();
        while (!at.IsNull() && KindOf(at) == element::kPattern &&
               chain.size() < static_cast<size_t>(kMaxDepth)) {
            const void* identity = NodeIdentity(at);
            if (std::find(chain.begin(), chain.end(), identity) != chain.end()) break;  // the chain loops
            chain.push_back(identity);
            const detail::Attributes referred(at);
            attributes.AddMissing(referred, {"x", "y", "width", "height", "patternUnits", "patternContentUnits",
                                             "patternTransform", "viewBox", "preserveAspectRatio"});
            if (!hasContent && HasElementChildren(at)) {
                content = at;
                hasContent = true;
            }
            const std::string_view* next = referred.Href();
            at = next != nullptr && FollowHrefLink() ? ResolveHref(*next) : WDOMHandle();
        }
        if (!at.IsNull() && detail::ElementIdOf(at) == element::kPattern &&
            chain.size() >= static_cast<size_t>(kMaxDepth))
            limitsMet_.hrefChain = true;
    }
    const bool boundingBox = UnitsOf(attributes.Find(attribute::kPatternUnits)).value_or(true);
    const bool contentBox = UnitsOf(attributes.FindName("patternContentUnits")).value_or(false);
    if ((boundingBox || contentBox) && (box == nullptr || !(box->width > 0 && box->height > 0)))
        return nullptr;

    const auto [x, y, w, h] =
        boundingBox ? detail::BoxRegion(attributes, *box, {}) : detail::UserRegion(*this, attributes);
    if (!(w > 0 && h > 0)) return nullptr;  // a tile without area paints nothing

    auto pattern = std::make_unique<WPattern>();
    WMatrix toPattern = Current();
    if (const std::string_view* t = attributes.Find(attribute::kPatternTransform))
        toPattern.Multiply(ParseTransform(*t));
    // The tile on the page: the box of its corners, (x, y) the upper left.
    const WPoint corners[4] = {toPattern.Transform({x, y}), toPattern.Transform({x + w, y}),
                               toPattern.Transform({x + w, y + h}), toPattern.Transform({x, y + h})};
    double left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (const WPoint& p : corners) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::max(top, p.y);
        bottom = std::min(bottom, p.y);
    }
    pattern->x = left;
    pattern->y = top;
    pattern->width = right - left;
    pattern->height = top - bottom;

    // The content's matrix to host units: from the tile's corner, through
    // the view box (fitted by preserveAspectRatio) or the content's box
    // units.
    WMatrix contentMatrix = toPattern;
    const std::optional<detail::ViewBox> viewBox = detail::ViewBoxOf(attributes);
    if (viewBox && viewBox->width > 0 && viewBox->height > 0) {
        contentMatrix.Multiply(
            detail::ViewBoxMatrix(*viewBox, detail::AspectRatioOf(attributes), ViewportRegion{x, y, w, h}));
        pattern->viewBox = {TruncatedHost(left), TruncatedHost(top), TruncatedHost(right),
                            TruncatedHost(bottom)};
    } else {
        contentMatrix.Multiply(1, 0, 0, 1, x, y);
        if (contentBox) contentMatrix.Multiply(box->width, 0, 0, box->height, 0, 0);
    }
    pattern->matrix = contentMatrix;
    if (!Upright(toPattern)) {
        const WPoint origin = toPattern.Transform({x, y});
        pattern->lattice = WPattern::Lattice{origin, toPattern.TransformVector({w, 0}), toPattern.TransformVector({0, h})};
    }
    if (const std::string_view* href = attributes.Href()) pattern->href.Assign(*href);
    pattern->node = content;
    pattern->element = NodeIdentity(content);
    ResolveStyle(element, pattern->presentation, nullptr);
    return pattern;
}

std::unique_ptr<WMask> WParser::BuildMask(const WDOMHandle& element, const WBox* box) {
    if (!detail::SpendBuild(building_, nestedBuilds_, limits_.nestedBuilds, limitsMet_.nestedBuilds)) {
        return nullptr;
    }
    detail::Visit building(building_, element);
    if (!building.Entered()) {
        if (building.TooDeep()) limitsMet_.clipDepth = true;
        return nullptr;
    }
    // The mask and its content are read again for each of its users.
    const detail::DrawingAgain again(styles_, false);
    const detail::Attributes attributes(element);
    // SVG's mask region: ten per cent around the box by default. A group's
    // box is not known here: its mask goes without a region, which seldom
    // cuts what its shapes let show.
    const bool boundingBox = UnitsOf(attributes.Find(attribute::kMaskUnits)).value_or(true);
    const bool boxed = box != nullptr && box->width > 0 && box->height > 0;
    if (boundingBox && box != nullptr && !boxed) return nullptr;
    std::optional<detail::Region> region;
    if (boxed || !boundingBox) {
        const detail::Region fallback =
            boundingBox ? detail::Region{-0.1, -0.1, 1.2, 1.2}
                        : detail::Region{-0.1 * ViewportWidth(), -0.1 * ViewportHeight(), 1.2 * ViewportWidth(),
                                         1.2 * ViewportHeight()};
        region = boundingBox ? detail::BoxRegion(attributes, *box, fallback)
                             : detail::UserRegion(*this, attributes, fallback);
    }
    auto mask = std::make_unique<WMask>();
    ResolveStyle(element, mask->presentation, nullptr);
    mask->luminance = !detail::AlphaMask(attributes);
    if (region) {
        const WMatrix& m = Current();
        const WPoint a = m.Transform({region->x, region->y});
        const WPoint b = m.Transform({region->x + region->width, region->y + region->height});
        mask->x = std::min(a.x, b.x);
        mask->y = std::min(a.y, b.y);
        mask->width = {std::fabs(b.x - a.x), unit::kHost};
        mask->height = {std::fabs(b.y - a.y), unit::kHost};
    }
    // A later rectangle replaces an earlier one: the last one shown is the
    // content. Which one that is is looked for once for all the mask's
    // users (outside `use` instances, whose styles may differ).
    const markup::WDOMHandle* found = uses_ == 0 ? reuse_->FindMaskRectangle(NodeIdentity(element)) : nullptr;
    // Content in objectBoundingBox units lies on the element's box: none
    // without one.
    const bool contentBox = UnitsOf(attributes.FindName("maskContentUnits")).value_or(false);
    if (!contentBox || boxed) {
        detail::MatrixFrame frame(*this);
        if (contentBox) frame.Compose(WMatrix(box->width, 0, 0, box->height, box->x, box->y));
        if (found != nullptr) {
            if (!found->IsNull()) mask->content = BuildRectangle(*found);
            if (!found->IsNull() && styles_ != nullptr) styles_->Release(*found);
        } else {
            std::vector<WDOMHandle> rectangles;
            for (WDOMHandle child = element.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
                if (KindOf(child) == element::kRect) rectangles.push_back(child);
            }
            WDOMHandle shown;
            for (auto at = rectangles.rbegin(); at != rectangles.rend() && shown.IsNull(); ++at) {
                const WDOMHandle& child = *at;
                auto rectangle = BuildRectangle(child);
                if (rectangle != nullptr && rectangle->presentation.visible && rectangle->presentation.displayed) {
                    mask->content = std::move(rectangle);
                    shown = child;
                }
                if (styles_ != nullptr) styles_->Release(child);
            }
            if (uses_ == 0) reuse_->KeepMaskRectangle(NodeIdentity(element), shown);
        }
    }
    // A gradient's rectangle makes a fountain of levels, laid where its
    // vector lies, and clips the element to itself and the region; other
    // content makes a clip of its shapes.
    if (!GradientFilled(mask->content.get())) {
        mask->clip = BuildMaskClip(element, box, region ? &*region : nullptr, &mask->level);
    } else if (region) {
        WRectangle regionShape;
        regionShape.Place(Current(), region->x, region->y, region->width, region->height);
        mask->clip = RampClip(*mask->content, regionShape, Current(), boxed ? box : nullptr);
    }
    if (!region && mask->clip == nullptr) return nullptr;
    return mask;
}

}  // namespace SVG
