// An export or import interrupted (Ctrl-C, SIGTERM, SIGHUP) leaves no file
// behind: not the document's temporary twin, not the style sheet's, not the
// image files, not the module's temporary files, and an earlier export's
// images stay as they were; the tool ends with 128 plus the signal.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <thread>
#include <vector>

#include "tool_command_line.h"

namespace tool_test {
namespace {

class Interrupt : public ToolCommandLine {
  protected:
    void SetUp() override {
        ToolCommandLine::SetUp();
        out_ = root_ + "/out";
        ASSERT_EQ(::mkdir(out_.c_str(), 0755), 0);
    }

    // A check that fails midway leaves no tool running on after the test.
    void TearDown() override {
        for (const pid_t child : running_) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        ToolCommandLine::TearDown();
    }

    // Starts `svgfilter ARGUMENTS` (its output into a file, its errors into
    // one or onto `errors`); its id.
    pid_t Start(const std::string& arguments, int errors = -1) {
        const std::string command = "exec env TMPDIR=" + Quote(temp_) + " " + SVGFILTER_TOOL_LAUNCHER +
                                    Quote(SVGFILTER_TOOL) + " " + arguments + " >" + Quote(root_ + "/stdout.txt") +
                                    (errors >= 0 ? std::string() : " 2>" + Quote(root_ + "/stderr.txt"));
        const pid_t child = ::fork();
        if (child == 0) {
            if (errors >= 0) ::dup2(errors, STDERR_FILENO);
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (child > 0) running_.push_back(child);
        return child;
    }

    // Whether the process has ended (its status kept for Wait).
    bool Ended(pid_t child) {
        if (ended_.count(child) != 0) return true;
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) != child) return false;
        ended_[child] = status;
        running_.erase(std::remove(running_.begin(), running_.end(), child), running_.end());
        return true;
    }

    // Waits, looking without pause, until `ready` holds (true) or the
    // process has ended (false). No clock runs out: a slow or loaded machine
    // only makes the wait longer, and the process ends by itself.
    template <typename Ready>
    bool AwaitWhileRunning(pid_t child, Ready ready) {
        for (;; std::this_thread::yield()) {
            if (ready()) return true;
            if (Ended(child)) return false;
        }
    }

    bool Staged() const {
        for (const std::string& name : Entries(out_))
            if (name.find(".svg.part") != std::string::npos) return true;
        return false;
    }

    // Waits until an entry is made in the folder (its time of change moves),
    // so that the process is caught just after; false when it ended first.
    bool AwaitChangeOf(pid_t child, const std::string& folder) {
        struct stat first {};
        if (::stat(folder.c_str(), &first) != 0) return false;
        return AwaitWhileRunning(child, [&] {
            struct stat now {};
            return ::stat(folder.c_str(), &now) == 0 && (now.st_mtim.tv_sec != first.st_mtim.tv_sec ||
                                                          now.st_mtim.tv_nsec != first.st_mtim.tv_nsec);
        });
    }

    // Sends the signals while the process is stopped, so that the second
    // comes before the process can take a step after the first.
    static void SignalTogether(pid_t child, const std::vector<int>& signals) {
        ::kill(child, SIGSTOP);
        for (int s : signals) ::kill(child, s);
        ::kill(child, SIGCONT);
    }

    // The files under the folder (one level of folders deep) and their bytes.
    static std::map<std::string, std::string> Tree(const std::string& folder) {
        std::map<std::string, std::string> files;
        for (const std::string& name : Entries(folder)) {
            const std::string path = folder + "/" + name;
            struct stat st {};
            if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
                files[name + "/"] = "";
                for (const std::string& inner : Entries(path)) files[name + "/" + inner] = Read(path + "/" + inner);
            } else {
                files[name] = Read(path);
            }
        }
        return files;
    }

    // The folder made to hold those files and nothing else.
    void Restore(const std::string& folder, const std::map<std::string, std::string>& files) {
        std::system(("rm -rf " + Quote(folder)).c_str());
        ::mkdir(folder.c_str(), 0755);
        for (const auto& [name, bytes] : files) {
            if (name.back() == '/') {
                ::mkdir((folder + "/" + name).c_str(), 0755);
            } else {
                std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
            }
        }
    }

