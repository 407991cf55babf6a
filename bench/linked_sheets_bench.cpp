// One style sheet linked by each of K documents that a drawing `use`s, the
// import run as a whole process (`svgfilter import`): its processor time
// and peak memory for each K (--sizes, default 1,4,16,64). The sheet is
// read and parsed once an import, whatever document links it, so both stay
// flat in K. With --sheet-mb the sheet's size (default 8 MB of ordinary
// rules).
//
//   linked_sheets_bench [--sizes 1,4,16,64] [--runs 3] [--folder DIR] [--tool PATH] [--sheet-mb 8]
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "process_runs.h"

namespace bench {
namespace {

// Rules of classes, each some 60 bytes, to `bytes` in all.
std::string Sheet(long long bytes) {
    std::string out;
    char rule[128];
    for (long long i = 0; static_cast<long long>(out.size()) < bytes; ++i) {
        std::snprintf(rule, sizeof rule, ".c%lld rect { fill: #%06llx; stroke-width: %lld }\n", i,
                      (i * 2654435761LL) & 0xffffff, i % 7 + 1);
        out += rule;
    }
    return out;
}

std::string Part(int i) {
    return "<?xml-stylesheet href=\"sheet.css\" type=\"text/css\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect id=\"p\" class=\"c" +
           std::to_string(i) + "\" width=\"5\" height=\"5\"/></svg>\n";
}

std::string Drawing(long long parts) {
    std::string out =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"1000\" "
        "height=\"1000\">\n";
    for (long long i = 0; i < parts; ++i)
        out += "<use xlink:href=\"part" + std::to_string(i) + ".svg#p\" x=\"" + std::to_string(i * 10) + "\"/>\n";
    return out + "</svg>\n";
}

int Main(int argc, char** argv) {
    BenchFlags flags;
    flags.tool = SVGFILTER_TOOL;
    flags.sizes = {1, 4, 16, 64};
    long long sheetMB = 8;
    const auto other = [&](const std::string& flag, const char* value) {
        if (flag != "--sheet-mb") return false;
        sheetMB = std::atoll(value);
        return sheetMB > 0;
    };
    if (!ParseBenchFlags("linked_sheets_bench", argc, argv, flags, other)) return 2;
    std::printf("machine: %s\n", MachineLine().c_str());
    std::printf("load average at the start: %s\n", LoadAverage().c_str());
    std::printf("one %lld MB sheet linked by each of K used documents; %d runs, median CPU s, highest peak\n\n",
                sheetMB, flags.runs);
    std::printf("| K | CPU s | wall s | peak MB |\n|---|---|---|---|\n");
    std::fflush(stdout);
    const std::string folder = flags.folder + "/linked-sheets-bench";
    ::mkdir(folder.c_str(), 0755);
    bool allOk = std::ofstream(folder + "/sheet.css", std::ios::binary) << Sheet(sheetMB << 20) ? true : false;
    long long written = 0;
    for (const long long k : flags.sizes) {
        for (; written < k; ++written)
            std::ofstream(folder + "/part" + std::to_string(written) + ".svg", std::ios::binary) << Part(written);
        const std::string drawing = folder + "/drawing.svg", out = folder + "/drawing.json";
        std::ofstream(drawing, std::ios::binary) << Drawing(k);
        std::vector<double> cpu, wall;
        double peak = 0;
        for (int r = 0; r < flags.runs; ++r) {
            const Run run = RunProcess({flags.tool, "import", drawing, out});
            ::unlink(out.c_str());
            if (!run.ok) {
                std::fprintf(stderr, "linked_sheets_bench: the tool failed for K = %lld\n", k);
                allOk = false;
                break;
            }
            cpu.push_back(run.cpuSeconds);
            wall.push_back(run.seconds);
            if (run.peakMB > peak) peak = run.peakMB;
        }
        if (cpu.empty()) continue;
        std::printf("| %lld | %.2f | %.2f | %.0f |\n", k, Median(cpu), Median(wall), peak);
        std::fflush(stdout);
    }
    std::system(("rm -rf '" + folder + "'").c_str());
    return FinishBench(allOk);
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
    return bench::Main(argc, argv);
}
