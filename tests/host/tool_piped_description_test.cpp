// A description read from a pipe is read as a file is, object by object: a
// fault is told where it stands however long the writer goes on, what the
// reader comes back to is kept in a temporary file, and the images it names
// are found from the current folder. A device is refused before it is read.
#include <sys/stat.h>
#include <unistd.h>

#include "tool_command_line.h"

namespace tool_test {
namespace {

using PipedDescription = ToolCommandLine;

// The address space is bounded, so that a reader that holds the text fails
// rather than taking the machine; not under the address sanitizer, whose
// shadow memory needs more than any such bound, nor under the emulator,
// which reserves the guest's address space whole.
#if defined(__SANITIZE_ADDRESS__) || defined(SVGFILTER_EMULATED_TESTS)
const char kBounded[] = "";
#else
const char kBounded[] = "ulimit -v 4000000; ";
#endif

// Members in an order the reader passes over and comes back to: the layers
// before the page, an object's kind last, a layer's objects before its name.
const char kOutOfOrder[] = R"({"layers": [{"objects": [
    {"objects": [{"width": 0.5, "height": 0.5, "x": 0.1, "y": 0.1, "kind": "rectangle",
                  "fill": {"colour": "#FF0000", "kind": "uniform"}}], "kind": "group"}], "name": "L"}],
  "page": {"height": 1, "width": 1}, "unit": "in", "version": 1, "format": "svgfilter-drawing"})";

TEST_F(PipedDescription, ExportsAsTheSameFileDoes) {
    const std::string drawing = Write("d.json", kOutOfOrder);
    ASSERT_EQ(Tool("export " + Quote(drawing) + " " + Quote(root_ + "/file.svg")), 0);
    std::string errors;
    ASSERT_EQ(Tool("export /dev/stdin " + Quote(root_ + "/pipe.svg"), &errors, "cat " + Quote(drawing) + " | "), 0)
        << errors;
    EXPECT_EQ(errors, "");
    EXPECT_EQ(Read(root_ + "/pipe.svg"), Read(root_ + "/file.svg"));
    EXPECT_NE(Read(root_ + "/pipe.svg").find("<rect"), std::string::npos);
    // The text kept for coming back goes with the run.
    EXPECT_TRUE(Entries(temp_).empty()) << Entries(temp_).front();
}

// A description that starts with a UTF-8 byte-order mark, as some editors
// write it, exports as it does without, from a file and from a pipe.
TEST_F(PipedDescription, AByteOrderMarkIsPassedOver) {
    const std::string plain = Write("d.json", kOutOfOrder);
    const std::string marked = Write("bom.json", "\xEF\xBB\xBF" + std::string(kOutOfOrder));
    ASSERT_EQ(Tool("export " + Quote(plain) + " " + Quote(root_ + "/plain.svg")), 0);
    std::string errors;
    EXPECT_EQ(Tool("export " + Quote(marked) + " " + Quote(root_ + "/file.svg"), &errors), 0) << errors;
    EXPECT_EQ(Tool("export /dev/stdin " + Quote(root_ + "/pipe.svg"), &errors, "cat " + Quote(marked) + " | "), 0)
        << errors;
    EXPECT_EQ(Read(root_ + "/file.svg"), Read(root_ + "/plain.svg"));
    EXPECT_EQ(Read(root_ + "/pipe.svg"), Read(root_ + "/plain.svg"));
}

