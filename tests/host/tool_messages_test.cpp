// Every message of the tool has one form, "svgfilter: FILE[:PLACE]: message",
// names the file it is about once and gives the cause; a failure is one line,
// exit status 1, and no output.
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "tool_command_line.h"

namespace tool_test {
namespace {

using Messages = ToolCommandLine;

TEST_F(Messages, EachFailureIsOneLineNamingTheFileAndTheCause) {
    const std::string r = root_;
    const std::string empty = Write("e.json", Description(""));
    const std::string svg = Write("s.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>");
    Write("flat.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='0'><rect width='5' height='5'/></svg>");
    ASSERT_EQ(::mkdir((r + "/folder").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo((r + "/pipe").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((r + "/out.css").c_str(), 0600), 0);
    const struct {
        std::string arguments;
        std::string message;
    } cases[] = {
        {"export " + r + "/missing.json " + r + "/o.svg",
         "svgfilter: " + r + "/missing.json: cannot open the file: no such file or directory\n"},
        {"export " + r + "/e.json/d.json " + r + "/o.svg",
         "svgfilter: " + r + "/e.json/d.json: cannot open the file: not a directory\n"},
        {"export " + r + "/folder " + r + "/o.svg", "svgfilter: " + r + "/folder: cannot open the file: it is a folder\n"},
        {"export " + empty + " " + r + "/folder",
         "svgfilter: " + r + "/folder: it is a folder; only a regular file is replaced\n"},
        {"export " + empty + " " + r + "/pipe",
         "svgfilter: " + r + "/pipe: it is not a regular file; only a regular file is replaced\n"},
        // The external style sheet is an output like the document.
        {"export " + empty + " " + r + "/out.svg --css external",
         "svgfilter: " + r + "/out.css: it is not a regular file; only a regular file is replaced\n"},
        {"import " + r + "/missing.svg " + r + "/o.json",
         "svgfilter: " + r + "/missing.svg: cannot open the file: no such file or directory\n"},
        {"import " + r + "/folder " + r + "/o.json", "svgfilter: " + r + "/folder: cannot open the file: it is a folder\n"},
        {"import " + r + "/pipe " + r + "/o.json",
         "svgfilter: " + r + "/pipe: cannot open the file: it is not a regular file\n"},
        // The tool reads local files: a URL names none.
        {"import http://127.0.0.1:9/d.svg " + r + "/o.json",
         "svgfilter: http://127.0.0.1:9/d.svg: cannot open the file: no such file or directory\n"},
        // SVG draws nothing of a root of no height; nor does the import.
        {"import " + r + "/flat.svg " + r + "/o.json",
         "svgfilter: " + r + "/flat.svg: the drawing's root has a width or height of 0, which draws nothing\n"},
        {"import " + svg + " " + r + "/folder",
         "svgfilter: " + r + "/folder: it is a folder; only a regular file is replaced\n"},
        {"parse " + r + "/s.svg/x.svg", "svgfilter: " + r + "/s.svg/x.svg: cannot open the file: not a directory\n"},
        {"parse " + r + "/pipe", "svgfilter: " + r + "/pipe: cannot open the file: it is not a regular file\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::string errors;
        EXPECT_EQ(Tool(c.arguments, &errors), 1);
        EXPECT_EQ(errors, c.message);
        EXPECT_EQ(::access((r + "/o.svg").c_str(), F_OK), -1);
        EXPECT_EQ(::access((r + "/o.json").c_str(), F_OK), -1);
    }
    EXPECT_TRUE(Entries(temp_).empty());
}

// Standard output named by its link (/dev/stdout) on a pipe is a pipe: an
// output refused before the work, named as the user gave it.
TEST_F(Messages, StandardOutputOnAPipeIsNamedAsGiven) {
    const std::string empty = Write("e.json", Description(""));
    const std::string svg = Write("s.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>");
    const std::string status = root_ + "/status.txt", errorFile = root_ + "/errors.txt";
    for (const std::string& arguments : {"import " + Quote(svg) + " /dev/stdout", "export " + Quote(empty) + " /dev/stdout"}) {
        SCOPED_TRACE(arguments);
        ASSERT_EQ(std::system(("(" + Command(arguments) + " 2>" + Quote(errorFile) + "; echo $? >" + Quote(status) +
                               ") | cat >/dev/null")
                                  .c_str()),
                  0);
        EXPECT_EQ(Read(status), "1\n");
        EXPECT_EQ(Read(errorFile), "svgfilter: /dev/stdout: it is not a regular file; only a regular file is replaced\n");
    }
}

// An empty output name is refused before anything is written (an export
// wrote its images folder "_Images" and blamed the description), and an
// empty name shows as '' in the message.
TEST_F(Messages, AnEmptyNameIsShownAndNothingIsWritten) {
    const std::string drawing =
        Write("b.json", Description(Bitmap(SVGFILTER_SOURCE_DIR "/examples/sample-landscape.png")));
    const std::string svg = Write("s.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>");
    const std::vector<std::string> before = Entries(root_);
    const std::string emptyOutput = "svgfilter: '': cannot write it: the name is empty\n";
    const struct {
        std::string arguments;
        std::string message;
    } cases[] = {
        {"export " + Quote(drawing) + " ''", emptyOutput},
        {"export " + Quote(drawing) + " '' --css external", emptyOutput},
        {"import " + Quote(svg) + " ''", emptyOutput},
        {"export '' o.svg", "svgfilter: '': cannot open the file: no such file or directory\n"},
        {"import '' o.json", "svgfilter: '': cannot open the file: no such file or directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::string errors;
        EXPECT_EQ(Tool(c.arguments, &errors, "cd " + Quote(root_) + " && "), 1);
        EXPECT_EQ(errors, c.message);
        EXPECT_EQ(Entries(root_), before);
    }
}

// The file the tool's standard error is open on is no output, by whatever
// name: its messages would go to a file the output then replaced, and be
// lost. Refused before anything is written, it keeps the message; where
// standard error is no regular file (a pipe), the name is refused as one.
TEST_F(Messages, TheFileOfStandardErrorIsNoOutput) {
    const std::string empty = Write("e.json", Description(""));
    const std::string svg = Write("s.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>");
    const std::string status = root_ + "/status.txt", errorFile = root_ + "/errors.txt";
    const std::string log = root_ + "/log.svg";
    const std::string refused = ": it would replace the file the tool's messages go to (its standard error); give the "
                                "output another name\n";
    const struct {
        std::string arguments;
        std::string named;  // the output the message names
    } cases[] = {
        {"export " + Quote(empty) + " /dev/stderr", "/dev/stderr"},
        {"export " + Quote(empty) + " /dev/fd/2", "/dev/fd/2"},
        {"export " + Quote(empty) + " /proc/self/fd/2", "/proc/self/fd/2"},
        {"export " + Quote(empty) + " " + Quote(log), log},
        {"export " + Quote(empty) + " " + Quote(root_ + "/log.xml") + " --css external", root_ + "/log.css"},
        {"import " + Quote(svg) + " /dev/stderr", "/dev/stderr"},
        {"import " + Quote(svg) + " " + Quote(log), log},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        // Standard error a file: the messages are kept there.
        Write("log.svg", "");
        Write("log.css", "");
        const std::string into = c.named == root_ + "/log.css" ? root_ + "/log.css" : log;
        EXPECT_EQ(std::system((Command(c.arguments) + " >/dev/null 2>" + Quote(into)).c_str()) >> 8, 1);
        EXPECT_EQ(Read(into), "svgfilter: " + c.named + refused);
        EXPECT_EQ(::access((root_ + "/log.xml").c_str(), F_OK), -1);
    }
    // Standard error a pipe: no regular file to replace.
    for (const std::string name : {"/dev/stderr", "/dev/fd/2"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(std::system(("(" + Command("export " + Quote(empty) + " " + name) + " 2>&1 >/dev/null; echo $? >" +
                               Quote(status) + ") | cat >" + Quote(errorFile))
                                  .c_str()),
                  0);
        EXPECT_EQ(Read(status), "1\n");
        EXPECT_EQ(Read(errorFile), "svgfilter: " + name + ": it is not a regular file; only a regular file is replaced\n");
    }
}

// Settings the export reads that cannot be read are told (the export goes
// on with the defaults); a settings file at the default path that the user
// never made is no fault.
TEST_F(Messages, SettingsThatCannotBeReadAreTold) {
    const std::string empty = Write("e.json", Description(""));
    const std::string r = root_;
    Write("good.ini", "[SOFTWARE\\Tavix\\SVGFont]\nShorthand=1\n");
    Write("cut.ini", "[SOFTWARE\\Tavix\\SVGFont\nShorthand=1\n");
    // As editors save UTF-8: the byte-order mark is no part of the first line.
    Write("marked.ini", "\xEF\xBB\xBF[SOFTWARE\\Tavix\\SVGFont]\r\nShorthand=1\r\n");
    Write("noise.ini", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\n", 17) + "x\n");
    ASSERT_EQ(::mkfifo((r + "/fifo.ini").c_str(), 0600), 0);
    const std::string notRead = ": the settings were not read: ";
    const struct {
        std::string settings;
        std::string warning;
    } cases[] = {
        {"SVGFILTER_SETTINGS=" + r + "/none.ini", r + "/none.ini" + notRead + "no such file or directory"},
        {"SVGFILTER_SETTINGS=" + r, r + notRead + "it is a folder"},
        // Told rather than waited on for ever.
        {"SVGFILTER_SETTINGS=" + r + "/fifo.ini", r + "/fifo.ini" + notRead + "it is not a regular file"},
        {"SVGFILTER_SETTINGS=" + r + "/cut.ini", r + "/cut.ini:1" + notRead + "a section name without its closing \"]\""},
        {"SVGFILTER_SETTINGS=" + r + "/noise.ini",
         r + "/noise.ini:1" + notRead + "a line that is no section, value or comment (4 lines that do not read)"},
        {"SVGFILTER_SETTINGS=" + r + "/good.ini", ""},
        {"SVGFILTER_SETTINGS=" + r + "/marked.ini", ""},
        {"SVGFILTER_SETTINGS= XDG_CONFIG_HOME=" + r + "/config", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        std::string errors;
        EXPECT_EQ(Tool("export " + Quote(empty) + " " + Quote(r + "/o.svg"), &errors, c.settings + " "), 0);
        EXPECT_EQ(errors, c.warning.empty() ? "" : "svgfilter: " + c.warning + "\n");
        EXPECT_EQ(::access((r + "/o.svg").c_str(), F_OK), 0);
        ::unlink((r + "/o.svg").c_str());
    }
}

// A dictionary that cannot be read whole fails the import, named with the
// cause: one cut short would leave the styles unread and draw all black.
TEST_F(Messages, ADictionaryThatCannotBeReadWholeFailsTheImport) {
    const std::string css = Read(std::string(SVGFILTER_DICTIONARY_DIR) + "CSS.dic");
    ASSERT_GT(css.size(), 5000u);
    const std::string svg = Write("s.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                                           "<rect width='5' height='5' fill='red'/></svg>");
    // A document type with a dictionary file of its name in the folder.
    const std::string typed = Write("t.svg", "<!DOCTYPE drawing SYSTEM 'd.dtd'><svg "
                                             "xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>");
    const std::string damaged = ": a dictionary file could not be read completely; it is damaged or cut short\n";
    const std::string folderMark = "/";  // CSS.dic as a folder
    const struct {
        std::string name;
        std::string document;
        std::optional<std::string> css;  // CSS.dic's bytes, or none there
        std::string other;               // another dictionary, and its bytes
        std::string otherBytes;
        std::string message;             // after the folder's path
    } cases[] = {
        {"cut", svg, css.substr(0, 5000), "", "", "/CSS.dic" + damaged},
        {"cut-late", svg, css.substr(0, css.size() - 40), "", "", "/CSS.dic" + damaged},
        {"empty", svg, "", "", "", "/CSS.dic" + damaged},
        {"none", svg, std::nullopt, "", "", "/CSS.dic: cannot open the CSS dictionary: no such file or directory\n"},
        {"folder", svg, folderMark, "", "", "/CSS.dic: cannot open the CSS dictionary: it is a folder\n"},
        {"doctype", typed, css, "drawing.dic", "not a dictionary", "/drawing.dic" + damaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = root_ + "/" + c.name;
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        if (c.css == folderMark) {
            ASSERT_EQ(::mkdir((folder + "/CSS.dic").c_str(), 0755), 0);
        } else if (c.css) {
            Write(c.name + "/CSS.dic", *c.css);
        }
        if (!c.other.empty()) Write(c.name + "/" + c.other, c.otherBytes);
        std::string errors;
        EXPECT_EQ(Tool("import " + Quote(c.document) + " " + Quote(root_ + "/o.json") + " --dictionaries " +
                           Quote(folder),
                       &errors),
                  1);
        EXPECT_EQ(errors, "svgfilter: " + folder + c.message);
        EXPECT_EQ(::access((root_ + "/o.json").c_str(), F_OK), -1);
    }
    // The same folder with the whole dictionary imports.
    Write("cut/CSS.dic", css);
    EXPECT_EQ(Tool("import " + Quote(svg) + " " + Quote(root_ + "/o.json") + " --dictionaries " + Quote(root_ + "/cut")),
              0);
}

// The module's warnings and the host's read alike, each told once.
TEST_F(Messages, ImportWarningsNameTheDocument) {
    Write("broken.png", std::string("\x89PNG\r\n\x1a\n", 8) + "not the rest of a PNG");
    const std::string image = "<image width='5' height='5' xlink:href='";
    const std::string svg = Write("w.svg", "<svg xmlns='http://www.w3.org/2000/svg' "
                                           "xmlns:xlink='http://www.w3.org/1999/xlink' width='10' height='10'>" +
                                               image + "data:image/png;base64,@@@@'/>" + image + root_ +
                                               "/broken.png'/>" + image + root_ + "/broken.png'/></svg>");
    std::string errors;
    ASSERT_EQ(Tool("import " + svg + " " + root_ + "/w.json", &errors), 0) << errors;
    const std::string prefix = "svgfilter: " + svg + ": ";
    EXPECT_NE(errors.find(prefix + "an embedded picture is skipped: "), std::string::npos) << errors;
    // A host built with image files names the picture once, telling how
    // often; one without them offers no image import and says nothing.
    const std::string picture = prefix + "the picture " + root_ + "/broken.png is skipped: ";
    const size_t host = errors.find(picture);
    if (HostSkipsBitmaps()) {
        EXPECT_EQ(host, std::string::npos) << errors;
    } else {
        ASSERT_NE(host, std::string::npos) << errors;
        const std::string line = errors.substr(host, errors.find('\n', host) - host);
        EXPECT_TRUE(line.size() > 10 && line.compare(line.size() - 10, 10, " (2 times)") == 0) << errors;
        EXPECT_EQ(errors.find(picture, host + 1), std::string::npos) << errors;
    }
    for (size_t line = 0; line < errors.size(); line = errors.find('\n', line) + 1)
        EXPECT_EQ(errors.compare(line, prefix.size(), prefix), 0) << errors;
}

// A picture that cannot be read is told against the description and the
// object's place, the image named once; a pipe or a device is refused
// unopened, so the export ends at once instead of waiting or filling memory.
TEST_F(Messages, APictureThatCannotBeReadNamesTheDescriptionAndThePlace) {
    if (HostSkipsBitmaps()) GTEST_SKIP() << "this build's host skips bitmaps";
    const std::string r = root_;
    ASSERT_EQ(::mkfifo((r + "/pipe.png").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir((r + "/folder.png").c_str(), 0755), 0);
    const struct {
        std::string image;
        std::string cause;
    } cases[] = {
        {r + "/nope.png", "no such file or directory"},
        {r + "/pipe.png", "it is not a regular file"},
        {"/dev/zero", "it is not a regular file"},
        {r + "/folder.png", "it is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        const std::string description = Write("d.json", Description(Bitmap(c.image)));
        std::string errors;
        EXPECT_EQ(Tool("export " + description + " " + r + "/o.svg", &errors), 1);
        EXPECT_EQ(errors, "svgfilter: " + description + ":/layers/0/objects/0: cannot open the image " + c.image +
                              ": " + c.cause + "\n");
        EXPECT_EQ(::access((r + "/o.svg").c_str(), F_OK), -1);
    }
}

// Patterns nested in tiles past the module's depth leave the tiles deeper in
// empty: the export goes on and tells it once, however often it happened.
TEST_F(Messages, PatternsNestedTooDeepAreToldOnce) {
    // A square filled with `depth` patterns, each tile holding the next
    // square, the innermost a dot in its own colour.
    auto nested = [](int depth) {
        std::string object = R"({"kind": "ellipse", "cx": 0.05, "cy": 0.05, "rx": 0.02, "ry": 0.02,
                                 "fill": {"kind": "uniform", "colour": "#123456"}})";
        for (int i = 0; i < depth; ++i) {
            object = R"({"kind": "rectangle", "x": 0, "y": 0, "width": 0.1, "height": 0.1, "fill": {"kind": )"
                     R"("pattern", "width": 0.1, "height": 0.1, "objects": [)" +
                     object + "]}}";
        }
        return object;
    };
    const struct {
        int depth;
        bool shown;
    } cases[] = {{8, true}, {9, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        const std::string description = Write("d.json", Description(nested(c.depth) + "," + nested(c.depth)));
        const std::string svg = root_ + "/o.svg";
        std::string errors;
        ASSERT_EQ(Tool("export " + description + " " + svg + " --css style", &errors), 0) << errors;
        EXPECT_EQ(Read(svg).find("#123456") != std::string::npos, c.shown);
        EXPECT_EQ(errors, c.shown ? "" : "svgfilter: " + description +
                                             ": patterns are nested in tiles more than 8 deep: the tiles deeper "
                                             "in were left empty\n");
    }
}

}  // namespace
}  // namespace tool_test
