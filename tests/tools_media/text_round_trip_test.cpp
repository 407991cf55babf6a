// The sample drawing's text exported and imported again by the tool.
#include <gtest/gtest.h>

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

}  // namespace
