// Pictures an image names, found and read for the canvas: the path beside
// the document, the format a picture file's bytes show (else its name's
// extension), a data: URI written out to a temporary file (once for each
// picture), and the pixel size a picture's header declares.

// Large files and inode numbers on 32-bit builds too.
#ifndef _FILE_OFFSET_BITS
#define _FILE_OFFSET_BITS 64
#endif
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "canvas_detail.h"
#include "platform/file_object.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/seeded_hash.h"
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

namespace {

// Whether the file holds exactly `bytes`.
bool FileHolds(const std::string& path, std::string_view bytes) {
    platform::FileObject file;
    if (file.Open(path.c_str(), platform::kFileRead | platform::kFileBinary) != platform::FileCause::none)
        return false;
    std::string chunk(size_t{64} << 10, '\0');
    size_t at = 0;
    bool same = true;
    for (uint32_t got = 1; same && got != 0;) {
        got = 0;
        file.Read(chunk.data(), static_cast<uint32_t>(chunk.size()), got);
        same = got <= bytes.size() - at && bytes.compare(at, got, chunk.data(), got) == 0;
        at += got;
    }
    file.Abort();
    return same && at == bytes.size();
}

}  // namespace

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
    // A picture embedded again (an image drawn through `use`, say) is the
    // file written for it before, which the host decodes only once.
    const uint64_t key = platform::SeededHash(bytes);
    const auto [first, last] = embeddedFiles_.equal_range(key);
    for (auto it = first; it != last; ++it) {
        if (FileHolds(it->second, bytes)) return it->second;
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
    embeddedFiles_.emplace(key, path);
    return path;
}

namespace {

// The local file a name stands for when the module reads it: a file: URL's
// path (with no host or "localhost", its escapes undone); no file for
// another URL; any other name as it is.
std::string LocalFileOf(std::string_view name) {
    if (name.size() < 5 || !HasScheme(name)) return std::string(name);
    std::string scheme(name.substr(0, 5));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "file:") return {};
    std::string_view rest = name.substr(5);
    if (rest.starts_with("//")) {
        const size_t slash = rest.find('/', 2);
        std::string authority(rest.substr(2, slash == std::string_view::npos ? std::string_view::npos : slash - 2));
        for (char& c : authority) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!authority.empty() && authority != "localhost") return {};
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    std::string path;
    if (!PercentDecode(rest, path)) path.assign(rest);
    return path;
}

// Whether both paths name one file (device and inode, through links);
// false when either is missing.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {}, second {};
    return !a.empty() && !b.empty() && ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// The format and size a regular file's first bytes show (a device or pipe
// is refused as it is opened, without blocking). Most headers lie in the
// first kilobytes; only a JPEG with large metadata needs more, up to
// kPictureHeaderBytes.
WCanvas_UDI::PictureFacts ReadPictureFacts(const std::string& path) {
    WCanvas_UDI::PictureFacts facts;
    platform::FileObject file;
    if (file.Open(path.c_str(), platform::kFileRead | platform::kFileBinary) != platform::FileCause::none)
        return facts;
    std::string bytes;
    for (size_t want = size_t{64} << 10; !facts.size && bytes.size() < kPictureHeaderBytes; want *= 4) {
        const size_t had = bytes.size();
        bytes.resize(std::min(want, kPictureHeaderBytes));
        uint32_t got = 0;
        file.Read(bytes.data() + had, static_cast<uint32_t>(bytes.size() - had), got);
        bytes.resize(had + got);
        facts.format = PictureFormatOf(bytes);
        if (facts.format == 0) break;
        facts.size = PictureSizeOf(bytes);
        if (got == 0) break;
    }
    file.Abort();
    return facts;
}

}  // namespace

std::vector<std::string> WCanvas_UDI::PictureFiles(std::string_view link) const {
    std::vector<std::string> files{LinkedImagePath(context_ != nullptr ? context_->fileName : nullptr, link)};
    // The link as written may be the same file by another name (the
    // document named from its own folder, "./d.svg"): asked for once.
    if (files.front() != link && !SameFile(LocalFileOf(files.front()), LocalFileOf(link))) files.emplace_back(link);
    return files;
}

const WCanvas_UDI::PictureFacts& WCanvas_UDI::FactsOf(const std::string& file) {
    // Each file is read once per import, however many images show it by
    // whatever names.
    static const PictureFacts kNone;
    const std::string local = LocalFileOf(file);
    struct stat st {};
    if (local.empty() || ::stat(local.c_str(), &st) != 0) return kNone;
    const std::pair<uint64_t, uint64_t> identity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    const auto known = pictureFacts_.find(identity);
    if (known != pictureFacts_.end()) return known->second;
    return pictureFacts_.emplace(identity, ReadPictureFacts(local)).first->second;
}

std::optional<WPictureSize> WCanvas_UDI::PictureSize(std::string_view link) {
    if (IsDataUri(link)) {
        std::string bytes;
        uint32_t format = 0;
        if (DecodeDataUri(link, bytes, format) != DataUriResult::kDecoded) return std::nullopt;
        return PictureSizeOf(bytes);
    }
    for (const std::string& file : PictureFiles(link)) {
        if (const std::optional<WPictureSize> size = FactsOf(file).size) return size;
    }
    return std::nullopt;
}

}  // namespace SVG
