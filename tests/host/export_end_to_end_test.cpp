// Exports through the shared module as the host application does, with real
// files: the document's bytes, the style sheet, the release of the host's
// handle, the temporary folder left clean, and the tool's command line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/drawing_export.h"
#include "host/drawing_player.h"
#include "host/drawing_reader.h"
#include "host/host_fonts.h"
#include "host/module_loader.h"
#include "host/stand_in_host.h"
#include "module_in_folder.h"
#include "outside_tools.h"

namespace host {
namespace {

// Reads the file's bytes unchanged; a file that cannot be opened yields an empty string instead of
// a failure, so a comparison against expected contents simply fails.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Any entry that stat can reach counts, whether a file, folder or pipe; a stat failure for any
// reason reads as absent.
bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// The folder's entries, listed by ls: under the 32-bit emulation the C
// library's own directory reading fails on large directory offsets.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    // ls -A shows names that start with a dot but not "." and "..", so a hidden temporary file
    // left behind still makes the listing non-empty.
    FILE* list = ::popen(("ls -A '" + folder + "'").c_str(), "r");
    if (list == nullptr) {
        ADD_FAILURE() << "cannot list " << folder;
        return names;
    }
    char line[4096];
    while (std::fgets(line, sizeof line, list) != nullptr) {
        std::string name = line;
        // The newline that ends each line of ls output is dropped, so names compare directly with
        // plain file names such as "pipe.svg".
        if (!name.empty() && name.back() == '\n') name.pop_back();
        names.push_back(name);
    }
    // A nonzero status, such as ls failing on a missing folder, is recorded as a failure, but the
    // names read so far are still returned.
    if (::pclose(list) != 0) ADD_FAILURE() << "cannot list " << folder;
    return names;
}

// Runs a command line through the shell; its exit status, or -1.
int Shell(const std::string& command) {
    // system gives -1 when no shell could be started; a child ended by a signal is not WIFEXITED
    // and also maps to -1, so a crash never looks like the tool's own exit codes 1 or 2.
    const int status = std::system(command.c_str());
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Makes one single-quoted shell word: each embedded quote closes the quoting, adds an escaped
// quote and reopens it, so "it's" becomes 'it'\''s'.
std::string Quote(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Every test gets its own output folder and its own temporary folder, so
// that "no temporary part left" can be checked by listing it.
class ExportEndToEnd : public ModuleInFolder {
  protected:
    ExportEndToEnd() : ModuleInFolder("e2e", true) {}

    void SetUp() override {
        // The base's SetUp runs first because root_ comes from it; after a fatal failure there the
        // output folder is not made.
        ModuleInFolder::SetUp();
        if (HasFatalFailure()) return;
        out_ = root_ + "/out";
        // A fresh, empty out_ lets each test prove, by listing it, exactly which files an export
        // left; mkdir fails if the folder already exists.
        ASSERT_EQ(::mkdir(out_.c_str(), 0755), 0);
    }

    // Codes 9 and 5 on a one-inch page; then the host reports `walk`; then 7.
    int32_t ExportOneInch(const std::string& path, uint32_t placement,
                          const std::function<void(const svgf::ExportCallbackRecord&)>& walk) {
        svgf::FilterContext& c = host_->Context();
        host_->SetNoUserInterface(true);
        // With the user interface turned off, the options command is expected to answer 1 and fill
        // exportOptions, into which the placement is then written.
        EXPECT_EQ(host_->Call(svgf::kCmdOptions), 1);
        EXPECT_NE(c.exportOptions, nullptr);
        // Without options the export cannot go on; 0 is the failed answer, so callers that require
        // 1 fail here.
        if (c.exportOptions == nullptr) return 0;
        c.exportOptions->cssPlacement = placement;
        EXPECT_TRUE(host_->OpenOutput(path));
        // A square page of 254000 by 254000 host units, which the method comment calls one inch;
        // kOneInchDocument accordingly shows width and height of 1in.
        c.pageRect = svgf::HostRect{0, 254000, 254000, 0};
        EXPECT_EQ(host_->Call(svgf::kCmdBeginExport), 1);
        EXPECT_NE(c.callbackRecord, nullptr);
        // BeginExport must have published the callback record; walk drives the module only through
        // the record's function pointers, each given r.object back.
        if (c.callbackRecord != nullptr) {
            const auto& record = *static_cast<const svgf::ExportCallbackRecord*>(c.callbackRecord);
            host_->Report([&] { walk(record); });
        }
        // EndExport is called even when the walk failed, so the checks on released handles and an
        // empty temporary folder cover failed exports as well; its answer, 1 or 0, is returned.
        const int32_t answer = host_->Call(svgf::kCmdEndExport);
        host_->CloseOutput();
        return answer;
    }

    // Each callback answers 0 when it accepts; the layer is opened and closed inside the drawing.
    // "Layer 1" cannot be an id as written, so kOneInchDocument expects id Layer_1 with the name
    // as the title.
    static void OneLayer(const svgf::ExportCallbackRecord& r) {
        EXPECT_EQ(r.beginDrawing(r.object), 0);
        EXPECT_EQ(r.beginNamedLayer(r.object, "Layer 1"), 0);
        EXPECT_EQ(r.endNamedLayer(r.object), 0);
        EXPECT_EQ(r.endDrawing(r.object), 0);
    }

    void ExpectWellFormed(const std::string& path) {
        // Without xmllint this check is left out; --noout makes xmllint only parse, and exit
        // status 0 means the file is well formed.
        if (!testsupport::HaveToolElseSkip("xmllint")) return;
        EXPECT_EQ(Shell("xmllint --noout " + Quote(path)), 0) << ReadFile(path);
    }

    std::string out_;
};

// The exact bytes expected: CRLF line endings, an ISO-8859-1 declaration, a 1in by 1in size with a
// 1000 by 1000 viewBox, and one empty layer group.
const char kOneInchDocument[] =
    "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
    "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 20000303 Stylable//EN\" "
    "\"http://www.w3.org/TR/2000/03/WD-SVG-20000303/DTD/svg-20000303-stylable.dtd\">\r\n"
    "<!-- Creator: Lumavecta -->\r\n"
    "<svg xml:space=\"preserve\" xmlns=\"http://www.w3.org/2000/svg\" "
    "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
    "width=\"1in\" height=\"1in\" style=\"shape-rendering:geometricPrecision; "
    "text-rendering:geometricPrecision; "
    "image-rendering:optimizeQuality\"\r\n"
    "     viewBox=\"0 0 1000 1000\">\r\n"
    " <g id=\"Layer_1\">\r\n"
    "  <title>Layer 1</title>\r\n"
    " </g>\r\n"
    "</svg>\r\n";

TEST_F(ExportEndToEnd, OneInchPageWithOneLayerIsExactlyTheExpectedDocument) {
    const std::string path = out_ + "/page.svg";
    ASSERT_EQ(ExportOneInch(path, svgf::kCssInternal, OneLayer), 1);
    EXPECT_EQ(ReadFile(path), kOneInchDocument);
    // A successful export must release the host's handle exactly once and clear the handle, record
    // and object in the context, so nothing carries over to the next export.
    EXPECT_EQ(host_->Log().Count("ReleaseHandle"), 1u);
    EXPECT_EQ(host_->Context().hostHandle, 0u);
    EXPECT_EQ(host_->Context().callbackRecord, nullptr);
    EXPECT_EQ(host_->Context().filterObject, nullptr);
    // temp_ is this test's own temporary folder, so an empty listing proves every temporary part
    // was removed.
    EXPECT_TRUE(Entries(temp_).empty());
    ExpectWellFormed(path);
}

TEST_F(ExportEndToEnd, ExternalPlacementWritesTheStyleSheetAndItsInstruction) {
    const std::string path = out_ + "/page.svg";
    ASSERT_EQ(ExportOneInch(path, svgf::kCssExternal, OneLayer), 1);
    const std::string document = ReadFile(path);
    // With external placement the style sheet instruction sits between the creator comment and the
    // svg element, and the sheet takes the document's base name: page.svg gives page.css.
    EXPECT_NE(document.find(
                  "<!-- Creator: Lumavecta -->\r\n<?xml-stylesheet href=\"page.css\" type=\"text/css\"?>\r\n"
                  "<svg "),
              std::string::npos)
        << document;
    EXPECT_TRUE(Exists(out_ + "/page.css"));
    EXPECT_TRUE(Entries(temp_).empty());
    ExpectWellFormed(path);
}

TEST_F(ExportEndToEnd, PresetErrorCodeFailsEndExportAndStillReleasesEverything) {
    const std::string path = out_ + "/page.svg";
    const int32_t answer = ExportOneInch(path, svgf::kCssInternal, [&](const svgf::ExportCallbackRecord& r) {
        OneLayer(r);
        // Setting errorCode during the walk must turn EndExport's answer into 0 while handle,
        // object and options are all still cleared.
        host_->Context().errorCode = 1234;
    });
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(host_->Log().Count("ReleaseHandle"), 1u);
    EXPECT_EQ(host_->Context().hostHandle, 0u);
    EXPECT_EQ(host_->Context().filterObject, nullptr);
    EXPECT_EQ(host_->Context().exportOptions, nullptr);
    EXPECT_TRUE(Entries(temp_).empty());
}

TEST_F(ExportEndToEnd, SampleExportsWellFormedAndRenders) {
    const DrawingResult drawing = ReadDrawingFile(SVGFILTER_SOURCE_DIR "/examples/sample.json");
    ASSERT_TRUE(drawing) << drawing.error.Describe("sample.json");
    const std::string path = out_ + "/sample.svg";
    const ExportResult result = ExportDrawing(*host_, *drawing.drawing, path);
    // Only a drawing with text needs fonts; on a host without them the export must fail at the
    // first text object and leave both folders empty before the test is skipped.
    if (HasText(*drawing.drawing) && MakeHostFonts() == nullptr) {
        // A host without fonts cannot lay the sample's text out: the export
        // fails at the first text object and leaves nothing behind.
        EXPECT_FALSE(result.ok);
        // The place is a JSON pointer into the description: object 0 of the layer at index 2.
        EXPECT_EQ(result.where, "/layers/2/objects/0");  // the sample's first text
        EXPECT_NE(result.message.find("this host has no fonts"), std::string::npos) << result.message;
        EXPECT_TRUE(Entries(out_).empty());
        EXPECT_TRUE(Entries(temp_).empty());
        GTEST_SKIP() << "this build's host has no fonts";
    }
    ASSERT_TRUE(result.ok) << result.message;
    // Beside the document, at most the folder of its images (a host built
    // without image files skips the bitmap).
    for (const std::string& entry : Entries(out_))
        EXPECT_TRUE(entry == "sample.svg" || entry == "sample_Images") << entry;
    EXPECT_TRUE(Entries(temp_).empty());
    ExpectWellFormed(path);
    SKIP_WITHOUT_TOOL("rsvg-convert");
    // rsvg-convert exiting with 0 is taken as the document rendering.
    EXPECT_EQ(Shell("rsvg-convert -o " + Quote(out_ + "/sample.png") + " " + Quote(path)), 0);
}

TEST_F(ExportEndToEnd, AnOutputThatCannotBeMadeFailsWithoutLeavingAnything) {
    const DrawingResult drawing = ReadDrawingFile(SVGFILTER_SOURCE_DIR "/examples/sample.json");
    ASSERT_TRUE(drawing);
    // The folder "missing" is never made, so the output cannot be created; out_ must stay empty,
    // with no temporary or partial file.
    const ExportResult result = ExportDrawing(*host_, *drawing.drawing, out_ + "/missing/sample.svg");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find("cannot create"), std::string::npos) << result.message;
    EXPECT_TRUE(Entries(out_).empty());
}

TEST_F(ExportEndToEnd, AnExternalStyleSheetNamedLikeTheDocumentIsRefused) {
    const DrawingResult drawing = ReadDrawing(
        R"({"format": "svgfilter-drawing", "version": 1, "page": {"width": 254000, "height": 254000},
            "layers": [{"name": "L", "objects": [{"kind": "rectangle", "x": 0, "y": 0, "width": 1000,
              "height": 1000, "fill": {"kind": "uniform", "colour": "#FF0000"}}]}]})");
    ASSERT_TRUE(drawing) << drawing.error.Describe("drawing");
    // External placement would name the sheet d.css, the document's own path, so the export is
    // refused before anything is written.
    const ExportResult result = ExportDrawing(*host_, *drawing.drawing, out_ + "/d.css",
                                              [](svgf::SVGExportOptions& o) { o.cssPlacement = svgf::kCssExternal; });
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find("style sheet would take the document's own name"), std::string::npos)
        << result.message;
    EXPECT_TRUE(Entries(out_).empty());
    // In the document itself the rules need no name of their own.
    ASSERT_TRUE(ExportDrawing(*host_, *drawing.drawing, out_ + "/d.css").ok);
    EXPECT_NE(ReadFile(out_ + "/d.css").find(".fil0 {fill:#FF0000}"), std::string::npos);
}

