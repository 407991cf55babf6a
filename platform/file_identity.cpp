// File identities from the file's status.

// 64-bit inode numbers on 32-bit builds too (stat would fail on them).
#ifndef _FILE_OFFSET_BITS
#define _FILE_OFFSET_BITS 64
#endif
#include "platform/file_identity.h"

#include <sys/stat.h>

namespace platform {

bool IdentityOf(const std::string& path, FileIdentity& identity) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
    identity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    return true;
}

}  // namespace platform
