// The cache's images: frames decoded through the reader, a file changed on
// disk decoded again, resource bitmaps turned into placeholder frames.
#include <sys/stat.h>

#include <cstring>

#include "imageload/filter_image_reader.h"
#include "imageload/image_handler.h"
#include "kernels/palette.h"
#include "placeholders.h"
#include "raster/blit_entry.h"
#include "raster/raster_state.h"

namespace imageload {
namespace {

// The file's modification time in nanoseconds, 0 when it cannot be read.
std::int64_t ModificationStamp(const char* path) {
    // The struct is zeroed, so nothing is read from it when stat fails.
    struct stat status {};
    if (::stat(path, &status) != 0) return 0;
    // Seconds are scaled to nanoseconds and the nanosecond part is added: 12 s and 5 ns give
    // 12000000005. When stat fails both times, the two stamps are 0 and 0 and compare equal.
    return static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

// Screen bitmaps are 96 dots an inch.
constexpr std::uint32_t kScreenPixelsPerKilometre = 3779527;

}  // namespace

// Each clip owns both of its raster images and destroys them with itself.
ImageClip::~ImageClip() {
    raster::RIPDestroyImage(image);
    raster::RIPDestroyImage(second);
}

Image::~Image() = default;

// `current` points into a clip held by `frames`, so it is cleared together with the frames and
// never left dangling.
void Image::FreeFrames() {
    current = nullptr;
    currentFrame = -1;
    frames.clear();
    frameOrder.clear();
    frameCount = 0;
}

// Decodes every frame through a fresh reader. When opening fails, bounds, format and frame count
// are cleared and the frames already held are kept.
bool Image::Load() {
    FilterImageReader reader;
    if (!reader.Open(source.Text(), 0)) {
        bounds = {};
        format = 0;
        frameCount = 0;
        return false;
    }
    dataSize = reader.FileSize();
    format = static_cast<std::uint16_t>(reader.Format());
    // Only an animated GIF whose reader reports frames gets more than one slot; every other
    // format, and a GIF reporting 0 frames, gets one.
    const std::uint32_t count = format == kFormatAnimatedGif && reader.FrameCount() > 0 ? reader.FrameCount() : 1;
    frameCount = static_cast<std::uint16_t>(count);
    frames.clear();
    // The slots are sized first so that frame n lands in slot n - 1. A frame that cannot be read
    // or taken stops the loop and leaves its slot and all later slots null.
    frames.resize(count);
    // Decoded frames are whole pictures: each is shown as itself.
    frameOrder.resize(count);
    // The order holds 1-based frame numbers: three frames give 1, 2, 3.
    for (std::uint32_t i = 0; i < count; ++i) frameOrder[i] = static_cast<std::uint16_t>(i + 1);
    for (std::uint32_t n = 1; n <= count; ++n) {
        if (!reader.ReadFrame(n)) break;
        raster::RIPImage* frame = reader.TakeTarget();
        if (!frame) break;
        // The image's bounds come from the first frame alone; later frames keep their own rects in
        // their clips.
        if (n == 1) bounds = {0, 0, frame->width, frame->height};
        auto clip = std::make_unique<ImageClip>();
        clip->rect = std::make_unique<platform::Rect>(reader.FrameRect());
        clip->image = frame;
        frames[n - 1] = std::move(clip);
        loaded = 1;
    }
    // A frame is made current only when the first slot holds one, even if later frames decoded.
    if (loaded && frames[0]) {
        current = frames[0].get();
        currentFrame = 0;
    }
    // The stamp is taken after decoding, so ReloadIfChanged compares against the file as it was
    // when read.
    stamp = ModificationStamp(source.Text());
    return loaded != 0;
}

void Image::ReloadIfChanged() {
    // An empty source is never reloaded. Otherwise any change of stamp triggers a reload,
    // including a file that can no longer be stat'ed, whose stamp becomes 0.
    if (source.IsEmpty() || ModificationStamp(source.Text()) == stamp) return;
    FreeFrames();
    loaded = 0;
    Load();
}

// A 0×0 rect asks for the natural size: it is filled with the bounds and the call succeeds.
// Matching dimensions succeed with the rect, and so its position, unchanged. Any other size is
// replaced by the bounds and reported as a mismatch.
bool Image::MatchSize(platform::Rect& rect) const {
    if (rect.Width() == 0 && rect.Height() == 0) {
        rect = bounds;
        return true;
    }
    if (rect.Width() == bounds.Width() && rect.Height() == bounds.Height()) return true;
    rect = bounds;
    return false;
}

raster::RIPImage* Image::FromBitmap(const platform::ResourceBitmap& bitmap) {
    const std::int32_t w = bitmap.width;
    const std::int32_t h = bitmap.height;
    // Rejects empty sizes and bits shorter than stride times height: stride 40 with 10 rows needs
    // 400 bytes.
    if (w <= 0 || h <= 0 || bitmap.stride <= 0 ||
        bitmap.bits.size() < static_cast<std::size_t>(bitmap.stride) * static_cast<std::size_t>(h)) {
        return nullptr;
    }
    // 1 bit per pixel becomes bilevel and 8 bits becomes Standard8. Every other depth is read as
    // four bytes a pixel and stored as RGB24.
    const std::int32_t type = bitmap.bitsPerPixel == 1   ? raster::kTypeBilevel
                              : bitmap.bitsPerPixel == 8 ? raster::kTypeStandard8
                                                         : raster::kTypeRGB24;
    // Each row must hold four bytes a pixel: 10 pixels need a stride of at least 40.
    if (type == raster::kTypeRGB24 && bitmap.stride < w * 4) return nullptr;
    raster::RIPImage* image = raster::RIPCreateImageEx(type, w, h, kScreenPixelsPerKilometre,
                                                       kScreenPixelsPerKilometre, raster::kAllowTiling, nullptr, 0);
    if (!image) return nullptr;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * 3);
    for (std::int32_t k = 0; k < h; ++k) {
        const std::uint8_t* in = bitmap.bits.data() + static_cast<std::size_t>(k) * bitmap.stride;
        const std::uint8_t* data = in;
        if (type == raster::kTypeRGB24) {
            // Four bytes a pixel: the fourth is dropped.
            for (std::int32_t x = 0; x < w; ++x) std::memcpy(&row[3 * static_cast<std::size_t>(x)], in + 4 * x, 3);
            data = row.data();
        }
        // Rows are written bottom up, so bitmap row k goes to image row h - 1 - k: with h = 10,
        // row 0 lands on row 9.
        if (!raster::RIPSetImageData(image, 0, h - 1 - k, w, 1, bitmap.stride, data, 0)) {
            // A partly filled image is destroyed, and the caller gets null rather than a
            // half-copied picture.
            raster::RIPDestroyImage(image);
            return nullptr;
        }
    }
    return image;
}

// Bounds and format are set before the bitmap loads, so they hold the placeholder's size even when
// loading fails. The old frames are freed only once the new frame exists, so any failure leaves
// them in place.
bool Image::LoadPlaceholderBitmap(std::int32_t code) {
    const Placeholder* p = PlaceholderFor(code);
    if (!p) return false;
    bounds = {0, 0, p->width, p->height};
    format = 0;
    platform::ResourceBitmap bitmap;
    if (!platform::LoadResourceBitmap(p->bitmapId, bitmap)) return false;
    raster::RIPImage* frame = FromBitmap(bitmap);
    if (!frame) return false;
    FreeFrames();
    auto clip = std::make_unique<ImageClip>();
    clip->rect = std::make_unique<platform::Rect>(bounds);
    clip->image = frame;
    frames.push_back(std::move(clip));
    frameOrder.push_back(1);
    frameCount = 1;
    current = frames[0].get();
    currentFrame = 0;
    loaded = 1;
    return true;
}

// Returns a new image stretched smoothly from the current frame; the Image does not keep it.
raster::RIPImage* Image::ScaledFrame(std::int32_t width, std::int32_t height) const {
    if (!current || !current->image || width <= 0 || height <= 0) return nullptr;
    raster::RIPImage* source = current->image;
    raster::RIPImage* scaled = nullptr;
    if (source->type == raster::kTypePaletted) {
        // A paletted frame gets its own copy of the palette, and the borrowed flag is cleared so
        // that the scaled image owns that copy. If the image cannot be created, the copy is
        // destroyed here instead.
        raster::RIPPalette* palette = raster::RIPDuplicatePalette(source->palette);
        if (!palette) return nullptr;
        scaled = raster::RIPCreatePalettedImageEx(palette, width, height, source->bitsPerPixel, 1,
                                                  source->xResolution, source->yResolution, raster::kAllowTiling,
                                                  nullptr, 0);
        if (!scaled) {
            raster::RIPDestroyPalette(palette);
            return nullptr;
        }
        scaled->flags &= ~raster::kImagePaletteBorrowed;
    } else {
        scaled = raster::RIPCreateImageEx(source->type, width, height, source->xResolution, source->yResolution,
                                          raster::kAllowTiling, nullptr, 0);
        if (!scaled) return nullptr;
    }
    raster::RIPRasterState* state = raster::RIPCreateRS();
    const int ok = state && raster::RIPSetStretchMode(state, raster::kStretchSmooth) >= 0 &&
                   raster::RIPStretchBlitInContext(state, scaled, 0, 0, width, height, nullptr, source, 0, 0,
                                                   source->width, source->height, nullptr, 0);
    // The raster state is destroyed on both paths; when the stretch fails, so is the half-made
    // target.
    if (state) raster::RIPDestroyRS(state);
    if (!ok) {
        raster::RIPDestroyImage(scaled);
        return nullptr;
    }
    return scaled;
}

// A failed Load or any exception returns null, and the unique_ptr frees the image on those paths.
// Only on success does ownership pass to the caller.
GraphicImage* GraphicImage::Create(const markup::String& source) {
    auto image = std::make_unique<GraphicImage>();
    try {
        image->source = source;
        if (!image->Load()) return nullptr;
    } catch (...) {
        return nullptr;
    }
    return image.release();
}

// `stamp` holds the placeholder's code here, not a file time. The load result is ignored, so an
// unknown code leaves the proxy unloaded.
ProxyImage::ProxyImage(std::int32_t code) {
    stamp = code;
    LoadPlaceholderBitmap(code);
}

}  // namespace imageload
