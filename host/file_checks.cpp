// Path kinds, file identities and the system's causes.
#include "host/file_checks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/files.h"

namespace host {

namespace {
// Written by NoteFileSizeLimitReached and read by TakeFileSizeLimitReached; a volatile
// std::sig_atomic_t is the one kind of object a signal handler may set, and the noexcept setter
// touches nothing else.
volatile std::sig_atomic_t file_size_limit_reached = 0;
}  // namespace

void NoteFileSizeLimitReached() noexcept {
    file_size_limit_reached = 1;
}

// Reads and clears the flag in one call, so each noted limit is reported to at most one caller.
bool TakeFileSizeLimitReached() noexcept {
    const bool reached = file_size_limit_reached != 0;
    file_size_limit_reached = 0;
    return reached;
}

// Three errno values get fixed wording; any other takes the strerror text with its first letter
// lowered so it reads inside a sentence.
std::string SystemCause(int errnum) {
    switch (errnum) {
        case EISDIR:
            return "it is a folder";
        case ENOSPC:
            return "no space left on the device";
        case EAGAIN:
            // Only files opened without blocking fail so: one whose reads
            // wait for data.
            return platform::kReadWouldWaitCause;
        default:
            break;
    }
    std::string cause = std::strerror(errnum);
    // The cast to unsigned char keeps tolower defined for bytes above 127.
    if (!cause.empty()) cause[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(cause[0])));
    return cause;
}

std::string InputKindProblem(const std::string& path) {
    struct stat st {};
    // A failed stat gives no problem here, so a missing path passes this check; stat follows
    // links, so a link to a regular file passes too.
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    return S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
}

std::string KindNotReplacedProblem(const std::string& path) {
    const std::string problem = InputKindProblem(path);
    // A folder gives "it is a folder; only a regular file is replaced".
    return problem.empty() ? problem : problem + "; only a regular file is replaced";
}

std::string OutputKindProblem(const std::string& path) {
    if (std::string problem = KindNotReplacedProblem(path); !problem.empty()) return problem;
    // Renaming over a file does not ask for its write permission: its
    // owner's "keep this" would go unheard.
    if (platform::IsReadOnly(path)) return "it is read-only; only a file that may be written is replaced";
    return {};
}

std::string OutputPlaceProblem(const std::string& path) {
    const size_t slash = path.rfind('/');
    // "out.svg" gives folder "." and name "out.svg"; "/out.svg" gives "/" and "out.svg";
    // "a/b/out.svg" gives "a/b".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return SystemCause(errno);
    if (!S_ISDIR(st.st_mode)) return SystemCause(ENOTDIR);
    // Write and search permission on the folder, checked with effective ids (AT_EACCESS), are what
    // creating an entry in it needs.
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return SystemCause(errno);
    // pathconf returns -1 when there is no limit or it fails, and then only the name-length test
    // is skipped; PATH_MAX counts the terminating byte, hence >=.
    const long most = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if ((most > 0 && name.size() > static_cast<size_t>(most)) || path.size() >= PATH_MAX)
        return SystemCause(ENAMETOOLONG);
    return {};
}

std::string FollowOutputLinks(const std::string& path, std::string* problem) {
    bool looped = false;
    std::string target = platform::FollowSymbolicLinks(path, &looped);
    // The target is returned even when a loop was found; the cause is reported only when the
    // caller asked for it.
    if (looped && problem != nullptr) *problem = SystemCause(ELOOP);
    return target;
}

bool SameFile(const std::string& a, const std::string& b) {
    FileIdentity first, second;
    // The test stops at the first identity that cannot be had, and the two paths are then not the
    // same file.
    return IdentityOf(a, first) && IdentityOf(b, second) && first == second;
}

}  // namespace host
