// The budget of elements drawn again through references (clip-path and
// mask content for each element using it, pattern tiles as drawn, `use`
// and marker instances), and clip and mask geometry built once for all the
// elements that use it in one space.
#include <gtest/gtest.h>

#include <string>

#include "reader_fixture.h"

namespace reader_test {
namespace {

using SVG::WReadLimits;

// `users` rectangles, each the reference named by `property` (clip-path,
// mask, fill) makes draw again.
std::string Users(int users, const std::string& property, const std::string& extra = "") {
    std::string out;
    for (int i = 0; i < users; ++i) {
        out += "<rect x=\"" + std::to_string(i % 20 * 10) + "\" y=\"" + std::to_string(i / 20 * 10) +
               "\" width=\"8\" height=\"8\" " + property + "=\"url(#d)\"" + extra + "/>";
    }
    return out;
}

std::string ClipOf(int children) {
    std::string out = "<clipPath id=\"d\">";
    for (int i = 0; i < children; ++i) {
        out += "<rect x=\"" + std::to_string(i % 25 * 10) + "\" y=\"" + std::to_string(i / 25 * 10) +
               "\" width=\"5\" height=\"5\"/>";
    }
    return out + "</clipPath>";
}

// White squares with black dots in them: a mask of plain shapes.
std::string MaskOf(int pairs) {
    std::string out = "<mask id=\"d\">";
    for (int i = 0; i < pairs; ++i) {
        const std::string x = std::to_string(i % 25 * 10), y = std::to_string(i / 25 * 10);
        out += "<rect x=\"" + x + "\" y=\"" + y + "\" width=\"8\" height=\"8\" fill=\"white\"/>";
        out += "<circle cx=\"" + x + "\" cy=\"" + y + "\" r=\"1\" transform=\"translate(4 4)\" fill=\"black\"/>";
    }
    return out + "</mask>";
}

constexpr long kBudget = 2000;
constexpr WReadLimits kLimits{kBudget, 10000, 0};

const std::string kTold =
    "drawing stopped after 2000 elements drawn again through references (`use` and marker instances, pattern "
    "tiles, clip paths and masks for each element using them); the rest was left out";

// Each element using a clip path or mask counts its content; past the
// budget the rest is left out (clipped away entirely), and the reader says
// so once.
TEST(DrawnAgain, ClipAndMaskContentCountsForEachElementUsingIt) {
    const struct {
        const char* what;
        std::string definition;
        const char* property;
        long perUser;  // the content's elements
    } kCases[] = {
        {"clip path", ClipOf(100), "clip-path", 100},
        {"mask of shapes", MaskOf(50), "mask", 100},
        // Past the budget the chain is not built: the clip hides all.
        {"clip path clipped in turn",
         ClipOf(99).replace(0, 17, "<clipPath id=\"d\" clip-path=\"url(#e)\">") +
             "<clipPath id=\"e\"><rect width=\"999\" height=\"999\"/></clipPath>",
         "clip-path", 100},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        Read read(Doc("<defs>" + c.definition + "</defs>" + Users(60, c.property)), kLimits);
        const size_t drawn = read.canvas.Lines("rect").size();
        const size_t leftOut = read.canvas.Lines("rect").size() - [&] {
            size_t shown = 0;
            for (const std::string& line : read.canvas.Lines("rect"))
                shown += line.find("clips-all") == std::string::npos ? 1 : 0;
            return shown;
        }();
        EXPECT_EQ(drawn, 60u);
        EXPECT_EQ(leftOut, static_cast<size_t>(60 - kBudget / c.perUser));
        EXPECT_EQ(read.reader.DrawnAgain(), kBudget);
        EXPECT_EQ(read.reader.DescribeLimitsMet(), std::vector<std::string>{kTold});
    }
}

// Geometry built once for the users in one space: the style of the
// content's elements is asked for once, however many elements use it, and
// each gets the same clip.
TEST(DrawnAgain, ContentUsedInOneSpaceIsBuiltOnce) {
    const struct {
        const char* what;
        std::string definition;
        const char* property;
    } kCases[] = {
        {"clip path", ClipOf(40), "clip-path"},
        {"mask of shapes", MaskOf(20), "mask"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        Read few(Doc("<defs>" + c.definition + "</defs>" + Users(10, c.property)));
        Read many(Doc("<defs>" + c.definition + "</defs>" + Users(20, c.property)));
        // Ten more users ask for their own styles, not for 40 children's each.
        EXPECT_LT(many.styles.calls - few.styles.calls, 10 * 40);
        const std::vector<std::string> lines = many.canvas.Lines("rect");
        ASSERT_EQ(lines.size(), 20u);
        // The content's shapes (a mask's region around each user differs).
        const auto clipOf = [](const std::string& line) {
            const size_t from = line.find(" clip=");
            return line.substr(from, line.find(" inside", from) - from);
        };
        for (const std::string& line : lines) EXPECT_TRUE(clipOf(line) == clipOf(lines[0])) << line;
        EXPECT_FALSE(many.reader.LimitsMet().drawnAgain);
    }
}

// Content is built anew for another space: users turned or placed apart
// by their transforms each get their own geometry.
TEST(DrawnAgain, ContentIsBuiltForEachSpace) {
    Read read(Doc("<defs>" + ClipOf(2) +
                  "</defs><rect width=\"8\" height=\"8\" clip-path=\"url(#d)\"/>"
                  "<rect width=\"8\" height=\"8\" clip-path=\"url(#d)\" transform=\"translate(30 0)\"/>"
                  "<rect width=\"8\" height=\"8\" clip-path=\"url(#d)\"/>"));
    const std::vector<std::string> lines = read.canvas.Lines("rect");
    ASSERT_EQ(lines.size(), 3u);
    const auto clipOf = [](const std::string& line) { return line.substr(line.find(" clip=")); };
    EXPECT_NE(clipOf(lines[0]), clipOf(lines[1]));
    EXPECT_EQ(clipOf(lines[0]), clipOf(lines[2]));
}

// Ten patterns, each tile holding ten rectangles filled with the next:
// each tile's content counts as drawn, so the drawing ends at the budget
// instead of drawing ten billion rectangles.
TEST(DrawnAgain, NestedPatternTilesEndAtTheBudget) {
    std::string defs = "<defs>";
    for (int level = 0; level < 10; ++level) {
        defs += "<pattern id=\"p" + std::to_string(level) +
                "\" width=\"100\" height=\"100\" patternUnits=\"userSpaceOnUse\">";
        const std::string fill = level < 9 ? "url(#p" + std::to_string(level + 1) + ")" : "blue";
        for (int i = 0; i < 10; ++i)
            defs += "<rect x=\"" + std::to_string(i * 10) + "\" width=\"9\" height=\"90\" fill=\"" + fill + "\"/>";
        defs += "</pattern>";
    }
    defs += "</defs>";
    WReadLimits limits{kBudget, 10000, 0};
    SvgDom dom(Doc(defs + "<rect width=\"100\" height=\"100\" fill=\"url(#p0)\"/>"));
    AttributeStyles styles;
    SVG::WParser reader(dom.Document(), &styles, limits);
    RecordingCanvas canvas(&reader);
    canvas.tileDepth = 10;
    ASSERT_EQ(reader.Parse(&canvas), 1);
    // The page's rectangle, and the tiles' up to the budget.
    EXPECT_LE(canvas.Lines("rect").size(), static_cast<size_t>(kBudget + 1));
    EXPECT_GT(canvas.Lines("rect").size(), static_cast<size_t>(kBudget / 2));
    EXPECT_TRUE(reader.LimitsMet().drawnAgain);
}

// What an element drawn again costs grows with its attributes: a path of
// long data counts once for each kDrawnAgainBytes of them, and a tile
// drawn counts once besides its content, so that a small document cannot
// write its large elements, or many cells of small ones, a hundred
// thousand times.
TEST(DrawnAgain, LargeElementsAndTilesCountByWhatTheyDraw) {
    std::string data = "M0 0";
    for (int i = 0; data.size() < 3000; ++i) data += " L" + std::to_string(i % 97) + " " + std::to_string(i % 89);
    const size_t bytes = data.size() + std::string("red").size();
    const struct {
        const char* what;
        std::string content;
        long drawnAgain;
    } kCases[] = {
        {"a small element", "<defs><rect id=\"d\" width=\"5\" height=\"5\"/></defs><use xlink:href=\"#d\"/>", 1},
        {"a long path", "<defs><path id=\"d\" fill=\"red\" d=\"" + data + "\"/></defs><use xlink:href=\"#d\"/>",
         1 + static_cast<long>(bytes / SVG::kDrawnAgainBytes)},
        {"a tile of one element",
         "<defs><pattern id=\"p\" width=\"10\" height=\"10\" patternUnits=\"userSpaceOnUse\">"
         "<rect width=\"5\" height=\"5\"/></pattern></defs><rect width=\"50\" height=\"50\" fill=\"url(#p)\"/>",
         2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        Read read("<svg xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"96\" height=\"96\">" + c.content +
                  "</svg>");
        EXPECT_EQ(read.reader.DrawnAgain(), c.drawnAgain);
    }
    // A budget of 100 long paths' worth draws fewer of them.
    std::string uses;
    for (int i = 0; i < 100; ++i) uses += "<use xlink:href=\"#d\"/>";
    Read read("<svg xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"96\" height=\"96\"><defs><path id=\"d\" "
              "fill=\"red\" d=\"" + data + "\"/></defs>" + uses + "</svg>",
              WReadLimits{100, 10000, 0});
    EXPECT_EQ(read.canvas.Lines("path").size(), static_cast<size_t>(100 / (1 + bytes / SVG::kDrawnAgainBytes)));
    EXPECT_TRUE(read.reader.LimitsMet().drawnAgain);
}

// A document's budget grows with its elements: a large drawing of many
// elements using one clip path is not cut.
TEST(DrawnAgain, TheBudgetGrowsWithTheDocument) {
    Read read(Doc("<defs>" + ClipOf(3) + "</defs>" + Users(400, "clip-path")), WReadLimits{100, 10000, 4});
    EXPECT_EQ(read.reader.DrawnAgainBudget(), 100 + 4 * (400 + 3 + 3));
    EXPECT_FALSE(read.reader.LimitsMet().drawnAgain);
    EXPECT_EQ(read.reader.DrawnAgain(), 400 * 3);
}

// Each use of a pattern, and each gradient read, walks its xlink:href
// chain: the links followed in a pass stop at the drawn-again budget's
// number, the chains are cut there (what lies past is not taken over),
// and the reader says so once.
TEST(DrawnAgain, HrefLinksStopAtTheBudget) {
    std::string defs = "<defs><linearGradient id=\"m\" xlink:href=\"#c\"/>"
                       "<linearGradient id=\"c\"><stop offset=\"0\" stop-color=\"red\"/>"
                       "<stop offset=\"1\" stop-color=\"blue\"/></linearGradient>",
                users;
    for (int i = 0; i < 8; ++i) {
        const std::string id = "h" + std::to_string(i);
        defs += "<linearGradient id=\"" + id + "\" xlink:href=\"#m\"/>";
        users += "<rect width=\"8\" height=\"8\" fill=\"url(#" + id + ")\"/>";
    }
    // Two links for each gradient: five of them reach their stops.
    Read read(Doc(defs + "</defs>" + users), WReadLimits{10, 10000, 0});
    size_t painted = 0;
    for (const std::string& line : read.canvas.Lines("rect")) painted += line.find("0:#ff0000") != std::string::npos;
    EXPECT_EQ(painted, 5u) << read.canvas.Text();
    const std::vector<std::string> told = read.reader.DescribeLimitsMet();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].rfind("xlink:href links of patterns and gradients stopped after 10 followed in all", 0), 0u)
        << told[0];
}


// Past the budget a `use` draws nothing: it opens no group for its
// instance, so that the uses past it cost nothing each.
TEST(DrawnAgain, UsesPastTheBudgetOpenNoGroups) {
    std::string uses;
    for (int i = 0; i < 30; ++i) uses += "<use xlink:href=\"#r\" x=\"" + std::to_string(i) + "\"/>";
    Read read(Doc("<defs><rect id=\"r\" width=\"1\" height=\"1\"/></defs>" + uses), WReadLimits{10, 10000, 0});
    EXPECT_EQ(read.canvas.Lines("rect").size(), 10u);
    size_t groups = 0;
    for (const std::string& line : read.canvas.Lines("group")) groups += line.rfind("group", 0) == 0;
    EXPECT_EQ(groups, 11u) << read.canvas.Text();  // the ten instances and the one refused at the budget
}

}  // namespace
}  // namespace reader_test
