// A stroke's dash list as the host's outline record carries it: whole line
// widths, at most the record's room, starting with a dash, with no offset
// of its own (the pattern is turned to start where the offset says).
#ifndef SVGIMPORT_DASH_PATTERN_H
#define SVGIMPORT_DASH_PATTERN_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace SVG {

struct WDashInput {
    std::vector<double> lengths;  // dashes and gaps in turn, in one unit
    double offset = 0;            // how far into the pattern the line starts
    double width = 1;             // the line width, in the same unit
    // A dash of no length shows (round and square caps draw a dot).
    bool zeroDashShows = false;
    size_t room = 11;  // entries the record holds
};

// The entries in line widths (0..32767; where each ends along the pattern
// is rounded half away from zero, so that the rounding does not add up):
// empty for a solid line (no dashes, a negative or non-finite one, or all
// of them zero). An odd list counts twice, as SVG repeats it, before any
// rounding; it goes as written (once, to be repeated where it is drawn)
// when its two rounded halves are alike, or when twice it does not fit the
// room. The pattern starts `offset` into itself: a dash cut by the start
// becomes its two parts joined by a gap of no length; a start inside a gap
// becomes a dash of no length and the gap's rest, unless such a dash shows,
// when the line starts with the next dash instead. When that turned list
// does not fit the room, the list is sent as written (without its offset),
// and when that does not fit either, its first entries, an even number of
// them. A list whose dashes all round to nothing (where a dash of no length
// does not show) keeps one line width for each entry that has a length.
std::vector<int16_t> HostDashes(const WDashInput& input);

// Whether the record holds the whole pattern from its offset (a solid
// line's too): else HostDashes drops the offset or entries, or its whole
// line widths lose a dash or gap of half a width or more, or change the
// pattern's period (an odd list sent once, twice over where it is drawn).
bool HostDashesWhole(const WDashInput& input);

// The share of its line a pattern covers (0..1), caps counted: a renderer
// shows dashes too fine to see one by one as the line at that share.
// `lengths` are dashes and gaps in turn (an even count), in the unit of
// `width`; a square cap covers the gap beside it up to half the width, a
// round one as far as its half disc reaches. A pattern of no period covers
// the whole line.
double DashCoverage(const std::vector<double>& lengths, double width, int32_t cap);

// How far apart a pattern's dashes come on average along the line: its
// period over its dashes (`lengths` as above). The pieces a line of it
// is cut into are its length over this; 0 for no dashes or no period.
double DashPitch(const std::vector<double>& lengths);

}  // namespace SVG

#endif  // SVGIMPORT_DASH_PATTERN_H
