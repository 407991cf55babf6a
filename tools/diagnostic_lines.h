// How `svgfilter parse` prints a parse's diagnostics: one line each, its
// code, the lines of its token counted from 1 ("-" when no token is
// involved), its meaning in words, then its texts.
#ifndef TOOLS_DIAGNOSTIC_LINES_H
#define TOOLS_DIAGNOSTIC_LINES_H

#include <cstdint>
#include <string>

#include "markup/parser/parse_diagnostics.h"

namespace tools {

// What a diagnostic code means, for the reader of the list.
std::string DiagnosticMeaning(std::uint32_t code);

// `12 3-3 (an open element was closed implicitly) element="G"`. The record
// counts lines from 0 and keeps 0 for "no token": an entry without a token
// records no text of it either.
std::string DiagnosticLine(const markup::ErrorSpec& entry);

}  // namespace tools

#endif  // TOOLS_DIAGNOSTIC_LINES_H
