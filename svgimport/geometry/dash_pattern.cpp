// Dash lists for the host's outline record: SVG's repetition of odd lists,
// the dash offset turned into the pattern, whole line widths and the room
// of the record.
#include "svgimport/dash_pattern.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <optional>

#include "svgimport/objects.h"

namespace SVG {
namespace {

// Whole line widths: the ends of the entries along the pattern are rounded
// (half away from zero) and the entries are their differences, so that the
// pieces a turn cuts keep the pattern's period between them instead of
// each rounding away on its own.
// Dashes that all round to nothing would draw no line where SVG draws
// one: then each entry that has a length keeps at least one line width.
std::vector<int16_t> Entries(const std::vector<double>& lengths, double width, bool zeroDashShows) {
    const double unit = width > 0 ? width : 1;
    std::vector<int16_t> out;
    out.reserve(lengths.size());
    double end = 0;
    double rounded = 0;
    bool drawn = zeroDashShows;
    for (double length : lengths) {
        end += length / unit;
        const double next = std::round(end);
        out.push_back(static_cast<int16_t>(std::clamp(next - rounded, 0.0, 32767.0)));
        if (out.size() % 2 == 1 && out.back() > 0) drawn = true;
        rounded = next;
    }
    if (!drawn) {
        for (size_t i = 0; i < out.size(); ++i) {
            if (lengths[i] > 0 && out[i] == 0) out[i] = 1;
        }
    }
    return out;
}

// The pattern begun `offset` into itself, still a list of dashes and gaps
// in turn that starts with a dash.
std::vector<double> Turned(const std::vector<double>& pattern, double offset, bool zeroDashShows) {
    const double period = std::accumulate(pattern.begin(), pattern.end(), 0.0);
    double at = std::fmod(offset, period);
    if (at < 0) at += period;
    // Ends within a rounding error of the start count as reached: lengths
    // converted to host units rarely add up exactly.
    const double slack = period * 1e-9;
    size_t i = 0;
    while (i < pattern.size() && at >= pattern[i] - slack) at = std::max(0.0, at - pattern[i++]);
    if (i >= pattern.size() || (at == 0 && i % 2 == 0)) {
        // The start falls on a dash's beginning: a plain turn.
        std::vector<double> out(pattern.begin() + static_cast<std::ptrdiff_t>(i % pattern.size()), pattern.end());
        out.insert(out.end(), pattern.begin(), pattern.begin() + static_cast<std::ptrdiff_t>(i % pattern.size()));
        return out;
    }
    std::vector<double> rest;  // the entries after the cut one, round to it
    for (size_t k = 1; k < pattern.size(); ++k) rest.push_back(pattern[(i + k) % pattern.size()]);
    std::vector<double> out;
    if (i % 2 == 0) {
        // Inside a dash: its rest, the others, its first part and a gap of
        // nothing that joins the two parts again.
        out.push_back(pattern[i] - at);
        out.insert(out.end(), rest.begin(), rest.end());
        out.push_back(at);
        out.push_back(0);
        return out;
    }
    if (zeroDashShows) {
        // Inside a gap, where a dash of nothing would show: start with the
        // next dash (the dashes come the gap's rest early).
        out.insert(out.end(), rest.begin(), rest.end());
        out.push_back(pattern[i]);
        return out;
    }
    out.push_back(0);
    out.push_back(pattern[i] - at);
    out.insert(out.end(), rest.begin(), rest.end());
    out.push_back(at);
    return out;
}

}  // namespace

namespace {

bool Solid(const std::vector<double>& lengths) {
    if (lengths.empty()) return true;
    for (double length : lengths) {
        if (!std::isfinite(length) || length < 0) return true;
    }
    return std::accumulate(lengths.begin(), lengths.end(), 0.0) <= 0;
}

// The pattern turned to start at the offset, where the room holds it.
std::optional<std::vector<double>> TurnedToFit(const WDashInput& input, const std::vector<double>& pattern) {
    if (!std::isfinite(input.offset) || input.offset == 0) return std::nullopt;
    std::vector<double> turned = Turned(pattern, input.offset, input.zeroDashShows);
    if (turned.size() > input.room) return std::nullopt;
    return turned;
}

std::vector<double> Repeated(const std::vector<double>& lengths) {
    std::vector<double> pattern = lengths;
    if (pattern.size() % 2 != 0) pattern.insert(pattern.end(), lengths.begin(), lengths.end());
    return pattern;
}

}  // namespace

namespace {

// Whether whole line widths keep the pattern's dashes and gaps: an entry
// that the rounding of its ends moves by more than half its own length (a
// pattern of 4 and 4 on a line 6 wide rounds to a dash and no gap, a solid
// line; 8 and 3 to dashes and gaps of one width each), or a period the
// rounding changes, draws another picture.
bool RoundsWhole(const WDashInput& input, const std::vector<double>& sent) {
    const double unit = input.width > 0 ? input.width : 1;
    const std::vector<double> pattern = Repeated(input.lengths);
    const std::vector<int16_t> own = Entries(pattern, input.width, input.zeroDashShows);
    for (size_t i = 0; i < pattern.size(); ++i) {
        const double widths = pattern[i] / unit;
        if (widths < 32767 && std::fabs(own[i] - widths) > widths / 2) return false;
    }
    const std::vector<int16_t> entries = Entries(sent, input.width, input.zeroDashShows);
    // An odd list sent as written is repeated where it is drawn: its
    // period is two of it, each rounded alike.
    const double copies = sent.size() % 2 != 0 ? 2 : 1;
    const double period = copies * std::accumulate(sent.begin(), sent.end(), 0.0) / unit;
    const double total = copies * static_cast<double>(std::accumulate(entries.begin(), entries.end(), 0L));
    return period > 32767.0 * copies * static_cast<double>(entries.size()) ||
           total == static_cast<double>(std::lround(period));
}

}  // namespace

bool HostDashesWhole(const WDashInput& input) {
    if (Solid(input.lengths)) return true;
    if (std::isfinite(input.offset) && input.offset != 0) {
        const auto turned = TurnedToFit(input, Repeated(input.lengths));
        return turned.has_value() && RoundsWhole(input, *turned);
    }
    const std::vector<double> pattern = Repeated(input.lengths);
    if (pattern.size() <= input.room) return RoundsWhole(input, pattern);
    return input.lengths.size() <= input.room && RoundsWhole(input, input.lengths);
}

namespace {

// The part of a gap, as a length along the line, that the caps of the two
// dashes beside it cover on a line `width` wide.
double CoveredGap(double gap, double width, int32_t cap) {
    if (cap == cap::kSquare) return std::min(gap, width);
    if (cap != cap::kRound) return 0;
    // Two half discs of radius r face each other across the gap: what
    // lies between them, across the line's width, is left bare.
    const double r = width / 2, h = gap / 2;
    if (h >= r) return std::numbers::pi * r * r / width;
    const double y0 = std::sqrt(r * r - h * h);
    // The area under a circle's half chord from the centre line out to y.
    const auto under = [r](double y) {
        return (y * std::sqrt(r * r - y * y) + r * r * std::asin(y / r)) / 2;
    };
    const double bare = 4 * (h * (r - y0) - (under(r) - under(y0)));
    return gap - bare / width;
}

}  // namespace

double DashCoverage(const std::vector<double>& lengths, double width, int32_t cap) {
    double period = 0, covered = 0;
    for (size_t i = 0; i < lengths.size(); ++i) {
        period += lengths[i];
        covered += i % 2 == 0 ? lengths[i] : width > 0 ? CoveredGap(lengths[i], width, cap) : 0;
    }
    if (!(period > 0) || !std::isfinite(period) || !std::isfinite(covered)) return 1;
    return std::clamp(covered / period, 0.0, 1.0);
}

double DashPitch(const std::vector<double>& lengths) {
    const size_t dashes = lengths.size() / 2;
    const double period = std::accumulate(lengths.begin(), lengths.end(), 0.0);
    if (dashes == 0 || !(period > 0)) return 0;
    return period / static_cast<double>(dashes);
}

std::vector<int16_t> HostDashes(const WDashInput& input) {
    const std::vector<double>& lengths = input.lengths;
    if (Solid(lengths)) return {};

    const std::vector<double> pattern = Repeated(lengths);
    if (const auto turned = TurnedToFit(input, pattern)) return Entries(*turned, input.width, input.zeroDashShows);
    // An odd list is rounded repeated, as SVG draws it, so that its ends
    // round along the whole period (15 on a line 10 wide is 2 and 1, not
    // a lone 2 drawn as 2 and 2). It goes as written, to be repeated where
    // it is drawn, when that draws the same, or when the repetition has no
    // room.
    if (pattern.size() <= input.room) {
        std::vector<int16_t> repeated = Entries(pattern, input.width, input.zeroDashShows);
        if (pattern.size() == lengths.size()) return repeated;
        std::vector<int16_t> written = Entries(lengths, input.width, input.zeroDashShows);
        const auto half = static_cast<std::ptrdiff_t>(written.size());
        const bool same = std::equal(written.begin(), written.end(), repeated.begin()) &&
                          std::equal(written.begin(), written.end(), repeated.begin() + half);
        return same ? written : repeated;
    }
    if (lengths.size() <= input.room) return Entries(lengths, input.width, input.zeroDashShows);
    std::vector<double> first(pattern.begin(), pattern.begin() + static_cast<std::ptrdiff_t>(input.room & ~size_t{1}));
    return Entries(first, input.width, input.zeroDashShows);
}

}  // namespace SVG
