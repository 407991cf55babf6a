// Path kinds, file identities and the system's causes.
#include "host/file_checks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

namespace host {

std::string SystemCause(int errnum) {
    switch (errnum) {
        case EISDIR:
            return "it is a folder";
        case ENOSPC:
            return "no space left on the device";
        default:
            break;
    }
    std::string cause = std::strerror(errnum);
    if (!cause.empty()) cause[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(cause[0])));
    return cause;
}

std::string InputKindProblem(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    return S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
}

std::string OutputKindProblem(const std::string& path) {
    if (std::string problem = InputKindProblem(path); !problem.empty())
        return problem + "; only a regular file is replaced";
    // Renaming over a file does not ask for its write permission: its
    // owner's "keep this" would go unheard.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && ((st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0))
        return "it is read-only; only a file that may be written is replaced";
    return {};
}

std::string FollowOutputLinks(const std::string& path, std::string* problem) {
    std::string at = path;
    // As many links as the system itself follows in one path.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        std::vector<char> target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4095) + 1);
        const ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<size_t>(n) >= target.size()) return at;
        const std::string to(target.data(), static_cast<size_t>(n));
        const size_t slash = at.rfind('/');
        at = to.front() == '/' || slash == std::string::npos ? to : at.substr(0, slash + 1) + to;
    }
    if (problem != nullptr) *problem = SystemCause(ELOOP);
    return path;
}

bool IdentityOf(const std::string& path, FileIdentity& identity) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    identity = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    return true;
}

bool SameFile(const std::string& a, const std::string& b) {
    FileIdentity first, second;
    return IdentityOf(a, first) && IdentityOf(b, second) && first == second;
}

}  // namespace host