    static size_t CountWith(const std::vector<std::string>& names, const std::string& part) {
        return std::count_if(names.begin(), names.end(),
                             [&](const std::string& name) { return name.find(part) != std::string::npos; });
    }

    // The exit status, or -1 for a process that did not exit by itself.
    int Wait(pid_t child) {
        if (!Ended(child)) {
            int status = 0;
            if (::waitpid(child, &status, 0) != child) return -2;
            ended_[child] = status;
            running_.erase(std::remove(running_.begin(), running_.end(), child), running_.end());
        }
        const int status = ended_[child];
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The exit status of a process sent a signal that is to end it. A tool
    // that still runs five minutes on (as the tool's own runs in these tests
    // are bounded) is taken to wait for ever: it is ended, and the test fails.
    int WaitEnding(pid_t child) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        while (!Ended(child) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!Ended(child)) {
            ADD_FAILURE() << "the signal did not end the tool";
            ::kill(child, SIGKILL);
        }
        return Wait(child);
    }

    // Starts `svgfilter ARGUMENTS` in a session of its own with the terminal
    // `side` as its standard error (and, with `terminalInput`, its input and
    // so its controlling terminal, whose Ctrl-C it gets); its id.
    pid_t StartOnTerminal(const std::string& arguments, const std::string& side, bool terminalInput) {
        const std::string command = "exec env TMPDIR=" + Quote(temp_) + " " + SVGFILTER_TOOL_LAUNCHER +
                                    Quote(SVGFILTER_TOOL) + " " + arguments +
                                    (terminalInput ? " <" + Quote(side) : std::string()) + " >/dev/null 2>" +
                                    Quote(side);
        const pid_t child = ::fork();
        if (child == 0) {
            ::setsid();
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (child > 0) running_.push_back(child);
        return child;
    }

    // A new pseudo-terminal, `columns` wide when not 0: its side for the
    // tool in `side`; the descriptor of the test's, or -1.
    static int OpenTerminal(unsigned short columns, std::string* side) {
        const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (terminal < 0 || ::grantpt(terminal) != 0 || ::unlockpt(terminal) != 0) {
            ADD_FAILURE() << "no pseudo-terminal";
            if (terminal >= 0) ::close(terminal);
            return -1;
        }
        if (columns != 0) {
            winsize size{};
            size.ws_row = 24;
            size.ws_col = columns;
            EXPECT_EQ(::ioctl(terminal, TIOCSWINSZ, &size), 0);
        }
        *side = ::ptsname(terminal);
        return terminal;
    }

    // An import of `document` into `output` on a new pseudo-terminal (see
    // StartOnTerminal). Once the terminal shows `cue`, `act` runs once with
    // the tool's process and the terminal. Gives what the terminal showed
    // until the tool ended its side; `child` is -1 when the tool could not
    // be started.
    struct TerminalRun {
        pid_t child = -1;
        std::string shown;
        bool acted = false;
    };
    TerminalRun ImportOnTerminal(const std::string& document, const std::string& output, unsigned short columns,
                                 bool terminalInput, const std::string& cue,
                                 const std::function<void(pid_t child, int terminal)>& act) {
        TerminalRun run;
        std::string side;
        const int terminal = OpenTerminal(columns, &side);
        if (terminal < 0) return run;
        run.child = StartOnTerminal("import " + Quote(document) + " " + Quote(output), side, terminalInput);
        if (run.child < 0) {
            ADD_FAILURE() << "fork failed";
            ::close(terminal);
            return run;
        }
        // Read until the tool's end closes its side, however long it takes.
        for (;;) {
            char bytes[4096];
            const ssize_t n = ::read(terminal, bytes, sizeof bytes);
            if (n <= 0) break;
            run.shown.append(bytes, static_cast<size_t>(n));
            if (!run.acted && run.shown.find(cue) != std::string::npos) {
                act(run.child, terminal);
                run.acted = true;
            }
        }
        ::close(terminal);
        return run;
    }

    std::string out_;
    std::vector<pid_t> running_;
    std::map<pid_t, int> ended_;
};

// Rectangles enough for the export to run some seconds (the objects' JSON).
std::string ManyRectangleObjects() {
#if defined(__SANITIZE_ADDRESS__) || defined(__i386__)
    return RectangleObjects(100000);
#else
    return RectangleObjects(1000000);
#endif
}

TEST_F(Interrupt, AnExportKilledMidwayLeavesNothing) {
    const std::string drawing = Write("many.json", Description(ManyRectangleObjects()));
    const struct {
        const char* name;
        std::vector<int> signals;
    } cases[] = {
        {"SIGTERM", {SIGTERM}},
        {"SIGINT", {SIGINT}},
        {"SIGHUP", {SIGHUP}},
        // A second signal does not wait for the walk to stop.
        {"SIGINT twice", {SIGINT, SIGINT}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const pid_t child = Start("export " + Quote(drawing) + " " + Quote(out_ + "/many.svg") + " --css external");
        ASSERT_GT(child, 0);
        ASSERT_TRUE(AwaitWhileRunning(child, [&] { return Staged(); })) << Read(root_ + "/stderr.txt");
        for (int s : c.signals) ::kill(child, s);
        EXPECT_EQ(Wait(child), 128 + c.signals.front()) << Read(root_ + "/stderr.txt");
        EXPECT_TRUE(Entries(out_).empty()) << Entries(out_).front();
        EXPECT_TRUE(Entries(temp_).empty()) << Entries(temp_).front();
    }
}

// Two signals at once end the export without waiting for the walk: what the
// module staged (the style sheet's twin, the image files and their folder)
// goes too, and the images of an earlier export that it was replacing come
// back as they were.
TEST_F(Interrupt, ASecondSignalMidExportUndoesTheModulesFiles) {
    if (HostSkipsBitmaps()) GTEST_SKIP() << "this build's host skips bitmaps";
    const std::string image = SVGFILTER_SOURCE_DIR "/examples/sample-landscape.png";
    constexpr int kImages = 12;
    std::string bitmaps;
    for (int i = 0; i < kImages; ++i) bitmaps += (i ? "," : "") + Bitmap(image);
    // The bitmaps first, then rectangles enough for the export to run on.
    const std::string later = Write("later.json", Description(bitmaps + ",\n" + ManyRectangleObjects()));
    const std::string earlier = Write("earlier.json", Description(bitmaps));
    const std::string images = out_ + "/pic_Images";
    for (const bool hadEarlier : {false, true}) {
        SCOPED_TRACE(hadEarlier ? "over an earlier export" : "into an empty folder");
        std::map<std::string, std::string> before;
        if (hadEarlier) {
            ASSERT_EQ(Tool("export " + Quote(earlier) + " " + Quote(out_ + "/pic.svg") + " --css external --png"), 0);
            // Marked, so that an image the later export wrote tells itself apart.
            for (const std::string& name : Entries(images)) Write("out/pic_Images/" + name, "earlier " + name);
            before = Tree(out_);
            ASSERT_EQ(CountWith(Entries(images), "_ImgID"), size_t{kImages});
        }
        const pid_t child = Start("export " + Quote(later) + " " + Quote(out_ + "/pic.svg") + " --css external --png");
        ASSERT_GT(child, 0);
        // The style sheet's twin is made, and half of the images are claimed.
        ASSERT_TRUE(AwaitWhileRunning(child, [&] {
            const std::vector<std::string> claimed = Entries(images);
            return CountWith(Entries(out_), ".css.part") == 1 &&
                   CountWith(claimed, hadEarlier ? ".part" : "_ImgID") >= kImages / 2;
        })) << Read(root_ + "/stderr.txt");
        SignalTogether(child, {SIGINT, SIGTERM});
        const int status = Wait(child);
        EXPECT_TRUE(status == 128 + SIGINT || status == 128 + SIGTERM) << status << Read(root_ + "/stderr.txt");
        EXPECT_EQ(Tree(out_), before);
        EXPECT_TRUE(Entries(temp_).empty()) << Entries(temp_).front();
    }
}

// The picture copies an import writes beside its description go with it:
// an import interrupted while it writes them leaves nothing.
TEST_F(Interrupt, AnImportInterruptedWhileWritingItsOutputsLeavesNothing) {
    if (HostSkipsBitmaps()) GTEST_SKIP() << "this build's host skips bitmaps";
    const std::string png = Read(SVGFILTER_SOURCE_DIR "/examples/sample-landscape.png");
    const std::string picture = PngDataUri(png);
#if defined(__SANITIZE_ADDRESS__) || defined(__i386__)
    const int shapes = 20000;
#else
    const int shapes = 200000;
#endif
    // Two pictures, then shapes enough for the description to take a while.
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>";
    for (int i = 0; i < 2; ++i)
        svg += "<image width='10' height='10' href='" + picture + "'/>";
    svg += "<g fill='red'>";
    for (int i = 0; i < shapes; ++i) svg += "<rect x='" + std::to_string(i % 90) + "' width='5' height='5'/>";
    svg += "</g></svg>";
    const std::string document = Write("pictures.svg", svg);
    const pid_t child = Start("import " + Quote(document) + " " + Quote(out_ + "/d.json"));
    ASSERT_GT(child, 0);
    // Nothing comes into the folder before the import writes its outputs:
    // the process is stopped as the first of them is made.
    ASSERT_TRUE(AwaitChangeOf(child, out_)) << Read(root_ + "/stderr.txt");
    SignalTogether(child, {SIGINT});
    EXPECT_EQ(Wait(child), 128 + SIGINT) << Read(root_ + "/stderr.txt");
    EXPECT_TRUE(Entries(out_).empty()) << Entries(out_).front();
    EXPECT_TRUE(Entries(temp_).empty()) << Entries(temp_).front();
}

// On a terminal the import draws its progress line; an interrupt, which ends
// it at once, clears the line and says what became of the import.
TEST_F(Interrupt, AnInterruptedImportClearsItsProgressLineAndSaysSo) {
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'><g fill='red'>";
    for (int i = 0; i < 200000; ++i) svg += "<rect x='" + std::to_string(i % 90) + "' width='5' height='5'/>";
    const std::string document = Write("big.svg", svg + "</g></svg>");
    const std::string output = out_ + "/d.json";
    const TerminalRun run = ImportOnTerminal(document, output, 0, false, "svgfilter import " + document + ": ",
                                             [](pid_t child, int) { ::kill(child, SIGINT); });
    ASSERT_GT(run.child, 0);
    const std::string& shown = run.shown;
    ASSERT_TRUE(run.acted) << shown;
    EXPECT_EQ(Wait(run.child), 128 + SIGINT);
    // The line drawn last is cleared, then the words follow on a line of
    // their own (the terminal ends it with a carriage return too).
    const std::string words = "\r\033[Ksvgfilter: " + output + ": the import was interrupted; nothing is written\r\n";
    ASSERT_GE(shown.size(), words.size());
    EXPECT_EQ(shown.substr(shown.size() - words.size()), words) << shown;
    EXPECT_TRUE(Entries(out_).empty());
    EXPECT_TRUE(Entries(temp_).empty());
}

// The rows a terminal `columns` wide shows after the bytes, by the rules of
// the terminals the tool draws on as far as it and the terminal's echo use
// them: text (one cell a byte), carriage return, line feed, erasing to the
// end of the line; a character put in the last column leaves the cursor
// there until the next character wraps it onto the next row.
std::vector<std::string> Screen(const std::string& bytes, size_t columns) {
    std::vector<std::string> rows(1);
    size_t row = 0, column = 0;
    bool wrapNext = false;
    const auto nextRow = [&] {
        if (++row == rows.size()) rows.emplace_back();
        wrapNext = false;
    };
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r') {
            column = 0;
            wrapNext = false;
        } else if (c == '\n') {
            nextRow();
        } else if (c == '\033' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            size_t end = i + 2;
            while (end < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == ';'))
                ++end;
            if (end < bytes.size() && bytes[end] == 'K' && rows[row].size() > column) rows[row].resize(column);
            i = end;
        } else if (static_cast<unsigned char>(c) >= 0x20) {
            if (wrapNext) {
                nextRow();
                column = 0;
            }
            if (rows[row].size() <= column) rows[row].resize(column + 1, ' ');
            rows[row][column] = c;
            if (column + 1 < columns) {
                ++column;
            } else {
                wrapNext = true;
            }
        }
    }
    return rows;
}

