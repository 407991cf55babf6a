// What a path is before it is read or replaced, and the system's causes in
// the words the tool's messages use.
#ifndef SVGFILTER_HOST_FILE_CHECKS_H
#define SVGFILTER_HOST_FILE_CHECKS_H

#include <string>

#include "platform/file_identity.h"

namespace host {

// The system's cause of a failed call: strerror's words, first letter in
// lower case ("no such file or directory", "permission denied"), except a
// folder ("it is a folder"), a full disk ("no space left on the device") and
// a read that would wait (platform::kReadWouldWaitCause).
std::string SystemCause(int errnum);

// A file outgrew the process's size limit (`ulimit -f`): the tool's SIGXFSZ
// handler notes it (async-signal-safe), so that a module's write failure,
// which it reports as a full disk, is told with its real cause. Taken once:
// the failure it told of is told, and a later one is a full disk again.
void NoteFileSizeLimitReached() noexcept;
bool TakeFileSizeLimitReached() noexcept;

// Why a path cannot be read as a file without opening it: "it is a folder",
// "it is not a regular file" (a device, a pipe, a socket), or empty (a
// regular file, or nothing there: opening it tells why).
std::string InputKindProblem(const std::string& path);

// Why what stands at a path is no file an output replaces ("it is a folder;
// only a regular file is replaced"): empty when nothing or a regular file
// stands there.
std::string KindNotReplacedProblem(const std::string& path);

// Why a path cannot be replaced by an output, in words for the user ("it is
// a folder; only a regular file is replaced", "it is read-only; ..."):
// empty when nothing or a regular file that may be written stands there.
std::string OutputKindProblem(const std::string& path);

// Why no file can be made at an output path, found without making one: its
// folder missing, no folder, not writable, or the name too long for it (the
// system's cause); empty when one can be made there.
std::string OutputPlaceProblem(const std::string& path);

// The file an output path names: a symbolic link is followed (to its
// target, which need not exist yet), so that the output is written through
// the link and the link stays. The path itself when it is no link; with
// `problem` set when the links go round.
std::string FollowOutputLinks(const std::string& path, std::string* problem = nullptr);

// Whether both paths name one file (device and inode, through links); false
// when either is missing.
bool SameFile(const std::string& a, const std::string& b);

// A file's identity, for a list of files an input must not be.
using platform::FileIdentity;
using platform::IdentityOf;

}  // namespace host

#endif  // SVGFILTER_HOST_FILE_CHECKS_H
