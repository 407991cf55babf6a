// Separable resampling: each output pixel is a weighted sum of source pixels
// along one axis, then the other.
#include "host/media/resample.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>
#include <vector>

namespace host::media {
namespace {

// The source pixels one output pixel draws from, with their weights.
struct Taps {
    std::vector<uint32_t> first;   // per output pixel: first source index
    std::vector<uint32_t> count;   // per output pixel: number of taps
    std::vector<uint32_t> offset;  // per output pixel: start in weight
    std::vector<float> weight;
};

Taps BuildTaps(uint32_t source, uint32_t target) {
    Taps taps;
    taps.first.resize(target);
    taps.count.resize(target);
    taps.offset.resize(target);
    const double scale = static_cast<double>(source) / target;
    for (uint32_t i = 0; i < target; ++i) {
        taps.offset[i] = static_cast<uint32_t>(taps.weight.size());
        if (target < source) {
            // Shrinking: every source pixel counts by how much of it the
            // output pixel's span covers.
            const double x0 = i * scale;
            const double x1 = (i + 1) * scale;
            const auto j0 = static_cast<uint32_t>(std::floor(x0));
            const auto j1 = std::min<uint32_t>(source, static_cast<uint32_t>(std::ceil(x1)));
            taps.first[i] = j0;
            for (uint32_t j = j0; j < j1; ++j) {
                const double cover = std::min<double>(x1, j + 1) - std::max<double>(x0, j);
                taps.weight.push_back(static_cast<float>(std::max(0.0, cover) / scale));
            }
            taps.count[i] = j1 - j0;
        } else {
            // Growing (or equal): linear between the two nearest centres.
            const double centre = std::clamp((i + 0.5) * scale - 0.5, 0.0, source - 1.0);
            const auto j = static_cast<uint32_t>(std::floor(centre));
            const double t = centre - j;
            taps.first[i] = j;
            if (j + 1 < source && t > 0) {
                taps.weight.push_back(static_cast<float>(1 - t));
                taps.weight.push_back(static_cast<float>(t));
                taps.count[i] = 2;
            } else {
                taps.weight.push_back(1.0f);
                taps.count[i] = 1;
            }
        }
    }
    return taps;
}

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// Source rows scaled across, made as the pass down asks for them. Each
// output row draws on source rows that start no earlier than the last
// one's, and it shares at most two with the one before (the row at a span's
// edge when shrinking, both neighbours when growing): two rows, each kept in
// the slot of its row number's parity, are all a picture of any height needs.
class RowsAcross {
  public:
    RowsAcross(const Image& source, const Taps& across, uint32_t width)
        : source_(source), across_(across), width_(width) {
        for (auto& slot : slots_) slot.pixels.assign(size_t{width} * 4, 0.0f);
    }

    const float* Row(uint32_t y) {
        Slot& slot = slots_[y & 1];
        if (slot.row == y) return slot.pixels.data();
        // Premultiplying, so that transparent pixels add no colour.
        float* dst = slot.pixels.data();
        for (uint32_t x = 0; x < width_; ++x, dst += 4) {
            float acc[4] = {0, 0, 0, 0};
            const float* w = across_.weight.data() + across_.offset[x];
            for (uint32_t k = 0; k < across_.count[x]; ++k) {
                const uint8_t* px = source_.pixel(across_.first[x] + k, y);
                const float a = px[3] * w[k];
                acc[0] += px[0] * a;
                acc[1] += px[1] * a;
                acc[2] += px[2] * a;
                acc[3] += a;
            }
            std::copy(acc, acc + 4, dst);
        }
        slot.row = y;
        return slot.pixels.data();
    }

  private:
    struct Slot {
        int64_t row = -1;
        std::vector<float> pixels;
    };
    const Image& source_;
    const Taps& across_;
    const uint32_t width_;
    Slot slots_[2];
};

}  // namespace

Status Resample(const Image& source, uint32_t width, uint32_t height, Image& out) {
    if (source.empty() || source.rgba.size() != size_t{source.width} * source.height * 4) {
        return Status::Error("cannot scale an empty image");
    }
    Image result;
    if (Status s = Image::Allocate(width, height, result); !s) return s;

    const Taps across = BuildTaps(source.width, width);
    const Taps down = BuildTaps(source.height, height);
    std::optional<RowsAcross> rows;
    std::vector<float> sum;
    try {
        rows.emplace(source, across, width);
        sum.resize(size_t{width} * 4);
    } catch (const std::bad_alloc&) {
        return Status::Error("no memory to scale the image");
    }

    // Down, then back to straight alpha.
    for (uint32_t y = 0; y < height; ++y) {
        const float* w = down.weight.data() + down.offset[y];
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (uint32_t k = 0; k < down.count[y]; ++k) {
            const float* src = rows->Row(down.first[y] + k);
            for (size_t i = 0; i < sum.size(); ++i) sum[i] += src[i] * w[k];
        }
        for (uint32_t x = 0; x < width; ++x) {
            const float* acc = sum.data() + size_t{x} * 4;
            uint8_t* px = result.pixel(x, y);
            if (acc[3] > 0) {
                for (int c = 0; c < 3; ++c) px[c] = ToByte(acc[c] / acc[3]);
            }
            px[3] = ToByte(acc[3]);
        }
    }
    result.sourceType = source.sourceType;
    result.palette = source.palette;
    out = std::move(result);
    return {};
}

}  // namespace host::media
