// The image reader: the file mapped, its format told, the decoder module
// loaded and driven through the filter context, one frame at a time.
#include "imageload/filter_image_reader.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <vector>

#include "imageload/filter_callbacks.h"
#include "imageload/image_handler.h"
#include "kernels/palette.h"
#include "platform/files.h"
#include "platform/libraries.h"
#include "platform/messages.h"

namespace imageload {
namespace {

// The callback-set entries and the current context are process-wide: one
// reader works at a time.
std::recursive_mutex& ReaderGuard() {
    // The mutex is recursive because Open takes it and then reaches ModuleFolder through
    // LoadModule, and ModuleFolder takes it again on the same thread.
    static std::recursive_mutex guard;
    return guard;
}

std::string& ModuleFolderSetting() {
    // Stays empty until SetModuleFolder is called. While it is empty, ModuleFolder searches the
    // default places.
    static std::string folder;
    return folder;
}

char* HeapCopy(const std::string& text) {
    // Returns null when allocation fails. The copy is released with free by its owner.
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

bool IsGreyRamp(const std::uint8_t* entries, std::uint32_t count) {
    // True only for exactly 256 three-byte entries in which entry i has all three bytes equal to
    // i. That is a ramp from 0 up to 255 in order.
    if (count != 256 || !entries) return false;
    for (std::uint32_t i = 0; i < 256; ++i) {
        const std::uint8_t* e = entries + 3 * i;
        if (e[0] != i || e[1] != i || e[2] != i) return false;
    }
    return true;
}

bool EntryIs(const std::uint8_t* e, std::uint8_t v) { return e[0] == v && e[1] == v && e[2] == v; }

}  // namespace

void FilterImageReader::SetModuleFolder(const std::string& folder) {
    std::lock_guard lock(ReaderGuard());
    // Stores the folder with a trailing '/', so a module file name can be appended directly. An
    // empty folder stays empty, which restores the default search.
    ModuleFolderSetting() = folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

std::string FilterImageReader::ModuleFolder() {
    std::lock_guard lock(ReaderGuard());
    // An explicit setting wins. Otherwise the program's own folder is used if it holds the
    // ZKPNG.flt module file.
    if (!ModuleFolderSetting().empty()) return ModuleFolderSetting();
    const std::string own = platform::OwnFolder();
    if (!own.empty() && ::access((own + "ZKPNG.flt").c_str(), F_OK) == 0) return own;
#ifdef SVGFILTER_FILTER_MODULES_BUILT
    // When that file is missing, the module folder configured at build time is used if there is
    // one. Otherwise the program's folder is returned anyway.
    return SVGFILTER_FILTER_MODULES_BUILT "/";
#else
    return own;
#endif
}

FilterImageReader::FilterImageReader() {
    // The cache is made on first use; readers on several threads make it once.
    std::lock_guard lock(ReaderGuard());
    ImageHandler::Instance();
}

FilterImageReader::~FilterImageReader() {
    std::lock_guard lock(ReaderGuard());
    // CloseMapping runs before ReleaseContext, because it reads the view, size and descriptor from
    // the context that ReleaseContext deletes.
    CloseMapping();
    ReleaseContext();
    delete frameRect_;
    std::free(directory_);
    raster::RIPDestroyImage(target_);
    raster::RIPDestroyImage(second_);
    UnloadModule();
}

int FilterImageReader::AllocContext() {
    // Each call starts from a fresh zeroed context, so nothing carries over from an earlier file.
    ReleaseContext();
    context_ = new (std::nothrow) FilterContext{};
    if (!context_) return 0;
    context_->size = kSiblingContextSize;
    context_->version = kSiblingContextVersion;
    context_->reader = this;
    // The directory copy is owned by the reader: it is freed here and in the destructor. The
    // context only points at it.
    std::free(directory_);
    directory_ = HeapCopy(ImageHandler::Instance().Directory());
    context_->directory = directory_;
    if (!InitFilterCallbacks(context_)) return 0;
    // Replaces the default row callback that InitFilterCallbacks installed, so rows go into the
    // target image and not into a frame buffer.
    context_->rowCallback = RowSink;
    return 1;
}

void FilterImageReader::ReleaseContext() {
    if (!context_) return;
    // Clears the process-wide pointer first, so no callback can reach the context after it is
    // deleted. The mapping is not closed here; CloseMapping must run before this.
    ForgetFilterContext(context_);
    FreeFilterCallbacks(context_);
    std::free(context_->fileName);
    std::free(context_->rowBuffer);
    std::free(context_->moduleBuffer);
    delete context_;
    context_ = nullptr;
}

int FilterImageReader::MapFile() {
    // A picture a document names may be a FIFO: opened without blocking,
    // and only as a regular file.
    platform::ReadOpenProblem problem = platform::ReadOpenProblem::kNone;
    const int fd = platform::OpenRegularFile(context_->fileName, &problem);
    if (fd < 0) {
        // Only problems other than system failures set an error code. A system failure leaves
        // context_->error as it was.
        if (problem != platform::ReadOpenProblem::kSystem) context_->error = kErrorMappingNotCreated;
        return 0;
    }
    struct stat status {};
    // Empty files are refused, and so are files larger than 32 bits can count, because fileSize is
    // kept as 32 bits.
    if (::fstat(fd, &status) != 0 || status.st_size <= 0 ||
        static_cast<std::uint64_t>(status.st_size) > 0xFFFFFFFFu) {
        ::close(fd);
        context_->error = kErrorMappingNotCreated;
        return 0;
    }
    // Maps the whole file privately and read-only. The descriptor stays open and is stored in the
    // context for the file callbacks.
    void* view = ::mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (view == MAP_FAILED) {
        ::close(fd);
        context_->error = kErrorViewNotMapped;
        return 0;
    }
    context_->file = fd;
    context_->fileSize = static_cast<std::uint32_t>(status.st_size);
    context_->view = static_cast<const std::uint8_t*>(view);
    return 1;
}

void FilterImageReader::CloseMapping() {
    if (!context_) return;
    // Resets the view and the descriptor after releasing them, so a second call does nothing.
    if (context_->view) ::munmap(const_cast<std::uint8_t*>(context_->view), context_->fileSize);
    if (context_->file >= 0) ::close(static_cast<int>(context_->file));
    context_->view = nullptr;
    context_->file = -1;
}

int FilterImageReader::DetectFormat() {
    const std::span<const std::uint8_t> bytes(context_->view, context_->fileSize);
    bool corruptGif = false;
    // The extension is tried first. A GIF extension whose bytes fail the GIF check shows a message
    // and ends detection. Any other mismatch returns 0 and falls through to the signature test.
    std::uint32_t format = DetectFormatByExtension(context_->fileName, bytes, &corruptGif);
    if (corruptGif) {
        platform::ShowMessage(platform::MessageKind::Error, "", kCorruptGifMessage);
        return 0;
    }
    if (format == 0) format = DetectFormatBySignature(bytes);
    // gifImages_ records only whether at least one image was found, as 1 or 0, not how many.
    if (format == kFormatGif) gifImages_ = CountGifImages(bytes) > 0 ? 1 : 0;
    context_->format = format;
    return format != 0 ? 1 : 0;
}

int FilterImageReader::LoadModule() {
    const char* file = ModuleFileForFormat(context_->format);
    if (!file) return 0;
    moduleFile_ = file;
    module_ = platform::LoadLibrary(ModuleFolder() + moduleFile_);
    if (!module_) return 0;
    const char* entryName = "FilterEntry";
    // An animated GIF uses the second entry point when the callback set loads. Otherwise it is
    // read as a plain GIF through the first entry point.
    if (context_->format == kFormatAnimatedGif) {
        if (LoadRIPCallbackSet(context_)) {
            callbackSetLoaded_ = true;
            entryName = "FilterEntry01";
        } else {
            context_->format = kFormatGif;
        }
    }
    entry_ = reinterpret_cast<FilterEntryFn>(platform::LibraryEntry(module_, entryName));
    // A module that lacks the chosen entry point is unloaded at once, and the open then fails.
    if (!entry_) {
        UnloadModule();
        return 0;
    }
    return 1;
}

void FilterImageReader::UnloadModule() {
    // The callback set is unloaded only if this reader loaded it.
    if (callbackSetLoaded_) UnloadRIPCallbackSet();
    callbackSetLoaded_ = false;
    platform::FreeLibrary(module_);
    module_ = nullptr;
    entry_ = nullptr;
}

std::int32_t FilterImageReader::CallModule(std::int32_t code) {
    if (!entry_ || !context_) return 0;
    // Callbacks find the context through the process-wide pointer, so it is set before each call
    // into the module.
    MakeFilterContextCurrent(context_);
    // Cleared first so that a message left over from an earlier call is not shown again.
    context_->moduleMessage[0] = '\0';
    const std::int32_t result = entry_(code, context_);
    // A refused picture says why, in one line with its file's name.
    context_->moduleMessage[sizeof context_->moduleMessage - 1] = '\0';
    if (result == 0 && context_->moduleMessage[0] != '\0') {
        platform::ShowMessage(platform::MessageKind::Warning, "",
                              std::string(context_->fileName ? context_->fileName : "") + ": " +
                                  context_->moduleMessage);
    }
    return result;
}

// A format of 0 asks for detection from the file; any other value is used as given. Each failure
// goes through fail, which undoes the mapping, the module and the context, whichever of them
// exist.
int FilterImageReader::Open(const std::string& fileName, std::uint32_t format) {
    std::lock_guard lock(ReaderGuard());
    auto fail = [this] {
        CloseMapping();
        UnloadModule();
        ReleaseContext();
        return 0;
    };
    if (!AllocContext()) return fail();
    context_->format = format;
    context_->fileName = HeapCopy(fileName);
    if (!context_->fileName || !MapFile()) return fail();
    if (format == 0 && !DetectFormat()) return fail();
    if (!LoadModule()) return fail();
    // The rectangle is kept across opens and is deleted only by the destructor.
    if (!frameRect_) frameRect_ = new platform::Rect{};
    // Frames are numbered from 1, so the header read here is the first frame's.
    context_->frameNumber = 1;
    if (!ReadHeader()) return fail();
    return 1;
}

int FilterImageReader::ReadHeader() {
    if (!CallModule(kCodeReadHeader)) return 0;
    *frameRect_ = {0, 0, context_->width, context_->height};
    return 1;
}

int FilterImageReader::ReadPixels() { return CallModule(kCodeReadPixels); }

// Needs a successful Open. Re-reads the header for frame n, so the size, depth and palette may
// change from frame to frame. It then makes a new target image, and the module delivers its rows
// through RowSink.
int FilterImageReader::ReadFrame(std::uint32_t n) {
    std::lock_guard lock(ReaderGuard());
    if (!context_ || !entry_) return 0;
    context_->frameNumber = n;
    if (!ReadHeader() || !CreateTargetImage()) return 0;
    if (!ReadPixels()) return 0;
    // Four-bit paletted frames are widened after all their rows have arrived.
    if (target_->type == raster::kTypePaletted && target_->bitsPerPixel == 4) return WidenFourBitFrame();
    return 1;
}

raster::RIPImage* FilterImageReader::TakeTarget() {
    // Hands the frame image to the caller, who then owns it. The reader stops tracking it, and the
    // next ReadFrame makes a new one.
    raster::RIPImage* taken = target_;
    target_ = nullptr;
    return taken;
}

// Chooses the target type from the depth and the palette. Example: 8 bits with a 256-entry grey
// ramp give a grey image, while 8 bits with any other palette give a paletted image of count
// entries.
int FilterImageReader::CreateTargetImage() {
    raster::RIPDestroyImage(target_);
    target_ = nullptr;
    invertBits_ = false;
    const FilterContext& c = *context_;
    if (c.width <= 0 || c.height <= 0) return 0;
    const std::uint8_t* entries = c.palette;
    // Without palette data the count is taken as 0. A 4- or 8-bit frame is then refused by the
    // range check below.
    std::uint32_t count = entries ? c.paletteCount : 0;
    std::int32_t bits = static_cast<std::int32_t>(c.bitsPerPixel);
    auto plain = [&](std::int32_t type) {
        return raster::RIPCreateImageEx(type, c.width, c.height, c.xResolution, c.yResolution, raster::kAllowTiling,
                                        nullptr, 0);
    };
    switch (bits) {
        case 1:
            // Bilevel images are black (0) and white (1): a frame of those two
            // colours in either order is one, any other pair keeps its palette.
            if (count < 2 || (EntryIs(entries, 0) && EntryIs(entries + 3, 255))) {
                target_ = plain(raster::kTypeBilevel);
                return target_ ? 1 : 0;
            }
            // Only a two-entry palette of white then black sets invertBits_. RowSink then flips
            // every byte of each row.
            if (count == 2 && EntryIs(entries, 255) && EntryIs(entries + 3, 0)) {
                target_ = plain(raster::kTypeBilevel);
                invertBits_ = true;
                return target_ ? 1 : 0;
            }
            break;
        case 24:
            target_ = plain(raster::kTypeRGB24);
            return target_ ? 1 : 0;
        case 8:
            if (IsGreyRamp(entries, count)) {
                target_ = plain(raster::kTypeGrey8);
                return target_ ? 1 : 0;
            }
            break;
        case 4:
            break;
        default:
            // Depths other than 1, 4, 8 and 24 are refused.
            return 0;
    }
    // The palette must fit the depth: 1 to 2 entries for 1 bit, 1 to 16 for 4 bits, and 1 to 256
    // for 8 bits.
    if (count < 1 || count > (1u << bits)) return 0;
    raster::RIPPalette* palette = raster::RIPCreatePalette(raster::kPaletteCustom2, static_cast<int>(count));
    if (!palette) return 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* e = entries + 3 * i;
        // The three bytes of each context entry are passed to RIPSetPaletteEntry in reverse order.
        raster::RIPSetPaletteEntry(palette, static_cast<int>(i), e[2], e[1], e[0]);
    }
    target_ = raster::RIPCreatePalettedImageEx(palette, c.width, c.height, bits, 1, c.xResolution, c.yResolution,
                                               raster::kAllowTiling, nullptr, 0);
    if (!target_) {
        // The palette is destroyed here because no image was made to take it.
        raster::RIPDestroyPalette(palette);
        return 0;
    }
    // The frame's image owns the palette it was made with.
    target_->flags &= ~raster::kImagePaletteBorrowed;
    return 1;
}

std::int32_t FilterImageReader::RowSink(const std::uint8_t* rows, std::int32_t y, std::int32_t x,
                                        std::int32_t rowCount, std::int32_t width, std::int32_t stride,
                                        std::int32_t, void* owner) {
    // Static, so the reader is reached only through owner, which must point to this class.
    auto* reader = static_cast<FilterImageReader*>(owner);
    if (!reader) return 0;
    // A call with no rows succeeds and leaves the image untouched.
    if (rowCount == 0) return 1;
    raster::RIPImage* target = reader->target_;
    // A module's counts are outside numbers: a negated width must stay a
    // width, and rows beyond the image cannot be placed (y + rowCount would
    // not even fit in 32 bits).
    if (!target || !rows || rowCount < 0 || rowCount > target->height) return 0;
    // The smallest int is refused, because negating it would overflow.
    if (width == std::numeric_limits<std::int32_t>::min()) return 0;
    const std::int32_t count = width < 0 ? -width : width;
    // A white-on-black bilevel frame arrives with its bits the other way round.
    std::vector<std::uint8_t> inverted;
    auto rowAt = [&](std::int32_t k) -> const std::uint8_t* {
        const std::uint8_t* row = rows + static_cast<std::ptrdiff_t>(k) * stride;
        if (!reader->invertBits_) return row;
        // A bilevel row of count pixels takes (count + 7) / 8 bytes; for example, 10 pixels take 2
        // bytes. Only those bytes are inverted.
        const std::size_t bytes = (static_cast<std::size_t>(count) + 7) / 8;
        // The same vector is reused for every row, so a pointer returned by rowAt is valid only
        // until the next call.
        inverted.assign(row, row + bytes);
        for (std::uint8_t& b : inverted) b = static_cast<std::uint8_t>(~b);
        return inverted.data();
    };
    if (width >= 0) {
        // Uninverted rows go in one call. Inverted rows go one at a time, because each needs its
        // own flipped copy.
        if (!reader->invertBits_) return raster::RIPSetImageData(target, x, y, width, rowCount, stride, rows, 0);
        for (std::int32_t k = 0; k < rowCount; ++k) {
            if (!raster::RIPSetImageData(target, x, y + k, width, 1, stride, rowAt(k), 0)) return 0;
        }
        return 1;
    }
    // Rows 1 .. rowCount after the pointer, the last one lowest in the image.
    for (std::int32_t k = 1; k <= rowCount; ++k) {
        // Example: rowCount 3 at y 10 puts source row 1 at 12, row 2 at 11 and row 3 at 10.
        if (!raster::RIPSetImageData(target, x, y + rowCount - k, count, 1, stride, rowAt(k), 0)) return 0;
    }
    return 1;
}

}  // namespace imageload
