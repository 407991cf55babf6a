// The commands read their arguments by one rule: before "--" an argument
// that starts with "-" is a flag, after it a path; a flag that takes a
// value says so when it has none.
#include <sys/stat.h>
#include <unistd.h>

#include "tool_command_line.h"

namespace tool_test {
namespace {

using Arguments = ToolCommandLine;

TEST_F(Arguments, APathThatStartsWithADashFollowsTheDoubleDash) {
    Write("-a.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='5' height='5'/></svg>");
    Write("-a.json", Description(""));
    const std::string in = "cd " + Quote(root_) + " && ";
    const char kHint[] = "; a path that starts with \"-\" follows \"--\"";
    const struct {
        std::string arguments;
        int status;
        std::string errors;
    } cases[] = {
        {"import -a.svg o.json", 2,
         "svgfilter import: unknown flag -a.svg" + std::string(kHint) + " (see svgfilter import --help)\n"},
        {"parse -a.svg", 2, "svgfilter parse: unknown flag -a.svg" + std::string(kHint) + " (see svgfilter parse --help)\n"},
        {"export -a.json o.svg", 2,
         "svgfilter export: expected [--] DRAWING.json OUT.svg [FLAGS]" + std::string(kHint) + " (see svgfilter --help)\n"},
        {"import --dictionaries", 2, "svgfilter import: --dictionaries takes a folder (see svgfilter import --help)\n"},
        {"parse a.svg --dictionaries", 2, "svgfilter parse: --dictionaries takes a folder (see svgfilter parse --help)\n"},
        {"import -- -a.svg -o.json", 0, ""},
        {"parse -- -a.svg", 0, ""},
        {"parse --html --dictionaries " + Quote(root_) + " -- -a.svg", 1,
         "svgfilter: -a.svg: cannot parse it as HTML without the dictionary " + root_ +
             "/html.dic: no such file or directory\n"},
        {"export -- -a.json -o.svg --png", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::string errors;
        EXPECT_EQ(Tool(c.arguments, &errors, in), c.status);
        EXPECT_EQ(errors, c.errors);
    }
    EXPECT_EQ(::access((root_ + "/-o.json").c_str(), F_OK), 0);
    EXPECT_EQ(::access((root_ + "/-o.svg").c_str(), F_OK), 0);
    EXPECT_EQ(::access((root_ + "/o.json").c_str(), F_OK), -1);
    EXPECT_EQ(::access((root_ + "/o.svg").c_str(), F_OK), -1);
}

// Without its dictionary HTML parses as a flat list of invalid elements:
// the command fails and names the dictionary it lacks, whichever way the
// folder was named.
TEST_F(Arguments, HtmlWithoutItsDictionaryFails) {
    const std::string page = Write("page.html", "<html><body><p>hi</body></html>");
    const std::string tool = std::string(SVGFILTER_TOOL_LAUNCHER) + Quote(SVGFILTER_TOOL);
    const std::string errorFile = root_ + "/errors.txt";
    const std::string output = root_ + "/tree.txt";
    const int status = std::system(("SVGFILTER_DICTIONARIES=" + Quote(root_) + " " + tool + " parse " + Quote(page) +
                                    " --html >" + Quote(output) + " 2>" + Quote(errorFile))
                                       .c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(Read(errorFile), "svgfilter: " + page + ": cannot parse it as HTML without the dictionary " + root_ +
                                   "/html.dic: no such file or directory\n");
    EXPECT_EQ(Read(output), "");
}

// Standard output is the result of parse, options and the help: one that
// cannot be written is a failure that names its cause.
TEST_F(Arguments, StandardOutputThatCannotBeWrittenFailsTheCommand) {
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
    const std::string svg = Write("s.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>");
    // A tree longer than the output's buffer fails in the middle of the
    // command, not at its end: the cause is that write's.
    std::string rects;
    for (int i = 0; i < 2000; ++i) rects += "<rect width='" + std::to_string(i) + "' height='5'/>";
    const std::string big = Write("big.svg", "<svg xmlns='http://www.w3.org/2000/svg'>" + rects + "</svg>");
    const std::string errorFile = root_ + "/errors.txt";
    for (const std::string& arguments : {"parse " + Quote(svg), "parse " + Quote(big), std::string("options"),
                                        std::string("options --no-ui"), std::string("--help"),
                                        std::string("parse --help")}) {
        SCOPED_TRACE(arguments);
        const int status = std::system((Command(arguments) + " >/dev/full 2>" + Quote(errorFile)).c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_EQ(Read(errorFile), "svgfilter: standard output: cannot write it: no space left on the device\n");
    }
    // A command that wrote nothing there fails only for its own reasons.
    const int status = std::system((Command("options --precision 3") + " >/dev/full 2>" + Quote(errorFile)).c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(Read(errorFile), "svgfilter options: --precision takes 1000, 2540, 10000, 25400, 100000 or 254000\n");
}

}  // namespace
}  // namespace tool_test
