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
// and on a second signal, the handler undoes the staged files
// (platform/staged_files.h: the host's outputs and those the module staged,
// image files claimed by an export included) and removes the temporary
// folder's files at once, and ends the process. Either way the exit status
// is 128 plus the signal.
#ifndef TOOLS_INTERRUPTION_H
#define TOOLS_INTERRUPTION_H

#include <string>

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

    // Keeps the three signals from a thread of the caller's (a progress
    // line's), so that they interrupt the main thread's blocking reads.
    static void BlockInThisThread();

    // The line told (on the real standard error) when a signal ends the
    // process at once, such as "svgfilter: OUT: the import was interrupted;
    // nothing is written"; empty for none.
    static void SetFarewell(const std::string& line);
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
