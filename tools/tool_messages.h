// The one form of every message the tool prints about a file:
// "svgfilter: FILE[:LINE[:COL]]: message" (FILE:/json/place for a place in a
// drawing description).
#ifndef TOOLS_TOOL_MESSAGES_H
#define TOOLS_TOOL_MESSAGES_H

#include <iosfwd>
#include <string>

#include "host/warning_list.h"

namespace tools {

// Writes "svgfilter: FILE: message" and a line end.
void Tell(std::ostream& err, const std::string& file, const std::string& message);

// Each warning once, in the order first met, with how often it came ("...
// (3 times)"): a warning about each of thousands of objects is told once.
// The warnings name their file already.
void TellOnce(std::ostream& err, const host::WarningList& warnings);

// Why a file the command reads cannot be: "cannot open the file: CAUSE"
// (it is a folder, it is not a regular file, or the system's cause), or empty
// when it opens. A device or a pipe is refused before it is opened.
std::string InputProblem(const std::string& path);

// Flushes standard output: "cannot write it: CAUSE" when anything written
// to it (through std::cout or stdio) could not be, else empty.
std::string StandardOutputProblem();

// The module could not be loaded: its path and the loader's cause.
void TellModuleFailure(std::ostream& err, const std::string& modulePath, const std::string& error);

}  // namespace tools

#endif  // TOOLS_TOOL_MESSAGES_H