// Ctrl-C typed on the terminal: its echo, "^C", follows a progress line that
// fills the terminal's width; the interrupt leaves no part of the line on
// the screen, at any width (the echo wrapped a line drawn up to the last
// column but one, and only the row it wrapped onto was cleared).
TEST_F(Interrupt, CtrlCLeavesNothingOfAProgressLineOnTheScreen) {
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'><g fill='red'>";
    for (int i = 0; i < 200000; ++i) svg += "<rect x='" + std::to_string(i % 90) + "' width='5' height='5'/>";
    // A name longer than any line: the line is cut to fill the width.
    const std::string document = Write(std::string(150, 'd') + ".svg", svg + "</g></svg>");
    for (const unsigned short columns : {60, 100}) {
        SCOPED_TRACE(std::to_string(columns) + " columns");
        const std::string output = out_ + "/d" + std::to_string(columns) + ".json";
        // The terminal is the tool's controlling terminal, whose Ctrl-C goes
        // to the tool as SIGINT, echoed as the terminal does.
        const TerminalRun run =
            ImportOnTerminal(document, output, columns, true, "svgfilter import ...",
                             [](pid_t, int terminal) { ASSERT_EQ(::write(terminal, "\003", 1), 1); });
        ASSERT_GT(run.child, 0);
        const std::string& shown = run.shown;
        ASSERT_TRUE(run.acted) << shown;
        EXPECT_EQ(Wait(run.child), 128 + SIGINT);
        std::string screen;
        for (const std::string& row : Screen(shown, columns)) screen += row + "|\n";
        EXPECT_EQ(screen.find("svgfilter import"), std::string::npos) << screen;
        EXPECT_EQ(screen.find("MB"), std::string::npos) << screen;
        EXPECT_NE(shown.find(output + ": the import was interrupted"), std::string::npos) << shown;
    }
    EXPECT_TRUE(Entries(out_).empty());
}

