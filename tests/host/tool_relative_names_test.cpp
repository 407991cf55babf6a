// A document named by a relative path from another working folder: the
// files its style names by URL are looked for in the document's own folder,
// and nothing is written on its behalf there or in the working folder. The
// links a document writes name their files without the blanks around them.
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tool_command_line.h"

namespace tool_test {
namespace {

using RelativeNames = ToolCommandLine;

// What happened in the watched folders, one line an event: "open NAME",
// "write NAME" (a file made, moved in or removed).
std::vector<std::string> Events(int watch, const std::string& folderOf1, const std::string& folderOf2) {
    std::vector<std::string> lines;
    alignas(inotify_event) char events[16384];
    for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;) {
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            const std::string folder = event->wd == 1 ? folderOf1 : folderOf2;
            const std::string name = folder + "/" + (event->len > 0 ? event->name : "");
            lines.push_back(((event->mask & IN_OPEN) ? "open " : "write ") + name);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& l : lines) {
        if (l == line) return true;
    }
    return false;
}

TEST_F(RelativeNames, StyleURLsResolveInTheDocumentsFolderAndNothingIsWrittenBesideIt) {
    // A folder name the URL must escape, a working folder beside it.
    const std::string folder = root_ + "/a doc#%";
    const std::string work = root_ + "/work";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(work.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((root_ + "/out").c_str(), 0755), 0);
    Write("a doc#%/doc.svg",
          "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><style>"
          "rect{cursor:url(c.png),auto} .gone{cursor:url(gone.png),auto}</style>"
          "<rect width='5' height='5'/><rect class='gone' width='5' height='5'/></svg>");
    Write("a doc#%/c.png", "<svg xmlns='http://www.w3.org/2000/svg'/>");

    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    const uint32_t mask = IN_OPEN | IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE;
    ASSERT_EQ(::inotify_add_watch(watch, folder.c_str(), mask), 1);
    ASSERT_EQ(::inotify_add_watch(watch, work.c_str(), mask), 2);
    std::string errors;
    ASSERT_EQ(Tool("import " + Quote("../a doc#%/doc.svg") + " ../out/o.json", &errors, "cd " + Quote(work) + " && "),
              0)
        << errors;
    // The tool has ended: every event it caused is queued.
    const std::vector<std::string> events = Events(watch, folder, work);
    ::close(watch);

    std::string all;
    for (const std::string& line : events) all += line + "\n";
    EXPECT_TRUE(Has(events, "open " + folder + "/c.png")) << all;
    for (const std::string& line : events) EXPECT_EQ(line.rfind("write ", 0), std::string::npos) << line;
    EXPECT_EQ(Entries(folder), (std::vector<std::string>{"c.png", "doc.svg"}));
    EXPECT_TRUE(Entries(work).empty());
    EXPECT_NE(Read(root_ + "/out/o.json").find("\"kind\": \"rectangle\""), std::string::npos);
}

// Blanks and control characters around a link are no part of it (the URL
// standard strips them): a relative sheet, `use`d document and picture
// padded with them are read as for the link without them.
TEST_F(RelativeNames, LinksPaddedWithBlanksNameTheFilesWithout) {
    Write("s.css", "rect{fill:#00ff00}");
    Write("parts.svg", "<svg xmlns='http://www.w3.org/2000/svg'><circle id='w' r='4' cx='5' cy='5'/></svg>");
    Write("pic.png", Read(SVGFILTER_SOURCE_DIR "/examples/sample-landscape.png"));
    const std::string svg = Write("doc.svg",
                                  "<?xml-stylesheet href=' s.css\t' type='text/css'?>\n"
                                  "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                                  "width='10' height='10'><rect width='5' height='5'/>"
                                  "<use xlink:href='  parts.svg#w '/>"
                                  "<image xlink:href=' pic.png\n' width='4' height='4'/></svg>");
    std::string errors;
    ASSERT_EQ(Tool("import " + Quote(svg) + " " + Quote(root_ + "/o.json"), &errors), 0) << errors;
    const std::string description = Read(root_ + "/o.json");
    EXPECT_NE(description.find("#00FF00"), std::string::npos) << description;
    EXPECT_NE(description.find("\"kind\": \"ellipse\""), std::string::npos) << description;
    // A lane whose lists of expected skips lack this reason fails on it.
    if (description.find("\"kind\": \"bitmap\"") == std::string::npos)
        GTEST_SKIP() << "this build's host has no image libraries to draw pictures with";
    EXPECT_EQ(errors, "");
    EXPECT_NE(description.find("\"image\": \"pic.png\""), std::string::npos) << description;
}

}  // namespace
}  // namespace tool_test
