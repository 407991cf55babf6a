// Messages about files, and the check of an input before it is read.
#include "tool_messages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <ostream>

#include "host/file_checks.h"

namespace tools {

std::string Shown(const std::string& file) {
    return file.empty() ? std::string("''") : file;
}

void Tell(std::ostream& err, const std::string& file, const std::string& message) {
    err << "svgfilter: " << Shown(file) << ": " << message << '\n';
}

std::string OutputNameProblem(const std::string& path) {
    // An empty name would be taken for the current folder's, or for no
    // folder at all, and the file beside it would be misnamed.
    return path.empty() ? "cannot write it: the name is empty" : std::string();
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

std::string StandardErrorOutputProblem(const std::string& path) {
    struct stat file {}, standardError {};
    if (::stat(path.c_str(), &file) != 0 || ::fstat(STDERR_FILENO, &standardError) != 0 ||
        file.st_dev != standardError.st_dev || file.st_ino != standardError.st_ino)
        return {};
    if (std::string kind = host::KindNotReplacedProblem(path); !kind.empty()) return kind;
    return "it would replace the file the tool's messages go to (its standard error); give the output another name";
}

namespace {

int g_outputFailure = 0;  // the errno of the first write to standard output that failed

void NoteOutputFailure() {
    if (g_outputFailure == 0) g_outputFailure = errno != 0 ? errno : EIO;
}

// std::cout's bytes through stdout, as the synchronised stream sends them.
class NotingBuffer : public std::streambuf {
  protected:
    int overflow(int c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        if (std::fputc(c, stdout) == EOF) {
            NoteOutputFailure();
            return traits_type::eof();
        }
        return c;
    }
    std::streamsize xsputn(const char* bytes, std::streamsize count) override {
        const size_t put = std::fwrite(bytes, 1, static_cast<size_t>(count), stdout);
        if (put < static_cast<size_t>(count)) NoteOutputFailure();
        return static_cast<std::streamsize>(put);
    }
    int sync() override {
        if (std::fflush(stdout) == 0) return 0;
        NoteOutputFailure();
        return -1;
    }
};

NotingBuffer g_notingBuffer;

}  // namespace

NotedStandardOutput::NotedStandardOutput() : previous_(std::cout.rdbuf(&g_notingBuffer)) {}

NotedStandardOutput::~NotedStandardOutput() {
    std::cout.rdbuf(previous_);
}

std::string StandardOutputProblem() {
    errno = 0;
    std::cout.flush();
    if (std::fflush(stdout) == 0 && std::cout && std::ferror(stdout) == 0) return {};
    NoteOutputFailure();
    return "cannot write it: " + host::SystemCause(g_outputFailure);
}

void TellModuleFailure(std::ostream& err, const std::string& modulePath, const std::string& error) {
    // The loader's text starts with the path already.
    std::string cause = error;
    if (cause.rfind(modulePath + ": ", 0) == 0) cause.erase(0, modulePath.size() + 2);
    Tell(err, modulePath, "cannot load the module: " + cause);
}

}  // namespace tools
