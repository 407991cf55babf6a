// A document's name may hold any byte a file name may: the references to
// its style sheet and images still find them, and an import of it finds
// what an import of the same drawing under a plain name finds.
#include "tool_command_line.h"

namespace tool_test {
namespace {

using FileNames = ToolCommandLine;

TEST_F(FileNames, TheReferencesOfAnOddlyNamedExportFindItsFiles) {
    if (HostSkipsBitmaps()) GTEST_SKIP() << "this build's host skips bitmaps";
    const std::string r = root_;
    const std::string drawing = Write(
        "d.json", Description(R"({"kind": "rectangle", "x": 0, "y": 0, "width": 0.5, "height": 0.5,
 "fill": {"kind": "uniform", "colour": "#12AB34"}}, )" +
                              Bitmap(SVGFILTER_SOURCE_DIR "/examples/sample-landscape.png")));
    std::string errors;
    ASSERT_EQ(Tool("export " + drawing + " " + r + "/plain.svg --css external --png", &errors), 0) << errors;
    ASSERT_EQ(Tool("import " + r + "/plain.svg " + r + "/plain.json", &errors), 0) << errors;
    const std::string plain = Read(r + "/plain.json");
    const struct {
        std::string name, inDescription;
    } names[] = {{"my #1 100%", "my #1 100%"}, {"caf\xc3\xa9", "caf\xc3\xa9"}, {"c:d", "c:d"}, {"new\nline", "new\\nline"}};
    for (const auto& [name, inDescription] : names) {
        SCOPED_TRACE(name);
        const std::string svg = r + "/" + name + ".svg";
        ASSERT_EQ(Tool("export " + drawing + " " + Quote(svg) + " --css external --png", &errors), 0) << errors;
        const std::string document = Read(svg);
        EXPECT_EQ(document.find(name), std::string::npos) << document;
        ASSERT_EQ(Tool("import " + Quote(svg) + " " + r + "/again.json", &errors), 0) << errors;
        EXPECT_EQ(errors, "");
        // The description names the same pictures under their own names.
        std::string again = Read(r + "/again.json");
        const std::string image = inDescription + "_Images/" + inDescription + "_ImgID";
        for (size_t at; (at = again.find(image)) != std::string::npos;)
            again.replace(at, image.size(), "plain_Images/plain_ImgID");
        EXPECT_EQ(again, plain);
    }
}

// A name that starts with a dash is a path after "--".
TEST_F(FileNames, PathsAfterTwoDashesMayStartWithADash) {
    const std::string drawing = Write("-d.json", Description(""));
    const std::string svg = Write("-s.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>");
    std::string errors;
    const std::string cd = "cd " + Quote(root_) + " && ";
    EXPECT_EQ(Tool("export -- -d.json --out.svg --css style", &errors, cd), 0) << errors;
    EXPECT_EQ(Tool("import -- -s.svg -out.json", &errors, cd), 0) << errors;
    EXPECT_NE(Read(root_ + "/--out.svg").find("<svg"), std::string::npos);
    EXPECT_NE(Read(root_ + "/-out.json").find("svgfilter-drawing"), std::string::npos);
    // Without them, a dash starts a flag.
    EXPECT_EQ(Tool("import -s.svg -out.json", &errors, cd), 2);
}

// The longest name a file may have is written through a twin whose name
// is cut to fit.
TEST_F(FileNames, TheLongestNameIsWritten) {
    const std::string drawing = Write("d.json", Description(""));
    const std::string name = root_ + "/" + std::string(251, 'n') + ".svg";
    std::string errors;
    EXPECT_EQ(Tool("export " + drawing + " " + name, &errors), 0) << errors;
    EXPECT_NE(Read(name).find("<svg"), std::string::npos);
    EXPECT_EQ(Tool("export " + drawing + " " + name, &errors), 0) << errors;
    EXPECT_EQ(Entries(root_).size(), 3u);
}

}  // namespace
}  // namespace tool_test
