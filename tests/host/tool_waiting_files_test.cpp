// Files whose reads wait (as /proc/kmsg's wait for the kernel's next
// message) are never waited on: named as a picture, a style sheet, a used
// document, a dictionary, the settings, a bitmap's image, the import's
// document or the export's description, each is refused at once and told
// with its cause.
// The test library preloaded into the tool makes the named files so; a
// blocking read of one ends the tool with status 86 ("waiting_reads: ...").
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "tool_command_line.h"

namespace tool_test {
namespace {

#ifdef SVGFILTER_WAITING_READS

constexpr char kWaits[] = "reading it would wait for data that may never come";

class WaitingFiles : public ToolCommandLine {
  protected:
    // The environment that makes `file` a file whose reads wait. A
    // sanitized tool's runtime is not the first library loaded then.
    std::string Waiting(const std::string& file) const {
        return "LD_PRELOAD=" + Quote(SVGFILTER_WAITING_READS) + " SVGFILTER_TEST_WAITING_FILES=" + Quote(file) +
               " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" ";
    }
};

const char kSvgHead[] =
    "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='100' height='100'>";

// The import goes on without the file, telling it by its name.
TEST_F(WaitingFiles, TheImportToldOfAFileItWouldWaitOnGoesOn) {
    // Empty, as the kernel's files say they are.
    const std::string waits = Write("waits", "");
    const std::string description = root_ + "/o.json";
    const struct {
        std::string name;
        std::string link;  // the waiting file's name in the document
        std::string document;
        std::string told;  // after "svgfilter: DOCUMENT: "
    } cases[] = {
        {"sheet", "waits.css", std::string("<?xml-stylesheet href='waits.css'?>") + kSvgHead + "<rect width='5' height='5'/></svg>",
         root_ + "/waits.css was not read: " + kWaits},
        {"used document", "waits.svg", std::string(kSvgHead) + "<rect width='5' height='5'/><use xlink:href='waits.svg#a'/></svg>",
         root_ + "/waits.svg was not read: " + kWaits},
        {"picture", "waits.png", std::string(kSvgHead) + "<rect width='5' height='5'/><image width='5' height='5' xlink:href='waits.png'/></svg>",
         "the picture " + root_ + "/waits.png is skipped: " + kWaits},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string named = root_ + "/" + c.link;
        ASSERT_EQ(::link(waits.c_str(), named.c_str()), 0);
        const std::string svg = Write("d.svg", c.document);
        std::string errors;
        EXPECT_EQ(Tool("import " + Quote(svg) + " " + Quote(description), &errors, Waiting(waits)), 0) << errors;
        EXPECT_EQ(errors, "svgfilter: " + svg + ": " + c.told + "\n");
        EXPECT_NE(Read(description).find("\"kind\": \"rectangle\""), std::string::npos);
        ::unlink(named.c_str());
    }
}

// The files the tool itself is given fail the command, or are told and
// left (the settings), at once.
TEST_F(WaitingFiles, AFileTheToolIsGivenThatWouldWaitIsRefused) {
    const std::string waits = Write("waits", "");
    const std::string empty = Write("e.json", Description(""));
    const struct {
        std::string name;
        std::string command;
        std::string environment;  // before the waiting file's
        int status;
        std::string told;
    } cases[] = {
        {"document", "import " + Quote(waits) + " " + Quote(root_ + "/o.json"), "", 1,
         "svgfilter: " + waits + ": " + kWaits + "\n"},
        {"description", "export " + Quote(waits) + " " + Quote(root_ + "/o.svg"), "", 1,
         "svgfilter: " + waits + ": cannot read the file: " + kWaits + "\n"},
        {"settings", "export " + Quote(empty) + " " + Quote(root_ + "/o.svg"), "SVGFILTER_SETTINGS=" + Quote(waits) + " ",
         0, "svgfilter: " + waits + ": the settings were not read: " + kWaits + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string errors;
        EXPECT_EQ(Tool(c.command, &errors, c.environment + Waiting(waits)), c.status) << errors;
        EXPECT_EQ(errors, c.told);
        ::unlink((root_ + "/o.svg").c_str());
    }
}

// A dictionary the import reads that would wait fails it, named.
TEST_F(WaitingFiles, ADictionaryThatWouldWaitFailsTheImport) {
    const std::string folder = root_ + "/dics";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(std::system(("cp " + Quote(SVGFILTER_DICTIONARY_DIR) + "* " + Quote(folder)).c_str()), 0);
    const std::string svg = Write("s.svg", std::string(kSvgHead) + "<rect width='5' height='5'/></svg>");
    std::string errors;
    EXPECT_EQ(Tool("import " + Quote(svg) + " " + Quote(root_ + "/o.json") + " --dictionaries " + Quote(folder),
                   &errors, Waiting(folder + "/CSS.dic")),
              1);
    EXPECT_EQ(errors, "svgfilter: " + folder + "/CSS.dic: " + kWaits + "\n");
}

// A bitmap's image that would wait fails the export, named with the place.
TEST_F(WaitingFiles, ABitmapImageThatWouldWaitFailsTheExport) {
    if (HostSkipsBitmaps()) GTEST_SKIP() << "this build's host skips bitmaps";
    const std::string image = Write("waits.png", "");
    const std::string description = Write("d.json", Description(Bitmap(image)));
    std::string errors;
    EXPECT_EQ(Tool("export " + Quote(description) + " " + Quote(root_ + "/o.svg"), &errors, Waiting(image)), 1);
    EXPECT_EQ(errors, "svgfilter: " + description + ":/layers/0/objects/0: cannot open the image " + image + ": " +
                          kWaits + "\n");
    EXPECT_EQ(::access((root_ + "/o.svg").c_str(), F_OK), -1);
}

#else

TEST(WaitingFiles, NeedAPreloadedLibrary) {
    GTEST_SKIP() << "the emulated lane preloads no library into the tool";
}

#endif

}  // namespace
}  // namespace tool_test
