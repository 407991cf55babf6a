// The whole tool at scale: for each N, writes the benchmark's drawing of N
// shapes as a description file, then runs `svgfilter export` on it and the
// cairo peer program on the same shapes as whole processes, alternating, and
// prints each one's wall time and peak resident memory with their ratios.
//
//   tool_bench [--sizes 10000,100000,1000000] [--runs 3] [--folder DIR]
//              [--tool PATH] [--peer PATH] [--peer-up-to N] [--pattern-tiles M]
//              [--text-as-curves PRECISION] [--pictures SIDE]
//              [--shown-from K] [--picture-format png|jpeg]
//
// The peer keeps its whole document in memory (about 2 GB at 10^6 shapes):
// above --peer-up-to shapes only the tool runs. With --pattern-tiles, each
// of the N shapes is a rectangle filled with a pattern whose tile holds M
// shapes, and only the tool runs: its memory must not grow with N. With
// --text-as-curves, the drawing is one text of N characters, exported as
// curves at that precision (254000 the finest) by the tool alone: it must
// stay under 100 MB, the glyphs' outlines written as they are made. With
// --pictures, each of the N objects is a bitmap of a picture file of its own
// of SIDE x SIDE pixels, and only the tool runs: its memory must not grow
// with N either. With --shown-from K the N bitmaps show K pictures in turn
// (K = 1: one picture N times): each picture is decoded once, so that time
// grows with K, not with N. --picture-format jpeg makes them colour JPEGs
// written progressively rather than grey PNGs. Picture runs also show the
// tool's processor time (user and system).
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "cairo_peer.h"
#include "drawing_description.h"
#include "process_runs.h"