// The tool itself, run as a user runs it.
class ExportCommandLine : public ExportEndToEnd {
  protected:
    // `shell` runs first, in the shell that starts the tool.
    int Tool(const std::string& arguments, std::string* errors = nullptr, const std::string& shell = "") {
        // Errors go to a file in root_, outside out_, so listings of out_ stay unaffected;
        // standard output is discarded.
        const std::string errorFile = root_ + "/stderr.txt";
        // The shell prefix runs in the same shell just before the tool, so limits such as ulimit
        // and trap apply to the tool itself.
        const int status = Shell(shell + std::string(SVGFILTER_TOOL_LAUNCHER) + Quote(SVGFILTER_TOOL) +
                                 " export " + arguments + " >/dev/null 2>" + Quote(errorFile));
        // The error file is read and then removed, so the next call starts without it.
        if (errors != nullptr) *errors = ReadFile(errorFile);
        ::unlink(errorFile.c_str());
        return status;
    }
};

TEST_F(ExportCommandLine, MalformedDescriptionNamesThePlaceAndLeavesNoOutput) {
    const struct {
        const char* text;
        const char* where;
    } cases[] = {
        {"{\n  \"format\": \"svgfilter-drawing\",\n  \"version\": 1,\n  \"page\": {\"width\": 1 \"height\": "
         "1}\n}",
         "bad.json:4:"},
        {R"({"format": "svgfilter-drawing", "version": 1, "page": {"width": 1, "height": 1},
             "layers": [{"name": "L", "objects": [{"kind": "blob"}]}]})",
         "bad.json:/layers/0/objects/0/kind: unknown kind"},
        {R"({"format": "svgfilter-drawing", "version": 1, "page": {"width": "x", "height": 1}})",
         "bad.json:/page/width:"},
        {R"({"format": "svgfilter-drawing", "version": 1})", "missing member \"page\""},
        // A number beyond a double's range, even where it is ignored.
        {R"({"format":"svgfilter-drawing","version":1,"page":{"width":4,"height":3},"comment":1e400})",
         "bad.json:1:83: the number 1e400 is too large"},
        // Objects given twice would drop the first ones.
        {R"({"format": "svgfilter-drawing", "version": 1, "page": {"width": 1, "height": 1},
             "layers": [{"name": "L", "objects": [{"kind": "group"}], "objects": []}]})",
         "bad.json:/layers/0/objects: repeated member \"objects\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string input = root_ + "/bad.json";
        // The same input path is rewritten for every case; ofstream truncates it first.
        std::ofstream(input) << c.text;
        const std::string output = out_ + "/bad.svg";
        std::string errors;
        EXPECT_EQ(Tool(Quote(input) + " " + Quote(output), &errors), 1);
        EXPECT_NE(errors.find(c.where), std::string::npos) << errors;
        EXPECT_FALSE(Exists(output));
    }
    // After all cases not even a temporary or partial file may be left in the output folder.
    EXPECT_TRUE(Entries(out_).empty());
}

