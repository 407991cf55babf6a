// Styles in the drawing description: the import's fill, outline,
// transparency and hyperlink records as the format's members.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "description.h"
#include "json_text.h"
#include "record_text.h"

namespace host::import {
namespace {

// The most UTF-16 units that WideLength is allowed to count in a link's text.
constexpr size_t kMaxLinkText = 1 << 16;

// A fountain's stops, at most the record's room; colours, or levels for a
// transparency (the level byte of the host, 0 opaque, 255 clear).
std::string StopsJson(const svgf::HostFountain& f, bool levels) {
    // A negative stopCount gives no stops, and one above kFountainMaxStops is cut to it, so
    // stops[] is never read past its room.
    const int count = std::clamp<int>(f.stopCount, 0, svgf::kFountainMaxStops);
    std::string out = "[";
    for (int i = 0; i < count; ++i) {
        const svgf::HostFountainStop& stop = f.stops[i];
        out += i == 0 ? "" : ", ";
        if (levels) {
            // The 0 to 255 level byte as a percentage with two decimals: 128 / 2.55 = 50.196,
            // which rounds to 50.2.
            out += "{\"level\": " + JsonNumber(std::round(stop.colour.channels[4] / 2.55 * 100) / 100);
        } else {
            out += "{\"colour\": " + ColourJson(stop.colour);
        }
        out += ", \"at\": " + Int(std::clamp<int>(stop.position, 0, 100)) + "}";
    }
    return out + "]";
}

// A fountain with the members the format gives it. Fewer than two stops
// are no gradient: one is its colour, none no paint (empty text then).
std::string FountainJson(const svgf::HostFountain& f, bool levels, Warnings& warnings) {
    // The same clamp as StopsJson, so the count tested here matches the stops written.
    const int count = std::clamp<int>(f.stopCount, 0, svgf::kFountainMaxStops);
    if (count == 0) {
        warnings.push_back("a fountain without stops was left out");
        return {};
    }
    if (count == 1) {
        if (levels) {
            return "{\"kind\": \"uniform\", \"level\": " +
                   JsonNumber(std::round(f.stops[0].colour.channels[4] / 2.55 * 100) / 100) + "}";
        }
        return "{\"kind\": \"uniform\", \"colour\": " + ColourJson(f.stops[0].colour) + "}";
    }
    // subKind 1 is linear and 2 is radial; any other value is written as linear, with a warning.
    const bool radial = f.subKind == 2;
    if (f.subKind != 1 && !radial) warnings.push_back("a fountain of type " + Int(f.subKind) + " went as linear");
    std::string out = std::string("{\"kind\": \"") + (radial ? "radial" : "linear") + "\"";
    // Degrees within one turn, the way the format takes them.
    const double degrees = std::fmod(f.angle / static_cast<double>(svgf::svc::kAngleUnitsPerDegree), 360.0);
    if (degrees != 0) out += ", \"angle\": " + JsonNumber(degrees);
    // The pad is held to 0..49, and a warning is given when it changed: 60 is written as 49.
    const int pad = std::clamp<int>(f.edgePad, 0, 49);
    if (pad != f.edgePad) warnings.push_back("an edge pad of " + Int(f.edgePad) + " went as " + Int(pad));
    if (pad != 0) out += ", \"pad\": " + Int(pad);
    if (radial && (f.centreX != 0 || f.centreY != 0)) {
        out += ", \"centre\": [" + Int(std::clamp(f.centreX, -100, 100)) + ", " +
               Int(std::clamp(f.centreY, -100, 100)) + "]";
    }
    static const char* const kBlends[] = {"two-colour", "hue-down", "hue-up", "custom"};
    // A blend above 3 counts as custom. For a transparency, the hue blends 1 and 2 are also
    // written as custom.
    const uint16_t blend = std::min<uint16_t>(f.blend, 3);
    out += std::string(", \"blend\": \"") + kBlends[levels && (blend == 1 || blend == 2) ? 3 : blend] + "\"";
    // The mid member is written only when the blend is not custom and the mid point is not the
    // default 50; it is held to 1..99.
    if (blend != 3 && f.midPoint != 50) out += ", \"mid\": " + Int(std::clamp<int>(f.midPoint, 1, 99));
    return out + ", \"stops\": " + StopsJson(f, levels) + "}";
}

// A pattern fill as the member `key`: its head, the tile's objects drawn
// straight into `out`, its end.
void WritePattern(const char* key, const svgf::HostFillRecord& fill, int level, TileSource& tiles,
                  Warnings& warnings, TextSink& out) {
    const svgf::HostPatternTileBlock block = PatternTileOf(fill);
    // A tile with no area writes nothing at all, so the caller's style gets no member for it.
    if (block.width <= 0 || block.height <= 0) {
        warnings.push_back("a pattern tile without a size was left out");
        return;
    }
    out.Append(std::string(key) + "{\"kind\": \"pattern\", \"width\": " + Int(ClampHost(block.width)) +
               ", \"height\": " + Int(ClampHost(block.height)));
    // The tile's members sit one level deeper than the object. When DrawTile writes nothing, the
    // pattern still closes, with only its size.
    tiles.DrawTile(block, level + 1, out);
    out.Append("}");
}

// A fill other than a pattern's.
std::string FillJson(const svgf::HostFillRecord* fill, Warnings& warnings) {
    // An empty result tells WriteStyleMembers to write no fill member.
    if (fill == nullptr) return {};
    switch (fill->kind) {
        case svgf::kFillNone:
            return "{\"kind\": \"none\"}";
        case svgf::kFillUniform: {
            svgf::ColorRecord colour;
            // The body's bytes are copied into a ColorRecord rather than cast, so its alignment
            // does not matter.
            std::memcpy(&colour, fill->body, sizeof colour);
            return "{\"kind\": \"uniform\", \"colour\": " + ColourJson(colour) + "}";
        }
        case svgf::kFillFountain:
            return FountainJson(FountainOf(*fill), false, warnings);
        default:
            warnings.push_back("a fill of kind " + Int(fill->kind) + " was left out");
            return {};
    }
}

std::string OutlineJson(const svgf::HostOutlineRecord* o, Warnings& warnings) {
    if (o == nullptr) return {};
    // The low three bits of kind hold the outline type.
    const uint16_t type = o->kind & 7;
    if (type == svgf::kOutlineNone) return "{\"kind\": \"none\"}";
    static const char* const kCaps[] = {"butt", "round", "square"};
    static const char* const kJoins[] = {"miter", "round", "bevel"};
    std::string out = "{\"kind\": \"solid\", \"colour\": " + ColourJson(o->colour) +
                      ", \"width\": " + Int(std::clamp<int64_t>(o->width, 0, ClampHost(INT32_MAX)));
    // Cap 0 (butt) and join 0 (miter) are left out, as are values beyond the tables.
    if (o->cap > 0 && o->cap <= 2) out += std::string(", \"cap\": \"") + kCaps[o->cap] + "\"";
    if (o->join > 0 && o->join <= 2) out += std::string(", \"join\": \"") + kJoins[o->join] + "\"";
    if (type == svgf::kOutlineDashed && o->dashCount > 0) {
        // At most 11 dashes are written, and a warning is given when more were given.
        const int count = std::min<int>(o->dashCount, 11);
        if (count != o->dashCount) warnings.push_back("an outline's dashes were cut to 11");
        out += ", \"dashes\": [";
        for (int i = 0; i < count; ++i) out += (i == 0 ? "" : ", ") + Int(std::clamp<int64_t>(o->dashes[i], 0, ClampHost(INT32_MAX)));
        out += "]";
    }
    return out + "}";
}

// Only an import-type transparency whose fill is a pattern tile is drawn as a pattern;
// TransparencyJson refuses every other type.
bool PatternTransparency(const svgf::HostTransparencyRecord* t) {
    return t != nullptr && t->fill != nullptr && t->type == svgf::kTransparencyImport &&
           t->fill->kind == svgf::kFillPatternTile;
}

// A transparency other than a pattern's.
std::string TransparencyJson(const svgf::HostTransparencyRecord* t, Warnings& warnings) {
    if (t == nullptr || t->fill == nullptr) return {};
    if (t->type != svgf::kTransparencyImport) {
        warnings.push_back("a transparency of type " + Int(t->type) + " was left out");
        return {};
    }
    switch (t->fill->kind) {
        case svgf::kFillUniform:
            // A uniform transparency takes its level from start: a non-finite value becomes 0, and
            // the result is held to 0..100.
            return "{\"kind\": \"uniform\", \"level\": " +
                   JsonNumber(std::clamp(std::isfinite(t->start) ? t->start : 0.0, 0.0, 100.0)) + "}";
        case svgf::kFillFountain:
            return FountainJson(FountainOf(*t->fill), true, warnings);
        default:
            warnings.push_back("a transparency fill of kind " + Int(t->fill->kind) + " was left out");
            return {};
    }
}

const svgf::HostTransparencyRecord* TransparencyOf(const svgf::HostAttributes& attributes) {
    // The attributes hold the transparency as a pointer of another type; it is read here as a
    // transparency record.
    return reinterpret_cast<const svgf::HostTransparencyRecord*>(attributes.transparency);
}

}  // namespace

std::string ColourJson(const svgf::ColorRecord& c) {
    static const char kHex[] = "0123456789ABCDEF";
    // Channels 6, 5 and 4 are taken as red, green and blue: values 0x10, 0x80 and 0xFF in channels
    // 4, 5 and 6 give "#FF8010". A grey colour repeats channel 4 in all three.
    uint8_t rgb[3] = {c.channels[6], c.channels[5], c.channels[4]};
    if (c.model == svgf::kColorModelGrey) rgb[0] = rgb[1] = rgb[2] = c.channels[4];
    std::string out = "\"#";
    for (const uint8_t v : rgb) {
        out += kHex[v >> 4];
        out += kHex[v & 15];
    }
    return out + "\"";
}

std::string LinkOf(const svgf::HostAttributes* attributes) {
    if (attributes == nullptr) return {};
    const auto* link =
        reinterpret_cast<const svgf::HostHyperlinkRecord*>(attributes->further[svgf::kAttributesHyperlinkField]);
    if (link == nullptr || link->text == nullptr) return {};
    const size_t n = WideLength(link->text, kMaxLinkText);
    std::string url;
    for (size_t i = 0; i < n; ++i) {
        const uint16_t code = link->text[i];
        // Units below 0x100 go in as single bytes, unescaped, so the result is ISO-8859-1.
        if (code < 0x100) {
            url += static_cast<char>(code);
            continue;
        }
        // Beyond ISO-8859-1: the URL form of its UTF-8 bytes.
        static const char kHex[] = "0123456789ABCDEF";
        // Each unit is converted to UTF-8 on its own: U+20AC gives E2 82 AC, written as
        // "%E2%82%AC".
        for (const char byte : Utf16ToUtf8(&code, 1)) {
            const auto b = static_cast<unsigned char>(byte);
            url += '%';
            url += kHex[b >> 4];
            url += kHex[b & 15];
        }
    }
    return url;
}

bool DrawsTiles(const svgf::HostAttributes* attributes) {
    if (attributes == nullptr) return false;
    // The same two tests WriteStyleMembers uses to choose WritePattern, so this answers whether
    // writing the style will draw tiles.
    return (attributes->fill != nullptr && attributes->fill->kind == svgf::kFillPatternTile) ||
           PatternTransparency(TransparencyOf(*attributes));
}

void WriteStyleMembers(const svgf::HostAttributes* attributes, int level, TileSource& tiles, Warnings& warnings,
                       TextSink& out) {
    if (attributes == nullptr) return;
    // The members come in the order fill, outline, transparency. A pattern is written straight
    // into out, while the other kinds are built as strings first.
    if (attributes->fill != nullptr && attributes->fill->kind == svgf::kFillPatternTile) {
        WritePattern(", \"fill\": ", *attributes->fill, level, tiles, warnings, out);
    } else if (const std::string fill = FillJson(attributes->fill, warnings); !fill.empty()) {
        out.Append(", \"fill\": " + fill);
    }
    if (const std::string outline = OutlineJson(attributes->outline, warnings); !outline.empty())
        out.Append(", \"outline\": " + outline);
    const svgf::HostTransparencyRecord* transparency = TransparencyOf(*attributes);
    if (PatternTransparency(transparency)) {
        WritePattern(", \"transparency\": ", *transparency->fill, level, tiles, warnings, out);
    } else if (const std::string t = TransparencyJson(transparency, warnings); !t.empty()) {
        out.Append(", \"transparency\": " + t);
    }
}

}  // namespace host::import
