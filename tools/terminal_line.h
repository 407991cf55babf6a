// A line fitted to a terminal's width, so that a progress line redrawn in
// place stays one line: a line wider than the terminal wraps, and each
// redraw would leave a cut-off line behind.
#ifndef TOOLS_TERMINAL_LINE_H
#define TOOLS_TERMINAL_LINE_H

#include <cstddef>
#include <string>
#include <string_view>

namespace tools {

// The cells `text` takes on a terminal: a wide (East Asian) character two,
// a combining mark none, any other character (and a byte that is no UTF-8)
// one.
size_t DisplayCells(std::string_view text);

// "LABEL NAME: COUNTS" in fewer cells than `columns`, so that the cursor
// stays on the line. What does not fit goes from the name's start (its end,
// a file's own name, stays), marked "..."; then the label; then the counts
// are cut at their end, marked so too; a line of too few cells for that is
// empty. Control characters (a newline in a file name) and bytes that are
// no UTF-8 are shown as "?".
std::string FitLine(std::string_view label, std::string_view name, std::string_view counts, size_t columns);

// The width of the terminal on `fd`; else $COLUMNS; else 80.
size_t TerminalColumns(int fd);

}  // namespace tools

#endif  // TOOLS_TERMINAL_LINE_H
