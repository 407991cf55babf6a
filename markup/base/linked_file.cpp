// The containment and status checks of files a document links.

// Large files and inode numbers on 32-bit builds too.
#ifndef _FILE_OFFSET_BITS
#define _FILE_OFFSET_BITS 64
#endif
#include "markup/linked_file.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <string>

namespace markup {

namespace {

// The path with links and ".." resolved; empty when it does not resolve.
std::string Resolved(const char* path) {
    // Called with a null buffer, realpath allocates the result with malloc, so it is copied and
    // then freed with std::free. A path that does not exist, or that passes through a dangling
    // link, gives an empty string.
    char* real = ::realpath(path, nullptr);
    if (!real) return std::string();
    std::string out(real);
    std::free(real);
    return out;
}

// The file must lie strictly below the folder: "/a/bc" is not within "/a/b", because the byte just
// past the folder's length must be '/'. A folder that did not resolve is empty and holds nothing.
bool Within(const std::string& file, const std::string& folder) {
    if (folder.empty()) return false;
    if (folder == "/") return true;
    return file.size() > folder.size() && file.compare(0, folder.size(), folder) == 0 &&
           file[folder.size()] == '/';
}

}  // namespace

// The checks run in a fixed order and the first one that fails is the answer: missing, then
// outside every folder, then not a regular file, then too large. The identity is filled as soon as
// stat succeeds, even when a later check fails.
LinkedFileCheck CheckLinkedFile(const String& path, const std::vector<String>& folders, std::uint64_t maxBytes,
                                LinkedFileIdentity* identity) {
    if (path.IsEmpty()) return LinkedFileCheck::kMissing;
    struct stat st {};
    if (::stat(path.Text(), &st) != 0) return LinkedFileCheck::kMissing;
    if (identity != nullptr) *identity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    // Both the file and each folder are resolved, so a link or ".." cannot lead out of a folder
    // that the plain text seems to contain.
    const std::string file = Resolved(path.Text());
    bool inside = false;
    for (const String& folder : folders) {
        if (folder.IsEmpty()) continue;
        if (Within(file, Resolved(folder.Text()))) {
            inside = true;
            break;
        }
    }
    if (!inside) return LinkedFileCheck::kOutside;
    if (!S_ISREG(st.st_mode)) return LinkedFileCheck::kNotRegular;
    if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > maxBytes) return LinkedFileCheck::kTooLarge;
    return LinkedFileCheck::kReadable;
}

// Each answer is a phrase that begins with "it". A value outside the enumeration gives an empty
// string.
const char* DescribeLinkedFileCheck(LinkedFileCheck check) {
    switch (check) {
        case LinkedFileCheck::kReadable:
            return "it may be read";
        case LinkedFileCheck::kMissing:
            return "it does not exist";
        case LinkedFileCheck::kOutside:
            return "it lies outside the document's and the dictionaries' folders";
        case LinkedFileCheck::kNotRegular:
            return "it is not a regular file";
        case LinkedFileCheck::kTooLarge:
            return "it is larger than the 16 MB read for a linked file";
    }
    return "";
}

}  // namespace markup