// The description is read as it is exported: an error far into it ends the
// export there, and nothing is left of what was written before it.
TEST_F(ExportCommandLine, AnErrorAfterAMillionObjectsLeavesNothing) {
#if defined(__SANITIZE_ADDRESS__) || defined(__i386__)
    const size_t count = 10000;  // sanitized and emulated builds run far slower
#else
    const size_t count = 1000000;
#endif
    const std::string input = root_ + "/big.json";
    {
        std::ofstream out(input);
        out << R"({"format": "svgfilter-drawing", "version": 1, "unit": "in", "page": {"width": 4, "height": 4},
                   "layers": [{"name": "L", "objects": [)";
        for (size_t i = 0; i < count; ++i)
            out << R"({"kind":"rectangle","x":1,"y":1,"width":1,"height":1,"fill":{"kind":"uniform","colour":"#)"
                << (i % 2 ? "FF0000" : "0000FF") << "\"}},\n";
        // Objects 0 to count-1 are complete; this last one lacks "height", so the error is at
        // index count, e.g. /layers/0/objects/10000 in a sanitized build.
        out << R"({"kind": "rectangle", "x": 1, "y": 1, "width": 1}]}]})";
    }
    std::string errors;
    // External placement is asked for so that a style sheet begun during the export must be
    // removed too.
    EXPECT_EQ(Tool(Quote(input) + " " + Quote(out_ + "/big.svg") + " --css external", &errors), 1);
    EXPECT_NE(errors.find("big.json:/layers/0/objects/" + std::to_string(count) + ": missing member \"height\""),
              std::string::npos)
        << errors;
    EXPECT_TRUE(Entries(out_).empty());
    // Everything written for the first count objects must be gone from both folders.
    EXPECT_TRUE(Entries(temp_).empty());
}

// Members that another one needs may come after it; the document is the same.
TEST_F(ExportEndToEnd, MembersInAnyOrderExportTheSameDocument) {
    const char* inOrder = R"({"format": "svgfilter-drawing", "version": 1, "unit": "in",
      "page": {"width": 2, "height": 1},
      "layers": [{"name": "L", "objects": [
        {"kind": "group", "link": {"url": "#a"}, "objects": [
          {"kind": "rectangle", "x": 0, "y": 0, "width": 1, "height": 1,
           "fill": {"kind": "pattern", "width": 0.5, "height": 0.5, "objects": [
             {"kind": "ellipse", "cx": 0.25, "cy": 0.25, "rx": 0.2, "ry": 0.2,
              "fill": {"kind": "uniform", "colour": "#00FF00"}}]}}]},
        {"kind": "clip", "shape": {"kind": "rectangle", "x": 0, "y": 0, "width": 1, "height": 1},
         "objects": [{"kind": "path", "nodes": [["M", 0, 0], ["L", 1, 1]],
                      "outline": {"kind": "solid", "colour": "#000000", "width": 0.01}}]}]}]})";
    // The same drawing with every object's members reversed, so "kind", "format" and "version"
    // come last; the reader cannot rely on seeing them first.
    const char* outOfOrder = R"({"layers": [{"objects": [
        {"objects": [
          {"fill": {"objects": [
             {"fill": {"colour": "#00FF00", "kind": "uniform"}, "ry": 0.2, "rx": 0.2, "cy": 0.25, "cx": 0.25,
              "kind": "ellipse"}], "height": 0.5, "width": 0.5, "kind": "pattern"},
           "height": 1, "width": 1, "y": 0, "x": 0, "kind": "rectangle"}],
         "link": {"url": "#a"}, "kind": "group"},
        {"objects": [{"outline": {"width": 0.01, "colour": "#000000", "kind": "solid"},
                      "nodes": [["M", 0, 0], ["L", 1, 1]], "kind": "path"}],
         "shape": {"height": 1, "width": 1, "y": 0, "x": 0, "kind": "rectangle"}, "kind": "clip"}],
        "name": "L"}],
      "page": {"height": 1, "width": 2}, "unit": "in", "version": 1, "format": "svgfilter-drawing"})";
    std::string documents[2];
    for (int k = 0; k < 2; ++k) {
        const std::string input = root_ + "/drawing.json";
        std::ofstream(input) << (k == 0 ? inOrder : outOfOrder);
        const std::string path = out_ + "/drawing.svg";
        const ExportResult result = ExportDrawingFile(*host_, input, path);
        ASSERT_TRUE(result.ok) << result.message;
        documents[k] = ReadFile(path);
        ExpectWellFormed(path);
    }
    EXPECT_NE(documents[0].find("<pattern"), std::string::npos) << documents[0];
    // The two documents must match byte for byte, and the first must hold a pattern, so the
    // comparison covers pattern tiles.
    EXPECT_EQ(documents[1], documents[0]);
}