// The export waits on a pipe for its description; the interrupt ends it.
TEST_F(Interrupt, AnExportWaitingOnAPipeEndsAtOnce) {
    const std::string pipe = root_ + "/pipe.json";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const pid_t child = Start("export " + Quote(pipe) + " " + Quote(out_ + "/p.svg"));
    ASSERT_GT(child, 0);
    // It waits on the pipe once it has opened it: a writer then finds it
    // there, and holds it open with nothing to read.
    int writer = -1;
    ASSERT_TRUE(AwaitWhileRunning(child, [&] { return (writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK)) >= 0; }));
    ::kill(child, SIGINT);
    EXPECT_EQ(WaitEnding(child), 128 + SIGINT) << Read(root_ + "/stderr.txt");
    ::close(writer);
    EXPECT_TRUE(Entries(out_).empty());
    EXPECT_TRUE(Entries(temp_).empty());
}

// What the files show against what the tool said of them (an empty text when
// they agree): nothing written, everything in place, or the style sheet
// and images the message names in place without the document. `before` is
// what the folder held, `complete` what a whole export leaves in it.
std::string Disagreement(int status, const std::string& out, const std::string& err, const std::string& output,
                         const std::map<std::string, std::string>& before,
                         const std::map<std::string, std::string>& after,
                         const std::map<std::string, std::string>& complete) {
    const std::string interrupted = "svgfilter: " + output + ": the export was interrupted";
    const std::string told = "status " + std::to_string(status) + ", \"" + out + err + "\"";
    const bool wrote = out == "wrote " + output + "\n";
    if (status == 0 || (wrote && err.empty()) || err == interrupted + " once it was written; it stays in place\n")
        return after == complete ? "" : told + " but not all is in place";
    if (err == interrupted + "; nothing is written\n") return after == before ? "" : told + " but something is";
    const std::string stays = " had been put in place and stay, without the document\n";
    if (err.compare(0, interrupted.size() + 2, interrupted + "; ") != 0 || !err.ends_with(stays))
        return told + ", which tells nothing of the files";
    // Those named are the new ones; the others, and earlier images the new
    // export does not write again, as they were.
    const std::string stem = output.substr(0, output.rfind('.'));
    const std::string folder = stem.substr(0, stem.rfind('/') + 1);
    const std::string sheet = stem.substr(folder.size()) + ".css", images = stem.substr(folder.size()) + "_Images/";
    const bool sheetNamed = err.find("the style sheet " + folder + sheet) != std::string::npos;
    const bool imagesNamed = err.find("the image files in " + stem + "_Images") != std::string::npos;
    std::map<std::string, std::string> expected;
    for (const auto& [name, bytes] : before) {
        if (!(sheetNamed && name == sheet) && !(imagesNamed && name.compare(0, images.size(), images) == 0))
            expected[name] = bytes;
    }
    for (const auto& [name, bytes] : complete) {
        if ((sheetNamed && name == sheet) || (imagesNamed && name.compare(0, images.size(), images) == 0))
            expected[name] = bytes;
    }
    if (imagesNamed)
        for (const auto& [name, bytes] : before) expected.try_emplace(name, bytes);
    return after == expected ? "" : told + " but the files are otherwise";
}