namespace bench {
namespace {

// The images folder an export of `document` wrote, with its files.
void RemoveImagesFolder(const std::string& document) {
    const std::string folder = document.substr(0, document.rfind('.')) + "_Images";
    if (DIR* entries = ::opendir(folder.c_str())) {
        for (dirent* entry; (entry = ::readdir(entries)) != nullptr;) {
            if (entry->d_name[0] != '.') ::unlink((folder + "/" + entry->d_name).c_str());
        }
        ::closedir(entries);
    }
    ::rmdir(folder.c_str());
}

int Main(int argc, char** argv) {
    BenchFlags flags;
    flags.tool = SVGFILTER_TOOL;
    flags.peer = SVGFILTER_CAIRO_PEER;
    long long peerUpTo = 1000000;
    long long patternTiles = 0;
    std::string textAsCurves;  // the precision
    long long pictureSide = 0;
    PictureSet pictureSet;
    const bool parsed =
        ParseBenchFlags("tool_bench", argc, argv, flags, [&](const std::string& flag, const char* value) {
            if (flag == "--peer-up-to") {
                peerUpTo = std::atoll(value);
            } else if (flag == "--pattern-tiles") {
                patternTiles = std::max(1LL, std::atoll(value));
            } else if (flag == "--text-as-curves") {
                textAsCurves = value;
            } else if (flag == "--pictures") {
                pictureSide = std::clamp(std::atoll(value), 1LL, 8192LL);
            } else if (flag == "--shown-from") {
                pictureSet.distinct = std::max(1LL, std::atoll(value));
            } else if (flag == "--picture-format") {
                pictureSet.jpeg = std::string(value) == "jpeg";
                if (!pictureSet.jpeg && std::string(value) != "png") return false;
            } else {
                return false;
            }
            return true;
        });
    if (!parsed) return 2;
    const std::vector<long long>& sizes = flags.sizes;
    const int runs = flags.runs;
    const std::string& folder = flags.folder;
    const std::string& tool = flags.tool;
    const std::string& peer = flags.peer;
    std::printf("machine: %s\n", MachineLine().c_str());
    std::printf("load average at the start: %s\n", LoadAverage().c_str());
    if (patternTiles > 0)
        std::printf("each shape a rectangle filled with a pattern of %lld shapes; the tool alone\n", patternTiles);
    if (!textAsCurves.empty())
        std::printf("N characters of one text, as curves at precision %s; the tool alone\n", textAsCurves.c_str());
    pictureSet.side = pictureSide;
    const char* pictureKind = pictureSet.jpeg ? "progressive colour JPEG" : "grey PNG";
    if (pictureSide > 0 && pictureSet.distinct == 0)
        std::printf("each object a bitmap of a %s file of its own, %lld x %lld pixels; the tool alone\n",
                    pictureKind, pictureSide, pictureSide);
    if (pictureSide > 0 && pictureSet.distinct > 0)
        std::printf("the objects bitmaps showing %lld %s files in turn, %lld x %lld pixels; the tool alone\n",
                    static_cast<long long>(pictureSet.distinct), pictureKind, pictureSide, pictureSide);
    std::printf("%d runs each, alternating; median wall time, highest peak resident memory\n\n", runs);
    if (pictureSide > 0) {
        std::printf("| N | pictures | svgfilter export s | processor s | peak MB |\n|---|---|---|---|---|\n");
    } else {
        std::printf(
            "| N | description MB | svgfilter export s | peak MB | cairo SVG surface s | peak MB | "
            "speed-up | memory bound MB | goal |\n|---|---|---|---|---|---|---|---|---|\n");
    }
    std::fflush(stdout);

    bool allOk = true;
    for (const long long n : sizes) {
        const std::string description = folder + "/tool-bench-" + std::to_string(n) + ".json";
        const std::string toolOut = folder + "/tool-bench-" + std::to_string(n) + ".svg";
        const std::string peerOut = folder + "/tool-bench-" + std::to_string(n) + "-cairo.svg";
        std::vector<std::string> pictures;
        const bool written = !textAsCurves.empty() ? WriteTextDescription(n, description)
                             : pictureSide > 0     ? WritePictureDescription(n, pictureSet, description, pictures)
                             : patternTiles > 0    ? WritePatternDescription(n, patternTiles, description)
                                                   : WriteDrawingDescription(n, description);
        if (!written) {
            std::fprintf(stderr, "tool_bench: cannot write %s\n", description.c_str());
            return 1;
        }
        const double descriptionMB = FileSize(description) / 1e6;
        const bool withPeer = n <= peerUpTo && patternTiles == 0 && textAsCurves.empty() && pictureSide == 0;
        std::vector<std::string> command{tool, "export", description, toolOut};
        if (!textAsCurves.empty()) command.insert(command.end(), {"--curves", "--precision", textAsCurves});
        const Alternated m =
            RunAlternating(runs, command, toolOut,
                           withPeer ? std::vector<std::string>{peer, std::to_string(n), peerOut}
                                    : std::vector<std::string>{},
                           peerOut);
        ::unlink(description.c_str());
        for (const std::string& picture : pictures) ::unlink(picture.c_str());
        RemoveImagesFolder(toolOut);
        if (!m.ok) {
            std::fprintf(stderr, "tool_bench: %s failed at N = %lld\n", m.failed, n);
            allOk = false;
            continue;
        }
        const double toolTime = m.toolTime, peerTime = m.peerTime;
        const double toolPeak = m.toolPeak, peerPeak = m.peerPeak;
        // Peak memory is in MiB (the kernel's kB); the bound is 1.25 times
        // the description plus 64 MiB, for a text 100 MiB whatever its length.
        const double bound = !textAsCurves.empty() ? 100 : 1.25 * descriptionMB * 1e6 / (1024.0 * 1024.0) + 64;
        // The speed goal holds from 10^5 shapes; below, start-up weighs in.
        const char* memory = toolPeak < bound ? "memory met" : "memory not met";
        if (pictureSide > 0) {
            std::printf("| %lld | %zu | %.3f | %.3f | %.1f |\n", n, pictures.size(), toolTime, m.toolCpu, toolPeak);
        } else if (withPeer) {
            const bool goal = peerTime >= 3 * toolTime && toolPeak < bound;
            std::printf("| %lld | %.1f | %.3f | %.1f | %.3f | %.1f | %.2fx | %.0f | %s |\n", n, descriptionMB,
                        toolTime, toolPeak, peerTime, peerPeak, peerTime / toolTime, bound,
                        n < 100000 ? memory
                        : goal     ? "met"
                                   : "not met");
        } else {
            std::printf("| %lld | %.1f | %.3f | %.1f | not run | | | %.0f | %s |\n", n, descriptionMB,
                        toolTime, toolPeak, bound, memory);
        }
        std::fflush(stdout);
    }
    std::printf("\nload average at the end: %s\n", LoadAverage().c_str());
    return allOk ? 0 : 1;
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
    return bench::Main(argc, argv);
}
