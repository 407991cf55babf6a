// The system's files through POSIX descriptors, with a write buffer so that
// the many small texts of a document do not each cost a system call.

// Large-file offsets and directory entries on 32-bit builds too.
#define _FILE_OFFSET_BITS 64
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/files_read.h"
#include "platform/staged_files.h"
#include "temporary_files.h"

namespace platform {
namespace {

// Writes gather in a buffer of this size until they would overflow it.
constexpr std::size_t kBufferSize = 64 * 1024;

// The first failure sticks: after it Write, Flush and Read refuse, and cause_ keeps the first
// errno.
class PosixFile final : public File {
  public:
    // A temporary file has no name on the disk: closing it frees it.
    enum class Kind { kTemporary, kNamed, kBorrowed };

    PosixFile(int descriptor, std::string path, Kind kind)
        : descriptor_(descriptor), path_(std::move(path)), kind_(kind) {
        // Write never lets the buffer pass kBufferSize, so this reserve means it never
        // reallocates.
        buffer_.reserve(kBufferSize);
    }

    // Pending bytes are flushed, their result unchecked; a borrowed descriptor is left open for
    // its owner.
    ~PosixFile() override {
        Flush();
        if (kind_ != Kind::kBorrowed) ::close(descriptor_);
    }

    bool Write(std::string_view bytes) override {
        if (failed_) return false;
        // With 60000 bytes held and 10000 arriving, 70000 exceeds 65536: the buffer is flushed and
        // the 10000 go into it. A text of 100000 is written straight through after the flush, so
        // order is kept. A total of exactly 65536 stays buffered.
        if (buffer_.size() + bytes.size() > kBufferSize) {
            if (!Flush()) return false;
            if (bytes.size() >= kBufferSize) return WriteAll(bytes.data(), bytes.size());
        }
        buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
        return true;
    }

    bool Flush() override {
        if (failed_) return false;
        if (buffer_.empty()) return true;
        bool ok = WriteAll(buffer_.data(), buffer_.size());
        // The buffer is emptied even when the write failed; Fail has marked the file, so later
        // calls refuse.
        buffer_.clear();
        return ok;
    }

    bool Length(uint64_t& length) override {
        struct stat info {};
        // The flush comes first so that fstat's size includes buffered bytes.
        if (!Flush() || ::fstat(descriptor_, &info) != 0) return Fail();
        length = static_cast<uint64_t>(info.st_size);
        return true;
    }

    bool Rewind() override {
        // lseek returns the new offset, so 0 means success; the flush puts pending bytes in their
        // place before the move.
        if (!Flush() || ::lseek(descriptor_, 0, SEEK_SET) != 0) return Fail();
        return true;
    }

    std::ptrdiff_t Read(char* buffer, std::size_t size) override {
        if (failed_) return -1;
        for (;;) {
            // Reads go straight to the descriptor, retrying only on EINTR; 0 is the end of the
            // file.
            ssize_t got = ::read(descriptor_, buffer, size);
            if (got >= 0) return got;
            if (errno != EINTR) {
                Fail();
                return -1;
            }
        }
    }

    const std::string& Path() const override { return path_; }
    bool Failed() const override { return failed_; }
    FileCause FailureCause() const override { return cause_; }

  private:
    bool Fail() {
        // errno 0 is taken as EIO, so a failed file never has the cause none.
        if (!failed_) cause_ = CauseFromErrno(errno != 0 ? errno : EIO);
        failed_ = true;
        return false;
    }

    bool WriteAll(const char* data, std::size_t size) {
        // platform::WriteAll names the free function below, not this member.
        return platform::WriteAll(descriptor_, data, size) || Fail();
    }

