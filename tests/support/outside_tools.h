// Outside programs that some tests run (rsvg-convert, xmllint), found on
// the PATH. A test that needs one and cannot have it is skipped, naming the
// program, so that the lane sees it (scripts/check-skips.sh): it never
// passes with its checks left out.
#ifndef SVGFILTER_TESTS_OUTSIDE_TOOLS_H
#define SVGFILTER_TESTS_OUTSIDE_TOOLS_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace testsupport {

inline bool HaveTool(const char* name) {
    return std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0;
}

// Marks the running test skipped for want of the program; the caller goes
// on with the checks that need no program.
inline void SkipForMissingTool(const char* name) {
    GTEST_SKIP() << name << " is not installed";
}

// Whether the program is there; when not, the test is marked skipped and
// goes on.
inline bool HaveToolElseSkip(const char* name) {
    if (HaveTool(name)) return true;
    SkipForMissingTool(name);
    return false;
}

}  // namespace testsupport

// Ends the test, skipped, when the program is not installed.
#define SKIP_WITHOUT_TOOL(name)                                                          \
    do {                                                                                 \
        if (!testsupport::HaveTool(name)) GTEST_SKIP() << (name) << " is not installed"; \
    } while (0)

#endif  // SVGFILTER_TESTS_OUTSIDE_TOOLS_H
