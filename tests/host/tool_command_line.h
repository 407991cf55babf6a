// The svgfilter tool run as a user runs it (under the emulator in the 32-bit
// build), in a folder of the test's own that is also the tool's temporary
// folder's parent: `temp` is the TMPDIR the tool is given.
#ifndef TESTS_HOST_TOOL_COMMAND_LINE_H
#define TESTS_HOST_TOOL_COMMAND_LINE_H

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tool_test {

inline std::string Quote(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

inline std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A description of one inch with the given objects (JSON text) in one layer.
inline std::string Description(const std::string& objects) {
    return R"({"format": "svgfilter-drawing", "version": 1, "unit": "in", "page": {"width": 1, "height": 1},
 "layers": [{"name": "L", "objects": [)" +
           objects + "]}]}";
}

// Small rectangles in two alternating colours (the objects' JSON).
inline std::string RectangleObjects(int count) {
    std::string objects;
    for (int i = 0; i < count; ++i) {
        objects += i ? ",\n" : "";
        objects += R"({"kind":"rectangle","x":0.1,"y":0.1,"width":0.5,"height":0.5,"fill":{"kind":"uniform","colour":"#)";
        objects += i % 2 ? "FF0000\"}}" : "0000FF\"}}";
    }
    return objects;
}

inline std::string Bitmap(const std::string& image) {
    return R"({"kind": "bitmap", "image": ")" + image + R"(", "x": 0, "y": 0, "width": 1, "height": 1})";
}

// A data: URI of the PNG file's bytes, in base64.
inline std::string PngDataUri(const std::string& png) {
    static const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string encoded = "data:image/png;base64,";
    for (size_t i = 0; i < png.size(); i += 3) {
        const uint32_t bits = (uint32_t(uint8_t(png[i])) << 16) |
                              (i + 1 < png.size() ? uint32_t(uint8_t(png[i + 1])) << 8 : 0) |
                              (i + 2 < png.size() ? uint32_t(uint8_t(png[i + 2])) : 0);
        encoded += kBase64[bits >> 18];
        encoded += kBase64[(bits >> 12) & 63];
        encoded += i + 1 < png.size() ? kBase64[(bits >> 6) & 63] : '=';
        encoded += i + 2 < png.size() ? kBase64[bits & 63] : '=';
    }
    return encoded;
}

class ToolCommandLine : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/svgfilter-tool-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        temp_ = root_ + "/tmp";
        ASSERT_EQ(::mkdir(temp_.c_str(), 0755), 0);
    }
    void TearDown() override { std::system(("rm -rf " + Quote(root_)).c_str()); }

    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = root_ + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // The shell command that runs `svgfilter ARGUMENTS` with TMPDIR=temp_;
    // a tool that hangs is ended, so that it fails its test rather than
    // stopping the run.
    std::string Command(const std::string& arguments) const {
        return "TMPDIR=" + Quote(temp_) + " timeout 300 " + std::string(SVGFILTER_TOOL_LAUNCHER) +
               Quote(SVGFILTER_TOOL) + " " + arguments;
    }

    // The exit status (-1 when the tool did not exit); standard error in
    // `errors`. `shell` runs first in the same shell (such as a ulimit).
    int Tool(const std::string& arguments, std::string* errors = nullptr, const std::string& shell = {}) {
        const std::string errorFile = root_ + "/stderr.txt";
        const int status =
            std::system((shell + Command(arguments) + " >/dev/null 2>" + Quote(errorFile)).c_str());
        if (errors != nullptr) *errors = Read(errorFile);
        ::unlink(errorFile.c_str());
        return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Whether the tool's host is built without image files: it then skips
    // bitmaps, and a missing image is no failure.
    bool HostSkipsBitmaps() {
        const std::string drawing = Write("absent-image.json", Description(Bitmap(root_ + "/absent.png")));
        const bool skips = Tool("export " + Quote(drawing) + " " + Quote(root_ + "/absent.svg")) == 0;
        ::unlink((root_ + "/absent.svg").c_str());
        ::unlink(drawing.c_str());
        return skips;
    }

    // The folder's entries (ls: the emulated C library's own directory
    // reading fails on large directory offsets).
    static std::vector<std::string> Entries(const std::string& folder) {
        std::vector<std::string> names;
        FILE* list = ::popen(("ls -A " + Quote(folder)).c_str(), "r");
        if (list == nullptr) return names;
        char line[4096];
        while (std::fgets(line, sizeof line, list) != nullptr) {
            std::string name = line;
            if (!name.empty() && name.back() == '\n') name.pop_back();
            names.push_back(name);
        }
        ::pclose(list);
        return names;
    }

    std::string root_, temp_;
};

}  // namespace tool_test

#endif  // TESTS_HOST_TOOL_COMMAND_LINE_H
