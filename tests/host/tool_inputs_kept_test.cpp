// An output that names an input (the same file, through links too) is
// refused before anything is written, and the input stays as it was.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "tool_command_line.h"

namespace tool_test {
namespace {

using InputsKept = ToolCommandLine;

// A run of the tool and the one line it fails with.
struct Refusal {
    std::string arguments;
    std::string message;
};

TEST_F(InputsKept, AnOutputThatIsAnInputIsRefused) {
    const std::string r = root_;
    const std::string drawing = Write("d.json", Description(""));
    const std::string sheet = Write("out.css", Description(""));
    const std::string svg = Write("s.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>");
    ASSERT_EQ(::symlink(drawing.c_str(), (r + "/soft.json").c_str()), 0);
    ASSERT_EQ(::link(drawing.c_str(), (r + "/hard.json").c_str()), 0);
    ASSERT_EQ(::symlink(svg.c_str(), (r + "/soft.json.svg").c_str()), 0);
    const Refusal cases[] = {
        {"export " + drawing + " " + drawing,
         "svgfilter: " + drawing + ": it would replace the description " + drawing + "; give the output another name\n"},
        {"export " + drawing + " " + r + "/soft.json",
         "svgfilter: " + r + "/soft.json: it would replace the description " + drawing +
             "; give the output another name\n"},
        {"export " + drawing + " " + r + "/hard.json",
         "svgfilter: " + r + "/hard.json: it would replace the description " + drawing +
             "; give the output another name\n"},
        // The style sheet out.css of out.svg would be written over the description.
        {"export " + sheet + " " + r + "/out.svg --css external",
         "svgfilter: " + sheet + ": it would replace the description " + sheet + "; give the output another name\n"},
        {"import " + svg + " " + svg,
         "svgfilter: " + svg + ": it would replace the document " + svg + "; give the output another name\n"},
        {"import " + svg + " " + r + "/soft.json.svg",
         "svgfilter: " + r + "/soft.json.svg: it would replace the document " + svg +
             "; give the output another name\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::string errors;
        EXPECT_EQ(Tool(c.arguments, &errors), 1);
        EXPECT_EQ(errors, c.message);
        EXPECT_EQ(Read(drawing), Description(""));
        EXPECT_EQ(Read(sheet), Description(""));
        EXPECT_EQ(Read(svg), "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>");
        EXPECT_EQ(::access((r + "/out.svg").c_str(), F_OK), -1);
    }
    // With the rules inside the document, out.css is no output.
    EXPECT_EQ(Tool("export " + sheet + " " + r + "/out.svg"), 0);
}

// An image of an earlier export, named in the description (as an import of
// that export names it), would be replaced by the image the export writes
// under the same name.
TEST_F(InputsKept, ABitmapAmongTheImagesTheExportWritesIsRefused) {
    if (HostSkipsBitmaps()) GTEST_SKIP() << "this build's host skips bitmaps";
    const std::string r = root_;
    ASSERT_EQ(::mkdir((r + "/out_Images").c_str(), 0755), 0);
    const std::string image = r + "/out_Images/out_ImgID1.png";
    const std::string earlier = Read(SVGFILTER_SOURCE_DIR "/examples/sample-landscape.png");
    ASSERT_FALSE(earlier.empty());
    Write("out_Images/out_ImgID1.png", earlier);
    const std::string drawing = Write("d.json", Description(Bitmap("out_Images/out_ImgID1.png")));
    std::string errors;
    EXPECT_EQ(Tool("export " + drawing + " " + r + "/out.svg --png", &errors), 1);
    EXPECT_EQ(errors, "svgfilter: " + drawing + ":/layers/0/objects/0: cannot open the image " + image +
                          ": the export writes an image file of its own under that name; give the output "
                          "another name\n");
    EXPECT_EQ(Read(image), earlier);
    EXPECT_EQ(::access((r + "/out.svg").c_str(), F_OK), -1);
    // Under another name the same description exports.
    EXPECT_EQ(Tool("export " + drawing + " " + r + "/again.svg --png", &errors), 0) << errors;
}

// The images an export writes take the extension of its bitmap type: an
// import of an earlier JPEG export names its images, which a PNG export
// under the same name never touches, so it may read them.
TEST_F(InputsKept, AnImageOfAnotherBitmapTypeIsNoOutput) {
    if (HostSkipsBitmaps()) GTEST_SKIP() << "this build's host skips bitmaps";
    const std::string r = root_;
    const std::string first = Write("d.json", Description(Bitmap(SVGFILTER_SOURCE_DIR "/examples/sample-landscape.png")));
    std::string errors;
    ASSERT_EQ(Tool("export " + first + " " + r + "/a.svg", &errors), 0) << errors;
    ASSERT_EQ(Tool("import " + r + "/a.svg " + r + "/a.json", &errors), 0) << errors;
    const std::string jpeg = r + "/a_Images/a_ImgID1.jpg";
    const std::string earlier = Read(jpeg);
    ASSERT_FALSE(earlier.empty());
    const struct {
        const char* flags;
        int status;
    } cases[] = {{"--png", 0}, {"--gif", 0}, {"--jpeg", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(Tool("export " + r + "/a.json " + r + "/a.svg " + c.flags, &errors), c.status) << errors;
        if (c.status != 0) {
            EXPECT_NE(errors.find("cannot open the image " + jpeg + ": the export writes an image file of its "
                                  "own under that name"),
                      std::string::npos)
                << errors;
        }
        EXPECT_EQ(Read(jpeg), earlier);
    }
    EXPECT_EQ(Entries(r + "/a_Images"), (std::vector<std::string>{"a_ImgID1.gif", "a_ImgID1.jpg", "a_ImgID1.png"}));
}

// A picture the drawing shows is no output either: not the document, not
// its style sheet, not the description an import writes.
TEST_F(InputsKept, APictureThatAnOutputWouldReplaceIsRefused) {
    if (HostSkipsBitmaps()) GTEST_SKIP() << "this build's host skips bitmaps";
    const std::string r = root_;
    const std::string png = Read(SVGFILTER_SOURCE_DIR "/examples/sample-landscape.png");
    Write("pic.png", png);
    Write("pic.css", png);
    const std::string shown = Write("png.json", Description(Bitmap("pic.png")));
    const std::string sheet = Write("css.json", Description(Bitmap("pic.css")));
    const std::string svg = Write("s.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                                           "<image width='5' height='5' href='pic.png'/></svg>");
    const Refusal cases[] = {
        {"export " + shown + " " + r + "/pic.png",
         "svgfilter: " + shown + ":/layers/0/objects/0: cannot open the image " + r +
             "/pic.png: the export would replace it with its document; give the output another name\n"},
        {"export " + sheet + " " + r + "/pic.svg --css external",
         "svgfilter: " + sheet + ":/layers/0/objects/0: cannot open the image " + r +
             "/pic.css: the export would replace it with its style sheet; give the output another name\n"},
        {"import " + svg + " " + r + "/pic.png",
         "svgfilter: " + r + "/pic.png: it would replace the picture " + r +
             "/pic.png that the document shows; give the output another name\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::string errors;
        EXPECT_EQ(Tool(c.arguments, &errors), 1);
        EXPECT_EQ(errors, c.message);
        EXPECT_EQ(Read(r + "/pic.png"), png);
        EXPECT_EQ(Read(r + "/pic.css"), png);
        EXPECT_EQ(::access((r + "/pic.svg").c_str(), F_OK), -1);
    }
}

// Nor is any other file the import reads: a linked style sheet, a document
// a `use` names, an external DTD, a dictionary. Each is refused before the
// import writes anything, and stays as it was.
TEST_F(InputsKept, AFileTheImportReadsIsNoOutput) {
    const std::string r = root_;
    Write("ok.css", ".a{fill:red}");
    Write("parts.svg", "<svg xmlns='http://www.w3.org/2000/svg'><rect id='w' width='5' height='5'/></svg>");
    Write("x.dtd", "<!ELEMENT svg ANY>\n<!ATTLIST svg xmlns CDATA #IMPLIED width CDATA #IMPLIED"
                   " height CDATA #IMPLIED>\n");
    const std::string linking = Write("s.svg",
                                      "<?xml-stylesheet href='ok.css' type='text/css'?>\n"
                                      "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'"
                                      " width='10' height='10'><use class='a' xlink:href='parts.svg#w'/></svg>");
    const std::string typed = Write("t.svg", "<!DOCTYPE doc SYSTEM 'x.dtd'>\n"
                                             "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>");
    ASSERT_EQ(std::system(("cp -r " + Quote(SVGFILTER_DICTIONARY_DIR) + " " + Quote(r + "/dics")).c_str()), 0);
    const std::vector<std::string> inputs = {"ok.css", "parts.svg", "x.dtd", "dics/CSS.dic"};
    std::vector<std::string> before;
    for (const std::string& name : inputs) before.push_back(Read(r + "/" + name));
    const std::vector<std::string> files = Entries(r);
    const struct {
        std::string document, output;
    } cases[] = {{linking, "ok.css"}, {linking, "parts.svg"}, {typed, "x.dtd"}, {linking, "dics/CSS.dic"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        std::string errors;
        EXPECT_EQ(Tool("import " + c.document + " " + c.output + " --dictionaries dics", &errors, "cd " + Quote(r) + " && "),
                  1);
        EXPECT_EQ(errors.find("svgfilter: " + c.output + ": it would replace "), 0u) << errors;
        EXPECT_NE(errors.find(c.output + ", which the import reads; give the output another name\n"), std::string::npos)
            << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        for (size_t i = 0; i < inputs.size(); ++i) EXPECT_EQ(Read(r + "/" + inputs[i]), before[i]);
        EXPECT_EQ(Entries(r), files);
        EXPECT_EQ(Entries(r + "/dics"), std::vector<std::string>{"CSS.dic"});
    }
    // Read as they are, the documents import.
    EXPECT_EQ(Tool("import " + linking + " " + r + "/s.json --dictionaries " + r + "/dics"), 0);
    EXPECT_EQ(Tool("import " + typed + " " + r + "/t.json --dictionaries " + r + "/dics"), 0);
}

}  // namespace
}  // namespace tool_test
