// Signal handlers, the command's own temporary folder, and the removal of
// what an interrupted command staged. What the handler touches is fixed
// before it is installed: the folder's path and an open descriptor on it,
// a descriptor to tell on that never waits, and the lines it tells; the
// table of staged files it reads changes in steps that hold signals.
#include "interruption.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

#include "module_messages.h"
#include "platform/staged_files.h"

namespace tools {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
// How long a command asked to stop between its steps may take to end before
// it is ended as by a second signal: one that waits (on a read of a file
// that never ends, a pipe nobody writes to, a write nobody takes, the
// module) never comes to its next step.
constexpr unsigned kSecondsToStop = 1;

std::atomic<int> g_signal{0};
std::atomic<bool> g_stopBetweenSteps{false};

// The command's temporary folder: its path and a descriptor on it.
char g_folder[4096];
int g_folderFd = -1;
// What the handler tells when it ends the process, by what was put in place
// (platform::Placed), each fixed before it can be told.
struct Farewell {
    char text[8192];
    std::atomic<size_t> length{0};
};
Farewell g_farewells[3];
std::atomic<bool> g_told{false};
std::atomic<int> g_progressFd{-1};
std::atomic<bool> g_ending{false};
// Standard error opened again so that a write to it never waits (a
// terminal whose output is stopped, a pipe nobody reads), or -1 where it
// is a file, which takes writes: the handler tells there.
int g_tellFd = -1;
// The thread the command runs on, which its steps hold signals in.
std::atomic<long> g_mainThread{0};

// TMPDIR as the command found it, given back at its end.
std::string g_givenTemporary;
bool g_hadTemporary = false;

// Removes every entry of the temporary folder (the module makes files only,
// no folders there), then the folder. Async-signal-safe: raw directory reads
// into a buffer of the stack.
void EmptyTemporaryFolder() {
    if (g_folderFd < 0) return;
    alignas(8) char buffer[4096];
    for (bool removed = true; removed;) {
        removed = false;
        ::lseek(g_folderFd, 0, SEEK_SET);
        for (long n; (n = ::syscall(SYS_getdents64, g_folderFd, buffer, sizeof buffer)) > 0;) {
            for (long at = 0; at < n;) {
                struct Entry {
                    uint64_t inode;
                    int64_t offset;
                    unsigned short length;
                    unsigned char type;
                    char name[1];
                };
                const auto* entry = reinterpret_cast<const Entry*>(buffer + at);
                at += entry->length;
                const char* name = buffer + (at - entry->length) + offsetof(Entry, name);
                if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
                if (::unlinkat(g_folderFd, name, 0) == 0) removed = true;
            }
        }
    }
    ::rmdir(g_folder);
}

void WriteAll(int fd, const char* bytes, size_t size) {
    for (size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// The line for what the table of staged files shows was put in place:
// files beside the result without a line of their own were taken back or
// are none. Async-signal-safe.
const Farewell& FarewellForNow() {
    const auto placed = static_cast<size_t>(platform::PlacedSoFar());
    if (placed == static_cast<size_t>(platform::Placed::kBeside) && g_farewells[placed].length.load() == 0)
        return g_farewells[0];
    return g_farewells[placed];
}

// The progress line cleared and the farewell told. Async-signal-safe.
void SayFarewell() {
    g_ending.store(true);
    const int fd = g_tellFd >= 0 ? g_tellFd : ModuleMessages::TerminalFd();
    if (g_progressFd.load() >= 0) WriteAll(fd, "\r\033[K", 4);
    if (g_told.load()) return;
    const Farewell& farewell = FarewellForNow();
    if (const size_t length = farewell.length.load(); length > 0) WriteAll(fd, farewell.text, length);
}

// What was staged undone, the temporary folder emptied, the farewell told,
// and the process ended. Async-signal-safe.
[[noreturn]] void EndAtOnce(int status) {
    platform::RemoveStagedFiles();
    EmptyTemporaryFolder();
    SayFarewell();
    ::_exit(status);
}

void OnSignal(int signal) {
    // The code it returns to finds errno as it left it.
    const int error = errno;
    // Taken on the command's thread, which holds signals while a step
    // changes files and the table together.
    const long main = g_mainThread.load();
    if (main != 0 && ::syscall(SYS_gettid) != main) {
        ::syscall(SYS_tgkill, static_cast<long>(::getpid()), main, static_cast<long>(signal));
        errno = error;
        return;
    }
    // Only the alarm a stop asked for sets means anything.
    if (signal == SIGALRM && g_signal.load() == 0) {
        errno = error;
        return;
    }
    int expected = 0;
    const bool first = g_signal.compare_exchange_strong(expected, signal);
    if (first && g_stopBetweenSteps.load()) {
        ::alarm(kSecondsToStop);
        errno = error;
        return;
    }
    EndAtOnce(128 + (first ? signal : g_signal.load()));
}

// Standard error opened anew, without waiting, where a write to it could
// wait (a terminal, a pipe, a socket); -1 for a file or where it cannot be.
int OpenToTellWithoutWaiting() {
    struct stat st {};
    if (::fstat(STDERR_FILENO, &st) != 0 || S_ISREG(st.st_mode)) return -1;
    return ::open("/proc/self/fd/2", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// The three signals and the alarm.
sigset_t TheSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kSignals) sigaddset(&set, s);
    sigaddset(&set, SIGALRM);
    return set;
}

// A folder of the command's own inside the temporary folder it was given.
void MakeTemporaryFolder() {
    const char* given = ::getenv("TMPDIR");
    g_hadTemporary = given != nullptr;
    if (given != nullptr) g_givenTemporary = given;
    std::string pattern = given != nullptr && given[0] != '\0' ? given : "/tmp";
    if (pattern.back() != '/') pattern += '/';
    pattern += "svgfilter-XXXXXX";
    if (pattern.size() >= sizeof g_folder) return;
    std::memcpy(g_folder, pattern.c_str(), pattern.size() + 1);
    if (::mkdtemp(g_folder) == nullptr) return;
    g_folderFd = ::open(g_folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (g_folderFd < 0) {
        ::rmdir(g_folder);
        return;
    }
    ::setenv("TMPDIR", g_folder, 1);
}

}  // namespace

Interruption::Interruption() {
    // A signal that comes while the folder is made waits for the handlers,
    // which then remove it.
    const sigset_t signals = TheSignals();
    sigset_t previous;
    ::pthread_sigmask(SIG_BLOCK, &signals, &previous);
    MakeTemporaryFolder();
    g_stopBetweenSteps.store(false);
    g_told.store(false);
    g_tellFd = OpenToTellWithoutWaiting();
    g_mainThread.store(::syscall(SYS_gettid));
    platform::KeepPlacedNotes(true);
    struct sigaction action {};
    action.sa_handler = &OnSignal;
    // No SA_RESTART: a blocking read returns, and the reader asks whether to stop.
    action.sa_flags = 0;
    action.sa_mask = TheSignals();
    for (int s : kSignals) {
        // A signal the shell ignores (a background job's SIGINT) stays ignored.
        struct sigaction current {};
        ::sigaction(s, nullptr, &current);
        if (current.sa_handler != SIG_IGN) ::sigaction(s, &action, nullptr);
    }
    ::sigaction(SIGALRM, &action, nullptr);
    installed_ = true;
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

Interruption::~Interruption() {
    if (!installed_) return;
    // The command has told how it ended. The handlers stay to the end of the
    // process: a signal from now on ends it with 128 plus the signal, with
    // nothing to take back and nothing more to say.
    g_stopBetweenSteps.store(false);
    const sigset_t signals = TheSignals();
    sigset_t previous;
    ::pthread_sigmask(SIG_BLOCK, &signals, &previous);
    g_told.store(true);
    for (Farewell& farewell : g_farewells) farewell.length.store(0);
    g_mainThread.store(0);
    platform::KeepPlacedNotes(false);
    const int tellFd = g_tellFd;
    g_tellFd = -1;
    if (tellFd >= 0) ::close(tellFd);
    if (g_folderFd >= 0) {
        EmptyTemporaryFolder();
        ::close(g_folderFd);
        g_folderFd = -1;
        if (g_hadTemporary) {
            ::setenv("TMPDIR", g_givenTemporary.c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

void Interruption::StopBetweenSteps(bool wait) {
    g_stopBetweenSteps.store(wait);
}

int Interruption::Signal() {
    return g_signal.load();
}

void Interruption::SetFarewell(platform::Placed placed, const std::string& line) {
    Farewell& farewell = g_farewells[static_cast<size_t>(placed)];
    // Emptied first, so that a handler never tells a half-written line.
    farewell.length.store(0);
    const size_t length = std::min(line.size(), sizeof farewell.text);
    std::memcpy(farewell.text, line.data(), length);
    farewell.length.store(length);
}

void Interruption::End() {
    // The signals held: one that comes now does not tell the end twice.
    const sigset_t signals = TheSignals();
    ::pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    EndAtOnce(ExitStatus());
}

void Interruption::SetProgressLine(int fd) {
    g_progressFd.store(fd);
}

bool Interruption::Ending() {
    return g_ending.load();
}

void Interruption::BlockInThisThread() {
    const sigset_t set = TheSignals();
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

}  // namespace tools
