// What the host learnt of each picture file it decoded: its description,
// and the image files written from it, by what was asked of them. An image
// file asked for again of the same picture, at the same size and in the
// same format and depth, would come out byte for byte as the one written
// before, so it is copied from that one rather than drawn from the picture
// again: a picture shown by many bitmaps is decoded once, and only the few
// bytes of these records are kept of it once its pixels are let go.
#ifndef HOST_MEDIA_PICTURE_RECORDS_H
#define HOST_MEDIA_PICTURE_RECORDS_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/file_checks.h"
#include "host/media/image_codec.h"
#include "host/media/image_host.h"

namespace host::media {

// A file as it stands: which file, and how long and when last written, so
// that one written again since is not taken for what it held before.
struct FileStamp {
    FileIdentity identity;
    uint64_t size = 0;
    int64_t modified = 0;  // nanoseconds
    bool operator==(const FileStamp&) const = default;
};
bool StampOf(const std::string& path, FileStamp& stamp);

// What an image file is made of besides its picture.
struct ImageRequest {
    uint32_t width = 0;
    uint32_t height = 0;
    WriteOptions options;
    bool operator==(const ImageRequest& other) const;
};

struct WrittenImage {
    ImageRequest request;
    std::string path;
    FileStamp stamp;  // of the file as it was written
};

class PictureRecords {
  public:
    // Records a picture decoded from the file as stamped (replacing what was
    // recorded of an earlier state of that file).
    void Add(const FileStamp& picture, const BitmapDescription& description);
    // The description of the picture as stamped, or null when it was never
    // decoded or has changed since.
    const BitmapDescription* Description(const FileStamp& picture) const;

    // An image file made of the picture to the request: looked up when it
    // is asked for again; one of each request is kept, the last drawn.
    void AddWritten(const FileStamp& picture, const ImageRequest& request, const std::string& path);
    const WrittenImage* Written(const FileStamp& picture, const ImageRequest& request) const;

    void Clear() { pictures_.clear(); }
    size_t size() const { return pictures_.size(); }

  private:
    struct Picture {
        FileStamp stamp;
        BitmapDescription description{};
        std::vector<WrittenImage> written;
    };
    const Picture* Find(const FileStamp& picture) const;

    // By the file's identity: one file under many names is one picture, and
    // the order of a table keyed by the description's text is not at play.
    std::map<FileIdentity, Picture> pictures_;
};

// Copies the image file `from` to `to` as WriteImageFile writes one: through
// a temporary file beside it, put in place whole. When `from` is no longer
// the file that was written (gone, or written again since), sets
// `fromChanged` and writes nothing; the message then says why, else it
// names `to` with the cause ("PATH: cannot write it: CAUSE").
Status CopyWrittenImage(const WrittenImage& from, const std::string& to, bool& fromChanged);

}  // namespace host::media

#endif  // HOST_MEDIA_PICTURE_RECORDS_H
