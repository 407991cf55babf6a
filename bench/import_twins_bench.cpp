// The import of twin documents that differ in one respect only, run as
// whole processes (`svgfilter import FILE OUT.json`), alternating: the
// median wall time of each and their ratio beside its goal.
//
//  - texts: 6,000 texts in the generic family serif against the same in a
//    named family; fonts are looked for once for each family, weight and
//    slant of the import, not once for each element (goal: at most 1.1).
//  - paths: 10^5 paths as a drawing program writes them (a curved outline
//    with a curved hole, the style in a style attribute) filled by
//    fill-rule evenodd against nonzero; none crosses itself, so even-odd
//    costs only the test that shows it (goal: at most 1.2).
//
//   import_twins_bench [--runs 5] [--folder DIR] [--tool PATH]
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "process_runs.h"

namespace bench {
namespace {

std::string Texts(const char* family) {
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"1000\">\n";
    char line[200];
    for (int i = 0; i < 6000; ++i) {
        std::snprintf(line, sizeof line, "<text x=\"%d\" y=\"%d\" font-family=\"%s\" font-size=\"%d\">Text %d</text>\n",
                      i % 100 * 10, i / 100 % 1000, family, 8 + i % 5, i);
        out += line;
    }
    return out + "</svg>\n";
}

std::string Paths(const char* rule) {
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2000\" height=\"2000\">\n";
    char line[400];
    for (int i = 0; i < 100000; ++i) {
        const int x = i % 400 * 5 + 2, y = i / 400 * 5 % 2000 + 5;
        std::snprintf(line, sizeof line,
                      "<path style=\"fill:#%06x;fill-opacity:1;fill-rule:%s;stroke:none\" id=\"path%d\" "
                      "d=\"m %d,%d c 0,-10 20,-10 20,0 c 0,10 -20,10 -20,0 z m 5,0 c 0,-3 10,-3 10,0 "
                      "c 0,3 -10,3 -10,0 z\"/>\n",
                      (i * 37) & 0xffffff, rule, i, x, y);
        out += line;
    }
    return out + "</svg>\n";
}

struct Case {
    const char* name;
    const char* twinA;
    const char* twinB;
    std::string a, b;
    double goal;
};

int Main(int argc, char** argv) {
    BenchFlags flags;
    flags.tool = SVGFILTER_TOOL;
    flags.runs = 5;
    if (!ParseBenchFlags("import_twins_bench", argc, argv, flags)) return 2;
    std::printf("machine: %s\n", MachineLine().c_str());
    std::printf("load average at the start: %s\n", LoadAverage().c_str());
    std::printf("%d runs each, alternating; median wall time\n\n", flags.runs);
    std::printf("| case | twin | s | twin | s | ratio | goal |\n|---|---|---|---|---|---|---|\n");
    std::fflush(stdout);
    std::vector<Case> cases;
    cases.push_back({"texts", "serif", "DejaVu Serif", Texts("serif"), Texts("DejaVu Serif"), 1.1});
    cases.push_back({"paths", "evenodd", "nonzero", Paths("evenodd"), Paths("nonzero"), 1.2});
    bool allOk = true;
    for (const Case& c : cases) {
        const std::string base = flags.folder + "/import-twins-" + c.name;
        const std::string a = base + "-a.svg", b = base + "-b.svg", out = base + ".json";
        if (!(std::ofstream(a, std::ios::binary) << c.a) || !(std::ofstream(b, std::ios::binary) << c.b)) {
            std::fprintf(stderr, "import_twins_bench: cannot write %s\n", base.c_str());
            return 1;
        }
        const std::vector<Timings> timed =
            RunRounds(flags.runs, {{flags.tool, "import", a, out}, {flags.tool, "import", b, out}}, {},
                      [&] { ::unlink(out.c_str()); });
        ::unlink(a.c_str());
        ::unlink(b.c_str());
        if (!timed[0].ok || !timed[1].ok) {
            std::fprintf(stderr, "import_twins_bench: the tool failed on %s\n", c.name);
            allOk = false;
            continue;
        }
        const double ratio = timed[0].Median() / timed[1].Median();
        std::printf("| %s | %s | %.3f | %s | %.3f | %.2f | %.1f |\n", c.name, c.twinA, timed[0].Median(), c.twinB,
                    timed[1].Median(), ratio, c.goal);
        std::fflush(stdout);
    }
    return FinishBench(allOk);
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
    return bench::Main(argc, argv);
}
