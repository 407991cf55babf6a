// Image files as a whole: telling the formats apart and decoding them through
// the shared imagecodecs library, checking what can be written, and writing
// through a temporary file so that failures leave nothing behind.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <vector>

#include "codecs.h"
#include "imagecodecs/decoded_image.h"
#include "host/file_checks.h"
#include "host/media/image_codec.h"
#include "platform/files.h"
#include "platform/staged_files.h"

namespace host::media {
namespace {

// Used as the stream's deleter so that an early exit still closes it; WriteImageFile releases the
// pointer before its own fclose so that it can read that close's result.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A passing status is returned untouched. Only a failure gets the path put before its message, so
// "JPEG quality out of range" becomes "a.png: JPEG quality out of range".
Status WithPath(const std::string& path, const Status& status) {
    return status ? status : Status::Error(path + ": " + status.message());
}

// Reads a picture file whole: only a regular file, opened without blocking
// (a pipe would block the open, a device would be read without end), and
// only up to kMaxPictureFileBytes. The cause alone on failure.
Status ReadPictureFile(const std::string& path, std::vector<uint8_t>& bytes) {
    // The bound is shown in whole mebibytes, rounded down by the shift: a bound of 3·2^20 + 1
    // bytes would read as "3 MB".
    const std::string tooLarge =
        "it is larger than the " + std::to_string(kMaxPictureFileBytes >> 20) + " MB a picture may take";
    platform::ReadOpenProblem problem = platform::ReadOpenProblem::kNone;
    const int fd = platform::OpenRegularFile(path.c_str(), &problem);
    // The problem kind is checked before the descriptor so that folders and other non-regular
    // files get their own message. Any other failed open reports errno's cause.
    if (problem == platform::ReadOpenProblem::kFolder) return Status::Error("it is a folder");
    if (problem == platform::ReadOpenProblem::kNotRegular) return Status::Error("it is not a regular file");
    if (fd < 0) return Status::Error(SystemCause(errno));
    // Closes the descriptor on every return, including when a std::bad_alloc thrown by
    // bytes.insert leaves this function for the caller's catch.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat64 st {};
    if (::fstat64(fd, &st) != 0) return Status::Error(SystemCause(errno));
    // A file already over the bound by fstat's size is refused before any byte is read.
    if (static_cast<uint64_t>(st.st_size) > kMaxPictureFileBytes) return Status::Error(tooLarge);
    uint8_t chunk[65536];
    for (;;) {
        const std::ptrdiff_t got = platform::ReadSome(fd, chunk, sizeof chunk);
        if (got < 0) return Status::Error(SystemCause(errno));
        // End of file: success with whatever was read. An empty file also succeeds here, and
        // DecodeImageFile then reports it as empty.
        if (got == 0) return {};
        // A file that grew since it was looked at stops at the bound too.
        if (bytes.size() + static_cast<size_t>(got) > kMaxPictureFileBytes) return Status::Error(tooLarge);
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
}

// The kind of pixels the file stored, so that a bitmap can be written back
// at a depth that suits it.
uint32_t SourceTypeOf(const imagecodecs::DecodedImage& image) {
    using imagecodecs::SourceColour;
    switch (image.source) {
        case SourceColour::kPalette:
            return svgf::kSourcePaletted;
        case SourceColour::kCmyk:
            return svgf::kSourceCmyk;
        case SourceColour::kGrey:
            // Grey with transparency counts as RGBA. Otherwise the depth picks the kind: 1 bit is
            // bilevel, 2 to 7 bits is Grey4, and 8 or more is Grey.
            if (image.sourceTransparency) return svgf::kSourceRgba;
            return image.sourceBits == 1  ? svgf::kSourceBilevel
                   : image.sourceBits < 8 ? svgf::kSourceGrey4
                                          : svgf::kSourceGrey;
        case SourceColour::kRgb:
            return image.sourceTransparency ? svgf::kSourceRgba : svgf::kSourceRgb;
        default:  // grey or colour with alpha
            return svgf::kSourceRgba;
    }
}

// Only the depth decides, per format. PNG takes 1, 2, 4, 8, 24 or 32 bits, JPEG takes 8, 24 or 32,
// and GIF takes 1 to 8. The paletted flag plays no part, and a format value outside the enum is
// refused.
bool Allowed(const WriteOptions& o) {
    switch (o.format) {
        case ImageFormat::kPng:
            return o.bitsPerPixel == 32 || o.bitsPerPixel == 24 || o.bitsPerPixel == 8 ||
                   o.bitsPerPixel == 4 || o.bitsPerPixel == 2 || o.bitsPerPixel == 1;
        case ImageFormat::kJpeg:
            return o.bitsPerPixel == 32 || o.bitsPerPixel == 24 || o.bitsPerPixel == 8;
        case ImageFormat::kGif:
            return o.bitsPerPixel >= 1 && o.bitsPerPixel <= 8;
    }
    return false;
}

}  // namespace

// On an unknown code this returns false and leaves out as it was.
bool FormatFromCode(uint32_t formatCode, ImageFormat& out) {
    switch (formatCode) {
        case svgf::kFormatJpeg:
            out = ImageFormat::kJpeg;
            return true;
        case svgf::kFormatGif:
            out = ImageFormat::kGif;
            return true;
        case svgf::kFormatPng:
            out = ImageFormat::kPng;
            return true;
        default:
            return false;
    }
}

const char* FormatName(ImageFormat format) {
    switch (format) {
        case ImageFormat::kJpeg:
            return "JPEG";
        case ImageFormat::kGif:
            return "GIF";
        case ImageFormat::kPng:
            return "PNG";
    }
    return "?";
}

// The JPEG quality is checked whatever the format, so PNG and GIF options must also carry 1 to
// 100. A refused depth reads, for example, "GIF cannot be written at 16 bits per pixel with a
// palette".
Status CheckWriteOptions(const WriteOptions& options) {
    if (!Allowed(options)) {
        return Status::Error(std::string(FormatName(options.format)) + " cannot be written at " +
                             std::to_string(options.bitsPerPixel) + " bits per pixel" +
                             (options.paletted ? " with a palette" : ""));
    }
    if (options.jpegQuality < 1 || options.jpegQuality > 100)
        return Status::Error("JPEG quality out of range");
    return {};
}

// out is reset first, so a failure while reading or sniffing leaves it empty. An out-of-memory
// failure while decoding resets it again.
Status DecodeImageFile(const std::string& path, Image& out, const BeforePixels& beforePixels) {
    out = Image{};
    std::vector<uint8_t> bytes;
    try {
        if (Status read = ReadPictureFile(path, bytes); !read) return read;
    } catch (const std::bad_alloc&) {
        return Status::Error("no memory to read the file");
    }
    const size_t got = bytes.size();
    const uint8_t* head = bytes.data();
    // The decoder is chosen by the leading bytes: the 8-byte PNG signature, FF D8 FF for JPEG, or
    // GIF87a/GIF89a. A 2-byte file matches none and gets "not a PNG, JPEG or GIF file", while a
    // 0-byte file gets "the file is empty".
    std::string (*decode)(std::span<const uint8_t>, const imagecodecs::DecodeRequest&, imagecodecs::DecodedImage&) =
        nullptr;
    if (got >= 8 && std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0) {
        decode = imagecodecs::DecodePng;
    } else if (got >= 3 && head[0] == 0xff && head[1] == 0xd8 && head[2] == 0xff) {
        decode = imagecodecs::DecodeJpeg;
    } else if (got >= 6 && (std::memcmp(head, "GIF87a", 6) == 0 || std::memcmp(head, "GIF89a", 6) == 0)) {
        decode = imagecodecs::DecodeGif;
    } else {
        return Status::Error(got == 0 ? "the file is empty" : "not a PNG, JPEG or GIF file");
    }
    try {
        imagecodecs::DecodedImage decoded;
        // With a callback, a header-only decode first hands it the dimensions before the full
        // decode allocates pixels. decoded is then cleared so that the full decode starts from
        // nothing.
        if (beforePixels) {
            imagecodecs::DecodeRequest header;
            header.headerOnly = true;
            if (const std::string error = decode(bytes, header, decoded); !error.empty()) return Status::Error(error);
            beforePixels(decoded.width, decoded.height);
            decoded = {};
        }
        if (const std::string error = decode(bytes, {}, decoded); !error.empty()) {
            return Status::Error(error);
        }
        if (Status s = Image::Allocate(decoded.width, decoded.height, out); !s) return s;
        // Each stored row is expanded to RGBA straight into out's row y.
        for (uint32_t y = 0; y < decoded.height; ++y) imagecodecs::ExpandRowToRgba(decoded, y, out.pixel(0, y));
        out.sourceType = SourceTypeOf(decoded);
        for (const imagecodecs::Rgb& c : decoded.palette) out.palette.push_back({c.r, c.g, c.b});
    } catch (const std::bad_alloc&) {
        out = Image{};
        return Status::Error("no memory to decode the image");
    }
    return {};
}

Status WriteImageFile(const std::string& path, const Image& image, const WriteOptions& options) {
    if (Status s = CheckWriteOptions(options); !s) return WithPath(path, s);
    // The pixel buffer must hold exactly width × height × 4 bytes, for example 40 000 bytes for
    // 100 × 100.
    if (image.empty() || image.rgba.size() != size_t{image.width} * image.height * 4) {
        return Status::Error(path + ": nothing to write");
    }
    if (path.empty()) return Status::Error("no file name to write to");

    detail::PixelRows rows;
    try {
        // The rows are laid out before any file exists, so running out of memory here leaves
        // nothing on disk.
        rows = detail::LayOut(image, options);
    } catch (const std::bad_alloc&) {
        return Status::Error(path + ": no memory to lay out the image");
    }

    // Written beside its name, and staged from its creation so that an
    // interrupt removes it.
    std::string temporary;
    int slot = -1;
    // The temporary file is created beside the target, so the later rename stays within one
    // directory.
    const int fd = platform::CreateStagedBeside(path, &temporary, &slot);
    if (fd < 0) return Status::Error(path + ": cannot create a file beside it: " + SystemCause(errno));
    const platform::StagedFile staged(slot);
    File file(fdopen(fd, "wb"));
    if (!file) {
        // The cause is saved first because close and unlink may change errno. The descriptor is
        // still open, since fdopen did not take it, so both it and the temporary file are removed
        // here.
        const int cause = errno;
        close(fd);
        unlink(temporary.c_str());
        return Status::Error(path + ": cannot create a file beside it: " + SystemCause(cause));
    }
    // errno is cleared so that a stream error that sets no errno is told apart and reported as
    // EIO.
    errno = 0;
    Status status;
    switch (options.format) {
        case ImageFormat::kPng:
            status = detail::EncodePng(file.get(), rows, options.dotsPerInch);
            break;
        case ImageFormat::kJpeg:
            status = detail::EncodeJpeg(file.get(), rows, options.dotsPerInch, options.jpegQuality);
            break;
        case ImageFormat::kGif:
            status = detail::EncodeGif(file.get(), rows);
            break;
    }
    // A file that could not be written (a full disk) is why an encoder
    // stopped too: its cause is the one to tell.
    int writeError = 0;
    // A stream error or failed flush, such as ENOSPC on a full disk, replaces whatever message the
    // encoder gave.
    if (std::ferror(file.get()) || std::fflush(file.get()) != 0) writeError = errno != 0 ? errno : EIO;
    // The stream is released before fclose so that the deleter does not close it a second time. A
    // close error counts only when no earlier write error was found.
    if (std::fclose(file.release()) != 0 && writeError == 0) writeError = errno != 0 ? errno : EIO;
    if (writeError != 0) status = Status::Error("cannot write it: " + SystemCause(writeError));
    // The rename happens only after a complete, successful write.
    if (status && std::rename(temporary.c_str(), path.c_str()) != 0) {
        status = Status::Error("cannot put it in place: " + SystemCause(errno));
    }
    // Any failure, including a failed rename, removes the temporary file and puts the path before
    // the message.
    if (!status) {
        unlink(temporary.c_str());
        return WithPath(path, status);
    }
    return {};
}

}  // namespace host::media
