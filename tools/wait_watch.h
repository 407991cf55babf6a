// A watch over the main thread for a command asked to stop between its
// steps: a thread that waits (on a read of a file that never ends, a pipe
// nobody writes to, a write nobody takes, the module, another thread) never
// comes to its next step to stop. Once woken, the watch looks at the main
// thread's state as the system shows it (/proc/self/task/ID/stat and
// syscall); when it finds the thread asleep in one system call for a tenth
// of a second, it sends the thread the signal again, which then ends the
// process at once.
#ifndef TOOLS_WAIT_WATCH_H
#define TOOLS_WAIT_WATCH_H

#include <signal.h>

#include <thread>

namespace tools {

class WaitWatch {
  public:
    // Watches the calling thread; the watch's own thread keeps `blocked`
    // from itself.
    explicit WaitWatch(const sigset_t& blocked);
    ~WaitWatch();
    WaitWatch(const WaitWatch&) = delete;
    WaitWatch& operator=(const WaitWatch&) = delete;

    // Async-signal-safe: the main thread is to stop; `signal` goes to it
    // again should it be found waiting.
    static void Wake(int signal);

  private:
    void Run();

    std::thread thread_;
};

}  // namespace tools

#endif  // TOOLS_WAIT_WATCH_H