    int descriptor_;
    std::string path_;
    Kind kind_;
    bool failed_ = false;
    FileCause cause_ = FileCause::none;
    std::vector<char> buffer_;
};

// A file without a name in the folder of `besidePath`; -1 with errno set.
int OpenNameless(const std::string& besidePath) {
    // The folder of "a/b" is "a", of "/b" is "/", and of a bare "b" is ".".
    const size_t slash = besidePath.rfind('/');
    const std::string folder =
        slash == std::string::npos ? "." : slash == 0 ? "/" : besidePath.substr(0, slash);
    // O_TMPFILE makes a file with no name in that folder.
    const int descriptor = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // A file system or kernel without unnamed files: one with a name of its
    // own, taken away at once (signals held, so that none comes between).
    if (descriptor >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return descriptor;
    const SignalsHeld held;
    std::string pattern = folder + "/.svgXXXXXX";
    const int named = ::mkostemp(pattern.data(), O_CLOEXEC);
    // The name goes at once, so the file lives only as long as its descriptor.
    if (named >= 0) ::unlink(pattern.c_str());
    return named;
}

class PosixFileService final : public FileService {
  public:
    std::unique_ptr<File> CreateTemporary(const std::string& besidePath) override {
        const int descriptor = OpenNameless(besidePath);
        if (descriptor < 0) return Failed();
        // The empty path makes Path() return nothing for this file.
        return std::make_unique<PosixFile>(descriptor, std::string(), PosixFile::Kind::kTemporary);
    }

    std::unique_ptr<File> CreateNamed(const std::string& path) override {
        // A named file truncates what stood at the path and is not staged, so an interrupt leaves
        // it.
        int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (descriptor < 0) return Failed();
        return std::make_unique<PosixFile>(descriptor, path, PosixFile::Kind::kNamed);
    }

    // Staged from its creation until it is renamed or removed, so that an
    // interrupt removes it.
    std::unique_ptr<File> CreateBeside(const std::string& path) override {
        std::string name;
        int slot = -1;
        // The slot is not kept here; Rename and Remove free the entry by its path instead.
        const int descriptor = CreateStagedBeside(path, &name, &slot);
        if (descriptor < 0) return Failed();
        // The File's path is the temporary name, which the caller later passes to Rename.
        return std::make_unique<PosixFile>(descriptor, std::move(name), PosixFile::Kind::kNamed);
    }

    bool Rename(const std::string& from, const std::string& to) override {
        // KindOf follows links. A folder or other non-regular target is refused with accessDenied;
        // a missing or regular one is replaced by rename in one step.
        if (KindOf(to) != PathKind::kNone && KindOf(to) != PathKind::kRegular) {
            lastFailure_ = FileCause::accessDenied;
            return false;
        }
        if (!Check(::rename(from.c_str(), to.c_str()) == 0)) return false;
        // The entry goes only after a successful rename; after a failed one the file stays staged,
        // so an interrupt still removes it.
        UnstagePath(from.c_str());
        return true;
    }

    PathKind KindOf(const std::string& path) override {
        struct stat st;
        // stat follows links: a link to a file is regular, and a dangling link reads as none.
        if (::stat(path.c_str(), &st) != 0) return PathKind::kNone;
        if (S_ISREG(st.st_mode)) return PathKind::kRegular;
        return S_ISDIR(st.st_mode) ? PathKind::kFolder : PathKind::kOther;
    }

    std::unique_ptr<File> AttachDescriptor(int descriptor) override {
        if (descriptor < 0) return nullptr;
        return std::make_unique<PosixFile>(descriptor, std::string(), PosixFile::Kind::kBorrowed);
    }

    // The entry is freed even when unlink fails, for instance when the file is already gone.
    bool Remove(const std::string& path) override {
        const bool removed = Check(::unlink(path.c_str()) == 0);
        UnstagePath(path.c_str());
        return removed;
    }

    FolderResult CreateFolder(const std::string& path) override {
        // The folder gets 0777 less the umask. An existing folder counts as kExists; an existing
        // file or other kind fails with accessDenied.
        if (::mkdir(path.c_str(), 0777) == 0) return FolderResult::kCreated;
        if (errno != EEXIST) {
            Check(false);
            return FolderResult::kFailed;
        }
        if (KindOf(path) == PathKind::kFolder) return FolderResult::kExists;
        lastFailure_ = FileCause::accessDenied;
        return FolderResult::kFailed;
    }

    // rmdir fails on a folder that still holds entries.
    bool RemoveFolder(const std::string& path) override { return Check(::rmdir(path.c_str()) == 0); }

    FileCause LastFailure() const override { return lastFailure_; }

  private:
    // Only failures update lastFailure_; a later success does not clear it.
    bool Check(bool ok) {
        if (!ok) lastFailure_ = CauseFromErrno(errno);
        return ok;
    }
    std::unique_ptr<File> Failed() {
        Check(false);
        return nullptr;
    }

    FileCause lastFailure_ = FileCause::none;
};

}  // namespace

// With TMPDIR "/tmp" and prefix "svg" the pattern is "/tmp/svgXXXXXX"; the copy into a vector
// gives mkostemp a writable, NUL-ended buffer. *path is set only on success.
int detail::OpenTemporary(std::string_view prefix, std::string* path) {
    std::string pattern = TemporaryFolder();
    if (!pattern.empty() && pattern.back() != '/') pattern += '/';
    pattern.append(prefix);
    pattern += "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int descriptor = ::mkostemp(name.data(), O_CLOEXEC);
    if (descriptor >= 0) *path = name.data();
    return descriptor;
}

std::string TemporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp.
    if (folder != nullptr && folder[0] != '\0') return folder;
    return "/tmp";
}

bool IsReadOnly(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    // A missing file is not read-only; a file is when no write bit is set or the effective ids may
    // not write it, as AT_EACCESS checks.
    return (st.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
}

std::string FollowSymbolicLinks(const std::string& path, bool* looped) {
    if (looped != nullptr) *looped = false;
    std::string at = path;
    // As many links as the system itself follows in one path.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        // A link's st_size is its target's length, but some report 0, so 4095 is used; the extra
        // byte lets a target that fills the buffer be seen as cut short.
        std::vector<char> target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4095) + 1);
        const ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<size_t>(n) >= target.size()) return at;
        const std::string to(target.data(), static_cast<size_t>(n));
        const size_t slash = at.rfind('/');
        // A relative target is taken from the link's folder: "/a/b/link" pointing at "x" gives
        // "/a/b/x".
        std::string next = to.front() == '/' || slash == std::string::npos ? to : at.substr(0, slash + 1) + to;
        // A link the system follows to a file its text does not name (a
        // descriptor's link in /proc, "pipe:[N]") is taken as that file.
        struct stat reached {}, named {};
        if (::stat(at.c_str(), &reached) == 0 &&
            (::stat(next.c_str(), &named) != 0 || named.st_dev != reached.st_dev || named.st_ino != reached.st_ino))
            return at;
        at = std::move(next);
    }
    // After 40 hops the chain is taken as a loop, and the original path is returned.
    if (looped != nullptr) *looped = true;
    return path;
}

