// Byte files the module writes: the host's open document, files it names
// beside the document, and temporary parts that hold pieces of a document
// until they are joined into it.
#ifndef PLATFORM_FILES_H
#define PLATFORM_FILES_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_object.h"

namespace platform {

// One open file, written front to back and, for temporary parts, read back
// from the start. A failed write or flush makes every later write fail too,
// so a caller may check once at the end.
class File {
  public:
    virtual ~File() = default;

    // Appends the bytes; false when they could not be written.
    virtual bool Write(std::string_view bytes) = 0;
    // Hands buffered bytes to the system.
    virtual bool Flush() = 0;
    // The number of bytes the file holds.
    virtual bool Length(uint64_t& length) = 0;
    // Prepares reading from the first byte (writes made so far are kept).
    virtual bool Rewind() = 0;
    // Reads the next bytes: the count read, 0 at the end, -1 on error.
    virtual std::ptrdiff_t Read(char* buffer, std::size_t size) = 0;
    // The file's path; empty for a file known only by its descriptor.
    virtual const std::string& Path() const = 0;
    // True once a write, flush or read has failed.
    virtual bool Failed() const = 0;
    // Why the first failure happened (no space, no permission, ...); none
    // while nothing has failed.
    virtual FileCause FailureCause() const = 0;
};

// What CreateFolder found.
enum class FolderResult {
    kCreated,  // the folder is new
    kExists,   // a folder of that name was there already
    kFailed,   // there is no such folder, and it could not be made
};

// What stands at a path.
enum class PathKind {
    kNone,     // nothing
    kRegular,  // a regular file (or a link to one)
    kFolder,
    kOther,  // a device, pipe, socket, ...
};

// Where files come from. The module takes one of these rather than calling
// the system, so tests can watch every file and make any step fail.
class FileService {
  public:
    virtual ~FileService() = default;

    // A new, empty file for a part of the document at `besidePath`, in that
    // document's folder (where its output is made anyway) and without a name
    // on the disk, so that nothing of it stays however the process ends; it
    // goes with the object. Null when it cannot be made.
    virtual std::unique_ptr<File> CreateTemporary(const std::string& besidePath) = 0;
    // Creates the named file for writing, emptying it when it exists. The
    // file stays on the disk. Null when it cannot be made.
    virtual std::unique_ptr<File> CreateNamed(const std::string& path) = 0;
    // A new, empty file beside path under a name of its own (path followed by
    // a unique suffix), for an output that takes path's place only once it is
    // whole. It stays on the disk until renamed or removed. Null when it
    // cannot be made.
    virtual std::unique_ptr<File> CreateBeside(const std::string& path) = 0;
    // Moves a file to a new name, replacing a regular file there; anything
    // else standing at `to` (a folder, a device) is never replaced.
    virtual bool Rename(const std::string& from, const std::string& to) = 0;
    virtual PathKind KindOf(const std::string& path) = 0;
    // Writes through a descriptor that the caller opened and keeps: the file
    // object never closes it. Null for a negative descriptor.
    virtual std::unique_ptr<File> AttachDescriptor(int descriptor) = 0;
    // Deletes a named file; false when it could not be deleted.
    virtual bool Remove(const std::string& path) = 0;
    // Makes one folder (its parent must exist). A file of that name is no
    // folder, and then the answer is kFailed.
    virtual FolderResult CreateFolder(const std::string& path) = 0;
    // Removes an empty folder; false when it is not empty or cannot go.
    virtual bool RemoveFolder(const std::string& path) = 0;
    // Why the last creation, rename or removal that failed did so.
    virtual FileCause LastFailure() const = 0;
};

// The system's files.
FileService& SystemFiles();

// Why OpenRegularFile gave no descriptor.
enum class ReadOpenProblem {
    kNone,
    kSystem,      // the open failed: errno holds the system's cause
    kFolder,      // a folder stands there
    kNotRegular,  // a device, a FIFO or a socket
    kTooLarge,    // ReadRegularFile: more bytes than the maximum asked for
    kWouldWait,   // ReadRegularFile: a read would wait (errno EAGAIN)
};

// Opens a file that is read on a document's behalf (a picture, a style
// sheet, another document, a dictionary, a font): without blocking, since
// a FIFO with no writer would hold a plain open for ever, and only when the
// open descriptor shows a regular file, so that a name swapped for a pipe
// or a device after a look at it is refused all the same. The descriptor
// stays non-blocking: a regular file's reads never wait, save those of a
// few kernel files (/proc/kmsg waits for the kernel's next message), whose
// read fails with EAGAIN instead, and such a file is one that cannot be
// read (ReadSome). The caller closes it. -1 when no regular file could be
// opened, with `problem` telling why.
int OpenRegularFile(const char* path, ReadOpenProblem* problem = nullptr);

// Reads up to `size` bytes from a descriptor OpenRegularFile gave, through
// interruptions: the count read, 0 at the end, -1 with errno set when the
// read failed, EAGAIN when it would have waited.
std::ptrdiff_t ReadSome(int descriptor, void* buffer, std::size_t size);

// Why a file whose read would wait is not read, in the words of messages.
inline constexpr char kReadWouldWaitCause[] = "reading it would wait for data that may never come";

// The whole of a file opened as OpenRegularFile opens it; false when it
// could not be opened (`problem` tells why) or read (kSystem, or kWouldWait
// for a read that would wait), or when it holds more than `maxBytes` (read
// no further than that, should it grow meanwhile).
bool ReadRegularFile(const std::string& path, std::string& bytes, ReadOpenProblem* problem = nullptr,
                     uint64_t maxBytes = UINT64_MAX);

// Writes all the bytes to the descriptor, through short writes and
// interruptions; false with errno set when they could not all be written.
bool WriteAll(int descriptor, const void* data, std::size_t size);

// The folder for the system's temporary files: $TMPDIR, or /tmp when unset.
std::string TemporaryFolder();

// Whether a file stands at path that is not to be replaced by an output:
// one without write permission for anyone (even for a process that could
// write it all the same), or without it for this process.
bool IsReadOnly(const std::string& path);

// The file an output path names: symbolic links followed to their last
// target (which need not exist), so that the output replaces the target
// and the links stay. The path itself when it is no link; with *looped set
// (and the path given back) when the links go round. A link whose text
// does not name the file it reaches (a descriptor's link in /proc to a
// pipe) is the last followed.
std::string FollowSymbolicLinks(const std::string& path, bool* looped = nullptr);

}  // namespace platform

#endif  // PLATFORM_FILES_H
