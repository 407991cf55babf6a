// Style sheets a document links with <?xml-stylesheet?>: one that is not
// read is told with its cause, each file is read once however many names
// link it, the sheets of a document count against one bound, and a remote
// one is told by its address.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tool_command_line.h"

namespace tool_test {
namespace {

using LinkedSheets = ToolCommandLine;

std::string Linking(const std::vector<std::string>& sheets) {
    std::string head;
    for (const std::string& sheet : sheets) head += "<?xml-stylesheet href='" + sheet + "' type='text/css'?>\n";
    return head + "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'><rect width='5' height='5'/></svg>";
}

// The import goes on without the sheet, and says so: an export made with
// --css external and copied without its sheet would otherwise come back
// all black without a word.
TEST_F(LinkedSheets, ASheetThatIsNotReadIsToldWithItsCause) {
    ASSERT_EQ(::mkdir((root_ + "/doc").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((root_ + "/doc/folder.css").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo((root_ + "/doc/pipe.css").c_str(), 0600), 0);
    Write("outside.css", "rect{fill:red}");
    const std::string beyondRoot = "../../../../../../../../../../../../../../x.css";
    const struct {
        std::string link;
        std::string told;  // after "svgfilter: DOCUMENT: "
    } cases[] = {
        {"nope.css", root_ + "/doc/nope.css was not read: it does not exist"},
        {"../outside.css",
         root_ + "/outside.css was not read: it lies outside the document's and the dictionaries' folders"},
        {beyondRoot, beyondRoot + " was not read: it names no file the import may read"},
        {"pipe.css", root_ + "/doc/pipe.css was not read: it is not a regular file"},
        {"folder.css", root_ + "/doc/folder.css was not read: it is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const std::string svg = Write("doc/d.svg", Linking({c.link}));
        std::string errors;
        ASSERT_EQ(Tool("import " + Quote(svg) + " " + Quote(root_ + "/o.json"), &errors), 0) << errors;
        EXPECT_EQ(errors, "svgfilter: " + svg + ": " + c.told + "\n");
        EXPECT_NE(Read(root_ + "/o.json").find("\"kind\": \"rectangle\""), std::string::npos);
    }
}

// A sheet of some 11 MB, mostly one comment, that fills rectangles with the
// colour given.
std::string LargeSheet(const std::string& colour) {
    return "rect{fill:" + colour + "} /*" + std::string(11 << 20, '-') + "*/";
}

// Linked under four names it is read once: four reads would pass the
// document's bound. Three files of that size do pass it: the one that
// would is left out, with one warning, and the others still apply.
TEST_F(LinkedSheets, EachFileIsReadOnceAndAllCountAgainstOneBound) {
    Write("red.css", LargeSheet("#ff0000"));
    Write("copy.css", LargeSheet("#ff0000"));
    Write("blue.css", LargeSheet("#0000ff"));
    ASSERT_EQ(::symlink("red.css", (root_ + "/symbolic.css").c_str()), 0);
    ASSERT_EQ(::link((root_ + "/red.css").c_str(), (root_ + "/hard.css").c_str()), 0);
    const std::string description = root_ + "/o.json";

    std::string errors;
    const std::string once = Write("once.svg", Linking({"red.css", "./red.css", "symbolic.css", "hard.css"}));
    ASSERT_EQ(Tool("import " + Quote(once) + " " + Quote(description), &errors), 0) << errors;
    EXPECT_EQ(errors, "");
    EXPECT_NE(Read(description).find("#FF0000"), std::string::npos);

    const std::string three = Write("three.svg", Linking({"red.css", "copy.css", "blue.css"}));
    ASSERT_EQ(Tool("import " + Quote(three) + " " + Quote(description), &errors), 0) << errors;
    EXPECT_EQ(errors, "svgfilter: " + three +
                          ": a document's style elements and linked style sheets are read up to 33554432 bytes in "
                          "all: those that would pass them were left out\n");
    EXPECT_NE(Read(description).find("#FF0000"), std::string::npos);
    EXPECT_EQ(Read(description).find("#0000FF"), std::string::npos);
}

// Documents a drawing `use`s share its sheets: a file linked by each of them
// is read once for the import, by whatever name (a hard link too), and
// styles each; its bytes count once against the bound, which holds for the
// import as a whole: a sheet that would pass it, linked by whichever
// document, is left out with one warning.
TEST_F(LinkedSheets, DocumentsThatAreUsedShareTheSheetsTheyLink) {
    Write("red.css", LargeSheet("#ff0000"));
    Write("blue.css", LargeSheet("#0000ff"));
    Write("green.css", LargeSheet("#00ff00"));
    ASSERT_EQ(::link((root_ + "/red.css").c_str(), (root_ + "/hard.css").c_str()), 0);
    const auto part = [&](const std::string& name, const std::string& sheet) {
        Write(name, "<?xml-stylesheet href='" + sheet +
                        "'?>\n<svg xmlns='http://www.w3.org/2000/svg'><rect id='p' width='5' height='5'/></svg>");
    };
    const auto drawing = [&](const std::string& name, const std::vector<std::string>& parts) {
        std::string uses;
        for (const std::string& p : parts) uses += "<use xlink:href='" + p + "#p'/>";
        return Write(name, "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                           "width='100' height='100'>" + uses + "</svg>");
    };
    for (int i = 0; i < 4; ++i) part("red" + std::to_string(i) + ".svg", i % 2 ? "hard.css" : "red.css");
    part("blue.svg", "blue.css");
    part("green.svg", "green.css");
    const std::string description = root_ + "/o.json";
    const auto reds = [&] {
        const std::string text = Read(description);
        int count = 0;
        for (size_t at = text.find("#FF0000"); at != std::string::npos; at = text.find("#FF0000", at + 1)) ++count;
        return count;
    };

    std::string errors;
    const std::string four = drawing("four.svg", {"red0.svg", "red1.svg", "red2.svg", "red3.svg"});
    ASSERT_EQ(Tool("import " + Quote(four) + " " + Quote(description), &errors), 0) << errors;
    EXPECT_EQ(errors, "");
    EXPECT_EQ(reds(), 4);

    const std::string three = drawing("three.svg", {"red0.svg", "blue.svg", "green.svg", "red1.svg"});
    ASSERT_EQ(Tool("import " + Quote(three) + " " + Quote(description), &errors), 0) << errors;
    EXPECT_EQ(errors, "svgfilter: " + three +
                          ": a document's style elements and linked style sheets are read up to 33554432 bytes in "
                          "all: those that would pass them were left out\n");
    EXPECT_EQ(reds(), 2);
    EXPECT_NE(Read(description).find("#0000FF"), std::string::npos);
    EXPECT_EQ(Read(description).find("#00FF00"), std::string::npos);
}

// A linked sheet and the document's own style elements cascade as one
// sheet in document order: specificity and importance first, then the
// later text, whichever sheet a rule is in.
TEST_F(LinkedSheets, LinkedSheetsCascadeWithTheDocumentsStyleInOrder) {
    Write("a.css", "#r{fill:#0000ff} rect{fill:#ff0000} .k{fill:#00ffff !important} .m{fill:#ff00ff}");
    const std::string svg =
        Write("d.svg", "<?xml-stylesheet href='a.css'?>\n<svg xmlns='http://www.w3.org/2000/svg' width='100' "
                       "height='100'><style>rect{fill:#00ff00} .k{fill:#ffff00} .m{fill:#808080}</style>"
                       "<rect id='r' width='5' height='5'/><rect class='k' width='5' height='5'/>"
                       "<rect width='5' height='5'/><rect class='m' width='5' height='5'/></svg>");
    std::string errors;
    ASSERT_EQ(Tool("import " + Quote(svg) + " " + Quote(root_ + "/o.json"), &errors), 0) << errors;
    const std::string description = Read(root_ + "/o.json");
    size_t at = 0;
    for (const char* colour : {"#0000FF", "#00FFFF", "#00FF00", "#808080"}) {
        SCOPED_TRACE(colour);
        at = description.find(colour, at);
        ASSERT_NE(at, std::string::npos) << description;
    }
}

// A style sheet instruction applies CSS only: its type absent or naming
// CSS, in any case and with parameters, and not an alternate sheet
// ("Associating Style Sheets with XML documents").
TEST_F(LinkedSheets, OnlyACssSheetThatIsNoAlternateApplies) {
    Write("a.css", "rect{fill:#00ff00}");
    const struct {
        std::string pseudoAttributes;
        bool applies;
    } cases[] = {
        {"href='a.css'", true},
        {"href='a.css' type='text/css'", true},
        {"type='TEXT/CSS; charset=utf-8' href='a.css'", true},
        {"href='a.css' alternate='no'", true},
        {"href='a.css' type='text/xsl'", false},
        {"href='a.css' type='application/xslt+xml'", false},
        {"href='a.css' alternate='yes' title='Green'", false},
        {"href='a.css' type='text/css' alternate='yes'", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pseudoAttributes);
        const std::string svg = Write("d.svg", "<?xml-stylesheet " + c.pseudoAttributes +
                                                   "?>\n<svg xmlns='http://www.w3.org/2000/svg' width='100' "
                                                   "height='100'><rect width='5' height='5'/></svg>");
        std::string errors;
        ASSERT_EQ(Tool("import " + Quote(svg) + " " + Quote(root_ + "/o.json"), &errors), 0) << errors;
        EXPECT_EQ(errors, "");
        EXPECT_EQ(Read(root_ + "/o.json").find("#00FF00") != std::string::npos, c.applies);
    }
}

// The import reads local files only: a remote sheet is told by its address,
// as a remote `use` is, and nothing is made for it in the cache; a file:
// URL names the local file of its path (RFC 8089: no host or "localhost",
// escapes undone), for a sheet and a `use` alike, and one of another host
// is remote, as is a reference that starts with "//" (RFC 3986, 4.2) and an
// address with blanks around it (which URL parsing strips). One of a
// relative path names no file, nor does one whose name holds a NUL (it
// would name the file of the name before it), and a data: URI is told as
// one.
TEST_F(LinkedSheets, RemoteLinksAreToldAndFileURLsReadAsTheirFiles) {
    const std::string folder = root_ + "/doc";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    Write("doc/a.css", "rect{fill:#00ff00}");
    Write("doc/parts.svg", "<svg xmlns='http://www.w3.org/2000/svg'><rect id='p' width='5' height='5' fill='#0000ff'/></svg>");
    const std::string remote = " was not read: it is a remote document, and the import reads local files only";
    const std::string noFile = " was not read: it names no file the import may read";
    const std::string data = " was not read: it is a data: URI, which the import reads as a picture only";
    Write("doc/a", "rect{fill:#00ff00}");
    Write("doc/parts", "<svg xmlns='http://www.w3.org/2000/svg'><rect id='p' width='5' height='5' fill='#0000ff'/></svg>");
    const struct {
        std::string sheet, use;  // the links, for `use` without its "#p"
        std::string told;        // after the link; empty when both are read
    } cases[] = {
        {"http://example.com/a.css", "http://example.com/parts.svg", remote},
        {"https://example.com/a.css", "https://example.com/parts.svg", remote},
        {"ftp://example.com/a.css", "ftp://example.com/parts.svg", remote},
        {"file://example.com" + folder + "/a.css", "file://example.com" + folder + "/parts.svg", remote},
        {"file://" + folder + "/a.css", "file://" + folder + "/parts.svg", ""},
        {"file:" + folder + "/a.css", "file:" + folder + "/parts.svg", ""},
        {"FILE://LocalHost" + folder + "/a%2Ecss", "file://localhost" + folder + "/part%73.svg", ""},
        {"file:a.css", "file:parts.svg", noFile},
        {"//example.com/doc/a.css", "//example.com/doc/parts.svg", remote},
        {"//localhost" + folder + "/a.css", "//localhost" + folder + "/parts.svg", ""},
        {" http://example.com/a.css", "\thttp://example.com/parts.svg ", remote},
        {"a%00.css", "parts%00.svg", noFile},
        {"data:text/css,rect{fill:red}", "data:image/svg+xml,parts", data},
    };
    const auto shown = [](std::string link) {
        while (!link.empty() && static_cast<unsigned char>(link.front()) <= ' ') link.erase(0, 1);
        while (!link.empty() && static_cast<unsigned char>(link.back()) <= ' ') link.pop_back();
        return link;
    };
    const std::string cache = root_ + "/cache";
    ASSERT_EQ(::mkdir(cache.c_str(), 0755), 0);
    const std::string shell = "XDG_CACHE_HOME=" + Quote(cache) + " ";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        const std::string svg =
            Write("doc/d.svg", "<?xml-stylesheet href='" + c.sheet +
                                   "' type='text/css'?>\n<svg xmlns='http://www.w3.org/2000/svg' "
                                   "xmlns:xlink='http://www.w3.org/1999/xlink' width='100' height='100'><rect "
                                   "width='5' height='5'/><use xlink:href='" +
                                   c.use + "#p' x='10'/></svg>");
        std::string errors;
        ASSERT_EQ(Tool("import " + Quote(svg) + " " + Quote(root_ + "/o.json"), &errors, shell), 0) << errors;
        const std::string description = Read(root_ + "/o.json");
        if (c.told.empty()) {
            EXPECT_EQ(errors, "");
            EXPECT_NE(description.find("#00FF00"), std::string::npos);
            EXPECT_NE(description.find("#0000FF"), std::string::npos);
        } else {
            EXPECT_EQ(errors, "svgfilter: " + svg + ": " + shown(c.sheet) + c.told + "\nsvgfilter: " + svg + ": " +
                                  shown(c.use) + c.told + "\n");
            EXPECT_EQ(description.find("#00FF00"), std::string::npos);
            EXPECT_EQ(description.find("#0000FF"), std::string::npos);
        }
    }
    EXPECT_TRUE(Entries(cache).empty());
}

}  // namespace
}  // namespace tool_test
