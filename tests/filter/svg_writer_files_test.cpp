// The writer over the system's files: parts beside the document that never
// stay, the document through a borrowed descriptor, the external sheet
// beside it, and documents that xmllint and rsvg-convert accept.
#define _FILE_OFFSET_BITS 64

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "outside_tools.h"
#include "svg_elements.h"
#include "svg_gradient.h"
#include "svg_writer.h"
#include "xml_check.h"

namespace svgf {
namespace {

class Folder {
  public:
    Folder() {
        // mkdtemp rewrites the trailing XXXXXX in place, so the pattern has to be a writable array
        // and not a string literal.
        char pattern[] = "/tmp/svgfilter-writerXXXXXX";
        path_ = ::mkdtemp(pattern);
        ::mkdir((path_ + "/tmp").c_str(), 0700);
        // TMPDIR's old value is copied into a string before setenv runs, because setenv may
        // invalidate the pointer getenv returned. The destructor can then restore the value, or
        // unset TMPDIR if it was not set before.
        const char* old = std::getenv("TMPDIR");
        hadOld_ = old != nullptr;
        if (hadOld_) old_ = old;
        ::setenv("TMPDIR", (path_ + "/tmp").c_str(), 1);
    }
    // Deletes the whole folder first, including the document, any style sheet and tmp, and only
    // then restores TMPDIR. This keeps each test's folder from leaking into the next.
    ~Folder() {
        std::system(("rm -rf " + path_).c_str());
        if (hadOld_) {
            ::setenv("TMPDIR", old_.c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }
    // Counts what landed under TMPDIR. The tests expect zero, because the writer's parts are meant
    // to live beside the document and not in the temporary folder.
    int TemporaryCount() const { return Count(path_ + "/tmp"); }
    // Entries beside the document, its temporary folder included.
    int EntryCount() const { return Count(path_); }
    // Path("") gives the folder with a trailing "/", which NamelessFilesIn uses as a prefix so
    // that a sibling folder with a longer name cannot match.
    std::string Path(const char* name) const { return path_ + "/" + name; }

  private:
    // Skips every name starting with '.', which drops "." and "..". A folder that cannot be opened
    // counts as 0.
    static int Count(const std::string& folder) {
        int count = 0;
        if (DIR* dir = ::opendir(folder.c_str())) {
            while (dirent* entry = ::readdir(dir)) count += entry->d_name[0] != '.';
            ::closedir(dir);
        }
        return count;
    }

    std::string path_;
    std::string old_;
    bool hadOld_ = false;
};

// Reads in binary mode so the writer's "\r\n" line ends reach the comparisons unchanged. A missing
// file yields an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Exists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

// Uses the same rectangles as OneInchPage in svg_writer_test.cpp, which gives a 1in by 1in page
// with viewBox "0 0 1000 1000".
SVGPage Page() {
    SVGPage page;
    page.pageRect = {0, 254000, 254000, 0};
    page.scaledRect = {0, 0, 1000, 1000};
    return page;
}

// A document with a layer, a gradient fill, a masked rectangle and a pattern,
// drawn on a white ground.
int WriteSample(WSVGWriter& writer, bool finish) {
    // With finish false, the run returns after the shaded rectangle. The layer stays open and
    // EndDocument is never called, which simulates an abandoned export.
    writer.BeginDocument(Page());
    SVGGroup layer;
    writer.OpenNamedElement(layer, "Layer 1");

    SVGGradient_Linear gradient;
    // NextDefinitionNumber counts up from 0, so the gradient, mask, fade and pattern get the
    // numbers 0, 1, 2 and 3 in this order.
    gradient.id.SetNumber(writer.NextDefinitionNumber());
    gradient.x1 = 0, gradient.y1 = 0, gradient.x2 = 1000, gradient.y2 = 0;
    SVGGradientStop red, blue;
    red.colour = {255, 0, 0};
    blue.offset = 255;
    blue.colour = {0, 0, 255};
    gradient.stops = {red, blue};
    writer.WriteDefinition(gradient);

    SVGMask mask;
    mask.id.SetNumber(writer.NextDefinitionNumber());
    mask.hasRegion = true;
    mask.width = mask.height = 1000;
    writer.BeginMask(mask);
    SVGGradient_Linear fade;
    fade.id.SetNumber(writer.NextDefinitionNumber());
    // units = 1 is written as gradientUnits="objectBoundingBox", so the fade spans each shape it
    // fills.
    fade.units = 1;
    SVGGradientStop opaque, clear;
    opaque.opacity = 255;
    clear.offset = 255;
    clear.opacity = 0;
    fade.stops = {opaque, clear};
    // The fade is defined while the mask is open, so its definition belongs to the mask's content
    // and not to the layer.
    writer.WriteDefinition(fade);
    SVGRectangle maskArea;
    maskArea.width = maskArea.height = 1000;
    maskArea.style.fill = CRCPtr<SVGFill>(std::make_unique<SVGFill_InlineReference>(fade.id.Name()));
    writer.WriteElement(maskArea);
    writer.EndMask();

    SVGRectangle shaded;
    shaded.width = 1000;
    shaded.height = 500;
    shaded.style.fill = CRCPtr<SVGFill>(std::make_unique<SVGFill_InlineReference>(gradient.id.Name()));
    shaded.style.mask = MakeRC<SVGMaskInlineReference>(mask.id.Name());
    writer.WriteElement(shaded);
    // Returning 0 here keeps Export from calling CommitStyleSheet, so an abandoned run never puts
    // a sheet in place.
    if (!finish) return 0;
    writer.EndNamedElement();

    SVGPattern pattern;
    pattern.id.SetNumber(writer.NextDefinitionNumber());
    pattern.width = pattern.height = 100;
    writer.BeginPattern(pattern);
    SVGEllipse dot;
    dot.cx = dot.cy = 50;
    dot.rx = dot.ry = 40;
    writer.WriteElement(dot);
    writer.EndPattern();
    SVGRectangle tiled;
    tiled.y = 500;
    tiled.width = 1000;
    tiled.height = 500;
    tiled.style.fill = CRCPtr<SVGFill>(std::make_unique<SVGFill_InlineReference>(pattern.id.Name()));
    writer.WriteElement(tiled);
    // The rule comes last, after every element. In style-attribute placement WriteStyleRule
    // refuses it, and its result is ignored here.
    writer.WriteStyleRule(".fil0 {fill:none}");
    return writer.EndDocument();
}

// The files without a name in the folder (ending in "/") that this process
// holds open.
int NamelessFilesIn(const std::string& folder) {
    // Each entry in /proc/self/fd is a link to what the descriptor holds open. Linux appends "
    // (deleted)" to the target of a file that has been unlinked. Entries whose link cannot be
    // read, such as "." and "..", are skipped. The function returns -1 when /proc cannot be
    // opened.
    int count = 0;
    DIR* descriptors = ::opendir("/proc/self/fd");
    if (descriptors == nullptr) return -1;
    while (dirent* entry = ::readdir(descriptors)) {
        char target[4096];
        const ssize_t n =
            ::readlinkat(::dirfd(descriptors), entry->d_name, target, sizeof target - 1);
        if (n <= 0) continue;
        const std::string path(target, static_cast<size_t>(n));
        const std::string deleted = " (deleted)";
        count += path.rfind(folder, 0) == 0 && path.size() > deleted.size() &&
                 path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0;
    }
    ::closedir(descriptors);
    return count;
}

// answer is EndDocument's result, or 0 when the sheet could not be committed or the run was
// abandoned. document is the file's content, read after the writer is gone.
struct ExportRun {
    int answer;
    std::string document;
};

// The test opens the document itself and the writer only borrows the descriptor. The test closes
// it once the writer's scope has ended.
ExportRun Export(const Folder& folder, uint32_t placement, bool finish) {
    const std::string path = folder.Path("drawing.svg");
    int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    EXPECT_GE(descriptor, 0);
    ExportRun run{};
    {
        SVGExportOptions options{1, 0, 0, 0, 1000, placement, nullptr};
        // The inner scope destroys the writer before the check that no unlinked parts remain and
        // before the document is read.
        WSVGWriter writer(platform::SystemFiles().AttachDescriptor(descriptor), options, path);
        run.answer = WriteSample(writer, finish);
        // CommitStyleSheet is called for every placement that succeeds. The placements without a
        // sheet must also return true, or the first test would see answer 0.
        if (run.answer == 1 && !writer.CommitStyleSheet()) run.answer = 0;
        if (!finish) {
            // While the writer is alive, its parts show as unlinked files held open in the
            // document's own folder, and nothing appears under TMPDIR.
            EXPECT_GT(NamelessFilesIn(folder.Path("")), 0) << "open parts live beside the document";
            EXPECT_EQ(folder.TemporaryCount(), 0);
        }
    }
    // Once the writer is destroyed, no unlinked part stays open, whether the document was finished
    // or not.
    EXPECT_EQ(NamelessFilesIn(folder.Path("")), 0);
    ::close(descriptor);
    run.document = Slurp(path);
    return run;
}

TEST(SvgWriterFiles, FinishedDocumentsLeaveNoPartsAndRender) {
    const bool render = testsupport::HaveTool("rsvg-convert");
    for (uint32_t placement : {kCssInternal, kCssExternal, kCssStyleAttribute}) {
        // A fresh folder for each placement keeps the external run's drawing.css from showing up
        // in the other runs.
        Folder folder;
        ExportRun run = Export(folder, placement, true);
        EXPECT_EQ(run.answer, 1);
        EXPECT_EQ(folder.TemporaryCount(), 0);
        EXPECT_EQ(Exists(folder.Path("drawing.css")), placement == kCssExternal);
        // "</svg>\r\n" is exactly 8 characters, so this checks that the file ends with the closed
        // root element.
        EXPECT_EQ(run.document.substr(run.document.size() - 8), "</svg>\r\n");
        EXPECT_WELL_FORMED(run.document);
        if (!render) continue;
        // rsvg-convert's stderr goes to a file, and that file is printed when the exit status is
        // not 0.
        std::string command = "rsvg-convert -w 20 -h 20 -o " + folder.Path("out.png") + " " +
                              folder.Path("drawing.svg") + " 2>" + folder.Path("errors.txt");
        EXPECT_EQ(std::system(command.c_str()), 0) << Slurp(folder.Path("errors.txt"));
    }
    // The documents are checked; their renderings could not be.
    if (!render) testsupport::SkipForMissingTool("rsvg-convert");
}

TEST(SvgWriterFiles, AbandonedDocumentsLeaveNoPartsAndNoSheet) {
    Folder folder;
    // The abandoned run is already checked inside Export for unlinked parts; here no sheet and
    // nothing under TMPDIR may remain.
    ExportRun run = Export(folder, kCssExternal, false);
    EXPECT_EQ(folder.TemporaryCount(), 0);
    EXPECT_FALSE(Exists(folder.Path("drawing.css")));
}

// The sheet of an earlier export stays whole until a new document is
// finished, and is replaced only then.
TEST(SvgWriterFiles, AnEarlierStyleSheetStaysUntilTheNewDocumentIsWhole) {
    Folder folder;
    const std::string sheet = folder.Path("drawing.css");
    // An older sheet written directly. An abandoned export must leave it byte for byte as it was.
    std::ofstream(sheet) << ".earlier {fill:none}\n";
    Export(folder, kCssExternal, false);
    EXPECT_EQ(Slurp(sheet), ".earlier {fill:none}\n");
    // Three entries means no leftover part and no second sheet beside the document.
    EXPECT_EQ(folder.EntryCount(), 3) << "the folder holds drawing.svg, drawing.css and tmp only";

    ExportRun run = Export(folder, kCssExternal, true);
    ASSERT_EQ(run.answer, 1);
    // The finished export replaced the old sheet's content, and the count of 3 shows it left no
    // extra file next to it.
    EXPECT_NE(Slurp(sheet).find(".fil0 {fill:none}"), std::string::npos) << Slurp(sheet);
    EXPECT_EQ(folder.EntryCount(), 3);
}

// The parts need no temporary folder, only the document's own: a document
// whose folder is missing fails at once.
TEST(SvgWriterFiles, PartsNeedOnlyTheDocumentsFolder) {
    Folder folder;
    ::setenv("TMPDIR", folder.Path("absent").c_str(), 1);
    SVGExportOptions options{1, 0, 0, 0, 1000, kCssInternal, nullptr};
    const int descriptor = ::open(folder.Path("x.svg").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(descriptor, 0);
    {
        WSVGWriter writer(platform::SystemFiles().AttachDescriptor(descriptor), options, folder.Path("x.svg"));
        EXPECT_FALSE(writer.Failed());
        EXPECT_EQ(writer.BeginDocument(Page()), 1);
        EXPECT_EQ(writer.EndDocument(), 1);
    }
    ::close(descriptor);
    const std::string document = Slurp(folder.Path("x.svg"));
    EXPECT_EQ(document.substr(document.size() - 8), "</svg>\r\n");

    // The path's folder is missing, so the writer is already failed after construction and refuses
    // to begin.
    WSVGWriter writer(platform::SystemFiles().AttachDescriptor(STDERR_FILENO), options, folder.Path("absent/x.svg"));
    EXPECT_TRUE(writer.Failed());
    EXPECT_EQ(writer.BeginDocument(Page()), 0);
}

}  // namespace
}  // namespace svgf
