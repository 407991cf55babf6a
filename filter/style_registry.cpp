/*
 * Gives each distinct outline, fill and font key a class number equal to its map's size when the
 * key was first added, so numbers follow first appearance while the maps keep key order. Keys hold
 * colours already converted to RGB by the host, and the comparators use only those colours and the
 * listed record fields. WriteClasses walks the three maps in key order and writes one rule per
 * entry. Fountain fills also write a gradient definition, and gradients whose stop lists compare
 * equal refer to the first such definition instead of repeating its stops.
 */
#include "style_registry.h"

#include <algorithm>
#include <cstring>

#include "c_format.h"
#include "svg_gradient.h"
#include "svg_writer.h"

namespace svgf {
namespace {

// Three-way result built from operator< alone: values where neither is less count as equal.
template <typename T>
int Compare(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Red decides first, then green, then blue.
int CompareColour(SVGColor a, SVGColor b) {
    if (int c = Compare(a.red, b.red)) return c;
    if (int c = Compare(a.green, b.green)) return c;
    return Compare(a.blue, b.blue);
}

// A field of a host record, read without assuming its alignment.
template <typename T>
T FieldAt(const void* record, size_t offset) {
    // memcpy reads the bytes at any alignment; the record must hold offset plus sizeof(T) bytes.
    T value;
    std::memcpy(&value, static_cast<const uint8_t*>(record) + offset, sizeof value);
    return value;
}

// Keeps loops inside the stop array: a negative count reads no stops, one above kFountainMaxStops
// reads that many.
int StopsRead(int16_t count) {
    return std::clamp<int>(count, 0, kFountainMaxStops);
}

const uint8_t* FountainOf(const SVGFillKey& key) {
    return key.fill.body;
}

constexpr size_t kStopSize = sizeof(HostFountainStop);

// Orders fountains by raw record fields at fixed byte offsets, then by stop positions and
// converted stop colours, then by the box. Record fields that are not listed here are not
// compared, so fountains that differ only in those fields share a class.
int CompareFountains(const SVGStyleRegistry::FillEntry& a, const SVGStyleRegistry::FillEntry& b) {
    const uint8_t* fa = FountainOf(a.fountain->key);
    const uint8_t* fb = FountainOf(b.fountain->key);
    if (int c = Compare(FieldAt<uint16_t>(fa, 0), FieldAt<uint16_t>(fb, 0))) return c;
    if (int c = Compare(FieldAt<int16_t>(fa, 20), FieldAt<int16_t>(fb, 20))) return c;
    for (size_t offset : {24, 28, 32}) {
        if (int c = Compare(FieldAt<int32_t>(fa, offset), FieldAt<int32_t>(fb, offset))) return c;
    }
    for (size_t offset : {36, 38, 40, 42}) {
        if (int c = Compare(FieldAt<uint16_t>(fa, offset), FieldAt<uint16_t>(fb, offset))) return c;
    }
    const int16_t count = FieldAt<int16_t>(fa, 44);
    if (int c = Compare(count, FieldAt<int16_t>(fb, 44))) return c;
    // Both counts are equal once this point is reached, so the same number of stops is read on
    // each side.
    for (int i = 0; i < StopsRead(count); ++i) {
        size_t position =
            offsetof(HostFountain, stops) + i * kStopSize + offsetof(HostFountainStop, position);
        if (int c = Compare(FieldAt<uint16_t>(fa, position), FieldAt<uint16_t>(fb, position))) return c;
        if (int c = CompareColour(a.fountain->stopColours[i], b.fountain->stopColours[i])) return c;
    }
    const HostRect& ra = a.fountain->key.box;
    const HostRect& rb = b.fountain->key.box;
    if (int c = Compare(ra.left, rb.left)) return c;
    if (int c = Compare(ra.right, rb.right)) return c;
    if (int c = Compare(ra.top, rb.top)) return c;
    return Compare(ra.bottom, rb.bottom);
}

HostFountain FountainCopy(const SVGFillKey& key) {
    // Copies the record's bytes into an aligned HostFountain so its fields can be read directly.
    HostFountain fountain;
    std::memcpy(&fountain, key.fill.body, sizeof fountain);
    return fountain;
}

}  // namespace

uint16_t OpacityByte(double opacity) {
    // Example: 1.2 gives 306, which is clamped to 255, and a negative opacity gives 0.
    return static_cast<uint16_t>(std::clamp(RoundHalfAway(opacity * 255), 0, 255));
}

namespace {

// The key's opacity on the fill written for its class.
void WriteOpacity(const SVGStyleRegistry::FillEntry& entry, SVGFill& fill) {
    // -1.0 means no opacity, so the fill keeps its own default.
    if (entry.opacity != -1.0) fill.opacity = OpacityByte(entry.opacity);
    fill.opacityOfElement = entry.opacityOfElement != 0;
}

}  // namespace

SVGColor RgbOf(const ColorRecord& rgb) {
    // Bytes 8, 9 and 10 of the record hold blue, green and red.
    return SVGColor{rgb.channels[6], rgb.channels[5], rgb.channels[4]};
}

std::vector<int16_t> OutlineDashes(const HostOutlineRecord& outline) {
    // At most 17 entries, each read 2 bytes after the last, starting at the dashes field.
    const int count = std::min<int>(outline.dashCount, kOutlineMaxDashes);
    std::vector<int16_t> dashes(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        dashes[static_cast<size_t>(i)] =
            FieldAt<int16_t>(&outline, offsetof(HostOutlineRecord, dashes) + 2 * i);
    }
    return dashes;
}

// Orders outlines by kind, width, converted colour, cap, join, dash count, opacity, divisor and
// then the dash lists compared element by element. Records whose colours differ but convert to the
// same RGB share a class.
bool SVGStyleRegistry::OutlineLess::operator()(const OutlineEntry& a, const OutlineEntry& b) const {
    const HostOutlineRecord& x = a.record;
    const HostOutlineRecord& y = b.record;
    if (int c = Compare(x.kind, y.kind)) return c < 0;
    if (int c = Compare(x.width, y.width)) return c < 0;
    if (int c = CompareColour(a.colour, b.colour)) return c < 0;
    if (int c = Compare(x.cap, y.cap)) return c < 0;
    if (int c = Compare(x.join, y.join)) return c < 0;
    if (int c = Compare(x.dashCount, y.dashCount)) return c < 0;
    if (int c = Compare(a.opacity, b.opacity)) return c < 0;
    if (int c = Compare(a.divisor, b.divisor)) return c < 0;
    return OutlineDashes(x) < OutlineDashes(y);
}

// Fills of a kind other than uniform or fountain compare equal once kind and opacities match, so
// each such combination has a single class.
bool SVGStyleRegistry::FillLess::operator()(const FillEntry& a, const FillEntry& b) const {
    if (int c = Compare(a.kind, b.kind)) return c < 0;
    if (int c = Compare(a.opacity, b.opacity)) return c < 0;
    if (int c = Compare(a.opacityOfElement, b.opacityOfElement)) return c < 0;
    switch (a.kind) {
        case kFillUniform:
            return CompareColour(a.colour, b.colour) < 0;
        case kFillFountain:
            if (int c = CompareTextSpaces(a.fountain->space, b.fountain->space)) return c < 0;
            return CompareFountains(a, b) < 0;
        default:
            return false;
    }
}

bool SVGStyleRegistry::FontLess::operator()(const FontEntry& a, const FontEntry& b) const {
    const SVGFontProps& x = *a.font;
    const SVGFontProps& y = *b.font;
    if (int c = Compare(x.verticalAlign, y.verticalAlign)) return c < 0;
    if (int c = Compare(x.italic, y.italic)) return c < 0;
    if (int c = Compare(x.smallCaps, y.smallCaps)) return c < 0;
    if (int c = Compare(x.size, y.size)) return c < 0;
    if (int c = Compare(x.weight, y.weight)) return c < 0;
    if (int c = x.family.compare(y.family)) return c < 0;
    return x.secondFamily.compare(y.secondFamily) < 0;
}

// Lists with and without transforms never compare equal. Stops are compared pair by pair up to the
// shorter list, and then the shorter list comes first.
bool SVGStyleRegistry::StopListLess::operator()(const StopListEntry& a, const StopListEntry& b) const {
    if (int c = Compare(a.transformed, b.transformed)) return c < 0;
    if (int c = Compare(a.count, b.count)) return c < 0;
    if (int c = Compare(a.blend, b.blend)) return c < 0;
    if (int c = Compare(a.midPoint, b.midPoint)) return c < 0;
    for (size_t i = 0; i < a.stops.size() && i < b.stops.size(); ++i) {
        if (int c = Compare(a.stops[i].first, b.stops[i].first)) return c < 0;
        if (int c = CompareColour(a.stops[i].second, b.stops[i].second)) return c < 0;
    }
    return a.stops.size() < b.stops.size();
}

SVGStyleRegistry::SVGStyleRegistry(StyleRegistryHost& host) : host_(host) {}
SVGStyleRegistry::~SVGStyleRegistry() = default;

SVGColor SVGStyleRegistry::Rgb(const ColorRecord& colour) {
    // Calls the host on every use, which is why the entries keep converted colours.
    return RgbOf(host_.ConvertColor(colour, kColorModelRgb));
}

int SVGStyleRegistry::FindOrAddOutline(const HostOutlineRecord& outline, double opacity, int32_t divisor) {
    OutlineEntry entry{outline, Rgb(outline.colour), opacity, divisor};
    // If an equal key already exists, try_emplace keeps its number and the new size is ignored.
    // Example: outlines A, B, A get 0, 1, 0.
    auto [at, added] = outlines_.try_emplace(entry, static_cast<int>(outlines_.size()));
    return at->second;
}

// A uniform fill's colour record starts the fill body. A fountain copies its whole key to the heap
// and converts each stop's colour record, read at the start of that stop. Any other kind keeps
// only its kind and opacities.
SVGStyleRegistry::FillEntry SVGStyleRegistry::MakeFillEntry(const SVGFillKey& key,
                                                             const SVGTextSpace& space) {
    FillEntry entry;
    entry.kind = key.fill.kind;
    // Any nonzero flag becomes 1, so flags 1 and 2 compare equal.
    entry.opacityOfElement = key.opacityOfElement != 0 ? 1 : 0;
    entry.opacity = key.opacity;
    if (key.fill.kind == kFillUniform) {
        entry.colour = Rgb(FieldAt<ColorRecord>(key.fill.body, 0));
    } else if (key.fill.kind == kFillFountain) {
        auto fountain = std::make_unique<FountainPart>();
        fountain->key = key;
        fountain->space = space;
        const int count = StopsRead(FieldAt<int16_t>(key.fill.body, offsetof(HostFountain, stopCount)));
        for (int i = 0; i < count; ++i) {
            size_t offset = offsetof(HostFountain, stops) + i * kStopSize;
            fountain->stopColours.push_back(Rgb(FieldAt<ColorRecord>(key.fill.body, offset)));
        }
        entry.fountain = std::move(fountain);
    }
    return entry;
}

int SVGStyleRegistry::FindOrAddFill(const SVGFillKey& key, const SVGTextSpace& space) {
    // The entry, with its host colour conversions, is built even when an equal key is already
    // registered.
    FillEntry entry = MakeFillEntry(key, space);
    auto [at, added] = fills_.try_emplace(std::move(entry), static_cast<int>(fills_.size()));
    return at->second;
}

int SVGStyleRegistry::FindOrAddFont(const CRCPtr<SVGFontProps>& font) {
    if (!font) return -1;
    // The key keeps a copy: the caller's record may change after this call.
    auto [at, added] =
        fonts_.try_emplace(FontEntry{MakeRC<SVGFontProps>(*font)}, static_cast<int>(fonts_.size()));
    return at->second;
}

void SVGStyleRegistry::WriteOutlineRule(WSVGWriter& writer, const OutlineEntry& entry, int number) {
    const HostOutlineRecord& record = entry.record;
    // Only the low three bits select the type. A kOutlineNone class keeps its number but gets no
    // rule.
    const int type = record.kind & 7;
    if (type == kOutlineNone) return;
    // Example: a scale of 0.5 and divisor 2 give 0.25, so a width of 12 becomes 3.
    const double scale = host_.Scale() / entry.divisor;
    SVGStroke_Color stroke;
    stroke.colour = entry.colour;
    stroke.width = RoundHalfAway(record.width * scale);
    if (entry.opacity != -1.0) stroke.opacity = OpacityByte(entry.opacity);
    // A cap or join outside 0 to 2 leaves the stroke's default.
    if (record.cap >= 0 && record.cap <= 2) stroke.cap = record.cap;
    if (record.join >= 0 && record.join <= 2) stroke.join = record.join;
    if (type == kOutlineDashed) {
        for (int16_t dash : OutlineDashes(record)) {
            // The product is taken in 64 bits: a wide line times a long dash overflows 32.
            int64_t length = static_cast<int64_t>(dash) * record.width;
            stroke.dashes.push_back(RoundHalfAway(static_cast<double>(length) * scale));
        }
    }
    writer.WriteStyleRule(StrokeClassRule(number, stroke));
}

SVGStyleRegistry::StopListEntry SVGStyleRegistry::MakeStopList(const HostFountain& fountain,
                                                               const std::vector<SVGColor>& colours) const {
    // count keeps the record's raw stopCount. The stops follow the colours vector, whose size is
    // already clamped by StopsRead.
    StopListEntry list{fountain.stopCount, fountain.blend, fountain.midPoint, {}, false};
    for (size_t i = 0; i < colours.size(); ++i)
        list.stops.emplace_back(fountain.stops[i].position, colours[i]);
    return list;
}

void SVGStyleRegistry::WriteGradientRule(WSVGWriter& writer, const FillEntry& entry, int number) {
    // Sub-kind 1 is built as linear and 2 as radial. Any other sub-kind returns below, writing
    // neither a definition nor a class rule.
    const int definition = writer.NextDefinitionNumber();
    const HostFountain fountain = FountainCopy(entry.fountain->key);
    const HostRect& box = entry.fountain->key.box;
    SVGGradient_Linear linear;
    SVGGradient_Radial radial;
    SVGGradient* gradient = nullptr;
    std::map<StopListEntry, int, StopListLess>* lists = nullptr;
    if (fountain.subKind == 1) {
        host_.SetLinearGeometry(fountain, box, linear);
        gradient = &linear;
        lists = &linearStops_;
    } else if (fountain.subKind == 2) {
        host_.SetRadialGeometry(fountain, box, radial);
        gradient = &radial;
        lists = &radialStops_;
    } else {
        return;
    }
    // The inverse of the text's space goes in front of the gradient's own transforms. Whether any
    // transform results decides transformed, so a level gradient only matches level ones.
    entry.fountain->space.PrependInverseTo(gradient->transforms);
    StopListEntry list = MakeStopList(fountain, entry.fountain->stopColours);
    list.transformed = !gradient->transforms.empty();
    // Linear and radial lists are kept in separate maps, so a gradient only refers to one of its
    // own kind.
    auto [at, added] = lists->try_emplace(std::move(list), definition);
    // The first gradient with this stop list gets its stops and records its definition number.
    // Later equal lists refer to that number instead of writing stops.
    if (added) {
        host_.AddGradientStops(fountain, *gradient, 0);
    } else {
        gradient->reference = FormatC("#id%d", at->second);
    }
    gradient->id.SetNumber(definition);
    writer.WriteDefinitionText(gradient->Write(writer.WriteState()));
    writer.WriteStyleRule(
        FillReferenceClassRule(number, gradient->id.Name(), entry.opacity, entry.opacityOfElement != 0));
}

void SVGStyleRegistry::WriteFillRule(WSVGWriter& writer, const FillEntry& entry, int number) {
    switch (entry.kind) {
        case kFillUniform: {
            SVGFill_Color fill;
            fill.colour = entry.colour;
            WriteOpacity(entry, fill);
            writer.WriteStyleRule(FillClassRule(number, fill));
            return;
        }
        case kFillFountain:
            WriteGradientRule(writer, entry, number);
            return;
        // Every kind other than uniform and fountain is written as no fill, still carrying the
        // key's opacity.
        default: {
            SVGFill_None fill;
            WriteOpacity(entry, fill);
            writer.WriteStyleRule(FillClassRule(number, fill));
            return;
        }
    }
}

int SVGStyleRegistry::WriteClasses(WSVGWriter& writer) {
    // Maps iterate in key order, not number order. Each rule carries its own class number, so
    // elements still find their class.
    for (const auto& [entry, number] : outlines_) WriteOutlineRule(writer, entry, number);
    for (const auto& [entry, number] : fills_) WriteFillRule(writer, entry, number);
    for (const auto& [entry, number] : fonts_) {
        writer.WriteStyleRule(FontClassRule(number, *entry.font, entry.font->verticalAlign));
    }
    // Checked once after all rules, so a failure part way through still lets the remaining writes
    // run.
    return writer.Failed() ? 0 : 1;
}

}  // namespace svgf
