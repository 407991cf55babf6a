// The gzip signature and the size scan, common to both builds.
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/files.h"
#include "platform/inflating_file.h"

namespace platform {

bool IsGzipFile(const char* path) {
    // Only a regular file is looked into: a FIFO would block the open.
    const int file = OpenRegularFile(path);
    if (file < 0) return false;
    unsigned char head[2] = {0, 0};
    const std::ptrdiff_t got = ReadSome(file, head, 2);
    ::close(file);
    return got == 2 && head[0] == 0x1F && head[1] == 0x8B;
}

std::int64_t InflatedSizeUpTo(const char* path, std::int64_t limit) {
    InflatingFile file;
    if (!file.Open(path)) return -1;
    std::vector<unsigned char> buffer(std::size_t{1} << 16);
    std::int64_t total = 0;
    while (total <= limit) {
        const long got = file.Read(buffer.data(), static_cast<std::uint32_t>(buffer.size()));
        if (got < 0) return -1;
        if (got == 0) break;
        total += got;
    }
    return total;
}

}  // namespace platform
