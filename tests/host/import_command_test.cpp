// `svgfilter import` run as a user runs it (under the emulator in the 32-bit
// build): a document becomes a description that exports again; a failure is
// one line naming the file and the cause, exit status 1 and no output.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host/host_fonts.h"

namespace {

std::string Quote(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

class ImportCommandLine : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/import_command_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = root_ + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // `[ENVIRONMENT] svgfilter ARGUMENTS`: the exit status; standard error in `errors`.
    int Tool(const std::string& arguments, std::string* errors = nullptr, const std::string& environment = {}) {
        const std::string errorFile = root_ + "/stderr.txt";
        const std::string command = environment + " " + std::string(SVGFILTER_TOOL_LAUNCHER) + Quote(SVGFILTER_TOOL) + " " +
                                    arguments + " >/dev/null 2>" + Quote(errorFile);
        const int status = std::system(command.c_str());
        if (errors != nullptr) *errors = Read(errorFile);
        ::unlink(errorFile.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string root_;
};

TEST_F(ImportCommandLine, ImportsADocumentThatExportsAgain) {
    const std::string svg = Write("d.svg", R"(<?xml version="1.0"?>
<svg xmlns="http://www.w3.org/2000/svg" width="2in" height="1in" viewBox="0 0 200 100">
<style>.a { fill: #00AA00 }</style><rect class="a" x="10" y="10" width="80" height="80"/></svg>)");
    std::string errors;
    ASSERT_EQ(Tool("import " + Quote(svg) + " " + Quote(root_ + "/d.json"), &errors), 0) << errors;
    EXPECT_EQ(errors, "");
    const std::string description = Read(root_ + "/d.json");
    // The page is the document's: two inches by one.
    EXPECT_NE(description.find(R"("page": {"x": 0, "y": 0, "width": 508000, "height": 254000})"),
              std::string::npos)
        << description;
    EXPECT_NE(description.find("#00AA00"), std::string::npos) << description;
    ASSERT_EQ(Tool("export " + Quote(root_ + "/d.json") + " " + Quote(root_ + "/again.svg"), &errors), 0)
        << errors;
    EXPECT_NE(Read(root_ + "/again.svg").find("fill:#00AA00"), std::string::npos);
}

TEST_F(ImportCommandLine, AFailureIsOneLineNamingTheFileAndTheCause) {
    const struct {
        const char* name;
        const char* text;  // null: no such file
        const char* cause;
    } cases[] = {
        {"missing.svg", nullptr, "cannot open the file: no such file or directory"},
        {"page.svg", "<html><body/></html>", "is not an SVG drawing"},
        {"other.svg", "<svg xmlns='urn:other' width='10' height='10'/>",
         "is not an SVG drawing: its first element, svg, is not in the SVG namespace"},
        {"flat.svg", "<svg viewBox='0 0 10 0'/>", "view box has no width or no height"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string input = c.text != nullptr ? Write(c.name, c.text) : root_ + "/" + c.name;
        const std::string output = root_ + "/out.json";
        std::string errors;
        EXPECT_EQ(Tool("import " + Quote(input) + " " + Quote(output), &errors), 1);
        EXPECT_EQ(errors.rfind("svgfilter: " + input + ": ", 0), 0u) << errors;
        EXPECT_NE(errors.find(c.cause), std::string::npos) << errors;
        EXPECT_EQ(errors.find('\n'), errors.size() - 1) << errors;
        EXPECT_FALSE(std::filesystem::exists(output));
    }
}

// Values at and past the ends of the host's coordinates are held to what
// the description's reader takes: sizes never negative, every side within
// range, so that whatever the import writes exports again.
TEST_F(ImportCommandLine, ValuesAtTheHostsLimitsExportAgain) {
    const char* const bodies[] = {
        R"svg(<circle cx="-2e9" cy="2e9" r="3e9"/>)svg",
        R"svg(<circle cx="1e308" cy="1e308" r="1e308" stroke="red"/><ellipse cx="-1e308" cy="1e308" rx="1e308" ry="1"/>)svg",
        R"svg(<rect x="-1e308" y="-1e308" width="1e308" height="1e308" rx="1e308"/>)svg",
        R"svg(<linearGradient id="g"><stop offset="0" stop-color="red"/><stop offset="1" stop-color="blue"/></linearGradient>
<rect x="2e9" y="2e9" width="3e9" height="3e9" fill="url(#g)"/>)svg",
        R"svg(<line x1="-1e308" y1="0" x2="1e308" y2="1e308" stroke="blue" stroke-width="1e308" stroke-dasharray="1e308 1"/>)svg",
        R"svg(<image x="-1e308" y="1e308" width="10" height="10" xlink:href="data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg=="/>)svg",
        R"svg(<pattern id="p" width="1e308" height="3e9" patternUnits="userSpaceOnUse"><rect width="3" height="3"/></pattern>
<rect width="50" height="50" fill="url(#p)"/>)svg",
    };
    const char* const roots[] = {R"(width="200" height="300")", R"(width="1e308" height="1e308")",
                                 R"(width="2e9" height="3e9" viewBox="-1e308 -1e308 1e308 1e308")"};
    for (const char* root : roots) {
        for (const char* body : bodies) {
            SCOPED_TRACE(std::string(root) + " " + body);
            const std::string svg = Write("d.svg", std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                                               "xmlns:xlink=\"http://www.w3.org/1999/xlink\" ") +
                                                       root + ">" + body + "</svg>");
            std::string errors;
            ASSERT_EQ(Tool("import " + Quote(svg) + " " + Quote(root_ + "/d.json"), &errors), 0) << errors;
            const std::string description = Read(root_ + "/d.json");
            for (const char* negative : {"\"rx\": -", "\"ry\": -", "\"width\": -", "\"height\": -"})
                EXPECT_EQ(description.find(negative), std::string::npos) << description;
            EXPECT_EQ(Tool("export " + Quote(root_ + "/d.json") + " " + Quote(root_ + "/again.svg"), &errors), 0)
                << errors << description;
        }
    }
}

// A document of `root` attributes and `body` that the import draws and the
// export (with `flags`) takes back: what the export told on standard error.
struct Extreme {
    const char* name;
    std::string root, body;
    const char* flags;
    std::string told;  // after "svgfilter: DESCRIPTION: ", or nothing told
};

const char kPicture[] =
    "xlink:href=\"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIA"
    "X8jx0gAAAABJRU5ErkJggg==\"";
const char kCut[] = "a text runs past the host's coordinates: the characters beyond them were left out";
const char kPlainRoot[] = R"(width="200" height="300")";
const char kHugeRoot[] = R"(width="1e308" height="1e308")";

class ExtremeDocuments : public ImportCommandLine {
  protected:
    // Imports and exports the case again; the export's image file, if any.
    std::string ImportAndExportAgain(const Extreme& c) {
        const std::string svg = Write("d.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                               "xmlns:xlink=\"http://www.w3.org/1999/xlink\" " +
                                                   c.root + ">" + c.body + "</svg>");
        const std::string description = root_ + "/d.json";
        std::string errors;
        std::filesystem::remove_all(root_ + "/again_Images");
        EXPECT_EQ(Tool("import " + Quote(svg) + " " + Quote(description), &errors), 0) << errors;
        EXPECT_EQ(Tool("export " + Quote(description) + " " + Quote(root_ + "/again.svg") + " " + c.flags, &errors),
                  0)
            << errors;
        EXPECT_EQ(errors, c.told.empty() ? "" : "svgfilter: " + description + ": " + c.told + "\n");
        return Read(root_ + "/again_Images/again_ImgID1.png");
    }
};

// A picture placed larger than the largest image file the export asks for
// gets a file within its bounds, at fewer dots per inch.
TEST_F(ExtremeDocuments, PicturesPlacedPastTheLargestFileExportAgain) {
    const std::string picture = kPicture;
    const Extreme cases[] = {
        {"2e4 units", kPlainRoot, "<image width=\"2e4\" height=\"2e4\" " + picture + "/>", "--png", ""},
        {"1e308 units", kHugeRoot, "<image width=\"1e308\" height=\"1e308\" " + picture + "/>", "--png", ""},
        {"mirrored by a huge scale", kPlainRoot,
         "<image width=\"10\" height=\"10\" transform=\"scale(-3e9)\" " + picture + "/>", "--png", ""},
        {"cropped by a small viewport", kPlainRoot,
         "<svg width=\"50\" height=\"50\" viewBox=\"0 0 5 5\"><image width=\"1e5\" height=\"1e5\" " + picture +
             "/></svg>",
         "--png", ""},
    };
    for (const Extreme& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string image = ImportAndExportAgain(c);
        if (Read(root_ + "/d.json").find(R"("kind": "bitmap")") == std::string::npos)
            GTEST_SKIP() << "this build's host has no image libraries to draw pictures with";
        // The PNG header's width and height, big-endian at 16 and 20.
        ASSERT_GE(image.size(), 24u);
        auto word = [&image](size_t at) {
            uint64_t v = 0;
            for (size_t i = at; i < at + 4; ++i) v = v << 8 | static_cast<uint8_t>(image[i]);
            return v;
        };
        EXPECT_LE(word(16), 16384u);
        EXPECT_LE(word(20), 16384u);
        EXPECT_LE(word(16) * word(20), uint64_t{1} << 24);
        EXPECT_GE(word(16) * word(20), uint64_t{1} << 23) << "a large placement keeps a large file";
    }
}

// The characters a written document keeps: those of its texts, or, drawn
// as curves, the closed contours of its paths (the letters below have one
// each).
size_t KeptCharacters(const std::string& document, bool curves) {
    size_t kept = 0;
    const std::string element = curves ? "<path" : "<text";
    for (size_t at = document.find(element); at != std::string::npos; at = document.find(element, at + 1)) {
        size_t from = document.find(curves ? " d=\"" : ">", at);
        if (from == std::string::npos) break;
        from += curves ? 4 : 1;
        const size_t to = std::min(document.find(curves ? '"' : '<', from), document.size());
        kept += curves ? static_cast<size_t>(std::count(document.begin() + from, document.begin() + to, 'z'))
                       : to - from;
    }
    return kept;
}

// A text that runs past the coordinates keeps its characters up to the
// edge, as text and as curves, in the drawing and in a pattern's tile,
// told once in the tool's form with how often it came.
TEST_F(ExtremeDocuments, TextsPastTheCoordinatesExportUpToTheEdge) {
    if (host::MakeHostFonts() == nullptr) GTEST_SKIP() << "this build's host has no fonts to lay text out with";
    const std::string cut = kCut;
    std::string tspans;
    for (int i = 0; i < 20; ++i) tspans += "<tspan dx=\"1e7\">abc</tspan>";
    // The host's coordinates end 2^31 units (of 254000 to the inch) from
    // the page's corner, 811657 pixels: a run of 16-pixel characters from
    // near the corner keeps those that reach the edge, each a quarter of
    // an em wide at least and a whole em at most.
    constexpr double kEdge = 2147483648.0 * 96 / 254000;
    const size_t kFewest = static_cast<size_t>(kEdge / 16), kMost = static_cast<size_t>(kEdge * 4 / 16);
    const struct {
        size_t fewest, most;  // characters kept
        bool curves;
        Extreme extreme;
    } cases[] = {
        {kFewest, kMost, false,
         {"long", kPlainRoot, "<text x=\"10\" y=\"20\" font-size=\"16\">" + std::string(1 << 20, 'x') + "</text>",
          "", cut}},
        {kFewest, kMost, true,
         {"long as curves", kPlainRoot,
          "<text x=\"10\" y=\"20\" font-size=\"16\">" + std::string(1 << 18, 'x') + "</text>", "--curves", cut}},
        {kFewest, kMost, false,
         {"long turned", kPlainRoot,
          "<text x=\"10\" y=\"20\" font-size=\"16\" transform=\"rotate(90)\">" + std::string(1 << 18, 'y') +
              "</text>",
          "", cut}},
        // A text that starts past the edge is drawn there with its first character.
        {1, 1, false, {"at the edge", kPlainRoot, R"(<text x="2e9" y="20">Hello</text>)", "", cut}},
        {1, 1, false, {"moved past the edge", kHugeRoot, R"(<text x="10" y="20" dx="3e9">Hello</text>)", "", cut}},
        // Each piece starts past the edge, drawn there, and keeps its first character.
        {20, 20, false,
         {"pieces stepping past the edge", kPlainRoot, "<text x=\"10\" y=\"20\">" + tspans + "</text>", "",
          cut + " (20 times)"}},
        {kFewest, kMost, false,
         {"long in a pattern tile", kPlainRoot,
          "<pattern id=\"p\" width=\"10\" height=\"10\" patternUnits=\"userSpaceOnUse\"><text y=\"5\" "
          "font-size=\"16\">" +
              std::string(1 << 18, 'p') + "</text></pattern><rect width=\"50\" height=\"50\" fill=\"url(#p)\"/>",
          "", cut}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extreme.name);
        ImportAndExportAgain(c.extreme);
        const size_t kept = KeptCharacters(Read(root_ + "/again.svg"), c.curves);
        EXPECT_GE(kept, c.fewest);
        EXPECT_LE(kept, c.most);
    }
}

// Content the import leaves out, a limit it meets and a document it had to
// repair each end in one line of the tool's own form, "svgfilter:
// FILE[:LINE]: what", once however many elements it concerns; the drawing
// is still written.
TEST_F(ImportCommandLine, EveryCutIsToldOnceInTheToolsForm) {
    const std::string kSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="200" height="300">)svg";
    const std::string kGradient =
        R"svg(<linearGradient id="g" gradientUnits="userSpaceOnUse" x2="100"><stop offset="0" stop-color="red"/>)svg"
        R"svg(<stop offset="1" stop-color="blue"/></linearGradient>)svg";
    std::string polyline;
    for (int i = 0; i < 21000; ++i) polyline += std::to_string(i % 100) + "," + std::to_string(i / 100) + " ";
    std::string patterns, clips = R"svg(<clipPath id="c0"><rect width="50" height="50"/></clipPath>)svg",
                          masks = R"svg(<mask id="m0"><rect width="50" height="50" fill="white"/></mask>)svg";
    for (int i = 0; i < 300; ++i) {
        patterns += "<pattern id=\"p" + std::to_string(i) + "\" xlink:href=\"#p" + std::to_string(i + 1) + "\"/>";
        clips += "<clipPath id=\"c" + std::to_string(i + 1) + "\" clip-path=\"url(#c" + std::to_string(i) +
                 ")\"><rect width=\"50\" height=\"50\"/></clipPath>";
        masks += "<mask id=\"m" + std::to_string(i + 1) + "\" mask=\"url(#m" + std::to_string(i) +
                 ")\"><rect width=\"50\" height=\"50\" fill=\"white\"/></mask>";
    }
    patterns += R"svg(<pattern id="p300" width="10" height="10" patternUnits="userSpaceOnUse"><rect width="5" height="5"/></pattern>)svg";
    // Each rect tries 5,000 rules, each of which looks through its 42
    // attributes: some 200,000 units a rect, most past its grant, so that
    // the allowance is spent after some 340 of the 400.
    std::string rules = "<style>", rects, attributes;
    for (int i = 0; i < 5000; ++i) rules += "[nope]{fill:red}";
    rules += "</style>";
    for (int i = 0; i < 40; ++i) attributes += " a" + std::to_string(i) + "=\"\"";
    for (int i = 0; i < 400; ++i) rects += "<rect" + attributes + " width=\"1\" height=\"1\"/>";
    // 600 uses of a pattern whose chain is 250 links long: 150,000 links.
    std::string linked;
    for (int i = 0; i < 250; ++i)
        linked += "<pattern id=\"q" + std::to_string(i) + "\" xlink:href=\"#q" + std::to_string(i + 1) + "\"/>";
    linked += R"svg(<pattern id="q250" width="10" height="10" patternUnits="userSpaceOnUse"><rect width="5" height="5"/></pattern>)svg";
    for (int i = 0; i < 600; ++i) linked += R"svg(<rect width="9" height="9" fill="url(#q0)"/>)svg";
    const struct {
        const char* name;
        std::string text;
        const char* told;  // after "svgfilter: FILE"
    } cases[] = {
        {"polyline", kSvg + kGradient + "<polyline points=\"" + polyline + "\" fill=\"none\" stroke=\"url(#g)\"/></svg>",
         ": a gradient or pattern stroke of more than 20000 segments"},
        {"dashes", kSvg + kGradient + R"svg(<line x2="10000" stroke-dasharray="0.1 0.1" stroke="url(#g)"/>)svg" +
                       R"svg(<line x2="10000" y1="5" y2="5" stroke-dasharray="0.1 0.1" stroke="url(#g)"/></svg>)svg",
         ": 2 gradient or pattern strokes of more than 20000 segments"},
        {"mask stroke", kSvg + R"svg(<mask id="m"><rect width="99" height="99" fill="#fff"/>)svg" +
                            "<polyline fill=\"none\" stroke=\"#fff\" points=\"" + polyline + "\"/></mask>" +
                            R"svg(<rect width="99" height="99" mask="url(#m)"/></svg>)svg",
         ": a mask shape's stroke of more than 20000 segments was left out of its mask"},
        {"chain", kSvg + patterns + R"svg(<rect width="100" height="100" fill="url(#p0)"/></svg>)svg",
         ": an xlink:href chain of patterns or gradients longer than 256 links was cut there"},
        {"clips", kSvg + clips + R"svg(<rect width="100" height="100" clip-path="url(#c300)"/></svg>)svg",
         ": clip paths or masks nested deeper than 256 levels were left out"},
        {"masks", kSvg + masks + R"svg(<rect width="100" height="100" mask="url(#m300)"/></svg>)svg",
         ": clip paths or masks nested deeper than 256 levels were left out"},
        {"style matches", kSvg + rules + rects + "</svg>", ": matching style rules to elements stopped at its budget"},
        {"href links", kSvg + linked + "</svg>", ": xlink:href links of patterns and gradients stopped after "},
        {"long attributes",
         kSvg + "<rect width=\"9\" height=\"9\" stroke=\"red\" stroke-dasharray=\"" + std::string(70000, '1') +
             "\"/><rect width=\"9\" height=\"9\" style=\"fill:red;" + std::string(70000, ' ') + "\"/></svg>",
         ": style and presentation attributes are read up to 65536 bytes"},
        {"long selector group",
         kSvg + "<style>" + std::string(70000, 'a') + "{fill:red}</style><rect width=\"9\" height=\"9\"/></svg>",
         ": a style rule's selector group is read up to 65536 bytes"},
        {"pictures", kSvg + R"svg(<image xlink:href="none.png" width="9" height="9"/><image xlink:href="none.png" width="9" height="9"/></svg>)svg",
         ": 2 linked pictures could not be loaded and were left out (the first: none.png)"},
        {"filter", kSvg + R"svg(<filter id="f"><feGaussianBlur stdDeviation="2"/></filter><rect width="9" height="9" filter="url(#f)"/>)svg" +
                       R"svg(<rect width="9" height="9" style="fill: red; filter: url(#f)"/></svg>)svg",
         ": filter effects are not imported: 2 elements were drawn without theirs"},
        {"foreign", kSvg + R"svg(<foreignObject width="9" height="9"/></svg>)svg",
         ": foreignObject content is not imported: one was left out"},
        {"animation", kSvg + R"svg(<rect width="9" height="9"><animate attributeName="x" to="5"/><set attributeName="y" to="5"/></rect></svg>)svg",
         ": animation is not imported: 2 animation elements were left out"},
        {"unclosed", kSvg + "\n<g>\n<rect width=\"10\" height=\"10\"/>\n</svg>",
         ":2: the document is not well-formed: element g is never closed"},
        {"stray", kSvg + "\n<rect width=\"10\" height=\"10\"/>\n</g>\n</svg>",
         ":3: the document is not well-formed: the end tag </g> closes no open element"},
        {"encoding", kSvg + "\n<text y=\"20\">a\xFF\xFE</text></svg>",
         ":2: the document is not valid UTF-8 (byte 0xFF, which begins no UTF-8 character)"},
        {"remote use",
         kSvg + R"svg(<use xlink:href="http://example.com/parts.svg#w"/><use xlink:href="http://example.com/parts.svg#v"/></svg>)svg",
         ": http://example.com/parts.svg was not read: it is a remote document, and the import reads local files only\n"},
        {"remote picture",
         kSvg + R"svg(<image xlink:href="http://example.com/a.png" width="9" height="9"/><image xlink:href="http://example.com/a.png" width="9" height="9"/></svg>)svg",
         ": http://example.com/a.png was not read: it is a remote document, and the import reads local files only "
         "(2 times)\n"},
        {"data: use", kSvg + R"svg(<use xlink:href="data:image/svg+xml,%3Csvg/%3E#w"/></svg>)svg",
         ": data:image/svg+xml,%3Csvg/%3E was not read: it is a data: URI, which the import reads as a picture "
         "only\n"},
        {"doctype", "<!DOCTYPE drawing SYSTEM \"/etc/passwd\">\n" + kSvg + "</svg>",
         ": /etc/passwd was not read: it lies outside the document's and the dictionaries' folders"},
        {"defaults",
         "<!DOCTYPE svg [<!ATTLIST rect data-d CDATA \"" + std::string(100000, 'd') + "\">]>" + kSvg +
             [] {
                 std::string rects;
                 for (int i = 0; i < 20; ++i) rects += "<rect width=\"9\" height=\"9\"/>";
                 return rects;
             }() +
             "</svg>",
         ": attribute defaults of the internal subset are given up to 1048576 bytes of expansion, counted with its "
         "entities'; the elements after that did not get them"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string svg = Write(std::string(c.name) + ".svg", c.text);
        std::string errors;
        ASSERT_EQ(Tool("import " + Quote(svg) + " " + Quote(root_ + "/d.json"), &errors), 0) << errors;
        const std::string line = "svgfilter: " + svg + c.told;
        const size_t at = errors.find(line);
        ASSERT_NE(at, std::string::npos) << errors;
        EXPECT_EQ(errors.find(line, at + 1), std::string::npos) << errors;
        // Every line in the tool's form.
        for (size_t from = 0; from < errors.size(); from = errors.find('\n', from) + 1)
            EXPECT_EQ(errors.compare(from, 11, "svgfilter: "), 0) << errors;
    }
}

// Documents nested 50,000 levels deep, their references resolved through
// the style engine's index of ids (whose walk of the tree once climbed to
// the root from every node, so that the import took minutes): a chain of
// clip paths each nested in the one it clips, cut at 256 levels and told
// once, and symbols inside symbols, each clipped by a missing id.
TEST_F(ImportCommandLine, DeeplyNestedDocumentsImport) {
    constexpr int kDepth = 50000;
    const std::string kSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="200" height="300">)svg";
    std::string clips, symbols;
    for (int i = 0; i < kDepth; ++i) {
        const std::string next = "url(#c" + std::to_string(i + 1) + ")";
        clips += "<clipPath id=\"c" + std::to_string(i) + "\" clip-path=\"" + next +
                 "\"><rect width=\"90\" height=\"90\" clip-path=\"" + next + "\"/>";
        symbols += i == 0 ? R"svg(<symbol id="s" clip-path="url(#missing)">)svg"
                          : R"svg(<symbol clip-path="url(#missing)">)svg";
    }
    for (int i = 0; i < kDepth; ++i) clips += "</clipPath>", symbols += "</symbol>";
    const struct {
        const char* name;
        std::string text;
        const char* told;  // after "svgfilter: FILE", or nothing told
    } cases[] = {
        {"clips", kSvg + clips + R"svg(<rect width="50" height="50" clip-path="url(#c0)"/></svg>)svg",
         ": clip paths or masks nested deeper than 256 levels were left out"},
        {"symbols",
         kSvg + "<defs>" + symbols + R"svg(</defs><use xlink:href="#s"/><rect width="50" height="50"/></svg>)svg",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string svg = Write(std::string(c.name) + ".svg", c.text);
        std::string errors;
        ASSERT_EQ(Tool("import " + Quote(svg) + " " + Quote(root_ + "/d.json"), &errors), 0) << errors;
        const std::string description = Read(root_ + "/d.json");
        EXPECT_NE(description.find(R"("width": 132292, "height": 132292)"), std::string::npos)
            << "the last rect drawn";
        if (c.told == nullptr) continue;
        const std::string line = "svgfilter: " + svg + c.told;
        const size_t at = errors.find(line);
        ASSERT_NE(at, std::string::npos) << errors;
        EXPECT_EQ(errors.find(line, at + 1), std::string::npos) << errors;
    }
}

// A document XML rejects is imported as the parser repairs it, with one
// warning in the tool's form at the line of its first fault; the drawing
// (the rectangle every case holds) is written.
TEST_F(ImportCommandLine, AMalformedDocumentIsToldAtItsFirstFaultAndImported) {
    const std::string kRoot = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\">\n";
    const std::string kRect = "<rect width=\"10\" height=\"10\"/>\n";
    const std::string kNotWellFormed = ": the document is not well-formed: ";
    const struct {
        const char* name;
        std::string text;
        std::string told;
    } cases[] = {
        {"twice", kRoot + kRect + "<rect x=\"1\" x=\"2\" width=\"5\" height=\"5\"/>\n</svg>",
         ":3" + kNotWellFormed + "a tag gives an attribute twice"},
        {"unquoted", kRoot + kRect + "<rect width=5 height=\"5\"/>\n</svg>",
         ":3" + kNotWellFormed + "an attribute value is not in quotes"},
        {"no value", kRoot + kRect + "<rect width height=\"5\"/>\n</svg>",
         ":3" + kNotWellFormed + "an attribute has no value"},
        {"less than", kRoot + kRect + "<rect id=\"a<b\" width=\"5\"/>\n</svg>",
         ":3" + kNotWellFormed + "an attribute value holds \"<\""},
        {"element after", kRoot + kRect + "</svg>\n<rect/>\n", ":4" + kNotWellFormed + "element rect after the root element"},
        {"text after", kRoot + kRect + "</svg>\njunk\n", ":4" + kNotWellFormed + "text after the root element"},
        {"control", kRoot + kRect + "<text>a\x02" "b</text>\n</svg>",
         ":3" + kNotWellFormed + "it holds a character XML does not allow (U+0002)"},
        {"late declaration", kRoot + "<?xml version=\"1.0\"?>\n" + kRect + "</svg>",
         ":2" + kNotWellFormed + "its XML declaration is not at its start"},
        {"two doctypes", "<!DOCTYPE svg>\n<!DOCTYPE svg>\n" + kRoot + kRect + "</svg>",
         ":2" + kNotWellFormed + "it has a second DOCTYPE declaration"},
        {"digit", kRoot + kRect + "<1rect/>\n</svg>", ":3" + kNotWellFormed + "a \"<\" is not followed by an element name"},
        {"reference 0", kRoot + kRect + "<text>&#0;</text>\n</svg>",
         ":3" + kNotWellFormed + "a character reference names a character XML does not allow"},
        {"surrogate", kRoot + kRect + "<text>&#xD800;</text>\n</svg>",
         ":3" + kNotWellFormed + "a character reference names a character XML does not allow"},
        {"open", kRoot + "<g>\n" + kRect + "</svg>", ":2" + kNotWellFormed + "element g is never closed"},
        {"less than in text", kRoot + kRect + "<text>a < b</text>\n</svg>",
         ":3" + kNotWellFormed + "a \"<\" is not followed by an element name"},
        {"section end in text", kRoot + kRect + "<text>a ]]> b</text>\n</svg>",
         ":3" + kNotWellFormed + "its text holds \"]]>\""},
        {"prefix", kRoot + kRect + "<p:rect width=\"5\" height=\"5\"/>\n</svg>",
         ":3" + kNotWellFormed + "the namespace prefix of p:rect is not declared"},
        {"empty namespace", kRoot + kRect + "<g xmlns:p=\"\"/>\n</svg>",
         ":3" + kNotWellFormed + "a namespace declaration has no prefix or no namespace name"},
        // Declaring no prefix, after the default namespace too, loses
        // nothing: the rectangle is the group's.
        {"no prefix on the root",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:=\"urn:p\" width=\"20\" height=\"20\">\n" + kRect + "</svg>",
         ":1" + kNotWellFormed + "a namespace declaration has no prefix or no namespace name"},
        {"no prefix on a group", kRoot + "<g xmlns:=\"urn:p\">\n" + kRect + "</g>\n</svg>",
         ":2" + kNotWellFormed + "a namespace declaration has no prefix or no namespace name"},
        {"ampersand in a value", kRoot + kRect + "<a href=\"http://example.com/?a=1&b=2\"/>\n</svg>",
         ":3" + kNotWellFormed + "an attribute value holds an unknown entity, or a \"&\" that begins no reference"},
        {"undefined entity in a value", kRoot + kRect + "<rect title=\"a &nope; b\"/>\n</svg>",
         ":3" + kNotWellFormed + "an attribute value holds an unknown entity, or a \"&\" that begins no reference"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string svg = Write(std::string(c.name) + ".svg", c.text);
        const std::string json = root_ + "/" + c.name + ".json";
        std::string errors;
        ASSERT_EQ(Tool("import " + Quote(svg) + " " + Quote(json), &errors), 0) << errors;
        EXPECT_EQ(errors, "svgfilter: " + svg + c.told + "; it was imported as the parser repaired it\n");
        EXPECT_NE(Read(json).find("\"kind\": \"rectangle\""), std::string::npos) << Read(json);
    }
}

// UTF-16 without its byte-order mark is read as its first bytes show, and
// said to be, also where its declaration says UTF-16 (which has the mark)
// but not where it names the byte order; so is a declared encoding the
// system does not know.
TEST_F(ImportCommandLine, AnEncodingNotSaidAsItMustBeIsTold) {
    const std::string ascii =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\"><rect width=\"10\" height=\"10\"/></svg>";
    const auto sixteen = [](const std::string& text, bool little) {
        std::string bytes;
        for (const char c : text) bytes += little ? std::string{c, '\0'} : std::string{'\0', c};
        return bytes;
    };
    const std::string little = sixteen(ascii, true), big = sixteen(ascii, false);
    const auto declared = [&](const std::string& encoding, bool little) {
        return sixteen("<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n" + ascii, little);
    };
    const struct {
        const char* name;
        std::string text;
        std::string told;
    } cases[] = {
        {"little", little,
         "the document is UTF-16 without the byte-order mark that UTF-16 text begins with; it was read as UTF-16LE, "
         "as its first bytes show"},
        {"big", big,
         "the document is UTF-16 without the byte-order mark that UTF-16 text begins with; it was read as UTF-16BE, "
         "as its first bytes show"},
        {"declared", declared("UTF-16", true),
         "the document is UTF-16 without the byte-order mark that UTF-16 text begins with; it was read as UTF-16LE, "
         "as its first bytes show"},
        {"declared-big", declared("utf-16", false),
         "the document is UTF-16 without the byte-order mark that UTF-16 text begins with; it was read as UTF-16BE, "
         "as its first bytes show"},
        {"declared-other-order", declared("UTF-16BE", true),
         "the document is UTF-16 without the byte-order mark that UTF-16 text begins with; it was read as UTF-16LE, "
         "as its first bytes show"},
        {"byte-order-declared", declared("UTF-16LE", true), ""},
        {"byte-order-declared-big", declared("utf-16be", false), ""},
        {"unknown", "<?xml version=\"1.0\" encoding=\"x-nope\"?>\n" + ascii,
         "the document declares the encoding \"x-nope\", which is not known here; it was read as UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string svg = Write(std::string(c.name) + ".svg", c.text);
        const std::string json = root_ + "/" + c.name + ".json";
        std::string errors;
        ASSERT_EQ(Tool("import " + Quote(svg) + " " + Quote(json), &errors), 0) << errors;
        EXPECT_EQ(errors, c.told.empty() ? std::string() : "svgfilter: " + svg + ": " + c.told + "\n");
        EXPECT_NE(Read(json).find("\"kind\": \"rectangle\""), std::string::npos) << Read(json);
    }
}

// A document named from the working directory reaches its DTD as one named
// with its folder does: one outside the document's folder is refused with a
// word, not passed over.
TEST_F(ImportCommandLine, ADtdOutsideTheFolderIsToldForADocumentNamedWithoutOne) {
    std::filesystem::create_directory(root_ + "/sub");
    Write("outside.dtd", "<!ELEMENT svg ANY>");
    Write("sub/d.svg", "<!DOCTYPE drawing SYSTEM \"../outside.dtd\">\n"
                       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\"/>");
    std::string errors;
    ASSERT_EQ(Tool("import d.svg d.json", &errors, "cd " + Quote(root_ + "/sub") + " &&"), 0) << errors;
    EXPECT_NE(errors.find("svgfilter: d.svg: " + std::filesystem::canonical(root_).string() +
                          "/outside.dtd was not read: it lies outside the document's and the dictionaries' folders\n"),
              std::string::npos)
        << errors;
}

// A text longer than the host takes at once goes in pieces it takes.
TEST_F(ImportCommandLine, ATextLongerThanTheHostTakesGoesInPieces) {
    if (host::MakeHostFonts() == nullptr) GTEST_SKIP() << "this build's host has no fonts to lay text out with";
    const std::string svg = Write("t.svg", R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="300">)svg"
                                           R"svg(<text x="10" y="20" font-size="0.001">)svg" +
                                               std::string((1 << 20) + 10, 'a') + "</text></svg>");
    std::string errors;
    ASSERT_EQ(Tool("import " + Quote(svg) + " " + Quote(root_ + "/t.json"), &errors), 0) << errors;
    EXPECT_EQ(errors, "");
    const std::string description = Read(root_ + "/t.json");
    EXPECT_NE(description.find("\"text\": \"" + std::string(1 << 20, 'a') + "\""), std::string::npos);
    EXPECT_NE(description.find("\"text\": \"aaaaaaaaaa\""), std::string::npos);
    EXPECT_EQ(Tool("export " + Quote(root_ + "/t.json") + " " + Quote(root_ + "/t-again.svg"), &errors), 0) << errors;
}

// Past the family names an import searches fontconfig for with the faces
// bound in their place (16,384), a name counts by its own installed faces
// only, told once: a family bound in another's place then gives way to its
// list's generic family, while an installed one is found as before.
TEST_F(ImportCommandLine, FamiliesPastTheNamesSearchedCountByTheirOwnFacesOnly) {
    if (host::MakeHostFonts() == nullptr) GTEST_SKIP() << "this build's host has no fonts to lay text out with";
    std::string many;
    for (int element = 0; element < 4; ++element) {
        std::string names;
        for (int i = 0; i < 5000; ++i) names += (i ? ",n" : "n") + std::to_string(element * 5000 + i);
        many += "<text y=\"10\" font-family=\"" + names + "\">z</text>";
    }
    const std::string texts = R"svg(<text y="20" font-family="'Typewriter Metrics', serif">a</text>)svg"
                              R"svg(<text y="40" font-family="Missing, 'DejaVu Sans Mono', serif">b</text></svg>)svg";
    const std::string kSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="300">)svg";
    for (const bool past : {false, true}) {
        SCOPED_TRACE(past);
        const std::string svg = Write("families.svg", kSvg + (past ? many : "") + texts);
        std::string errors;
        ASSERT_EQ(Tool("import " + Quote(svg) + " " + Quote(root_ + "/f.json"), &errors), 0) << errors;
        const std::string description = Read(root_ + "/f.json");
        const std::string bound = past ? "DejaVu Serif" : "Typewriter Metrics";
        EXPECT_NE(description.find(R"("text": "a", "font": {"family": ")" + bound + "\""), std::string::npos)
            << description;
        EXPECT_NE(description.find(R"("text": "b", "font": {"family": "DejaVu Sans Mono")"), std::string::npos)
            << description;
        const std::string told = "svgfilter: " + svg + ": font families were looked for by their own installed faces "
                                 "only past the first 16384 names";
        const size_t at = errors.find(told);
        EXPECT_EQ(at != std::string::npos, past) << errors;
        if (past) {
            EXPECT_EQ(errors.find(told, at + 1), std::string::npos) << errors;
        }
    }
}

// Characters beyond U+FFFF (a pair of 16-bit codes on the host's way)
// reach the description and the document exported from it whole.
TEST_F(ImportCommandLine, CharactersBeyondSixteenBitsGoThereAndBack) {
    if (host::MakeHostFonts() == nullptr) GTEST_SKIP() << "this build's host has no fonts to lay text out with";
    const std::string svg = Write("w.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='50'>"
                                           "<text x='10' y='30'>x\xF0\x9F\x98\x80y &#x1D11E;</text></svg>");
    std::string errors;
    ASSERT_EQ(Tool("import " + Quote(svg) + " " + Quote(root_ + "/w.json"), &errors), 0) << errors;
    EXPECT_EQ(errors, "");
    EXPECT_NE(Read(root_ + "/w.json").find("\"text\": \"x\xF0\x9F\x98\x80y \xF0\x9D\x84\x9E\""), std::string::npos)
        << Read(root_ + "/w.json");
    ASSERT_EQ(Tool("export " + Quote(root_ + "/w.json") + " " + Quote(root_ + "/w-again.svg"), &errors), 0) << errors;
    EXPECT_NE(Read(root_ + "/w-again.svg").find(">x&#128512;y &#119070;</text>"), std::string::npos);
}

TEST_F(ImportCommandLine, RefusesBadArgumentsAndOutputsThatAreNoFiles) {
    const std::string svg = Write("d.svg", "<svg width='10' height='10'/>");
    EXPECT_EQ(Tool("import " + Quote(svg)), 2);
    EXPECT_EQ(Tool("import " + Quote(svg) + " a.json b.json"), 2);
    EXPECT_EQ(Tool("import --bogus " + Quote(svg) + " a.json"), 2);
    std::string errors;
    EXPECT_EQ(Tool("import " + Quote(svg) + " " + Quote(root_), &errors), 1);
    EXPECT_NE(errors.find("is a folder"), std::string::npos) << errors;
    EXPECT_EQ(Tool("import " + Quote(root_) + " " + Quote(root_ + "/x.json"), &errors), 1);
    EXPECT_NE(errors.find("it is a folder"), std::string::npos) << errors;
    EXPECT_EQ(Tool("import --help"), 0);
}

// A module that dies while standard error is taken from it: its lines and
// the fatal report still reach the user, and the tool does not say it
// succeeded.
TEST_F(ImportCommandLine, AFatalReportDuringTheImportIsShown) {
    const std::string svg = Write("d.svg", "<svg width='10' height='10'/>");
    for (const char* end : {"abort", "fault"}) {
        SCOPED_TRACE(end);
        std::string errors;
        const int status = Tool("import " + Quote(svg) + " " + Quote(root_ + "/d.json"), &errors,
                                std::string("SVGFILTER_MODULE=") + FATAL_MODULE + " FATAL_MODULE_END=" + end);
        EXPECT_NE(status, 0);
        EXPECT_NE(errors.find("error: a message box before the end\n==1==FATAL: the report that must be seen\n"),
                  std::string::npos)
            << errors;
        EXPECT_FALSE(std::filesystem::exists(root_ + "/d.json"));
    }
}

// On a terminal the import and the export draw one progress line, redrawn
// in place and cleared before the tool's last word; on a file nothing.
TEST_F(ImportCommandLine, ProgressIsDrawnOnATerminalOnly) {
    if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1) for a terminal";
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>";
    for (int i = 0; i < 2000; ++i) svg += "<rect width='1' height='1' fill='#123456'/>";
    const std::string document = Write("p.svg", svg + "</svg>");
    const std::string json = root_ + "/p.json";
    const struct {
        std::string arguments, label;
    } commands[] = {
        // Reading or already drawing, as far as the import has come when the
        // line is first drawn.
        {"import " + Quote(document) + " " + Quote(json), "svgfilter import " + document + ": "},
        {"export " + Quote(json) + " " + Quote(root_ + "/p.svg"), "svgfilter export " + json + ": "},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.arguments);
        // Wide enough for the whole line.
        const std::string typed =
            "stty cols 200; " + std::string(SVGFILTER_TOOL_LAUNCHER) + Quote(SVGFILTER_TOOL) + " " + command.arguments;
        const std::string screen = root_ + "/screen.txt";
        ASSERT_EQ(std::system(("script -qec " + Quote(typed) + " /dev/null >" + Quote(screen)).c_str()), 0);
        const std::string shown = Read(screen);
        const size_t line = shown.find("\r\033[K" + command.label);
        EXPECT_NE(line, std::string::npos) << shown;
        // Cleared, then the tool's own line.
        EXPECT_NE(shown.find("\r\033[Kwrote "), std::string::npos) << shown;
        std::string errors;
        ASSERT_EQ(Tool(command.arguments, &errors), 0) << errors;
        EXPECT_EQ(errors, "");
    }
}

// On a terminal narrower than the line, the line is cut to fit, the name
// first: each drawing stays within one line, and the counts show.
TEST_F(ImportCommandLine, ProgressFitsANarrowTerminal) {
    if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1) for a terminal";
    const std::string folder = root_ + "/" + std::string(60, 'f');
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>";
    for (int i = 0; i < 2000; ++i) svg += "<rect width='1' height='1' fill='#123456'/>";
    const std::string document = Write(std::string(60, 'f') + "/p.svg", svg + "</svg>");
    const std::string json = folder + "/p.json";
    for (const std::string& arguments : {"import " + Quote(document) + " " + Quote(json),
                                         "export " + Quote(json) + " " + Quote(folder + "/p.svg")}) {
        SCOPED_TRACE(arguments);
        const std::string typed =
            "stty cols 40; " + std::string(SVGFILTER_TOOL_LAUNCHER) + Quote(SVGFILTER_TOOL) + " " + arguments;
        const std::string screen = root_ + "/screen.txt";
        ASSERT_EQ(std::system(("script -qec " + Quote(typed) + " /dev/null >" + Quote(screen)).c_str()), 0);
        const std::string shown = Read(screen);
        // What each redraw ("\r\033[K" and the line) wrote, up to the next.
        const std::string redraw = "\r\033[K";
        int lines = 0;
        for (size_t at = shown.find(redraw); at != std::string::npos;) {
            const size_t next = shown.find(redraw, at + redraw.size());
            const std::string line = shown.substr(at + redraw.size(), next - at - redraw.size());
            at = next;
            if (line.empty() || line.rfind("wrote ", 0) == 0) continue;
            ++lines;
            EXPECT_LT(line.size(), 40u) << line;
            EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
            EXPECT_TRUE(line.find(" MB") != std::string::npos || line.find(" objects ") != std::string::npos) << line;
        }
        EXPECT_GT(lines, 0) << shown;
    }
}

}  // namespace
