// Pictures decoded and the image files written from them.
#include "picture_records.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "platform/files.h"
#include "platform/staged_files.h"

namespace host::media {
namespace {

// Identity is device plus inode, so two names for one file match; the modification time becomes
// nanoseconds, e.g. 2 s and 5 ns give 2000000005.
FileStamp StampFrom(const struct stat64& st) {
    FileStamp stamp;
    stamp.identity = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    stamp.size = static_cast<uint64_t>(st.st_size);
    stamp.modified = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

// Owns a descriptor and closes it when it leaves scope; a negative value means nothing was opened.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

bool StampOf(const std::string& path, FileStamp& stamp) {
    struct stat64 st {};
    // Fails for a path that is missing or names anything but a regular file, such as a directory;
    // the stamp is left untouched then.
    if (::stat64(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    stamp = StampFrom(st);
    return true;
}

bool ImageRequest::operator==(const ImageRequest& other) const {
    const WriteOptions& a = options;
    const WriteOptions& b = other.options;
    // Two requests match on size and these five write options alone; only they decide whether an
    // earlier file is copied in place of drawing again.
    return width == other.width && height == other.height && a.format == b.format &&
           a.bitsPerPixel == b.bitsPerPixel && a.paletted == b.paletted && a.dotsPerInch == b.dotsPerInch &&
           a.jpegQuality == b.jpegQuality;
}

const PictureRecords::Picture* PictureRecords::Find(const FileStamp& picture) const {
    const auto it = pictures_.find(picture.identity);
    // Found by identity, but the whole stamp must agree: a file written again since, with another
    // size or time, yields null.
    return it != pictures_.end() && it->second.stamp == picture ? &it->second : nullptr;
}

void PictureRecords::Add(const FileStamp& picture, const BitmapDescription& description) {
    Picture& record = pictures_[picture.identity];
    // A changed stamp means the files drawn from the earlier content no longer match it, so they
    // are dropped before the new description is kept.
    if (!(record.stamp == picture)) record.written.clear();
    record.stamp = picture;
    record.description = description;
}

const BitmapDescription* PictureRecords::Description(const FileStamp& picture) const {
    const Picture* record = Find(picture);
    return record != nullptr ? &record->description : nullptr;
}

void PictureRecords::AddWritten(const FileStamp& picture, const ImageRequest& request, const std::string& path) {
    const auto it = pictures_.find(picture.identity);
    // Ignored unless the picture is recorded at exactly this stamp, so a file drawn from content
    // since replaced is never recorded against it.
    if (it == pictures_.end() || !(it->second.stamp == picture)) return;
    WrittenImage written{request, path, {}};
    // The written file is stamped now; if it cannot be stat'd it is not recorded, since a later
    // copy could not be checked against it.
    if (!StampOf(path, written.stamp)) return;
    // A file drawn for a request already written stands in for one that
    // could not be copied: the later one is copied from then on.
    std::vector<WrittenImage>& files = it->second.written;
    const auto same = std::find_if(files.begin(), files.end(), [&](const WrittenImage& w) { return w.request == request; });
    if (same != files.end()) {
        *same = std::move(written);
    } else {
        files.push_back(std::move(written));
    }
}

const WrittenImage* PictureRecords::Written(const FileStamp& picture, const ImageRequest& request) const {
    const Picture* record = Find(picture);
    if (record == nullptr) return nullptr;
    const auto it = std::find_if(record->written.begin(), record->written.end(),
                                 [&](const WrittenImage& w) { return w.request == request; });
    return it != record->written.end() ? &*it : nullptr;
}

Status CopyWrittenImage(const WrittenImage& from, const std::string& to, bool& fromChanged) {
    // Starts true so every early return that concerns `from` reports it; it is cleared only for
    // failures on the side of `to`.
    fromChanged = true;
    const Descriptor in{platform::OpenRegularFile(from.path.c_str())};
    struct stat64 st {};
    // The opened file must still have the identity, size and time recorded when it was written;
    // fstat runs only on a valid descriptor.
    if (in.fd < 0 || ::fstat64(in.fd, &st) != 0 || !(StampFrom(st) == from.stamp))
        return Status::Error(from.path + ": it is no longer the file written");

    // Staged from its creation, as a file the encoders write, so that an
    // interrupt removes it.
    std::string temporary;
    int slot = -1;
    Descriptor out{platform::CreateStagedBeside(to, &temporary, &slot)};
    const platform::StagedFile staged(slot);
    if (out.fd < 0) {
        fromChanged = false;
        return Status::Error(to + ": cannot create a file beside it: " + SystemCause(errno));
    }
    // Copied through a 64 KiB buffer on the stack.
    uint8_t chunk[65536];
    uint64_t copied = 0;
    for (;;) {
        const std::ptrdiff_t got = platform::ReadSome(in.fd, chunk, sizeof chunk);
        if (got < 0) {
            ::unlink(temporary.c_str());
            return Status::Error(from.path + ": cannot read it again: " + SystemCause(errno));
        }
        if (got == 0) break;
        if (!platform::WriteAll(out.fd, chunk, static_cast<size_t>(got))) {
            const int cause = errno;
            ::unlink(temporary.c_str());
            fromChanged = false;
            return Status::Error(to + ": cannot write it: " + SystemCause(cause));
        }
        copied += static_cast<uint64_t>(got);
    }
    // Cut short or grown while it was read: not the bytes that were written.
    if (copied != from.stamp.size) {
        ::unlink(temporary.c_str());
        return Status::Error(from.path + ": it changed while it was read");
    }
    fromChanged = false;
    // The descriptor is taken out of `out` so its destructor does not close it again; a failing
    // close can mean written data did not reach the file, so it is reported as a write error.
    if (::close(std::exchange(out.fd, -1)) != 0) {
        const int cause = errno;
        ::unlink(temporary.c_str());
        return Status::Error(to + ": cannot write it: " + SystemCause(cause));
    }
    // The temporary sits beside `to`, so the rename stays in one directory and replaces `to`
    // whole; on failure the temporary is removed and `to` keeps what it held.
    if (std::rename(temporary.c_str(), to.c_str()) != 0) {
        const int cause = errno;
        ::unlink(temporary.c_str());
        return Status::Error(to + ": cannot put it in place: " + SystemCause(cause));
    }
    return {};
}

}  // namespace host::media
