// The terminal progress line and where an input's reading stands.
#include "progress_line.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "interruption.h"
#include "terminal_line.h"

namespace tools {
namespace {

// The cells a terminal echoes an interrupt character in ("^C").
constexpr size_t kEchoCells = 2;

}  // namespace

bool ReadPosition(const std::string& path, uint64_t* position) {
    struct stat target {};
    if (::stat(path.c_str(), &target) != 0) return false;
    DIR* fds = ::opendir("/proc/self/fd");
    if (fds == nullptr) return false;
    bool found = false;
    for (dirent* entry; !found && (entry = ::readdir(fds)) != nullptr;) {
        if (entry->d_name[0] == '.') continue;
        struct stat open {};
        const std::string fd = std::string("/proc/self/fd/") + entry->d_name;
        if (::stat(fd.c_str(), &open) != 0 || open.st_dev != target.st_dev || open.st_ino != target.st_ino) continue;
        std::ifstream info(std::string("/proc/self/fdinfo/") + entry->d_name);
        std::string key;
        uint64_t pos = 0;
        if (info >> key >> pos && key == "pos:") {
            *position = pos;
            found = true;
        }
    }
    ::closedir(fds);
    return found;
}

ProgressLine::ProgressLine(int fd, std::string label, const std::string& input, std::function<uint64_t()> drawn)
    : fd_(fd), label_(std::move(label)), name_(input), drawn_(std::move(drawn)) {
    Start(input);
}

ProgressLine::ProgressLine(int fd, std::string label, const std::string& input, Counters counters)
    : fd_(fd), label_(std::move(label)), name_(input), counters_(std::move(counters)) {
    Start(input);
}

void ProgressLine::Start(const std::string& input) {
    if (::isatty(fd_) != 1) return;
    char real[PATH_MAX];
    input_ = ::realpath(input.c_str(), real) != nullptr ? std::string(real) : input;
    struct stat st {};
    if (::stat(input_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) size_ = static_cast<uint64_t>(st.st_size);
    Interruption::SetProgressLine(fd_);
    thread_ = std::thread([this] { Run(); });
}

void ProgressLine::Run() {
    Interruption::BlockInThisThread();
    std::unique_lock<std::mutex> hold(lock_);
    // Drawn at least once, however soon the work ends: a line that shows
    // depends on the work's length, not on when this thread got to run.
    do {
        Draw();
    } while (!wake_.wait_for(hold, std::chrono::milliseconds(100), [this] { return stopping_; }));
}

void ProgressLine::Draw() {
    char counts[128];
    if (counters_.read) {
        const uint64_t read = counters_.read();
        const uint64_t written = counters_.written ? counters_.written() : 0;
        // A pipe's size is not known: its bytes read alone.
        if (size_ > 0) {
            const unsigned percent = static_cast<unsigned>(std::min<uint64_t>(read, size_) * 100 / size_);
            std::snprintf(counts, sizeof counts, "%u%% of %.1f MB read, %llu objects written", percent,
                          static_cast<double>(size_) / 1e6, static_cast<unsigned long long>(written));
        } else {
            std::snprintf(counts, sizeof counts, "%.1f MB read, %llu objects written", static_cast<double>(read) / 1e6,
                          static_cast<unsigned long long>(written));
        }
    } else {
        uint64_t read = 0;
        if (ReadPosition(input_, &read) && read > lastRead_) lastRead_ = read;
        const uint64_t drawn = drawn_ ? drawn_() : 0;
        if (drawn > 0) {
            std::snprintf(counts, sizeof counts, "drawing, %llu objects drawn", static_cast<unsigned long long>(drawn));
        } else {
            const unsigned percent =
                size_ > 0 ? static_cast<unsigned>(std::min<uint64_t>(lastRead_, size_) * 100 / size_) : 0;
            std::snprintf(counts, sizeof counts, "reading, %u%% of %.1f MB", percent, static_cast<double>(size_) / 1e6);
        }
    }
    // Asked each time: the terminal may have been resized. The line leaves
    // room after it for the terminal's echo of Ctrl-C ("^C"): an echo that
    // wrapped would leave the line on the row above the one an interrupt
    // clears.
    const size_t columns = TerminalColumns(fd_);
    Put("\r\033[K" + FitLine(label_, name_, counts, columns > kEchoCells ? columns - kEchoCells : 0));
}

void ProgressLine::Put(const std::string& line) {
    // A signal ending the process has cleared the line for good; asked last,
    // right before the write.
    if (Interruption::Ending()) return;
    drew_ = ::write(fd_, line.data(), line.size()) > 0 || drew_;
}

void ProgressLine::Stop() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    Interruption::SetProgressLine(-1);
    if (drew_) {
        const char clear[] = "\r\033[K";
        [[maybe_unused]] const ssize_t n = ::write(fd_, clear, sizeof clear - 1);
    }
}

}  // namespace tools
