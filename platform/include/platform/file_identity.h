// Which file a path names as the system knows it (device and inode), so
// that one file reached by several names, links or "./" is known as one.
#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace platform {

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    auto operator<=>(const FileIdentity&) const = default;
};

// The identity of the file a path names (through links); false when there
// is none (missing, or the path empty).
bool IdentityOf(const std::string& path, FileIdentity& identity);

}  // namespace platform
