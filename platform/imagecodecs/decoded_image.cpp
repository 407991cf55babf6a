// Size limits and the widening of decoded rows to RGBA.
#include "imagecodecs/decoded_image.h"

namespace imagecodecs {

// Zero sides are refused, and the product may equal the limit: 8192 x 8192 is exactly 2^26 and
// passes, while 8193 x 8192 is refused.
bool SizeAllowed(std::uint64_t width, std::uint64_t height) {
    // Each side is at most the limit first, so that the product cannot wrap.
    return width > 0 && height > 0 && width <= kMaxImagePixels && height <= kMaxImagePixels &&
           width * height <= kMaxImagePixels;
}

std::string SizeRefusal(std::uint64_t width, std::uint64_t height) {
    if (SizeAllowed(width, height)) return {};
    const std::string size = "image size " + std::to_string(width) + " x " + std::to_string(height);
    // A zero side gets the "no pixels" wording; any other refusal gets the pixel-count wording.
    if (width == 0 || height == 0) return size + " is outside the supported range: it has no pixels";
    return size + " is outside the supported range: more than " + std::to_string(kMaxImagePixels) + " pixels";
}

std::string ScanRefusal() {
    return "it has more than " + std::to_string(kMaxJpegScans) + " scans, the most a picture may have";
}

bool EmitRows(const DecodeRequest& request, const DecodedImage& image) {
    // With no sink there is nothing to hand on, so the call succeeds.
    if (!request.rowSink) return true;
    for (std::uint32_t y = 0; y < image.height; ++y) {
        // The first refused row ends the loop, and no later row reaches the sink.
        if (!request.rowSink(request.sinkContext, y, image.Row(y))) return false;
    }
    return true;
}

// Needs decoded pixels (not a header-only result) and room for 4 * width bytes at rgba.
void ExpandRowToRgba(const DecodedImage& image, std::uint32_t y, std::uint8_t* rgba) {
    const std::uint8_t* in = image.Row(y);
    const std::uint8_t* coverage =
        image.coverage.empty() ? nullptr : image.coverage.data() + std::size_t{y} * image.width;
    for (std::uint32_t x = 0; x < image.width; ++x, rgba += 4) {
        switch (image.layout) {
            case Layout::kGrey:
                rgba[0] = rgba[1] = rgba[2] = in[x];
                rgba[3] = 255;
                break;
            case Layout::kRgb:
                rgba[0] = in[3 * x];
                rgba[1] = in[3 * x + 1];
                rgba[2] = in[3 * x + 2];
                rgba[3] = 255;
                break;
            case Layout::kRgba:
                for (int c = 0; c < 4; ++c) rgba[c] = in[4 * x + c];
                break;
            case Layout::kIndexed: {
                const std::uint8_t index = in[x];
                // Uncovered pixels and indices past the palette become transparent black: with 16
                // entries, index 20 gives 0,0,0,0.
                if ((coverage && coverage[x] == 0) || index >= image.palette.size()) {
                    rgba[0] = rgba[1] = rgba[2] = rgba[3] = 0;
                    break;
                }
                const Rgb& c = image.palette[index];
                rgba[0] = c.r;
                rgba[1] = c.g;
                rgba[2] = c.b;
                // Entries past the alpha table are opaque: with three alpha values, index 5 gets
                // 255.
                rgba[3] = index < image.paletteAlpha.size() ? image.paletteAlpha[index] : 255;
                break;
            }
        }
    }
}

}  // namespace imagecodecs
