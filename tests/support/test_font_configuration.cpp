// Every test program lays text out and renders it under the tests' own
// font configuration (tests/data/fonts/fonts.conf): the DejaVu faces of the
// build's font packages and no others, so that no test depends on which
// other fonts the machine has. It is set before any static object is made,
// ahead of fontconfig's first use, for the program and for every program it
// runs (the tool, rsvg-convert).
#include <cstdlib>

namespace {

__attribute__((constructor(101))) void UseTheTestsFontConfiguration() {
    ::setenv("FONTCONFIG_FILE", SVGFILTER_TEST_DATA "/fonts/fonts.conf", 1);
}

}  // namespace
