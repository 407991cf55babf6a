// The one form of every message the tool prints about a file:
// "svgfilter: FILE[:LINE[:COL]]: message" (FILE:/json/place for a place in a
// drawing description).
#ifndef TOOLS_TOOL_MESSAGES_H
#define TOOLS_TOOL_MESSAGES_H

#include <iosfwd>
#include <string>

#include "host/warning_list.h"

namespace tools {

// A file's name as messages show it: an empty one as '' (as a shell would
// take it), so that the message still names a file.
std::string Shown(const std::string& file);

// Writes "svgfilter: FILE: message" and a line end.
void Tell(std::ostream& err, const std::string& file, const std::string& message);

// Why an output of that name cannot be written before anything is looked
// at: "cannot write it: the name is empty"; else empty.
std::string OutputNameProblem(const std::string& path);

// Each warning once, in the order first met, with how often it came ("...
// (3 times)"): a warning about each of thousands of objects is told once.
// The warnings name their file already.
void TellOnce(std::ostream& err, const host::WarningList& warnings);

// Why a file the command reads cannot be: "cannot open the file: CAUSE"
// (it is a folder, it is not a regular file, or the system's cause), or empty
// when it opens. A device or a pipe is refused before it is opened.
std::string InputProblem(const std::string& path);

// Why an output may not be the file at path: the file the tool's standard
// error is open on, by any name (/dev/stderr, /dev/fd/2, its own), which
// would lose the messages written to it once the output replaced it ("it
// would replace the file the tool's messages go to ..."), or, where that is
// no regular file, as any such output is refused ("it is not a regular
// file; ..."). Empty for any other file.
std::string StandardErrorOutputProblem(const std::string& path);

// What an interrupted command tells after "the export was interrupted" of
// its outputs: none written, or all in place before the interrupt came.
inline constexpr char kNothingWritten[] = "; nothing is written";
inline constexpr char kOnceWritten[] = " once it was written; it stays in place";

// While it lives, std::cout writes through stdio and notes the system's
// cause of the first write that fails: by the time the command asks, errno
// tells of other calls.
class NotedStandardOutput {
  public:
    NotedStandardOutput();
    ~NotedStandardOutput();
    NotedStandardOutput(const NotedStandardOutput&) = delete;
    NotedStandardOutput& operator=(const NotedStandardOutput&) = delete;

  private:
    std::streambuf* previous_;
};

// Flushes standard output: "cannot write it: CAUSE" when anything written
// to it (through std::cout or stdio) could not be, else empty. The cause is
// the first failure's, where NotedStandardOutput noted it.
std::string StandardOutputProblem();

// The module could not be loaded: its path and the loader's cause.
void TellModuleFailure(std::ostream& err, const std::string& modulePath, const std::string& error);

}  // namespace tools

#endif  // TOOLS_TOOL_MESSAGES_H
