// Ctrl-C, SIGTERM and SIGHUP while a command writes files. The command runs
// with a temporary folder of its own (named in TMPDIR, where the module makes
// its temporary files too), removed with what it holds when the command
// ends, however it ends.
//
// A command that can stop between steps (the export, between objects) asks
// StopRequested(): the first signal only sets it, and the command ends as a
// failed export does, the module taking back what it staged. A second signal,
// or the first one for a command that cannot stop (the import), removes the
// staged files (host/staged_files.h) and the temporary folder's files at
// once, from the handler, and ends the process. Either way the exit status
// is 128 plus the signal.
#ifndef TOOLS_INTERRUPTION_H
#define TOOLS_INTERRUPTION_H

namespace tools {

class Interruption {
  public:
    enum class Mode { kStopBetweenSteps, kEndAtOnce };
    explicit Interruption(Mode mode);
    ~Interruption();
    Interruption(const Interruption&) = delete;
    Interruption& operator=(const Interruption&) = delete;

    // The signal received, or 0.
    static int Signal();
    static bool StopRequested() { return Signal() != 0; }
    // The exit status for a received signal.
    static int ExitStatus() { return 128 + Signal(); }

    // Keeps the three signals from a thread of the caller's (a progress
    // line's), so that they interrupt the main thread's blocking reads.
    static void BlockInThisThread();

  private:
    bool installed_ = false;
};

}  // namespace tools

#endif  // TOOLS_INTERRUPTION_H
