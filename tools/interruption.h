// Ctrl-C, SIGTERM and SIGHUP while a command writes files. The command runs
// with a temporary folder of its own (named in TMPDIR, where the module makes
// the import's temporary files too), removed with what it holds when the
// command ends, however it ends.
//
// While a command can stop between steps (the export, between objects, once
// the module has begun staging outputs) it asks StopRequested(): the first
// signal only sets it, and the command ends as a failed export does, the
// module taking back what it staged. Otherwise (the import, which runs in
// one call of the module; the export before it begins or after it ended),
// on a second signal, and when the command, asked to stop, has not ended a
// second later (it waits on a read, a write, the module, rather than come
// to its next step), the handler undoes the staged files (platform/staged_files.h:
// the host's outputs and those the module staged, image files claimed by an
// export included), removes the temporary folder's files at once, tells what
// the table of staged files shows was put in place, and ends the process.
// Either way the exit status is 128 plus the signal. Once the command has
// ended (this object gone) the handlers stay: a signal then ends the process
// with that status, nothing being left to take back or to tell.
#ifndef TOOLS_INTERRUPTION_H
#define TOOLS_INTERRUPTION_H

#include <string>

#include "platform/staged_files.h"

namespace tools {

class Interruption {
  public:
    Interruption();
    ~Interruption();
    Interruption(const Interruption&) = delete;
    Interruption& operator=(const Interruption&) = delete;

    // The signal received, or 0.
    static int Signal();
    static bool StopRequested() { return Signal() != 0; }
    // Whether a signal is to wait for StopRequested() to be asked (from now
    // on) or to end the process at once.
    static void StopBetweenSteps(bool wait);
    // The exit status for a received signal.
    static int ExitStatus() { return 128 + Signal(); }

    // Keeps the three signals and the alarm from a thread of the caller's
    // (a progress line's), so that they interrupt the main thread's
    // blocking reads.
    static void BlockInThisThread();

    // The line told (on the real standard error) when a signal ends the
    // process at once, by what the command has put in place so far
    // (platform::PlacedSoFar): "svgfilter: OUT: the import was interrupted;
    // nothing is written" for nothing. Empty for none; files beside the
    // result without a line of their own are told as nothing. Set before the
    // Interruption is made: a signal may come as soon as it is.
    static void SetFarewell(platform::Placed placed, const std::string& line);
    // Ends the command a signal asked to stop, as the handler would (what
    // is staged undone, the farewell for what was put in place told), with
    // the exit status for the signal: one teller of the end, whenever a
    // second signal comes.
    [[noreturn]] static void End();
    // The terminal a progress line is drawn on (-1 for none): a signal that
    // ends the process clears the line first.
    static void SetProgressLine(int fd);
    // True once a signal has begun ending the process: nothing more is drawn.
    static bool Ending();

  private:
    bool installed_ = false;
};

}  // namespace tools

#endif  // TOOLS_INTERRUPTION_H
