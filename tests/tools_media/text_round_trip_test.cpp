// The sample drawing's text exported and imported again by the tool.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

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

}  // namespace