// Two signals close together as the export puts its files in place: as the
// module's style sheet and images go in place, or the document after them,
// over an earlier export or none. The process is stopped as the file is
// renamed into place and sent both; whatever step it was at, what it says
// is what is on the disk.
TEST_F(Interrupt, SignalsAsTheFilesGoInPlaceAreToldAsTheDiskShows) {
    if (HostSkipsBitmaps()) GTEST_SKIP() << "this build's host skips bitmaps";
    const std::string image = SVGFILTER_SOURCE_DIR "/examples/sample-landscape.png";
    std::string bitmaps;
    for (int i = 0; i < 6; ++i) bitmaps += (i ? "," : "") + Bitmap(image);
#if defined(__SANITIZE_ADDRESS__) || defined(__i386__)
    const int rectangles = 20000;
#else
    const int rectangles = 100000;
#endif
    const std::string drawing = Write("d.json", Description(bitmaps + ",\n" + RectangleObjects(rectangles)));
    const std::string output = out_ + "/pic.svg";
    const std::string arguments = "export " + Quote(drawing) + " " + Quote(output) + " --css external --png";
    // What a whole export leaves; an earlier export's files, each marked.
    ASSERT_EQ(Tool(arguments), 0);
    const std::map<std::string, std::string> complete = Tree(out_);
    std::map<std::string, std::string> earlier = complete;
    for (auto& [name, bytes] : earlier) bytes = name.back() == '/' ? "" : "earlier " + name;
    for (const auto& [cue, before] : std::vector<std::pair<std::string, std::map<std::string, std::string>>>{
             {"pic.css", earlier}, {"pic.svg", earlier}, {"pic.css", {}}, {"pic.svg", {}}}) {
        SCOPED_TRACE("as " + cue + " goes in place" + (before.empty() ? ", no earlier export" : ""));
        Restore(out_, before);
        const int watch = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, out_.c_str(), IN_MOVED_TO), 0);
        const pid_t child = Start(arguments);
        ASSERT_GT(child, 0);
        bool seen = false;
        while (!seen) {
            alignas(inotify_event) char events[4096];
            const ssize_t n = ::read(watch, events, sizeof events);
            ASSERT_GT(n, 0);
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                seen = seen || (event->len > 0 && cue == event->name);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        SignalTogether(child, {SIGTERM, SIGINT});
        const int status = WaitEnding(child);
        ::close(watch);
        EXPECT_TRUE(status == 0 || status == 128 + SIGTERM || status == 128 + SIGINT) << status;
        EXPECT_EQ(Disagreement(status, Read(root_ + "/stdout.txt"), Read(root_ + "/stderr.txt"), output, before,
                               Tree(out_), complete),
                  "");
        EXPECT_TRUE(Entries(temp_).empty()) << Entries(temp_).front();
    }
}

