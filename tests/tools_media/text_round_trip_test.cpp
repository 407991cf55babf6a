// The sample drawing's text exported and imported again by the tool, and
// family names of any script imported, and turned letters kept whole with
// their marks.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tool_renders.h"

namespace {

using namespace tool_renders;

// Our own export writes characters beyond 255 as references in an
// ISO-8859-1 document: the import gives them back as written.
TEST(TextRoundTrip, TheSampleTextComesBackAsWritten) {
    media_test::TempFolder folder;
    std::string errors;
    ASSERT_EQ(Tool(folder, "export " + Quote(SVGFILTER_SOURCE_DIR "/examples/sample.json") + " sample.svg",
                   &errors),
              0)
        << errors;
    ASSERT_EQ(Tool(folder, "import sample.svg imported.json", &errors), 0) << errors;
    const std::string imported = ReadFile(folder / "imported.json");
    EXPECT_NE(imported.find("\"AVATAR \xE2\x80\x9CWave\xE2\x80\x9D \xE2\x80\x93 caf\xC3\xA9 & <co>\""),
              std::string::npos)
        << imported;
    EXPECT_EQ(imported.find("&#"), std::string::npos);
}

// Family names of any script reach the description as written, however
// the document gives them (an attribute, a style attribute, a rule, the
// font shorthand; quoted or not; with escapes), and the description
// exports again.
TEST(TextRoundTrip, FamilyNamesOfAnyScriptReachTheDescriptionAsWritten) {
    struct Family {
        const char* declared;
        const char* family;
    };
    const Family kFamilies[] = {
        {"font-family=\"\xD0\x94\"", "\xD0\x94"},  // Д
        {"font-family=\"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\"",
         "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},  // 日本語
        {"style=\"font-family: '\xE3\x83\xA1\xE3\x82\xA4\xE3\x83\xAA\xE3\x82\xAA'\"",
         "\xE3\x83\xA1\xE3\x82\xA4\xE3\x83\xAA\xE3\x82\xAA"},  // メイリオ
        {"class=\"\xD0\xA8\"", "Noto Sans \xD0\x94"},          // .Ш
        {"style=\"font-family: \\5FAE\\8F6F\\96C5\\9ED1\"",
         "\xE5\xBE\xAE\xE8\xBD\xAF\xE9\x9B\x85\xE9\xBB\x91"},
        {"style=\"font: 12px '\\5B8B\\4F53'\"", "\xE5\xAE\x8B\xE4\xBD\x93"},  // 宋体
        {"font-family=\"\xF0\x9F\x98\x80 Sans\"", "\xF0\x9F\x98\x80 Sans"},
        {"font-family=\"Caf\xC3\xA9\"", "Caf\xC3\xA9"},
    };
    media_test::TempFolder folder;
    {
        std::ofstream out(folder / "families.svg", std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
               "width=\"100\" height=\"100\"><style>.\xD0\xA8 { font-family: Noto Sans \xD0\x94 }</style>";
        for (const Family& f : kFamilies) out << "<text x=\"5\" y=\"20\" " << f.declared << ">x</text>";
        out << "</svg>";
    }
    std::string errors;
    ASSERT_EQ(Tool(folder, "import families.svg families.json", &errors), 0) << errors;
    const std::string json = ReadFile(folder / "families.json");
    std::vector<std::string> families;
    for (size_t at = json.find("\"family\": \""); at != std::string::npos;
         at = json.find("\"family\": \"", at + 1)) {
        const size_t start = at + 11;
        families.push_back(json.substr(start, json.find('"', start) - start));
    }
    ASSERT_EQ(families.size(), std::size(kFamilies)) << json;
    for (size_t i = 0; i < families.size(); ++i)
        EXPECT_EQ(families[i], kFamilies[i].family) << kFamilies[i].declared;
    EXPECT_EQ(Tool(folder, "export families.json again.svg", &errors), 0) << errors;
}

// A letter with its marks, its text's characters turned, stays one text
// with them whatever its turned place rounds to: the marks stand where the
// letter's advance ends, not a unit beside it (where a turn's sine or
// cosine of one half puts the letter half a unit from whole).
TEST(TextRoundTrip, ATurnedLettersMarksStayOneTextWithIt) {
    media_test::TempFolder folder;
    std::string document = R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="400">)";
    int probes = 0;
    for (const int degrees : {30, -30, 60, 120, 150}) {
        for (int size = 60; size < 68; ++size) {
            for (const char letter : {'b', 'd', 'x'}) {
                document += "<text x=\"20\" y=\"80\" font-family=\"DejaVu Sans\" font-size=\"" +
                            std::to_string(size) + "\" rotate=\"" + std::to_string(degrees) + "\">" + letter +
                            "o\xCC\x88\xCC\x82</text>";
                ++probes;
            }
        }
    }
    document += "</svg>";
    std::ofstream(folder / "marks.svg") << document;
    std::string errors;
    ASSERT_EQ(Tool(folder, "import marks.svg marks.json", &errors), 0) << errors;
    ASSERT_EQ(Tool(folder, "export marks.json again.svg", &errors), 0) << errors;
    const std::string again = ReadFile(folder / "again.svg");
    int whole = 0;
    for (size_t at = again.find(">o&#776;&#770;<"); at != std::string::npos; at = again.find(">o&#776;&#770;<", at + 1))
        ++whole;
    EXPECT_EQ(whole, probes) << again;
}

// A letter with its mark is one text with it, its characters turned by any
// angle in any frame, whatever kerning the letter takes with the letter
// after its mark (which the layout of the letter alone lacks) and however
// the frame skews or unevenly scales the turned letter.
TEST(TextRoundTrip, LettersKernedAfterTheirMarksStayOneTextWithThemInAnyFrame) {
    // Pairs DejaVu kerns across the mark between them.
    struct Cluster {
        const char* written;   // the letter, its mark and the letter after it
        const char* exported;  // the letter and its mark as the export writes them
    };
    const Cluster kClusters[] = {{"A\xCC\x81V", "A&#769;"},
                                 {"L\xCC\x8CT", "L&#780;"},
                                 {"Y\xCC\x81\x61", "Y&#769;"},
                                 {"A\xCC\xA3y", "A&#803;"},
                                 {"Y\xCC\x88o", "Y&#776;"}};
    const char* const kFamilies[] = {"DejaVu Sans", "DejaVu Serif"};
    const char* const kTurns[] = {"0.01", "30", "90", "180", "-45"};
    const char* const kFrames[] = {"translate(5 7)", "rotate(20)", "skewX(20)",
                                   "skewY(-15)",     "scale(1 2)", "matrix(1 0.3 0.2 1 0 0)"};
    media_test::TempFolder folder;
    std::string document = R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="400">)";
    int probes = 0;
    for (const char* family : kFamilies) {
        for (const char* turn : kTurns) {
            for (const char* frame : kFrames) {
                document += std::string("<g transform=\"") + frame +
                            "\"><text x=\"40\" y=\"80\" font-family=\"" + family +
                            "\" font-size=\"40\" rotate=\"" + turn + "\">";
                for (const Cluster& c : kClusters) document += std::string(c.written) + " ";
                document += "</text></g>";
                ++probes;
            }
        }
    }
    document += "</svg>";
    std::ofstream(folder / "kerned.svg") << document;
    std::string errors;
    ASSERT_EQ(Tool(folder, "import kerned.svg kerned.json", &errors), 0) << errors;
    ASSERT_EQ(Tool(folder, "export kerned.json again.svg", &errors), 0) << errors;
    const std::string again = ReadFile(folder / "again.svg");
    const auto count = [&](const std::string& text) {
        int n = 0;
        for (size_t at = again.find(text); at != std::string::npos; at = again.find(text, at + 1)) ++n;
        return n;
    };
    for (const Cluster& c : kClusters) {
        SCOPED_TRACE(c.exported);
        EXPECT_EQ(count(c.exported), probes);
        // No text starts with the mark.
        EXPECT_EQ(count(std::string(">") + std::strchr(c.exported, '&')), 0);
    }
}

}  // namespace
