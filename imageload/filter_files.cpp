// File callbacks over the context's open file, and the default row callback
// over a buffer of the whole frame.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "filter_files.h"
#include "imageload/filter_callbacks.h"
#include "platform/files.h"

namespace imageload {
namespace {

int Descriptor(const FilterContext* context) {
    // A missing context or a negative file means no descriptor, and each file callback then
    // reports failure.
    return context && context->file >= 0 ? static_cast<int>(context->file) : -1;
}

std::int32_t WriteToFile(FilterContext* context, const void* buffer, std::uint32_t count, std::int32_t value) {
    const int fd = Descriptor(context);
    // Data is needed only when there are bytes to write.
    if (fd < 0 || (!buffer && count)) return 0;
    // A short write counts as failure, so the call writes all count bytes or returns 0.
    if (count && ::write(fd, buffer, count) != static_cast<ssize_t>(count)) return 0;
    // Passes value on to the progress callback after each write, including a write of zero bytes.
    // A 0 from progress records kErrorStoppedByProgress and fails the write.
    if (context->progress && context->progress(value, context->progressWord) == 0) {
        context->error = kErrorStoppedByProgress;
        return 0;
    }
    return 1;
}

std::int32_t ReadBackRow(FilterContext* context, std::int32_t row, void* buffer) {
    // Rows outside 0 to height−1 return 0. The caller's buffer must hold a full FrameStride row,
    // because that many bytes are copied.
    if (!context || !context->rowBuffer || !buffer || row < 0 || row >= context->height) return 0;
    const std::uint32_t stride = FrameStride(*context);
    std::memcpy(buffer, context->rowBuffer + std::size_t{stride} * static_cast<std::uint32_t>(row), stride);
    return 1;
}

std::int32_t SeekFile(FilterContext* context, std::int32_t distance, std::int32_t method) {
    const int fd = Descriptor(context);
    // Method 1 seeks from the current position and method 2 from the end. Any other value seeks
    // from the start. The call returns the new offset, or −1 when there is no file.
    const int whence = method == 1 ? SEEK_CUR : method == 2 ? SEEK_END : SEEK_SET;
    if (fd < 0) return -1;
    return static_cast<std::int32_t>(::lseek(fd, distance, whence));
}

std::int32_t ReadFile(FilterContext* context, void* buffer, std::uint32_t count) {
    const int fd = Descriptor(context);
    if (fd < 0 || !buffer) return 0;
    // May return fewer bytes than asked for. A read error is reported as 0 bytes.
    const std::ptrdiff_t got = platform::ReadSome(fd, buffer, count);
    return got < 0 ? 0 : static_cast<std::int32_t>(got);
}

// Called without rows it makes the buffer; with rows it copies them into it
// (a negative count runs downwards from row y) and reports progress.
std::int32_t DefaultRows(const std::uint8_t* rows, std::int32_t y, std::int32_t, std::int32_t rowCount,
                         std::int32_t, std::int32_t stride, std::int32_t, void*) {
    // The context comes from the process-wide current pointer. The trailing argument is not used
    // to find it.
    FilterContext* context = CurrentFilterContext();
    if (!context) return 0;
    const std::uint32_t frameStride = FrameStride(*context);
    if (frameStride == 0 || context->height <= 0) return 0;
    // Example: width 10 at 24 bits gives a stride of 32 bytes, so a height of 5 needs a 160-byte
    // buffer.
    const std::size_t bytes = std::size_t{frameStride} * static_cast<std::uint32_t>(context->height);
    if (!rows) {
        std::free(context->rowBuffer);
        // Each call without rows drops any earlier buffer and starts a zeroed one of the whole
        // frame.
        context->rowBuffer = static_cast<std::uint8_t*>(std::calloc(1, bytes));
        return context->rowBuffer ? 1 : 0;
    }
    if (!context->rowBuffer) return 0;
    const std::int32_t step = rowCount < 0 ? -1 : 1;
    const std::int32_t count = rowCount < 0 ? -rowCount : rowCount;
    // Copies at most one frame row from each source row, and copies nothing when the stride is
    // negative.
    const std::size_t copy = std::min<std::size_t>(frameStride, static_cast<std::size_t>(stride < 0 ? 0 : stride));
    for (std::int32_t k = 0; k < count; ++k) {
        const std::int32_t row = y + k * step;
        // Rows outside the frame are skipped, and the call does not fail because of them.
        if (row < 0 || row >= context->height) continue;
        std::memcpy(context->rowBuffer + std::size_t{frameStride} * static_cast<std::uint32_t>(row),
                    rows + static_cast<std::size_t>(k) * static_cast<std::size_t>(stride), copy);
    }
    if (context->progress) {
        // The percentage is the rows up to y plus this call's count, out of the frame height.
        // Example: y 40, 10 rows and height 100 give 50. A 0 from progress stops the load.
        const std::int32_t done = (y + count) * 100 / context->height;
        if (context->progress(done, context->progressWord) == 0) return 0;
    }
    return 1;
}

}  // namespace

std::uint32_t FrameStride(const FilterContext& context) {
    // Depths above 32 bits, or a width that is not positive, give 0. Every caller then treats the
    // frame as unusable.
    if (context.width <= 0 || context.bitsPerPixel == 0 || context.bitsPerPixel > 32) return 0;
    const std::uint64_t bits = std::uint64_t{static_cast<std::uint32_t>(context.width)} * context.bitsPerPixel;
    // Rounds the bits up to whole 32-bit words and then converts them to bytes. Example: width 3
    // at 1 bit is 3 bits, which pads to one word of 4 bytes. Width 100 at 24 bits is 2400 bits,
    // which is 75 words or 300 bytes.
    const std::uint64_t stride = (bits + 31) / 32 * 4;
    // Strides beyond the signed 32-bit range give 0, so callers can use the stride as a signed
    // count.
    return stride > 0x7FFFFFFF ? 0 : static_cast<std::uint32_t>(stride);
}

void InstallFileCallbacks(FilterContext* context) {
    // All five entries are overwritten. A reader that wants its own row callback must set it after
    // this call, as AllocContext does with RowSink.
    context->write = WriteToFile;
    context->rowRead = ReadBackRow;
    context->seek = SeekFile;
    context->read = ReadFile;
    context->rowCallback = DefaultRows;
}

}  // namespace imageload
