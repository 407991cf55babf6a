// An export interrupted (Ctrl-C, SIGTERM, SIGHUP) leaves no file behind: not
// the document's temporary twin, not the style sheet's, not the module's
// temporary files; the tool ends with 128 plus the signal.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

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

    // Starts `svgfilter ARGUMENTS` (its output and errors into files); its id.
    pid_t Start(const std::string& arguments) {
        const std::string command = "exec env TMPDIR=" + Quote(temp_) + " " + SVGFILTER_TOOL_LAUNCHER +
                                    Quote(SVGFILTER_TOOL) + " " + arguments + " >" + Quote(root_ + "/stdout.txt") +
                                    " 2>" + Quote(root_ + "/stderr.txt");
        const pid_t child = ::fork();
        if (child == 0) {
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return child;
    }

    // Waits until `ready` holds (at most a minute).
    template <typename Ready>
    static bool Await(Ready ready) {
        for (int i = 0; i < 6000; ++i) {
            if (ready()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    bool Staged() const {
        for (const std::string& name : Entries(out_))
            if (name.find(".svg.part") != std::string::npos) return true;
        return false;
    }

    // The exit status, or -1 for a process that did not exit by itself.
    static int Wait(pid_t child) {
        int status = 0;
        if (::waitpid(child, &status, 0) != child) return -2;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string out_;
};

// Rectangles enough for the export to run some seconds.
std::string ManyRectangles() {
#if defined(__SANITIZE_ADDRESS__) || defined(__i386__)
    const int count = 100000;
#else
    const int count = 1000000;
#endif
    std::string objects;
    for (int i = 0; i < count; ++i) {
        objects += i ? ",\n" : "";
        objects += R"({"kind":"rectangle","x":0.1,"y":0.1,"width":0.5,"height":0.5,"fill":{"kind":"uniform","colour":"#)";
        objects += i % 2 ? "FF0000\"}}" : "0000FF\"}}";
    }
    return Description(objects);
}

TEST_F(Interrupt, AnExportKilledMidwayLeavesNothing) {
    const std::string drawing = Write("many.json", ManyRectangles());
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
        ASSERT_TRUE(Await([&] { return Staged(); })) << Read(root_ + "/stderr.txt");
        for (int s : c.signals) ::kill(child, s);
        EXPECT_EQ(Wait(child), 128 + c.signals.front()) << Read(root_ + "/stderr.txt");
        EXPECT_TRUE(Entries(out_).empty()) << Entries(out_).front();
        EXPECT_TRUE(Entries(temp_).empty()) << Entries(temp_).front();
    }
}

// The export waits on a pipe for its description; the interrupt ends it.
TEST_F(Interrupt, AnExportWaitingOnAPipeEndsAtOnce) {
    const std::string pipe = root_ + "/pipe.json";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const pid_t child = Start("export " + Quote(pipe) + " " + Quote(out_ + "/p.svg"));
    ASSERT_GT(child, 0);
    // Its temporary folder is made before it opens the description.
    ASSERT_TRUE(Await([&] { return !Entries(temp_).empty(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::kill(child, SIGINT);
    EXPECT_EQ(Wait(child), 128 + SIGINT) << Read(root_ + "/stderr.txt");
    EXPECT_TRUE(Entries(out_).empty());
    EXPECT_TRUE(Entries(temp_).empty());
}

}  // namespace
}  // namespace tool_test
