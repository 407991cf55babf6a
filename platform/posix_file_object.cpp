// FileObject over a POSIX descriptor wrapped in a C stdio stream, so reads
// and writes are buffered as the streams expect.
#ifndef _FILE_OFFSET_BITS
#define _FILE_OFFSET_BITS 64
#endif
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <limits>

#include "platform/file_object.h"
#include "platform/files.h"

namespace platform {

// Maps an errno value to the engine's FileCause: 0 gives none, and any value not listed here falls
// to generic.
FileCause CauseFromErrno(int err) {
    switch (err) {
        case 0:
            return FileCause::none;
        case ENOENT:
            return FileCause::fileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return FileCause::badPath;
        case EMFILE:
        case ENFILE:
            return FileCause::tooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        // A folder opened as a file counts as access denied, like a missing permission.
        case EISDIR:
            return FileCause::accessDenied;
        case EBADF:
            return FileCause::invalidFile;
        case ESPIPE:
        case EOVERFLOW:
            return FileCause::badSeek;
        case EIO:
            return FileCause::hardIO;
        case ETXTBSY:
        case EBUSY:
            return FileCause::sharingViolation;
        // EAGAIN comes from a read on a descriptor opened without blocking that has nothing yet,
        // so it stays apart from a hard failure.
        case EAGAIN:
            return FileCause::wouldWait;
        case EDEADLK:
        case ENOLCK:
            return FileCause::lockViolation;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return FileCause::diskFull;
        default:
            return FileCause::generic;
    }
}

// Destruction closes without reporting: a write error from the final flush is dropped here.
FileObject::~FileObject() {
    Abort();
}

// Opening an object that is already open closes it first. The low two bits of flags pick read,
// write or both, and any other value there is refused as generic.
FileCause FileObject::Open(const char* path, unsigned flags) {
    if (file_) Abort();
    if (!path || !*path) return FileCause::badPath;
    int oflags = 0;
    const char* fmode = nullptr;
    switch (flags & 3u) {
        case kFileRead:
            oflags = O_RDONLY;
            fmode = "rb";
            break;
        case kFileWrite:
            oflags = O_WRONLY;
            fmode = "wb";  // fdopen never truncates
            break;
        case kFileReadWrite:
            oflags = O_RDWR;
            fmode = "r+b";
            break;
        default:
            return FileCause::generic;
    }
    if (flags & kFileCreate) {
        oflags |= O_CREAT;
        // Truncation comes only from O_TRUNC with kFileCreate; a write without kFileCreate opens
        // an existing file and keeps its bytes.
        if (!(flags & kFileNoTruncate)) oflags |= O_TRUNC;
    }
    int fd = -1;
    // Only a plain read goes through OpenRegularFile; a read with kFileCreate has O_CREAT in
    // oflags and takes the plain open below.
    if (oflags == O_RDONLY) {
        // A file only read is one a document names: opened without blocking
        // and only when it is a regular file.
        ReadOpenProblem problem = ReadOpenProblem::kNone;
        fd = OpenRegularFile(path, &problem);
        // A FIFO or device reports invalidFile; a folder is left to errno, which OpenRegularFile
        // sets to EISDIR.
        if (problem == ReadOpenProblem::kNotRegular) return FileCause::invalidFile;
    } else {
        // A created file gets 0666 less the process umask.
        fd = ::open(path, oflags | O_CLOEXEC, 0666);
    }
    // A folder fails either open with EISDIR, a file the engine may not
    // read, as on the other platforms.
    if (fd < 0) return CauseFromErrno(errno);
    // On success the stream owns fd, so fclose in Close also closes it.
    file_ = ::fdopen(fd, fmode);
    if (!file_) {
        // errno is saved first, as close may change it.
        const int err = errno;
        ::close(fd);
        return CauseFromErrno(err);
    }
    // With no operation recorded yet, the first read or write needs no repositioning seek.
    last_ = LastOp::none;
    return FileCause::none;
}

// C stdio needs a positioning call between a read and a following write on an update stream, and
// the reverse; fseek by 0 from the current place gives one without moving.
FileCause FileObject::SwitchTo(LastOp op) {
    if (last_ != LastOp::none && last_ != op && std::fseek(file_, 0, SEEK_CUR) != 0) {
        return CauseFromErrno(errno);
    }
    last_ = op;
    return FileCause::none;
}

FileCause FileObject::Read(void* buffer, std::uint32_t count, std::uint32_t& got) {
    got = 0;
    if (!file_) return FileCause::invalidFile;
    if (FileCause c = SwitchTo(LastOp::read); c != FileCause::none) return c;
    errno = 0;
    // errno is cleared so that a failure that sets none is reported as EIO.
    const std::size_t n = std::fread(buffer, 1, count, file_);
    if (n < count && std::ferror(file_)) {
        const int err = errno;
        std::clearerr(file_);
        return CauseFromErrno(err ? err : EIO);
    }
    std::clearerr(file_);  // the end flag must not stick after a later seek
    got = static_cast<std::uint32_t>(n);
    return FileCause::none;
}

FileCause FileObject::Write(const void* buffer, std::uint32_t count) {
    if (!file_) return FileCause::invalidFile;
    if (FileCause c = SwitchTo(LastOp::write); c != FileCause::none) return c;
    // An empty write still records the switch to writing in last_.
    if (count == 0) return FileCause::none;
    errno = 0;
    if (std::fwrite(buffer, 1, count, file_) != count) {
        const int err = errno;
        std::clearerr(file_);
        return CauseFromErrno(err ? err : EIO);
    }
    return FileCause::none;
}

// The offset is 32-bit, so at most 4294967295. A seek ends the read or write sequence, hence last_
// is reset; newPosition is untouched on failure.
FileCause FileObject::SeekFromStart(std::uint32_t offset, std::uint32_t& newPosition) {
    if (!file_) return FileCause::invalidFile;
    if (::fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) return CauseFromErrno(errno);
    last_ = LastOp::none;
    newPosition = offset;
    return FileCause::none;
}

// Sizes past 32 bits are clamped: a 5 GiB file reports 4294967295.
FileCause FileObject::Length(std::uint32_t& length) {
    if (!file_) return FileCause::invalidFile;
    // Pending buffered output belongs to the length.
    if (last_ == LastOp::write) {
        if (FileCause c = Flush(); c != FileCause::none) return c;
    }
    struct stat st;
    if (::fstat(::fileno(file_), &st) != 0) return CauseFromErrno(errno);
    const auto max = std::numeric_limits<std::uint32_t>::max();
    length = st.st_size > static_cast<off_t>(max) ? max : static_cast<std::uint32_t>(st.st_size);
    return FileCause::none;
}

FileCause FileObject::SetLength(std::uint32_t length) {
    if (!file_) return FileCause::invalidFile;
    // Buffered bytes are written before the cut, so a later flush cannot put them after it.
    if (FileCause c = Flush(); c != FileCause::none) return c;
    if (::ftruncate(::fileno(file_), static_cast<off_t>(length)) != 0) return CauseFromErrno(errno);
    return FileCause::none;
}

// The stream is switched to the new buffer before the old one is freed, as it may still be in use
// until then; Close frees the last one after fclose.
bool FileObject::SetBuffer(std::uint32_t size) {
    if (!file_ || size == 0) return false;
    char* buffer = static_cast<char*>(std::malloc(size));
    if (!buffer) return false;
    if (std::setvbuf(file_, buffer, _IOFBF, size) != 0) {
        std::free(buffer);
        return false;
    }
    std::free(buffer_);
    buffer_ = buffer;
    return true;
}

// The first failing flush's cause is kept in lostWrite_, so Close can still report it when fclose
// itself succeeds.
FileCause FileObject::Flush() {
    errno = 0;
    if (std::fflush(file_) == 0) return FileCause::none;
    const FileCause cause = CauseFromErrno(errno ? errno : EIO);
    if (lostWrite_ == FileCause::none) lostWrite_ = cause;
    return cause;
}

// fclose's own failure is reported first, else the first lost flush. All state is reset either
// way, so the object can be opened again.
FileCause FileObject::Close() {
    if (!file_) return FileCause::none;
    errno = 0;
    const int rc = std::fclose(file_);
    const int err = errno;
    file_ = nullptr;
    std::free(buffer_);
    buffer_ = nullptr;
    last_ = LastOp::none;
    const FileCause lost = lostWrite_;
    lostWrite_ = FileCause::none;
    if (rc != 0) return CauseFromErrno(err ? err : EIO);
    return lost;
}

// Abort drops the result of Close.
void FileObject::Abort() {
    (void)Close();
}

}  // namespace platform
