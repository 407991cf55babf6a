// A file that cannot be written fails the command with its cause and leaves
// nothing behind: a file grown to the size limit (ulimit -f), which the
// module's own files take for a full disk, and a folder whose name is too
// long for the system.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "tool_command_line.h"

namespace tool_test {
namespace {

using WriteFailures = ToolCommandLine;

TEST_F(WriteFailures, AFileGrownToTheSizeLimitIsAWriteErrorThatLeavesNothing) {
    ASSERT_EQ(::mkdir((root_ + "/out").c_str(), 0755), 0);
    const std::string drawing = Write("d.json", Description(RectangleObjects(5000)));
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>";
    for (int i = 0; i < 5000; ++i) svg += "<rect x='" + std::to_string(i % 90) + "' width='5' height='5'/>";
    const std::string document = Write("s.svg", svg + "</svg>");
    // 64 blocks: the inputs are read whole, the outputs outgrow it.
    const std::string limit = "ulimit -f 64; ";
    const struct {
        std::string arguments;
        std::string cause;
    } cases[] = {
        // The module's failure names the file it could not write.
        {"export " + Quote(drawing) + " " + Quote(root_ + "/out/o.svg"),
         ": " + root_ + "/out/o.svg: cannot write it: file too large\n"},
        {"import " + Quote(document) + " " + Quote(root_ + "/out/o.json"), "file too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::string errors;
        EXPECT_EQ(Tool(c.arguments, &errors, limit), 1);
        EXPECT_EQ(errors.find("svgfilter: "), 0u) << errors;
        EXPECT_NE(errors.find(c.cause), std::string::npos) << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_TRUE(Entries(root_ + "/out").empty()) << Entries(root_ + "/out").front();
        EXPECT_TRUE(Entries(temp_).empty()) << Entries(temp_).front();
    }
}

// The images' folder is named after the document with "_Images": a name
// the system takes for the document may be too long for its folder.
TEST_F(WriteFailures, AnImagesFolderNameTooLongIsNamedWithItsCause) {
    if (HostSkipsBitmaps()) GTEST_SKIP() << "this build's host skips bitmaps";
    const std::string drawing =
        Write("d.json", Description(Bitmap(SVGFILTER_SOURCE_DIR "/examples/sample-landscape.png")));
    const std::string stem = root_ + "/" + std::string(250, 'n');
    std::string errors;
    EXPECT_EQ(Tool("export " + Quote(drawing) + " " + Quote(stem + ".svg"), &errors), 1);
    EXPECT_EQ(errors, "svgfilter: " + drawing + ":/layers/0/objects/0: the filter failed to draw the bitmap: " + stem +
                          "_Images: cannot make the folder: file name too long\n");
    EXPECT_EQ(Entries(root_), (std::vector<std::string>{"d.json", "tmp"}));
}

// Where the images go cannot take them: the message names the image file or
// the folder that failed, not the document or the picture shown, with what
// is wrong there (a folder under an earlier image's name is told as one),
// and what stood there stays as it was.
TEST_F(WriteFailures, AnImageFileOrFolderThatCannotBeMadeIsNamedWithItsCause) {
    if (HostSkipsBitmaps()) GTEST_SKIP() << "this build's host skips bitmaps";
    const std::string drawing =
        Write("d.json", Description(Bitmap(SVGFILTER_SOURCE_DIR "/examples/sample-landscape.png")));
    const std::string out = root_ + "/o";
    const struct {
        const char* what;
        std::string made;  // what stands there before the export
        bool folder;       // a folder with a user's file in it, else a read-only file
        std::string failure;
    } cases[] = {
        {"an earlier export's image that is read-only", out + "_Images/o_ImgID1.png", false,
         out + "_Images/o_ImgID1.png: cannot write it: permission denied"},
        {"a folder under an earlier export's image name", out + "_Images/o_ImgID1.png", true,
         out + "_Images/o_ImgID1.png: it is a folder; only a regular file is replaced"},
        {"a file where the images folder goes", out + "_Images", false,
         out + "_Images: cannot make the folder: file exists"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.made != out + "_Images") {
            ASSERT_EQ(::mkdir((out + "_Images").c_str(), 0755), 0);
        }
        const std::string file = c.folder ? c.made + "/kept" : c.made;
        if (c.folder) {
            ASSERT_EQ(::mkdir(c.made.c_str(), 0755), 0);
        }
        std::ofstream(file) << "a user's file";
        if (!c.folder) {
            ASSERT_EQ(::chmod(c.made.c_str(), 0444), 0);
        }
        std::string errors;
        EXPECT_EQ(Tool("export " + Quote(drawing) + " " + Quote(out + ".svg") + " --png", &errors), 1);
        EXPECT_EQ(errors,
                  "svgfilter: " + drawing + ":/layers/0/objects/0: the filter failed to draw the bitmap: " + c.failure +
                      "\n");
        EXPECT_EQ(Read(file), "a user's file");
        EXPECT_EQ(::access((out + ".svg").c_str(), F_OK), -1);
        std::system(("rm -rf " + Quote(out + "_Images")).c_str());
    }
}

}  // namespace
}  // namespace tool_test