// A description read as it is exported holds no pattern tile: each is read
// again from the file when the module draws it, nested ones too. The
// document is the one the whole drawing, every tile held, gives.
TEST_F(ExportEndToEnd, PatternsReadAsTheyAreExportedGiveTheWholeDrawingsDocument) {
    // A tile of two objects, the second a rectangle given no fill.
    const std::string dots = R"({"kind": "pattern", "width": 0.2, "height": 0.2, "objects": [
        {"kind": "ellipse", "cx": 0.1, "cy": 0.1, "rx": 0.05, "ry": 0.05,
         "fill": {"kind": "uniform", "colour": "#1E64C8"}},
        {"kind": "rectangle", "x": 0, "y": 0, "width": 0.02, "height": 0.02}]})";
    // A tile that holds a pattern of its own.
    const std::string nested = R"({"kind": "pattern", "width": 0.5, "height": 0.5, "objects": [
        {"kind": "rectangle", "x": 0, "y": 0, "width": 0.4, "height": 0.4, "fill": )" +
                               dots + "}]}";
    std::string objects;
    for (int i = 0; i < 6; ++i) {
        const std::string x = std::to_string(0.5 * i);
        // Even i uses the dots tile and odd i the nested one; every group below also uses dots as
        // a transparency.
        objects += R"({"kind": "rectangle", "x": )" + x + R"(, "y": 0, "width": 0.4, "height": 0.4, "fill": )" +
                   (i % 2 ? nested : dots) + "},\n";
        objects += R"({"kind": "group", "objects": [{"kind": "ellipse", "cx": )" + x +
                   R"(, "cy": 1, "rx": 0.2, "ry": 0.1, "fill": {"kind": "uniform", "colour": "#C00000"},
                     "transparency": )" +
                   dots + "}]},\n";
    }
    objects += R"({"kind": "path", "nodes": [["M", 0, 2], ["L", 3, 2], ["L", 3, 3], ["Z"]], "fill": )" + nested + "}";
    const std::string input = root_ + "/patterns.json";
    std::ofstream(input) << R"({"format": "svgfilter-drawing", "version": 1, "unit": "in",
        "page": {"width": 3, "height": 3}, "layers": [{"name": "L", "objects": [)" +
                                objects + "]}]}";

    const std::string streamed = out_ + "/streamed.svg";
    const ExportResult read = ExportDrawingFile(*host_, input, streamed);
    ASSERT_TRUE(read.ok) << read.message;
    const DrawingResult drawing = ReadDrawingFile(input);
    ASSERT_TRUE(drawing) << drawing.error.Describe(input);
    // Tiles counted: three rectangles with dots (3), three with nested, each holding its own dots
    // tile (3 * 2), six transparencies (6), and the final path's nested pattern (2), 17 in all.
    EXPECT_EQ(drawing.drawing->tiles.size(), 3u + 3 * 2 + 6 + 2u);
    const std::string whole = out_ + "/whole.svg";
    StandInHost again(module_->Entry());
    const ExportResult held = ExportDrawing(again, *drawing.drawing, whole);
    ASSERT_TRUE(held.ok) << held.message;

    const std::string document = ReadFile(streamed);
    // Equal bytes show that tiles read again from the file give what held tiles give.
    EXPECT_EQ(document, ReadFile(whole));
    // Each pattern's content, nested ones too, is written.
    size_t patterns = 0;
    // Each use is written as its own pattern element, so the count matches the 17 tiles.
    for (size_t at = document.find("<pattern "); at != std::string::npos; at = document.find("<pattern ", at + 1))
        ++patterns;
    EXPECT_EQ(patterns, 3u + 3 * 2 + 6 + 2u);
    ExpectWellFormed(streamed);
}

TEST_F(ExportCommandLine, ExportsTheSampleWithOptionFlags) {
    // The sample holds text, so without fonts this test cannot run.
    if (MakeHostFonts() == nullptr) GTEST_SKIP() << "this build's host has no fonts for the sample's text";
    const std::string output = out_ + "/sample.svg";
    std::string errors;
    ASSERT_EQ(Tool(Quote(SVGFILTER_SOURCE_DIR "/examples/sample.json") + " " + Quote(output) +
                       " --css external --precision 2540",
                   &errors),
              0)
        << errors;
    const std::string document = ReadFile(output);
    // The viewBox shows that the --precision value reached the export.
    EXPECT_NE(document.find("viewBox=\"0 0 10160 15240\""), std::string::npos) << document;
    EXPECT_NE(document.find("href=\"sample.css\""), std::string::npos);
    EXPECT_TRUE(Exists(out_ + "/sample.css"));
    EXPECT_TRUE(Entries(temp_).empty());
    ExpectWellFormed(output);
    // A missing output path is a usage error, status 2, apart from status 1 for a failed export.
    EXPECT_EQ(Tool("only-one-path.json"), 2);
}

// A drawing of many rectangles in many colours, without text (so that every
// build exports it): its document is some hundred kilobytes.
std::string ManyRectangles(int count) {
    std::string objects;
    for (int i = 0; i < count; ++i) {
        char colour[8];
        // The product wraps modulo 2^32 and its low 24 bits give the colour: i = 1 gives
        // 0x9E3779B1 & 0xFFFFFF, "#3779B1"; the buffer holds '#', six digits and the terminator.
        std::snprintf(colour, sizeof colour, "#%06X", (i * 2654435761u) & 0xFFFFFF);
        // Forty rectangles to a row, 0.1 inch apart: i = 41 lies at x 0.1, y 0.1.
        objects += std::string(i ? "," : "") +
                   "{\"kind\": \"rectangle\", \"x\": " + std::to_string(i % 40 * 0.1) +
                   ", \"y\": " + std::to_string(i / 40 * 0.1) +
                   ", \"width\": 0.05, \"height\": 0.05, \"fill\": {\"kind\": \"uniform\", \"colour\": \"" +
                   colour + "\"}}";
    }
    return R"({"format": "svgfilter-drawing", "version": 1, "unit": "in", "page": {"width": 4, "height": 4},
               "layers": [{"name": "L", "objects": [)" +
           objects + "]}]}";
}

// Renaming the document over a device or a pipe would destroy it.
TEST_F(ExportCommandLine, AnOutputThatIsNoRegularFileIsRefusedAndStays) {
    const std::string input = root_ + "/small.json";
    std::ofstream(input) << ManyRectangles(3);
    const std::string pipe = out_ + "/pipe.svg";
    // A named pipe as the output: the tool must refuse it rather than rename its document over it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string errors;
    EXPECT_EQ(Tool(Quote(input) + " " + Quote(pipe), &errors), 1);
    EXPECT_NE(errors.find("pipe.svg: it is not a regular file; only a regular file is replaced"), std::string::npos)
        << errors;
    struct stat st;
    ASSERT_EQ(::stat(pipe.c_str(), &st), 0);
    // The pipe is still a pipe and the only entry, so no document, sheet or temporary file was
    // left beside it.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(Entries(out_), std::vector<std::string>{"pipe.svg"});
    // The output folder itself as the output path is refused as well.
    EXPECT_EQ(Tool(Quote(input) + " " + Quote(out_), &errors), 1);
    EXPECT_NE(errors.find("is a folder"), std::string::npos) << errors;
}

// A file that cannot grow (here: past a file size limit, which fails writes
// as a full disk does) is named with its cause, and the earlier style sheet
// stays.
TEST_F(ExportCommandLine, AFileThatCannotGrowIsNamedAndLeavesTheEarlierStyleSheet) {
    const std::string input = root_ + "/many.json";
    // 2000 rectangles make a document far beyond the size limit set below, so a write must fail.
    std::ofstream(input) << ManyRectangles(2000);
    std::ofstream(out_ + "/many.css") << ".earlier {}";
    std::string errors;
    EXPECT_EQ(Tool(Quote(input) + " " + Quote(out_ + "/many.svg") + " --css external", &errors,
                   "ulimit -f 8; trap '' XFSZ; "),
              1);
    EXPECT_NE(errors.find("file too large"), std::string::npos) << errors;
    // The message must carry the failed write's real cause, not a code of 0.
    EXPECT_EQ(errors.find("error 0"), std::string::npos) << errors;
    // The earlier sheet survives unchanged and no document remains: the failed export replaced
    // nothing.
    EXPECT_EQ(Entries(out_), std::vector<std::string>{"many.css"});
    EXPECT_EQ(ReadFile(out_ + "/many.css"), ".earlier {}");
    EXPECT_TRUE(Entries(temp_).empty());
}

}  // namespace
}  // namespace host