// A signal asks an export that has begun to stop at its next object; one
// that waits instead (on its messages to a pipe nobody reads, on a file
// whose reads wait for the kernel's messages) is ended where it waits, and
// what it staged goes.
TEST_F(Interrupt, AnExportAskedToStopEndsWhereItWaits) {
    const std::string drawing = Write("many.json", Description(ManyRectangleObjects()));
    // Its standard error a pipe filled to the brim: the words of its end wait.
    int full[2];
    ASSERT_EQ(::pipe(full), 0);
    ASSERT_EQ(::fcntl(full[1], F_SETFL, O_NONBLOCK), 0);
    for (const std::string chunk(4096, 'x'); ::write(full[1], chunk.data(), chunk.size()) > 0;) {
    }
    for (ssize_t n = 1; n > 0;) n = ::write(full[1], "x", 1);
    ASSERT_EQ(::fcntl(full[1], F_SETFL, 0), 0);
    const pid_t child = Start("export " + Quote(drawing) + " " + Quote(out_ + "/many.svg"), full[1]);
    ::close(full[1]);
    ASSERT_GT(child, 0);
    ASSERT_TRUE(AwaitWhileRunning(child, [&] { return Staged(); }));
    ::kill(child, SIGTERM);
    EXPECT_EQ(WaitEnding(child), 128 + SIGTERM);
    ::close(full[0]);
    EXPECT_TRUE(Entries(out_).empty()) << Entries(out_).front();
    EXPECT_TRUE(Entries(temp_).empty()) << Entries(temp_).front();

    // A bitmap's file whose reads wait: the kernel's messages, where the test
    // may read them and none is waiting.
    if (HostSkipsBitmaps() || ::access("/proc/kmsg", R_OK) != 0) return;
    const std::string waiting = Write("kmsg.json", Description(Bitmap("/proc/kmsg")));
    const pid_t reader = Start("export " + Quote(waiting) + " " + Quote(out_ + "/k.svg"));
    ASSERT_GT(reader, 0);
    const std::string open = "/proc/" + std::to_string(reader) + "/fd";
    const bool opened = AwaitWhileRunning(reader, [&] {
        for (const std::string& fd : Entries(open)) {
            char target[64] = {};
            if (::readlink((open + "/" + fd).c_str(), target, sizeof target - 1) > 0 &&
                std::string(target) == "/proc/kmsg")
                return true;
        }
        return false;
    });
    if (!opened) return;  // its reads do not wait here
    ::kill(reader, SIGTERM);
    const int status = WaitEnding(reader);
    EXPECT_TRUE(Entries(out_).empty()) << Entries(out_).front();
    if (status == 1) return;  // read without waiting, it failed as no picture
    EXPECT_EQ(status, 128 + SIGTERM) << Read(root_ + "/stderr.txt");
    EXPECT_EQ(Read(root_ + "/stderr.txt"), "svgfilter: " + out_ + "/k.svg: the export was interrupted; nothing is written\n");
}

