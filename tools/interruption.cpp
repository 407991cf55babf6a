// Signal handlers, the command's own temporary folder, and the removal of
// what an interrupted command staged. What the handler touches is fixed
// before it is installed: the folder's path and an open descriptor on it.
#include "interruption.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <string>

#include "module_messages.h"
#include "platform/staged_files.h"

namespace tools {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<int> g_signal{0};
std::atomic<bool> g_stopBetweenSteps{false};
struct sigaction g_previous[sizeof kSignals / sizeof kSignals[0]];

// The command's temporary folder: its path and a descriptor on it.
char g_folder[4096];
int g_folderFd = -1;
// What the handler tells when it ends the process, fixed before.
char g_farewell[8192];
std::atomic<size_t> g_farewellLength{0};
std::atomic<int> g_progressFd{-1};
std::atomic<bool> g_ending{false};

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

// The progress line cleared and the farewell told. Async-signal-safe.
void SayFarewell() {
    g_ending.store(true);
    if (const int fd = g_progressFd.load(); fd >= 0) WriteAll(fd, "\r\033[K", 4);
    if (const size_t length = g_farewellLength.load(); length > 0)
        WriteAll(ModuleMessages::TerminalFd(), g_farewell, length);
}

void OnSignal(int signal) {
    int expected = 0;
    const bool first = g_signal.compare_exchange_strong(expected, signal);
    if (first && g_stopBetweenSteps.load()) return;
    platform::RemoveStagedFiles();
    EmptyTemporaryFolder();
    SayFarewell();
    ::_exit(128 + (first ? signal : g_signal.load()));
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
    MakeTemporaryFolder();
    g_stopBetweenSteps.store(false);
    struct sigaction action {};
    action.sa_handler = &OnSignal;
    // No SA_RESTART: a blocking read returns, and the reader asks whether to stop.
    action.sa_flags = 0;
    sigemptyset(&action.sa_mask);
    for (int s : kSignals) sigaddset(&action.sa_mask, s);
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) {
        // A signal the shell ignores (a background job's SIGINT) stays ignored.
        struct sigaction current {};
        ::sigaction(kSignals[i], nullptr, &current);
        g_previous[i] = current;
        if (current.sa_handler != SIG_IGN) ::sigaction(kSignals[i], &action, nullptr);
    }
    installed_ = true;
}

Interruption::~Interruption() {
    if (!installed_) return;
    g_stopBetweenSteps.store(false);
    g_farewellLength.store(0);
    // Handlers back first, so that none runs while the folder goes.
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) ::sigaction(kSignals[i], &g_previous[i], nullptr);
    if (g_folderFd < 0) return;
    EmptyTemporaryFolder();
    ::close(g_folderFd);
    g_folderFd = -1;
    if (g_hadTemporary) {
        ::setenv("TMPDIR", g_givenTemporary.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
}

void Interruption::StopBetweenSteps(bool wait) {
    g_stopBetweenSteps.store(wait);
}

int Interruption::Signal() {
    return g_signal.load();
}

void Interruption::SetFarewell(const std::string& line) {
    // Emptied first, so that a handler never tells a half-written line.
    g_farewellLength.store(0);
    const size_t length = std::min(line.size(), sizeof g_farewell);
    std::memcpy(g_farewell, line.data(), length);
    g_farewellLength.store(length);
}

void Interruption::SetProgressLine(int fd) {
    g_progressFd.store(fd);
}

bool Interruption::Ending() {
    return g_ending.load();
}

void Interruption::BlockInThisThread() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kSignals) sigaddset(&set, s);
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

}  // namespace tools
