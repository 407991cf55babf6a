// Messages about files, and the check of an input before it is read.
#include "tool_messages.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <ostream>

#include "host/file_checks.h"

namespace tools {

void Tell(std::ostream& err, const std::string& file, const std::string& message) {
    err << "svgfilter: " << file << ": " << message << '\n';
}

void TellOnce(std::ostream& err, const host::WarningList& warnings) {
    for (size_t i = 0; i < warnings.size(); ++i) {
        err << "svgfilter: " << warnings.at(i);
        if (warnings.Times(i) > 1) err << " (" << warnings.Times(i) << " times)";
        err << '\n';
    }
}

std::string InputProblem(const std::string& path) {
    if (std::string problem = host::InputKindProblem(path); !problem.empty()) return "cannot open the file: " + problem;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return "cannot open the file: " + host::SystemCause(errno);
    ::close(fd);
    return {};
}

std::string StandardOutputProblem() {
    errno = 0;
    std::cout.flush();
    const bool flushed = std::fflush(stdout) == 0;
    if (flushed && std::cout && std::ferror(stdout) == 0) return {};
    // A write that failed before left no buffered bytes to fail again.
    return "cannot write it: " + host::SystemCause(errno != 0 ? errno : EIO);
}

void TellModuleFailure(std::ostream& err, const std::string& modulePath, const std::string& error) {
    // The loader's text starts with the path already.
    std::string cause = error;
    if (cause.rfind(modulePath + ": ", 0) == 0) cause.erase(0, modulePath.size() + 2);
    Tell(err, modulePath, "cannot load the module: " + cause);
}

}  // namespace tools
