// One progress line on the terminal while a long command runs: how much of
// its input file has been read, then (when the command counts them) how many
// objects have been drawn; or, for a command that reads and writes at once,
// both side by side. Redrawn in place at most ten times a second from
// a thread of its own, fitted to the terminal's width (the file's name cut
// first, and room left for the echo of a Ctrl-C), and cleared at the end;
// nothing at all when the terminal descriptor is not a terminal (a pipe, a
// file).
#ifndef TOOLS_PROGRESS_LINE_H
#define TOOLS_PROGRESS_LINE_H

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace tools {

class ProgressLine {
  public:
    // `fd`: where to draw (the real standard error). `label`: the command
    // ("svgfilter import"), followed by `input` as given: the file whose
    // reading shows as the first part. `drawn`, when given, counts the
    // second part (read from the progress thread).
    ProgressLine(int fd, std::string label, const std::string& input, std::function<uint64_t()> drawn = {});

    // Both at once: `read` gives the bytes of `input` read so far (for a
    // reader that does not move its descriptor's position), `written` the
    // objects written.
    struct Counters {
        std::function<uint64_t()> read;
        std::function<uint64_t()> written;
    };
    ProgressLine(int fd, std::string label, const std::string& input, Counters counters);
    ~ProgressLine() { Stop(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Clears the line; nothing is drawn after it.
    void Stop();

  private:
    void Start(const std::string& input);
    void Run();
    void Draw();
    void Put(const std::string& line);

    int fd_;
    std::string label_;
    std::string name_;   // the input as given
    std::string input_;  // its real path
    uint64_t size_ = 0;
    std::function<uint64_t()> drawn_;
    Counters counters_;
    uint64_t lastRead_ = 0;
    bool drew_ = false;
    std::mutex lock_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

// How far the process has read into the file at `path` (the position of a
// descriptor open on it), or nothing when none is open.
bool ReadPosition(const std::string& path, uint64_t* position);

}  // namespace tools

#endif  // TOOLS_PROGRESS_LINE_H
