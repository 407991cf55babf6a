// The watch's thread and how it tells a thread that waits from one at work.
#include "wait_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tools {
namespace {

// Looks 10 ms apart that must find the thread asleep in one call: a wait
// that ends for ever costs a tenth of a second more, and a short one (a
// lock another thread holds a moment) is let be.
constexpr int kLooks = 10;
constexpr int kLookMilliseconds = 10;
// What the wake pipe carries: a signal's number, or this to end the watch.
constexpr unsigned char kQuit = 0;

std::atomic<long> g_watched{0};  // the main thread's id
int g_wake[2] = {-1, -1};        // the handler writes, the watch reads

long ThisThread() {
    return ::syscall(SYS_gettid);
}

// A small file of /proc into `text`, ended by a null; its length or -1.
ssize_t ReadSmall(const char* path, char* text, size_t size) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    const ssize_t n = ::read(fd, text, size - 1);
    ::close(fd);
    text[n > 0 ? n : 0] = '\0';
    return n;
}

// The thread's state letter ('R' running, 'S' asleep and interruptible),
// which follows the name in parentheses in its stat file.
char StateOf(const char* statPath) {
    char text[512];
    if (ReadSmall(statPath, text, sizeof text) <= 0) return '?';
    const char* close = std::strrchr(text, ')');
    return close != nullptr && close[1] == ' ' ? close[2] : '?';
}

// Waits for a byte of the wake pipe, at most `milliseconds` (-1: for ever);
// the byte, or -1 when none came.
int TakeWake(int milliseconds) {
    pollfd wake{g_wake[0], POLLIN, 0};
    const int ready = ::poll(&wake, 1, milliseconds);
    if (ready <= 0) return ready < 0 && errno != EINTR ? kQuit : -1;
    unsigned char byte = kQuit;
    return ::read(g_wake[0], &byte, 1) == 1 ? byte : kQuit;
}

}  // namespace

WaitWatch::WaitWatch(const sigset_t& blocked) {
    if (::pipe2(g_wake, O_CLOEXEC) != 0) {
        g_wake[0] = g_wake[1] = -1;
        return;
    }
    g_watched.store(ThisThread());
    // The thread takes the mask it is made with: no signal reaches it.
    sigset_t previous;
    ::pthread_sigmask(SIG_BLOCK, &blocked, &previous);
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (...) {
        // No thread: a command asked to stop that waits then waits for a second signal.
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

WaitWatch::~WaitWatch() {
    if (thread_.joinable()) {
        const unsigned char quit = kQuit;
        while (::write(g_wake[1], &quit, 1) < 0 && errno == EINTR) {
        }
        thread_.join();
    }
    const int read = g_wake[0], write = g_wake[1];
    g_wake[0] = g_wake[1] = -1;
    if (read >= 0) ::close(read);
    if (write >= 0) ::close(write);
}

void WaitWatch::Wake(int signal) {
    const int fd = g_wake[1];
    if (fd < 0) return;
    const auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
}

void WaitWatch::Run() {
    char statPath[64], callPath[64];
    std::snprintf(statPath, sizeof statPath, "/proc/self/task/%ld/stat", g_watched.load());
    std::snprintf(callPath, sizeof callPath, "/proc/self/task/%ld/syscall", g_watched.load());
    for (int signal; (signal = TakeWake(-1)) != kQuit;) {
        if (signal < 0) continue;
        char last[256] = "";
        for (int asleep = 0; asleep < kLooks;) {
            const int woken = TakeWake(kLookMilliseconds);
            if (woken == kQuit) return;
            if (woken > 0) continue;
            // Asleep in the same call (its number and arguments) as at the
            // last look; where the system does not show the call, asleep.
            char call[256] = "";
            const bool sleeping = StateOf(statPath) == 'S';
            const bool same = ReadSmall(callPath, call, sizeof call) < 0 || std::strcmp(call, last) == 0;
            asleep = sleeping ? (same ? asleep + 1 : 1) : 0;
            std::memcpy(last, call, sizeof last);
        }
        ::syscall(SYS_tgkill, static_cast<long>(::getpid()), g_watched.load(), static_cast<long>(signal));
    }
}

}  // namespace tools
