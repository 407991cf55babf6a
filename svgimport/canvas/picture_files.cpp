// Pictures an image names, found and read for the canvas: the path beside
// the document, the format a picture file's bytes show (else its name's
// extension), a data: URI written out to a temporary file (once for each
// picture), and the pixel size a picture's header declares.

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "canvas_detail.h"
#include "platform/file_identity.h"
#include "platform/file_object.h"
#include "platform/files.h"
#include "platform/link_target.h"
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
    // A file's name ends at a NUL: the path would name another file.
    if (name.find('\0') != std::string::npos) return {};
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

std::vector<WCanvas_UDI::PictureFile> WCanvas_UDI::PictureFiles(std::string_view link) {
    std::vector<PictureFile> files;
    // A name holding a NUL is never asked for: its C string names another file.
    const auto add = [&](std::string name) {
        if (name.empty() || name.find('\0') != std::string::npos) return;
        const PictureFacts* facts = FactsOf(name);
        // The link as written may be the same file by another name (the
        // document named from its own folder, "./d.svg"): asked for once.
        if (!files.empty() && facts != nullptr && facts == files.front().facts) return;
        files.push_back({std::move(name), facts});
    };
    std::string beside = LinkedImagePath(context_ != nullptr ? context_->fileName : nullptr, link);
    const bool written = beside != link;
    add(std::move(beside));
    if (written) add(std::string(link));
    return files;
}

const WCanvas_UDI::PictureFacts* WCanvas_UDI::FactsOf(const std::string& file) {
    // Each file is read once per import, however many images show it by
    // whatever names: one entry for each file's identity.
    // By the rules style sheets and other documents are linked by.
    const std::string local = platform::LinkedLocalPath(file);
    platform::FileIdentity identity;
    if (!platform::IdentityOf(local, identity)) return nullptr;
    const auto known = pictureFacts_.find(identity);
    if (known != pictureFacts_.end()) return &known->second;
    return &pictureFacts_.emplace(identity, ReadPictureFacts(local)).first->second;
}

std::optional<WPictureSize> WCanvas_UDI::PictureSize(std::string_view link) {
    if (IsDataUri(link)) {
        std::string bytes;
        uint32_t format = 0;
        if (DecodeDataUri(link, bytes, format) != DataUriResult::kDecoded) return std::nullopt;
        return PictureSizeOf(bytes);
    }
    for (const PictureFile& file : PictureFiles(link)) {
        if (file.facts != nullptr && file.facts->size) return file.facts->size;
    }
    return std::nullopt;
}

}  // namespace SVG
