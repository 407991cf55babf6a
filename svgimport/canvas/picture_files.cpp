// Pictures an image names, found and read for the canvas: the host format
// a link's file name shows, the path beside the document, a data: URI
// written out to a temporary file, and the pixel size a picture's header
// declares.
#include <cctype>
#include <memory>
#include <random>
#include <string>

#include "canvas_detail.h"
#include "platform/file_object.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "svgimport/data_uri.h"
#include "svgimport/import_caption.h"

namespace SVG {

namespace {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// "scheme:" at the start: a letter, then letters, digits, "+", "-", "."
// (a drive letter counts as one).
bool HasScheme(std::string_view link) {
    if (link.empty() || std::isalpha(static_cast<unsigned char>(link[0])) == 0) return false;
    for (size_t i = 1; i < link.size(); ++i) {
        const auto c = static_cast<unsigned char>(link[i]);
        if (c == ':') return true;
        if (std::isalnum(c) == 0 && c != '+' && c != '-' && c != '.') return false;
    }
    return false;
}

}  // namespace

uint32_t ImageFormatOf(std::string_view link) {
    size_t name = 0;
    for (size_t i = 0; i < link.size(); ++i) {
        if (IsSeparator(link[i])) name = i + 1;
    }
    const size_t dot = link.rfind('.');
    if (dot == std::string_view::npos || dot < name || dot + 1 >= link.size()) return 0;
    switch (link[dot + 1]) {
        case 'j':
        case 'J':
            return svgf::kFormatJpeg;
        case 'g':
        case 'G':
            return svgf::kFormatGif;
        case 'p':
        case 'P':
            return svgf::kFormatPng;
        default:
            return 0;
    }
}

std::string LinkedImagePath(const char* document, std::string_view link) {
    if (HasScheme(link)) return std::string(link);
    // A reference's escapes stand for the bytes of the file's name.
    std::string name;
    if (!PercentDecode(link, name)) name.assign(link);
    if (!name.empty() && IsSeparator(name[0])) return name;
    std::string path = document != nullptr ? document : "";
    size_t folder = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        if (IsSeparator(path[i])) folder = i + 1;
    }
    path.resize(folder);
    return path.append(name);
}

std::string WCanvas_UDI::EmbeddedPictureFile(std::string_view uri, uint32_t& format) {
    std::string bytes;
    const DataUriResult result = DecodeDataUri(uri, bytes, format);
    const std::string document = context_ != nullptr && context_->fileName != nullptr ? context_->fileName : "";
    const auto warn = [&](const std::string& why) {
        platform::ShowMessage(platform::MessageKind::Warning, svgf::kImportCaption,
                              document + ": an embedded picture is skipped: " + why);
    };
    if (result != DataUriResult::kDecoded) {
        warn(DescribeDataUriResult(result));
        return {};
    }
    // A name of its own in the temporary folder, with the extension the
    // host's image import goes by.
    static uint32_t serial = 0;
    std::random_device random;
    const char* extension = format == svgf::kFormatPng ? ".png" : format == svgf::kFormatJpeg ? ".jpg" : ".gif";
    std::string path = platform::TemporaryFolder() + "/svgfilter-picture-" + std::to_string(random()) + "-" +
                       std::to_string(++serial) + extension;
    platform::FileService& files = platform::SystemFiles();
    if (files.KindOf(path) != platform::PathKind::kNone) {
        warn("its temporary file could not be made");
        return {};
    }
    std::unique_ptr<platform::File> file = files.CreateNamed(path);
    if (file == nullptr) {
        warn("its temporary file could not be made");
        return {};
    }
    pictureFiles_.push_back(path);
    if (!file->Write(bytes) || !file->Flush()) {
        warn("its temporary file could not be written");
        return {};
    }
    return path;
}

namespace {

// The size a regular file's header declares (a device or pipe is never
// opened). Most headers lie in the first kilobytes; only a JPEG with large
// metadata needs more, up to kPictureHeaderBytes.
std::optional<WPictureSize> FileSizeOf(const std::string& path) {
    if (platform::SystemFiles().KindOf(path) != platform::PathKind::kRegular) return std::nullopt;
    platform::FileObject file;
    if (file.Open(path.c_str(), platform::kFileRead | platform::kFileBinary) != platform::FileCause::none)
        return std::nullopt;
    std::string bytes;
    std::optional<WPictureSize> size;
    for (size_t want = size_t{64} << 10; !size && bytes.size() < kPictureHeaderBytes; want *= 4) {
        const size_t had = bytes.size();
        bytes.resize(std::min(want, kPictureHeaderBytes));
        uint32_t got = 0;
        file.Read(bytes.data() + had, static_cast<uint32_t>(bytes.size() - had), got);
        bytes.resize(had + got);
        size = PictureSizeOf(bytes);
        if (got == 0) break;
    }
    file.Abort();
    return size;
}

}  // namespace

std::optional<WPictureSize> WCanvas_UDI::PictureSize(std::string_view link) {
    if (IsDataUri(link)) {
        std::string bytes;
        uint32_t format = 0;
        if (DecodeDataUri(link, bytes, format) != DataUriResult::kDecoded) return std::nullopt;
        return PictureSizeOf(bytes);
    }
    // A local file: URL names a path.
    if (link.starts_with("file://")) {
        link.remove_prefix(7);
        if (link.starts_with("localhost/")) link.remove_prefix(9);
    }
    // Where LoadLinkedImage looks: beside the document, then as written;
    // each file once per import, however many images show it.
    const std::string path = LinkedImagePath(context_ != nullptr ? context_->fileName : nullptr, link);
    const auto known = pictureSizes_.find(path);
    if (known != pictureSizes_.end()) return known->second;
    std::optional<WPictureSize> size = FileSizeOf(path);
    if (!size && path != link) size = FileSizeOf(std::string(link));
    pictureSizes_.emplace(path, size);
    return size;
}

}  // namespace SVG
