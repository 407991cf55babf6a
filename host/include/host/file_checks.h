// What a path is before it is read or replaced, and the system's causes in
// the words the tool's messages use.
#ifndef SVGFILTER_HOST_FILE_CHECKS_H
#define SVGFILTER_HOST_FILE_CHECKS_H

#include <cstdint>
#include <string>

namespace host {

// The system's cause of a failed call: strerror's words, first letter in
// lower case ("no such file or directory", "permission denied"), except a
// folder ("it is a folder") and a full disk ("no space left on the device").
std::string SystemCause(int errnum);

// Why a path cannot be read as a file without opening it: "it is a folder",
// "it is not a regular file" (a device, a pipe, a socket), or empty (a
// regular file, or nothing there: opening it tells why).
std::string InputKindProblem(const std::string& path);

// Why a path cannot be replaced by an output: empty when nothing or a regular
// file stands there.
std::string OutputKindProblem(const std::string& path);

// Whether both paths name one file (device and inode, through links); false
// when either is missing.
bool SameFile(const std::string& a, const std::string& b);

// A file's identity, for a list of files an input must not be.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};
bool IdentityOf(const std::string& path, FileIdentity& identity);

}  // namespace host

#endif  // SVGFILTER_HOST_FILE_CHECKS_H
