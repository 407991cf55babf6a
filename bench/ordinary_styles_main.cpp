// Writes a drawing styled by a sheet of ordinary rules (ordinary_styles.h)
// to the standard output or a file:
//
//   ordinary_styles charts|structure RULES ELEMENTS [FILE]
//
// so that a run of the tool on it can be repeated, or compared with
// another build's.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "ordinary_styles.h"

int main(int argc, char** argv) {
    if (argc < 4 || (std::string(argv[1]) != "charts" && std::string(argv[1]) != "structure")) {
        std::fprintf(stderr, "usage: ordinary_styles charts|structure RULES ELEMENTS [FILE]\n");
        return 2;
    }
    const bench::StyleMix mix = std::string(argv[1]) == "charts" ? bench::StyleMix::kCharts
                                                                  : bench::StyleMix::kStructure;
    const std::string text = bench::OrdinaryStyledDrawing(mix, std::atoll(argv[2]), std::atoll(argv[3]));
    if (argc > 4) {
        std::ofstream out(argv[4], std::ios::binary);
        out << text;
        return out ? 0 : 1;
    }
    std::cout << text;
    return std::cout ? 0 : 1;
}
