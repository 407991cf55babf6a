// An output that stands there already is replaced as its user would have
// it: through a symbolic link, keeping its mode, never when it is
// read-only; and what fails is named with its cause.
#include <sys/stat.h>
#include <unistd.h>

#include "tool_command_line.h"

namespace tool_test {
namespace {

using OutputsReplaced = ToolCommandLine;

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

bool IsLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// A link given as the output stays a link: the document, and the style
// sheet named after it, go beside its target, which keeps its mode.
TEST_F(OutputsReplaced, ALinkIsWrittenThroughAndTheModeKept) {
    const std::string r = root_;
    const std::string drawing = Write("d.json", Description(""));
    const std::string svg = Write("s.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>");
    ASSERT_EQ(::mkdir((r + "/real").c_str(), 0755), 0);
    for (const char* name : {"real/doc.svg", "real/doc.json"}) {
        Write(name, "earlier");
        ASSERT_EQ(::chmod((r + "/" + name).c_str(), 0600), 0);
    }
    ASSERT_EQ(::symlink("real/doc.svg", (r + "/link.svg").c_str()), 0);
    // The style sheet named after the target may be a link of its own.
    ASSERT_EQ(::symlink("sheet.css", (r + "/real/doc.css").c_str()), 0);
    ASSERT_EQ(::symlink("real/doc.json", (r + "/link.json").c_str()), 0);
    std::string errors;
    ASSERT_EQ(Tool("export " + drawing + " " + r + "/link.svg --css external", &errors), 0) << errors;
    ASSERT_EQ(Tool("import " + svg + " " + r + "/link.json", &errors), 0) << errors;
    for (const char* name : {"/link.svg", "/link.json"}) EXPECT_TRUE(IsLink(r + name)) << name;
    EXPECT_NE(Read(r + "/real/doc.svg").find("<svg"), std::string::npos);
    EXPECT_NE(Read(r + "/real/doc.svg").find("href=\"doc.css\""), std::string::npos);
    EXPECT_NE(Read(r + "/real/doc.json").find("svgfilter-drawing"), std::string::npos);
    EXPECT_EQ(ModeOf(r + "/real/doc.svg"), 0600u);
    EXPECT_EQ(ModeOf(r + "/real/doc.json"), 0600u);
    EXPECT_TRUE(IsLink(r + "/real/doc.css"));
    EXPECT_EQ(Entries(r + "/real"), (std::vector<std::string>{"doc.css", "doc.json", "doc.svg", "sheet.css"}));

    // Links that go round name no file.
    ASSERT_EQ(::symlink("round2.svg", (r + "/round1.svg").c_str()), 0);
    ASSERT_EQ(::symlink("round1.svg", (r + "/round2.svg").c_str()), 0);
    EXPECT_EQ(Tool("export " + drawing + " " + r + "/round1.svg", &errors), 1);
    EXPECT_EQ(errors, "svgfilter: " + r + "/round1.svg: cannot write it: too many levels of symbolic links\n");
    EXPECT_TRUE(IsLink(r + "/round1.svg"));
}

// A read-only file is kept, even when whoever runs the tool could write it.
TEST_F(OutputsReplaced, AReadOnlyOutputIsRefusedAndKept) {
    const std::string r = root_;
    const std::string drawing = Write("d.json", Description(""));
    const std::string svg = Write("s.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>");
    for (const char* name : {"kept.svg", "sheet.css", "kept.json"}) {
        Write(name, "earlier");
        ASSERT_EQ(::chmod((r + "/" + name).c_str(), 0444), 0);
    }
    const struct {
        std::string arguments;
        std::string file;
    } cases[] = {
        {"export " + drawing + " " + r + "/kept.svg", r + "/kept.svg"},
        {"export " + drawing + " " + r + "/sheet.svg --css external", r + "/sheet.css"},
        {"import " + svg + " " + r + "/kept.json", r + "/kept.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::string errors;
        EXPECT_EQ(Tool(c.arguments, &errors), 1);
        EXPECT_EQ(errors, "svgfilter: " + c.file + ": it is read-only; only a file that may be written is replaced\n");
    }
    EXPECT_EQ(Entries(r), (std::vector<std::string>{"d.json", "kept.json", "kept.svg", "s.svg", "sheet.css", "tmp"}));
    for (const char* name : {"kept.svg", "sheet.css", "kept.json"}) EXPECT_EQ(Read(r + "/" + name), "earlier");
}

// An image file that cannot be written (here: over the file size limit,
// which fails a write as a full disk does) is named with its cause.
TEST_F(OutputsReplaced, AnImageThatCannotBeWrittenIsNamedWithItsCause) {
    if (HostSkipsBitmaps()) GTEST_SKIP() << "this build's host skips bitmaps";
    const std::string r = root_;
    // Ten inches at 72 dots per inch: a picture file of some 30 kilobytes.
    const std::string drawing =
        Write("d.json", R"({"format": "svgfilter-drawing", "version": 1, "unit": "in",
 "page": {"width": 10, "height": 10}, "layers": [{"name": "L", "objects": [{"kind": "bitmap",
 "image": ")" SVGFILTER_SOURCE_DIR R"(/examples/sample-landscape.png", "x": 0, "y": 0, "width": 10, "height": 10}]}]})");
    std::string errors;
    EXPECT_EQ(Tool("export " + drawing + " " + r + "/out.svg --png", &errors, "ulimit -f 8; trap '' XFSZ; "), 1);
    EXPECT_EQ(errors, "svgfilter: " + drawing + ":/layers/0/objects/0: the filter failed to draw the bitmap: " + r +
                          "/out_Images/out_ImgID1.png: cannot write it: file too large\n");
    EXPECT_EQ(Entries(r), (std::vector<std::string>{"d.json", "tmp"}));
}

// A full disk under the import's temporary file (here: the file size
// limit) is named, and the earlier description stays as it was.
TEST_F(OutputsReplaced, AnImportOnAFullDiskNamesTheCauseAndKeepsTheEarlierDescription) {
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'><g fill='red'>";
    for (int i = 0; i < 3000; ++i) svg += "<rect x='" + std::to_string(i % 90) + "' width='5' height='5'/>";
    const std::string document = Write("many.svg", svg + "</g></svg>");
    const std::string earlier = Write("many.json", Description(""));
    std::string errors;
    EXPECT_EQ(Tool("import " + document + " " + earlier, &errors, "ulimit -f 32; trap '' XFSZ; "), 1);
    EXPECT_EQ(errors, "svgfilter: " + earlier +
                          ": cannot write it: the drawing's temporary file could not be written: file too large\n");
    EXPECT_EQ(Read(earlier), Description(""));
    EXPECT_EQ(Entries(root_), (std::vector<std::string>{"many.json", "many.svg", "tmp"}));
    EXPECT_TRUE(Entries(temp_).empty());
}

// The copy of an embedded picture beside the description never replaces a
// picture the document shows; one whose name is not UTF-8 is still named
// in the description, which exports again.
TEST_F(OutputsReplaced, PictureCopiesKeepTheInputsAndTheDescriptionReadable) {
    if (HostSkipsBitmaps()) GTEST_SKIP() << "this build's host skips bitmaps";
    const std::string r = root_;
    const std::string png = Read(SVGFILTER_SOURCE_DIR "/examples/sample-landscape.png");
    const std::string shown = png + "a user's own bytes after the picture";
    Write("out-picture1.png", shown);
    const std::string svg =
        Write("s.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><image width='5' height='5' "
                       "href='" + PngDataUri(png) + "'/><image x='5' width='5' height='5' href='out-picture1.png'/></svg>");
    std::string errors;
    EXPECT_EQ(Tool("import " + svg + " " + r + "/out.json", &errors), 1);
    EXPECT_EQ(errors, "svgfilter: " + r + "/out-picture1.png: it would replace the picture " + r +
                          "/out-picture1.png that the document shows; give the output another name\n");
    EXPECT_EQ(Read(r + "/out-picture1.png"), shown);
    EXPECT_EQ(::access((r + "/out.json").c_str(), F_OK), -1);

    // Nor a folder: it is told before anything is put in place.
    ASSERT_EQ(::mkdir((r + "/taken-picture1.png").c_str(), 0755), 0);
    EXPECT_EQ(Tool("import " + svg + " " + r + "/taken.json", &errors), 1);
    EXPECT_EQ(errors, "svgfilter: " + r + "/taken-picture1.png: it is a folder; only a regular file is replaced\n");
    EXPECT_EQ(::access((r + "/taken.json").c_str(), F_OK), -1);

    const std::string latin1 = r + "/caf\xe9.json";
    ASSERT_EQ(Tool("import " + svg + " " + Quote(latin1), &errors), 0) << errors;
    EXPECT_NE(Read(latin1).find("\"image\": \"caf_-picture1.png\""), std::string::npos) << Read(latin1);
    EXPECT_EQ(Read(r + "/caf_-picture1.png"), png);
    EXPECT_EQ(Tool("export " + Quote(latin1) + " " + r + "/again.svg --png", &errors), 0) << errors;
}

// An import written through a link puts its picture copies beside the
// target; an export of the description through the same link finds them.
TEST_F(OutputsReplaced, ADescriptionWrittenThroughALinkExportsThroughIt) {
    if (HostSkipsBitmaps()) GTEST_SKIP() << "this build's host skips bitmaps";
    const std::string r = root_;
    const std::string png = Read(SVGFILTER_SOURCE_DIR "/examples/sample-landscape.png");
    const std::string svg = Write("s.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><image "
                                           "width='5' height='5' href='" + PngDataUri(png) + "'/></svg>");
    ASSERT_EQ(::mkdir((r + "/real").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("real/doc.json", (r + "/current.json").c_str()), 0);
    std::string errors;
    ASSERT_EQ(Tool("import " + svg + " " + r + "/current.json", &errors), 0) << errors;
    EXPECT_EQ(Read(r + "/real/doc-picture1.png"), png);
    EXPECT_EQ(Tool("export " + r + "/current.json " + r + "/out.svg --png", &errors), 0) << errors;
}

}  // namespace
}  // namespace tool_test