// A writer that never stops: the fault is told where it stands, and the
// export ends there (it was read whole before, filling memory).
TEST_F(PipedDescription, AFaultIsToldWhereItStandsWhileTheWriterGoesOn) {
    const std::string header = R"({"format": "svgfilter-drawing", "version": 1, "unit": "in",
 "page": {"width": 1, "height": 1}, "layers": [{"name": "L", "objects": [)";
    const struct {
        const char* name;
        std::string writer;
        std::string message;
    } cases[] = {
        {"not JSON", "yes | ", "svgfilter: /dev/stdin:1:1: syntax error: expected a value\n"},
        {"an unknown kind", "{ printf '%s' '" + header + R"({"kind": "blob"}'; yes ',{"kind": "group"}'; } | )",
         "svgfilter: /dev/stdin:/layers/0/objects/0/kind: unknown kind \"blob\"\n"},
        // The text passed over for coming back to holds the fault: the text
        // read until the reader stopped is checked, not the rest.
        {"a fault in a part passed over",
         R"({ printf '%s' '{"layers": [{"name": 1, "objects": [{"kind": "group", "x": tru}]}], "format": "nope"'; yes ' '; } | )",
         "svgfilter: /dev/stdin:1:63: syntax error: invalid literal\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string errors;
        EXPECT_EQ(Tool("export /dev/stdin " + Quote(root_ + "/o.svg"), &errors, kBounded + c.writer), 1);
        EXPECT_EQ(errors, c.message);
        EXPECT_EQ(::access((root_ + "/o.svg").c_str(), F_OK), -1);
        EXPECT_TRUE(Entries(temp_).empty()) << Entries(temp_).front();
    }
}

TEST_F(PipedDescription, ADeviceIsRefusedBeforeItIsRead) {
    for (const char* device : {"/dev/zero", "/dev/null"}) {
        SCOPED_TRACE(device);
        std::string errors;
        EXPECT_EQ(Tool(std::string("export ") + device + " " + Quote(root_ + "/o.svg"), &errors, kBounded), 1);
        EXPECT_EQ(errors, std::string("svgfilter: ") + device +
                              ": cannot open the file: it is neither a regular file nor a pipe\n");
        EXPECT_EQ(::access((root_ + "/o.svg").c_str(), F_OK), -1);
    }
}

// A pipe has no folder of its own: a relative image is found from the
// current folder, as a shell user expects of "cat d.json | ...".
TEST_F(PipedDescription, ARelativeImageIsFoundFromTheCurrentFolder) {
    if (HostSkipsBitmaps()) GTEST_SKIP() << "this build's host skips bitmaps";
    ASSERT_EQ(::mkdir((root_ + "/descriptions").c_str(), 0755), 0);
    const std::string drawing = Write("descriptions/d.json", Description(Bitmap("picture.png")));
    Write("picture.png", Read(SVGFILTER_SOURCE_DIR "/examples/sample-landscape.png"));
    std::string errors;
    EXPECT_EQ(Tool("export /dev/stdin o.svg", &errors, "cd " + Quote(root_) + " && cat " + Quote(drawing) + " | "), 0)
        << errors;
    EXPECT_EQ(::access((root_ + "/o_Images/o_ImgID1.jpg").c_str(), F_OK), 0);
}

// Only a pipe's text is kept in the temporary folder: a description file is
// exported without one (the module's parts go beside the document), while a
// pipe fails the export naming the folder and why no file can be made there
// (rather than holding the text in memory). A read-only folder is written
// all the same by the superuser.
TEST_F(PipedDescription, OnlyAPipeNeedsTheTemporaryFolder) {
    const std::string drawing = Write("d.json", Description(RectangleObjects(3)));
    ASSERT_EQ(Tool("export " + Quote(drawing) + " " + Quote(root_ + "/expected.svg")), 0);
    Write("a-file", "");
    ASSERT_EQ(::mkdir((root_ + "/read-only").c_str(), 0555), 0);
    const bool superuser = ::geteuid() == 0;
    const struct {
        std::string folder;
        const char* cause;  // null: the pipe is exported too
    } cases[] = {
        {root_ + "/missing", "no such file or directory"},
        {root_ + "/a-file", "not a directory"},
        {root_ + "/read-only", superuser ? nullptr : "permission denied"},
    };
    const std::string errorFile = root_ + "/errors.txt";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        for (const bool piped : {false, true}) {
            SCOPED_TRACE(piped ? "a pipe" : "a file");
            const std::string input = piped ? "/dev/stdin" : Quote(drawing);
            const int status =
                std::system(((piped ? "cat " + Quote(drawing) + " | " : std::string()) + "TMPDIR=" + Quote(c.folder) +
                             " " + SVGFILTER_TOOL_LAUNCHER + Quote(SVGFILTER_TOOL) + " export " + input + " " +
                             Quote(root_ + "/o.svg") + " >/dev/null 2>" + Quote(errorFile))
                                .c_str());
            ASSERT_TRUE(WIFEXITED(status));
            if (piped && c.cause != nullptr) {
                EXPECT_EQ(WEXITSTATUS(status), 1);
                // The tool's own temporary folder cannot be made there either:
                // the one given is where the text was to go.
                EXPECT_EQ(Read(errorFile), "svgfilter: /dev/stdin: cannot read the pipe: no temporary file to keep "
                                           "its text in can be made in $TMPDIR (" +
                                               c.folder + "): " + c.cause + "\n");
                EXPECT_EQ(::access((root_ + "/o.svg").c_str(), F_OK), -1);
            } else {
                EXPECT_EQ(WEXITSTATUS(status), 0) << Read(errorFile);
                EXPECT_EQ(Read(errorFile), "");
                EXPECT_EQ(Read(root_ + "/o.svg"), Read(root_ + "/expected.svg"));
            }
            ::unlink((root_ + "/o.svg").c_str());
        }
    }
    EXPECT_EQ(Entries(root_ + "/read-only"), std::vector<std::string>{});
}

}  // namespace
}  // namespace tool_test