// On a terminal whose output is stopped, every write to it waits: the
// progress line's, and the words an interrupt ends with. The interrupt ends
// the import all the same, the words dropped rather than waited on.
TEST_F(Interrupt, AnInterruptEndsAnImportOnAStoppedTerminal) {
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'><g fill='red'>";
    for (int i = 0; i < 200000; ++i) svg += "<rect x='" + std::to_string(i % 90) + "' width='5' height='5'/>";
    const std::string document = Write("big.svg", svg + "</g></svg>");
    std::string side;
    const int terminal = OpenTerminal(0, &side);
    ASSERT_GE(terminal, 0);
    const int own = ::open(side.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(own, 0);
    ASSERT_EQ(::tcflow(own, TCOOFF), 0);
    const pid_t child = StartOnTerminal("import " + Quote(document) + " " + Quote(out_ + "/d.json"), side, false);
    ASSERT_GT(child, 0);
    // Its temporary folder is made as its handlers are set.
    ASSERT_TRUE(AwaitWhileRunning(child, [&] { return !Entries(temp_).empty(); }));
    ::kill(child, SIGTERM);
    EXPECT_EQ(WaitEnding(child), 128 + SIGTERM);
    ::tcflow(own, TCOON);
    ::close(own);
    ::close(terminal);
    EXPECT_TRUE(Entries(out_).empty()) << Entries(out_).front();
    EXPECT_TRUE(Entries(temp_).empty()) << Entries(temp_).front();
}

}  // namespace
}  // namespace tool_test