namespace {

ReadOpenProblem KindProblem(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return ReadOpenProblem::kNone;
    return S_ISDIR(st.st_mode) ? ReadOpenProblem::kFolder : ReadOpenProblem::kNotRegular;
}

}  // namespace

int OpenRegularFile(const char* path, ReadOpenProblem* problem) {
    const auto fail = [problem](ReadOpenProblem why, int error) {
        if (problem != nullptr) *problem = why;
        // A folder always reports EISDIR, whatever error is passed.
        errno = why == ReadOpenProblem::kFolder ? EISDIR : error;
        return -1;
    };
    // A null path reads as a missing file.
    if (path == nullptr) return fail(ReadOpenProblem::kSystem, ENOENT);
    struct stat st {};
    // A name that shows no regular file is not opened at all: opening some
    // devices does something.
    if (::stat(path, &st) == 0 && KindProblem(st) != ReadOpenProblem::kNone) return fail(KindProblem(st), 0);
    // O_NOCTTY keeps a terminal from becoming the process's controlling one.
    const int descriptor = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return fail(ReadOpenProblem::kSystem, errno);
    // What the descriptor shows settles it: the name may stand for a pipe
    // since it was looked at. The flag stays, so that a regular file whose
    // reads wait fails them rather than holding the reader.
    ReadOpenProblem found = ReadOpenProblem::kSystem;
    int error = 0;
    if (::fstat(descriptor, &st) != 0) {
        error = errno;
    } else {
        found = KindProblem(st);
    }
    if (found != ReadOpenProblem::kNone) {
        ::close(descriptor);
        return fail(found, error);
    }
    if (problem != nullptr) *problem = ReadOpenProblem::kNone;
    NoteFileRead(descriptor, path);
    return descriptor;
}

bool ReadRegularFile(const std::string& path, std::string& bytes, ReadOpenProblem* problem, uint64_t maxBytes) {
    bytes.clear();
    const int descriptor = OpenRegularFile(path.c_str(), problem);
    if (descriptor < 0) return false;
    char chunk[65536];
    ReadOpenProblem found = ReadOpenProblem::kNone;
    for (;;) {
        const std::ptrdiff_t got = ReadSome(descriptor, chunk, sizeof chunk);
        // EAGAIN here is a read that would wait on a descriptor opened without blocking.
        if (got < 0) found = errno == EAGAIN ? ReadOpenProblem::kWouldWait : ReadOpenProblem::kSystem;
        if (got <= 0) break;
        // Comparing with the room left avoids overflow: with maxBytes 1048576, 1048000 bytes held
        // and 1000 read, 1000 exceeds 576, so the file is too large.
        if (static_cast<uint64_t>(got) > maxBytes - bytes.size()) {
            found = ReadOpenProblem::kTooLarge;
            errno = EFBIG;
            break;
        }
        bytes.append(chunk, static_cast<size_t>(got));
    }
    // errno is saved over close, which may change it.
    const int cause = errno;
    ::close(descriptor);
    if (found != ReadOpenProblem::kNone) {
        // On any problem the caller gets no partial text.
        bytes.clear();
        if (problem != nullptr) *problem = found;
    }
    errno = cause;
    return found == ReadOpenProblem::kNone;
}

std::ptrdiff_t ReadSome(int descriptor, void* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(descriptor, buffer, size);
        // Only EINTR is retried; other errors return -1 with errno set.
        if (got >= 0 || errno != EINTR) return got;
    }
}

bool WriteAll(int descriptor, const void* data, std::size_t size) {
    const char* from = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t put = ::write(descriptor, from, size);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            // A write of 0 bytes is taken as EIO, so false always comes with an errno.
            if (put == 0) errno = EIO;
            return false;
        }
        from += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

FileService& SystemFiles() {
    // One service for the process, built on first call.
    static PosixFileService service;
    return service;
}

}  // namespace platform
