// svgfilter parse as a user runs it: every SVG of the project's tests and a
// set of damaged files give a tree (status 0) or a clean failure (status 1
// with a one-line message), never a crash.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/inflating_file.h"
#include "temp_dir.h"

namespace {

// The exit status, or -1 when the tool did not exit by itself.
int RunTool(const std::string& file, const std::string& errFile, const std::string& flags = "") {
    const std::string command = std::string(SVGFILTER_TOOL_LAUNCHER) + "\"" + SVGFILTER_TOOL + "\" parse \"" + file +
                                "\" " + flags + " >/dev/null 2>\"" + errFile + "\"";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ParseTool, ParsesEverySvgOfTheTests) {
    markup_test::TempDir dir;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SVGFILTER_TEST_DATA)) {
        if (entry.path().extension() != ".svg") continue;
        ++files;
        EXPECT_EQ(RunTool(entry.path().string(), dir.Path() + "/err"), 0) << entry.path();
    }
    EXPECT_GT(files, 0);
}

TEST(ParseTool, DamagedFilesGiveATreeOrACleanFailure) {
    markup_test::TempDir dir;
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<g>";
    std::string junk;
    for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 7919) & 0xFF);
    const std::pair<const char*, std::string> cases[] = {
        {"unclosed.svg", "<svg><g><rect x=\"1\"><g"},
        {"entities.svg", "<svg>&nosuch; &#99999999; &amp &#x;</svg>"},
        {"junk.svg", junk},
        {"nul.svg", std::string("<svg>a\0b</svg>", 14)},
        {"deep.svg", deep},
    };
    for (const auto& [name, bytes] : cases) {
        const int status = RunTool(dir.Write(name, bytes), dir.Path() + "/err");
        EXPECT_TRUE(status == 0 || status == 1) << name << " status " << status;
    }
    // A file that is not there: one line naming it and the cause.
    EXPECT_EQ(RunTool(dir.Path() + "/none.svg", dir.Path() + "/err"), 1);
    EXPECT_EQ(ReadAll(dir.Path() + "/err"),
              "svgfilter: " + dir.Path() + "/none.svg: cannot open the file: no such file or directory\n");
}

TEST(ParseTool, TellsTheEnginesMessagesAndRefusesWhatIsNoFile) {
    markup_test::TempDir dir;
    // A dictionary cut short, the default one of HTML or the CSS one every
    // parse reads, fails the command with one line naming it and its fault.
    const std::string css = std::string(SVGFILTER_DICTIONARY_DIR) + "CSS.dic";
    std::filesystem::create_directories(dir.Path() + "/dic");
    std::filesystem::copy_file(css, dir.Path() + "/dic/CSS.dic");
    dir.Write("dic/html.dic", "DIC\x01\x02");
    const std::string page = dir.Write("page.html", "<p>x</p>");
    const std::string damaged = ": a dictionary file could not be read completely; it is damaged or cut short\n";
    EXPECT_EQ(RunTool(page, dir.Path() + "/err", "--html --dictionaries \"" + dir.Path() + "/dic\""), 1);
    EXPECT_EQ(ReadAll(dir.Path() + "/err"), "svgfilter: " + dir.Path() + "/dic/html.dic" + damaged);
    std::filesystem::create_directories(dir.Path() + "/cut");
    dir.Write("cut/CSS.dic", ReadAll(css).substr(0, 100));
    const std::string svg = dir.Write("d.svg", "<svg/>");
    EXPECT_EQ(RunTool(svg, dir.Path() + "/err", "--dictionaries \"" + dir.Path() + "/cut\""), 1);
    EXPECT_EQ(ReadAll(dir.Path() + "/err"), "svgfilter: " + dir.Path() + "/cut/CSS.dic" + damaged);
    // A FIFO is refused before it is opened, which would block.
    const std::string fifo = dir.Path() + "/pipe.svg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(RunTool(fifo, dir.Path() + "/err"), 1);
    EXPECT_EQ(ReadAll(dir.Path() + "/err"),
              "svgfilter: " + fifo + ": cannot open the file: it is not a regular file\n");
}

// A compressed document that is damaged, or that inflates past what the
// import reads, is refused with the import's cause, before it is parsed.
TEST(ParseTool, ACompressedDocumentItCannotReadIsToldWithItsCause) {
    if (!platform::InflatingFile::Available()) GTEST_SKIP() << "no zlib in this build";
    markup_test::TempDir dir;
    const std::string bomb = dir.Path() + "/bomb.svgz";
    ASSERT_EQ(std::system(("head -c 300M /dev/zero | gzip -1 > \"" + bomb + "\"").c_str()), 0);
    std::string rects = "<svg xmlns='http://www.w3.org/2000/svg'>";
    for (int i = 0; i < 5000; ++i) rects += "<rect x='" + std::to_string(i) + "' width='1' height='1'/>";
    const std::string whole = dir.Write("whole.svg", rects + "</svg>");
    ASSERT_EQ(std::system(("gzip -c \"" + whole + "\" > \"" + whole + "z\"").c_str()), 0);
    const std::string packed = ReadAll(whole + "z");
    const std::string cut = dir.Write("cut.svgz", packed.substr(0, packed.size() / 2));
    const struct {
        std::string file;
        std::string cause;
    } cases[] = {
        {bomb, "it inflates to more than the 256 MB the import reads"},
        {cut, "its compressed data is damaged"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunTool(c.file, dir.Path() + "/err"), 1);
        EXPECT_EQ(ReadAll(dir.Path() + "/err"), "svgfilter: " + c.file + ": " + c.cause + "\n");
    }
}

// The diagnostics' lines count from 1, as an editor shows them, so that a
// token on the first line is told apart from an entry without a token; each
// code is told in words.
TEST(ParseTool, DiagnosticsCountLinesFromOneAndSayWhatTheyMean) {
    markup_test::TempDir dir;
    const std::string file = dir.Write("d.svg", "<svg xmlns='http://www.w3.org/2000/svg'>&first;\n<g>\n"
                                                "<rect width='1'>&third;</rect>\n</g><rect y></svg>\n");
    const std::string command = std::string(SVGFILTER_TOOL_LAUNCHER) + "\"" + SVGFILTER_TOOL + "\" parse \"" + file +
                                "\" >\"" + dir.Path() + "/out\" 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadAll(dir.Path() + "/out");
    const std::string out = ReadAll(dir.Path() + "/out");
    const std::string expected[] = {
        "25 1-1 (an unknown entity name, or an entity reference without its closing \";\") context=\"&first;\"\n",
        "25 3-3 (an unknown entity name, or an entity reference without its closing \";\") context=\"&third;\"\n",
        "31 4-4 (an attribute without a value ends a tag) context=\"rect y\"\n",
    };
    for (const std::string& line : expected) EXPECT_NE(out.find(line), std::string::npos) << out;
}

}  // namespace
