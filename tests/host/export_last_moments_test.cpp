// An export stopped in its last moments: once the module has put its style
// sheet and image files in place at the end of the export, a stop (or a
// failure) before the document is in place leaves them there. The result
// names what stays, so that no message says "nothing is written" then; and
// so does the table of staged files an interrupt reads, from the step that
// put them there (this program offers its table to the module, as the tool
// does).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "host/drawing_export.h"
#include "host/module_loader.h"
#include "host/stand_in_host.h"
#include "module_in_folder.h"
#include "platform/staged_files.h"

namespace host {
namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ExportLastMoments : public ModuleInFolder {
  protected:
    ExportLastMoments() : ModuleInFolder("last", true) {}

    void SetUp() override {
        ModuleInFolder::SetUp();
        if (HasFatalFailure()) return;
        host_->Log().SetRecording(false);
        // A filled shape gives the style sheet a rule; the bitmap an image
        // file, where the host is built with image files.
        std::ofstream(root_ + "/d.json") << R"({"format": "svgfilter-drawing", "version": 1, "unit": "in",
            "page": {"width": 1, "height": 1}, "layers": [{"name": "L", "objects": [
            {"kind": "rectangle", "x": 0, "y": 0, "width": 1, "height": 1,
             "fill": {"kind": "uniform", "colour": "#336699"}},
            {"kind": "bitmap", "image": ")" SVGFILTER_SOURCE_DIR R"(/examples/sample-landscape.png",
             "x": 0, "y": 0, "width": 0.5, "height": 0.5}]}]})";
    }

    // Exports d.json into d.svg with an external style sheet; the watch asks
    // to stop on its `stopAt`-th question (never when 0). How many times it
    // was asked goes into `asked`; what the export told would stay once the
    // module put its files in place into `placing`, and what the table of
    // staged files shows was put in place into `placed`.
    ExportResult Export(int stopAt, int* asked) {
        ExportWatch watch;
        *asked = 0;
        placing = "(not told)";
        watch.stopRequested = [&] { return ++*asked == stopAt; };
        watch.placing = [&](const std::string& stays) { placing = stays; };
        platform::KeepPlacedNotes(true);
        ExportResult result =
            ExportDrawingFile(*host_, root_ + "/d.json", root_ + "/d.svg",
                              [](svgf::SVGExportOptions& o) { o.cssPlacement = svgf::kCssExternal; }, &watch);
        placed = platform::PlacedSoFar();
        platform::KeepPlacedNotes(false);
        return result;
    }

    std::string placing;
    platform::Placed placed = platform::Placed::kNothing;

};

TEST_F(ExportLastMoments, AStopAfterTheModulePutItsFilesInPlaceNamesWhatStays) {
    const std::string sheet = root_ + "/d.css";
    const std::string images = root_ + "/d_Images";
    // A whole export first: how often the watch is asked, the last time
    // after the module's end export, and whether this host writes images.
    int asked = 0;
    const ExportResult whole = Export(0, &asked);
    ASSERT_TRUE(whole.ok) << whole.Describe("d.json");
    EXPECT_EQ(placed, platform::Placed::kResult);
    const int last = asked;
    const bool writesImages = Exists(images);

    for (const bool sheetBefore : {true, false}) {
        SCOPED_TRACE(sheetBefore ? "over an earlier style sheet" : "no style sheet before");
        ASSERT_EQ(std::system(("rm -rf '" + images + "' '" + sheet + "' '" + root_ + "/d.svg'").c_str()), 0);
        if (sheetBefore) std::ofstream(sheet) << "earlier";

        const ExportResult stopped = Export(last, &asked);
        ASSERT_FALSE(stopped.ok);
        EXPECT_FALSE(Exists(root_ + "/d.svg"));
        // A style sheet that replaced an earlier one stays; one this export
        // made is taken back. The images stay where they were put.
        std::vector<std::string> expected;
        if (sheetBefore) expected.push_back(sheet);
        if (writesImages) expected.push_back(images + "/");
        EXPECT_EQ(stopped.leftInPlace, expected);
        EXPECT_EQ(Exists(sheet), sheetBefore);
        if (sheetBefore) {
            EXPECT_NE(ReadFile(sheet), "earlier");
        }
        EXPECT_EQ(Exists(images), writesImages);
        std::string stays;
        if (sheetBefore) stays = "the style sheet " + sheet;
        if (writesImages) stays += (stays.empty() ? "" : " and ") + std::string("the image files in ") + images;
        EXPECT_EQ(stopped.LeftInPlace(),
                  stays.empty() ? std::string() : stays + " had been put in place and stay, without the document");
        EXPECT_EQ(stopped.Describe("d.json"),
                  root_ + "/d.svg: the export was interrupted" + (stays.empty() ? "" : "; " + stopped.LeftInPlace()));
        // Told before the module put them there, as the result names them.
        EXPECT_EQ(placing, stopped.LeftInPlace());
        EXPECT_EQ(placed, platform::Placed::kBeside);
    }
    // A stop one question earlier, before the module's end export, takes
    // everything back.
    ASSERT_EQ(std::system(("rm -rf '" + images + "' '" + sheet + "'").c_str()), 0);
    const ExportResult earlier = Export(last - 1, &asked);
    ASSERT_FALSE(earlier.ok);
    EXPECT_TRUE(earlier.leftInPlace.empty());
    EXPECT_FALSE(Exists(sheet));
    EXPECT_FALSE(Exists(images));
    EXPECT_EQ(placed, platform::Placed::kNothing);
}

}  // namespace
}  // namespace host
