// The import's output is checked before the import runs, as the export's
// is: one that cannot be made is told at once, named with its cause, and
// not after the whole document was imported.
#include <sys/stat.h>
#include <unistd.h>

#include "tool_command_line.h"

namespace tool_test {
namespace {

using ImportOutputs = ToolCommandLine;

TEST_F(ImportOutputs, AnOutputThatCannotBeMadeIsToldBeforeTheImport) {
    // A document the import would refuse: a message about it would mean
    // the output was checked only after the import.
    const std::string html = Write("page.svg", "<html xmlns='http://www.w3.org/1999/xhtml'/>");
    Write("file", "");
    ASSERT_EQ(::mkdir((root_ + "/locked").c_str(), 0555), 0);
    const std::string longName(300, 'n');
    struct Case {
        std::string output;
        std::string cause;
    };
    std::vector<Case> cases = {
        {root_ + "/missing/o.json", "no such file or directory"},
        {root_ + "/file/o.json", "not a directory"},
        {root_ + "/" + longName + ".json", "file name too long"},
    };
    // The superuser may write into a folder without write permission.
    if (::geteuid() != 0) cases.push_back({root_ + "/locked/o.json", "permission denied"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        std::string errors;
        EXPECT_EQ(Tool("import " + Quote(html) + " " + Quote(c.output), &errors), 1);
        EXPECT_EQ(errors, "svgfilter: " + c.output + ": cannot create a file beside it: " + c.cause + "\n");
    }
    // With a good output the document is what fails.
    std::string errors;
    EXPECT_EQ(Tool("import " + Quote(html) + " " + Quote(root_ + "/o.json"), &errors), 1);
    EXPECT_EQ(errors.find("svgfilter: " + html + ": "), 0u) << errors;
    EXPECT_TRUE(Entries(temp_).empty()) << Entries(temp_).front();
}

// A TMPDIR that cannot hold the tool's temporary folder is no failure of
// the import: the description is then held in memory as it is made, and
// an embedded picture, which the module unpacks there, is skipped with a
// warning.
TEST_F(ImportOutputs, ATemporaryFolderThatCannotBeWrittenIsDoneWithout) {
    const std::string svg = Write("s.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                                           "<rect width='5' height='5' fill='red'/></svg>");
    Write("a-file", "");
    ASSERT_EQ(Tool("import " + Quote(svg) + " " + Quote(root_ + "/expected.json")), 0);
    for (const std::string& folder : {root_ + "/missing", root_ + "/a-file"}) {
        SCOPED_TRACE(folder);
        const std::string errorFile = root_ + "/errors.txt";
        const int status = std::system(("TMPDIR=" + Quote(folder) + " " + SVGFILTER_TOOL_LAUNCHER +
                                        Quote(SVGFILTER_TOOL) + " import " + Quote(svg) + " " +
                                        Quote(root_ + "/o.json") + " >/dev/null 2>" + Quote(errorFile))
                                           .c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << Read(errorFile);
        EXPECT_EQ(Read(errorFile), "");
        EXPECT_EQ(Read(root_ + "/o.json"), Read(root_ + "/expected.json"));
    }
    const std::string pictured =
        Write("p.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><image width='5' height='5' "
                       "href='data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAF"
                       "BQIAX8jx0gAAAABJRU5ErkJggg=='/></svg>");
    const std::string errorFile = root_ + "/errors.txt";
    const int status = std::system(("TMPDIR=" + Quote(root_ + "/missing") + " " + SVGFILTER_TOOL_LAUNCHER +
                                    Quote(SVGFILTER_TOOL) + " import " + Quote(pictured) + " " +
                                    Quote(root_ + "/p.json") + " >/dev/null 2>" + Quote(errorFile))
                                       .c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Read(errorFile),
              "svgfilter: " + pictured + ": an embedded picture is skipped: its temporary file could not be made\n");
}

}  // namespace
}  // namespace tool_test
