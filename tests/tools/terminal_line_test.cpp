// A progress line fitted to the terminal: never as wide as it, the counts
// kept while they fit, the name cut from its start, characters whole.
#include "terminal_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace tools {
namespace {

TEST(DisplayCells, CountsWhatATerminalShows) {
    const struct {
        const char* text;
        size_t cells;
    } cases[] = {
        {"abc", 3},
        {"caf\xC3\xA9", 4},           // é, one character of two bytes
        {"cafe\xCC\x81", 4},          // e and a combining acute accent
        {"\xE5\x9B\xBE\xE5\xBD\xA2", 4},  // two wide ideographs
        {"\xF0\x9F\x98\x80", 2},      // an emoji
        {"a\xFF\xFE" "b", 4},         // bytes that are no UTF-8: one each
        {"\xE5\x9B", 2},              // a character cut short
        {"a\nb", 3},
    };
    for (const auto& c : cases) EXPECT_EQ(DisplayCells(c.text), c.cells) << c.text;
}

TEST(FitLine, CutsTheNameBeforeTheCounts) {
    const std::string counts = "reading, 5% of 1.0 MB";
    const std::string path = "/home/someone/" + std::string(60, 'd') + "/drawing.svg";
    std::string ideographs = "/tmp/";
    for (int i = 0; i < 20; ++i) ideographs += "\xE5\x9B\xBE";  // 图, two cells each
    ideographs += ".svg";
    const struct {
        std::string name;
        size_t columns;
        std::string line;
    } cases[] = {
        // Fits, up to the last column but one.
        {"a.svg", 80, "svgfilter import a.svg: " + counts},
        {"a.svg", 46, "svgfilter import a.svg: " + counts},
        {"a.svg", 45, "a.svg: " + counts},
        // A long path keeps its end, beside the label while enough shows.
        {path, 80, "svgfilter import ..." + path.substr(path.size() - 36) + ": " + counts},
        {path, 40, "..." + path.substr(path.size() - 13) + ": " + counts},
        // Two cells a character: only whole ones, in at most the room.
        {ideographs, 40, "...\xE5\x9B\xBE\xE5\x9B\xBE\xE5\x9B\xBE\xE5\x9B\xBE.svg: " + counts},
        {ideographs, 39, "...\xE5\x9B\xBE\xE5\x9B\xBE\xE5\x9B\xBE\xE5\x9B\xBE.svg: " + counts},
        {ideographs, 38, "...\xE5\x9B\xBE\xE5\x9B\xBE\xE5\x9B\xBE.svg: " + counts},
        // Too narrow for a name: the counts alone, then cut at their end.
        {path, 28, "...g: " + counts},
        {path, 27, counts},
        {path, 22, counts},
        {path, 21, "reading, 5% of 1...."},
        {path, 5, "r..."},
        {path, 4, "..."},
        {path, 3, ""},
        {path, 0, ""},
        // What would break the line shows as "?".
        {"a\nb\033[2J.svg", 80, "svgfilter import a?b?[2J.svg: " + counts},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " at " + std::to_string(c.columns));
        const std::string line = FitLine("svgfilter import", c.name, counts, c.columns);
        EXPECT_EQ(line, c.line);
        EXPECT_LT(DisplayCells(line), std::max<size_t>(c.columns, 1));
    }
}

// Every width: never the whole width, and the counts whole wherever they fit.
TEST(FitLine, NeverFillsTheWidthAndKeepsTheCountsThatFit) {
    const std::string counts = "drawing, 1234 objects drawn";
    for (const std::string& name : {std::string("d.svg"), "/srv/" + std::string(200, 'x') + "/d.svg",
                                   "/srv/\xE5\x9B\xBE\xE5\x9B\xBE\xE5\x9B\xBE/\xCC\x81\xF0\x9F\x98\x80" +
                                       std::string(50, 'y')}) {
        for (size_t columns = 0; columns <= 300; ++columns) {
            const std::string line = FitLine("svgfilter import", name, counts, columns);
            SCOPED_TRACE(line);
            EXPECT_LE(DisplayCells(line) + 1, std::max<size_t>(columns, 1));
            if (counts.size() < columns) {
                EXPECT_EQ(line.substr(line.size() - counts.size()), counts);
            }
            EXPECT_EQ(line.find('\xFF'), std::string::npos);
        }
    }
}

TEST(TerminalColumns, AreTheTerminalsElseColumnsElseEighty) {
    // A descriptor that is no terminal (a pipe) asks the environment.
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const char* given = std::getenv("COLUMNS");
    const std::string kept = given != nullptr ? given : "";
    ::setenv("COLUMNS", "40", 1);
    EXPECT_EQ(TerminalColumns(pipe[0]), 40u);
    for (const char* unusable : {"", "0", "-5", "wide", "40x"}) {
        ::setenv("COLUMNS", unusable, 1);
        EXPECT_EQ(TerminalColumns(pipe[0]), 80u) << unusable;
    }
    ::unsetenv("COLUMNS");
    EXPECT_EQ(TerminalColumns(pipe[0]), 80u);
    if (given != nullptr) ::setenv("COLUMNS", kept.c_str(), 1);
    ::close(pipe[0]);
    ::close(pipe[1]);
}

}  // namespace
}  // namespace tools
