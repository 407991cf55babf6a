// Regions built from mask images, written back as bits, and scaled.
#include <algorithm>
#include <vector>

#include "kernels/bit_rows.h"
#include "raster/blit_entry.h"
#include "raster/library_init.h"
#include "raster/region.h"
#include "raster/storage.h"
#include "raster/tile_cursor.h"

namespace raster {
namespace {

// Grey and coverage images both give one byte per pixel, which is classed against the table's
// threshold.
bool IsByteMask(const RIPImage& mask) {
    return mask.type == kTypeGrey8 || mask.type == kTypeCoverage;
}

// Runs of one row of a 1-bit piece, bits a..b of the row: each run ends where
// the bit changes, found a byte at a time through the highest-set-bit table.
bool ScanBits(RIPRunList* list, const std::uint8_t* row, std::int32_t a, std::int32_t b) {
    // highest[v] is read as the position of v's highest set bit, with bit 0 the least significant.
    const std::int32_t* highest = RIPHighestBitTable();
    const auto bit = [row](std::int32_t i) { return (row[i / 8] >> (7 - i % 8)) & 1; };
    for (std::int32_t i = a; i <= b;) {
        const int set = bit(i);
        std::int32_t j = i + 1;
        while (j <= b) {
            // Inside a run of set bits the byte is inverted, so in both cases the first differing
            // bit becomes the highest set bit still to be found.
            const unsigned byte = set != 0 ? ~row[j / 8] & 0xFFu : row[j / 8];
            // Bits before j in the same byte are masked off: at j % 8 = 3 the mask is 0x1F.
            const unsigned v = byte & (0xFFu >> (j % 8));
            if (v == 0) {
                // No change is left in this byte, so the scan jumps to the start of the next byte.
                j = (j / 8 + 1) * 8;
                continue;
            }
            // Set run, byte 0xF3, j % 8 = 1: the inverted byte 0x0C survives the 0x7F mask,
            // highest is 3, and the run ends at bit 7 − 3 = 4 of that byte.
            j = (j / 8) * 8 + (7 - highest[v]);
            break;
        }
        // The jumps can pass b, so the run is cut at the column range's end.
        j = std::min(j, b + 1);
        // Bit runs are only full or none and carry no slot, because their class says all there is
        // to know.
        if (RIPRunListAppendClass(list, set != 0 ? kCoverageFull : kCoverageNone,
                                  static_cast<std::uint32_t>(j - i), nullptr, 0) == 0) {
            return false;
        }
        i = j;
    }
    return true;
}

// Maximal runs of one class among the bytes a..b of an 8-bit row; whole
// aligned words of 0x00 or 0xFF are passed four bytes at a time.
bool ScanBytes(RIPRunList* list, RIPTileSlot* slot, std::uint32_t rowOffset, std::int32_t a, std::int32_t b,
               std::int32_t threshold) {
    const std::uint8_t* row = slot->data + rowOffset;
    for (std::int32_t i = a; i <= b;) {
        const RIPCoverageClass c = RIPCoverageClassOf(row[i], threshold);
        // fill serves only the whole-word test below, which partial runs never take.
        const std::uint8_t fill = c == kCoverageNone ? 0x00 : 0xFF;
        std::int32_t j = i + 1;
        while (j <= b) {
            // The word test needs j to be a multiple of 4 from the row's start and four bytes
            // still inside the range, so a run begins or ends byte by byte near its edges.
            if (c != kCoveragePartial && j % 4 == 0 && j + 3 <= b && row[j] == fill && row[j + 1] == fill &&
                row[j + 2] == fill && row[j + 3] == fill) {
                j += 4;
            } else if (RIPCoverageClassOf(row[j], threshold) == c) {
                ++j;
            } else {
                break;
            }
        }
        // Each run records its slot and its byte offset in that slot, so the bytes under a partial
        // run can be read later from the tile.
        if (RIPRunListAppendClass(list, c, static_cast<std::uint32_t>(j - i), slot,
                                  rowOffset + static_cast<std::uint32_t>(i)) == 0) {
            return false;
        }
        i = j;
    }
    return true;
}

// The runs of image row y within columns from..to of one locked slot.
bool BuildPiece(RIPRunList* list, const RIPImage& mask, RIPTileSlot* slot, std::int32_t y, std::int32_t from,
                std::int32_t to, std::int32_t threshold, bool* partial) {
    // A tile held as a single inline colour gives one run across from..to when its class is full
    // or none.
    if (const colour::ColorRecord* solid = RIPTileInlineData(slot)) {
        RIPCoverageClass c = kCoverageNone;
        if (mask.type == kTypeBilevel) {
            c = solid->BlackWhite() != 0 ? kCoverageFull : kCoverageNone;
        } else {
            c = RIPCoverageClassOf(solid->GreyLevel(), threshold);
        }
        if (c != kCoveragePartial) {
            return RIPRunListAppendClass(list, c, static_cast<std::uint32_t>(to - from + 1), nullptr, 0) != 0;
        }
        // Partial bytes are read by the painter: the tile needs its pixels.
        if (RIPTileUnlock(slot) == 0 || RIPTileLockRead(slot) == 0) {
            return false;
        }
    }
    // Nothing past this point can be scanned without pixel data.
    if (slot->data == nullptr) {
        return false;
    }
    // Rows are counted upward from the slot's bottom edge.
    const auto rowOffset = static_cast<std::uint32_t>((y - slot->bottom) * slot->rowBytes);
    if (mask.type == kTypeBilevel) {
        // Column indices are turned from image columns into columns within the slot.
        return ScanBits(list, slot->data + rowOffset, from - slot->left, to - slot->left);
    }
    // Only the runs added by this piece are checked for partial coverage, so bit masks never set
    // it.
    const std::int32_t before = list->count;
    if (!ScanBytes(list, slot, rowOffset, from - slot->left, to - slot->left, threshold)) {
        return false;
    }
    for (std::int32_t i = before; i < list->count; ++i) {
        *partial = *partial || list->runs[i].coverage == kCoveragePartial;
    }
    return true;
}

// Appends the runs of old from column `skip` on, splitting the run that straddles it.
bool AppendTail(RIPRunList* list, const RIPRunList& old, std::int64_t skip) {
    // start and end are the old row's columns in 64 bits, so long run sums cannot overflow.
    std::int64_t start = 0;
    for (std::int32_t i = 0; i < old.count; ++i) {
        const RIPRun& run = old.runs[i];
        const std::int64_t end = start + run.length;
        if (end > skip) {
            // With old runs of 5 and 10 and skip 8, the first run ends at 5 and is dropped; the
            // second ends at 15, so 3 columns are cut and 7 remain, with the offset moved on by 3.
            const std::int64_t cut = std::max<std::int64_t>(skip - start, 0);
            if (RIPRunListAppendClass(list, static_cast<RIPCoverageClass>(run.coverage),
                                      static_cast<std::uint32_t>(run.length - cut), run.slot,
                                      run.offset + static_cast<std::uint32_t>(cut)) == 0) {
                return false;
            }
        }
        start = end;
    }
    return true;
}

}  // namespace

// The rectangle's columns become region columns from 0 and its rows become region rows from 0;
// runs a row held past the rectangle's width are kept.
int RIPRegionFromMask(RIPRegion* region, RIPImage* mask, const RIPRect* rect) {
    if (region == nullptr || mask == nullptr || (mask->type != kTypeBilevel && !IsByteMask(*mask))) {
        return 0;
    }
    RIPRect r;
    // A missing rect means the whole mask, and an empty clip or a region smaller than the clipped
    // rectangle fails before anything is touched.
    if (RIPRectIntersect(&r, rect != nullptr ? *rect : mask->bounds, mask->bounds) == 0 ||
        region->width < r.Width() || region->height < r.Height()) {
        return 0;
    }
    // The run table is only created when the region has none yet.
    if (region->runs == nullptr && RIPRegionInitRuns(region) == 0) {
        return 0;
    }
    RIPRunTable* table = region->runs;
    RIPTileRowIter cursor;
    // The cursor walks the rows of r from the bottom, giving for each row the slots that cross it,
    // left to right.
    RIPTileRowIterBegin(&cursor, mask, r, r.bottom, kTileLockReadCompact);
    bool ok = true, partial = false;
    for (std::int32_t y = r.bottom; ok && y <= r.top; ++y) {
        RIPTileSlot* slots = RIPTileRowIterSeek(&cursor, y);
        if (slots == nullptr) {
            ok = false;
            break;
        }
        RIPRunList fresh;
        for (std::int32_t i = 0; ok && i < cursor.count; ++i) {
            RIPTileSlot* slot = &slots[i];
            // Each slot contributes only the columns it shares with r, so the pieces are appended
            // in column order.
            ok = BuildPiece(&fresh, *mask, slot, y, std::max(r.left, slot->left),
                            std::min(r.right, slot->right), table->threshold, &partial);
        }
        // The fresh list replaces the stored row only when the whole row was built; otherwise the
        // stored row stays and the fresh runs are freed.
        RIPRunList& row = table->rows[y - r.bottom];
        // The width of r is where the freshly scanned columns end and the kept tail of the old row
        // begins.
        ok = ok && AppendTail(&fresh, row, r.Width());
        if (ok) {
            RIPRunListFree(&row);
            row = fresh;
        } else {
            RIPRunListFree(&fresh);
        }
    }
    // The table is marked only when some run is partial, so masks made only of full and empty runs
    // leave its kind as it was.
    if (partial) {
        table->kind = kRunsFromImage;
    }
    // The cursor is ended even after a failure, and its result counts toward success.
    return RIPTileRowIterEnd(&cursor) != 0 && ok ? 1 : 0;
}

// Full runs of the region, limited to rect, are written as set bits of a bilevel image with the
// rectangle's bottom-left corner at (x, y); every other bit under the rectangle is cleared.
int RIPRegionToBits(const RIPRegion* region, const RIPRect* rect, RIPImage* image, std::int32_t x,
                    std::int32_t y) {
    if (region == nullptr || region->runs == nullptr || image == nullptr || image->type != kTypeBilevel) {
        return 0;
    }
    const RIPRunTable& table = *region->runs;
    RIPRect r;
    // All of the region, with its rows counted from 0 at the bottom.
    const RIPRect all{0, table.rowCount - 1, table.width - 1, 0};
    // An empty rectangle has nothing to write, which counts as success.
    if (RIPRectIntersect(&r, rect != nullptr ? *rect : all, all) == 0) {
        return 1;
    }
    // Where the rectangle lands in the image, in 64 bits before it is clipped.
    const std::int64_t left = x, bottom = y;
    const std::int64_t right = left + r.Width() - 1, top = bottom + r.Height() - 1;
    // A rectangle entirely off the image also succeeds with nothing written.
    if (right < 0 || top < 0 || left >= image->width || bottom >= image->height) {
        return 1;
    }
    // The clipped part of the image; left and bottom still keep the unclipped corner for the
    // offsets used below.
    const RIPRect target{static_cast<std::int32_t>(std::max<std::int64_t>(left, 0)),
                         static_cast<std::int32_t>(std::min<std::int64_t>(top, image->height - 1)),
                         static_cast<std::int32_t>(std::min<std::int64_t>(right, image->width - 1)),
                         static_cast<std::int32_t>(std::max<std::int64_t>(bottom, 0))};
    // One row of the rectangle's bits, rebuilt for each image row.
    std::vector<std::uint8_t> bits(static_cast<std::size_t>((r.Width() + 7) / 8));
    RIPTileRowIter cursor;
    RIPTileRowIterBegin(&cursor, image, target, target.bottom, kTileLockWrite);
    bool ok = true;
    for (std::int32_t iy = target.bottom; ok && iy <= target.top; ++iy) {
        // Image row iy maps to region row r.bottom + (iy − bottom): with y = −2 the first written
        // row is iy = 0, which takes region row r.bottom + 2.
        const RIPRunList& runs = table.rows[r.bottom + (iy - bottom)];
        std::fill(bits.begin(), bits.end(), std::uint8_t{0});
        std::int64_t start = 0;
        for (std::int32_t i = 0; i < runs.count; ++i) {
            const std::int64_t end = start + runs.runs[i].length;
            // Each run covers region columns start..end−1, and only the part inside
            // r.left..r.right is kept.
            const std::int64_t from = std::max<std::int64_t>(start, r.left),
                               to = std::min<std::int64_t>(end, r.right + 1);
            // Partial runs are written as clear bits, like empty ones.
            if (runs.runs[i].coverage == kCoverageFull && from < to) {
                RIPSetBitRun(bits.data(), static_cast<std::uint32_t>(from - r.left),
                             static_cast<std::uint32_t>(to - from), 1);
            }
            start = end;
        }
        RIPTileSlot* slots = RIPTileRowIterSeek(&cursor, iy);
        ok = slots != nullptr;
        for (std::int32_t i = 0; ok && i < cursor.count; ++i) {
            RIPTileSlot& slot = slots[i];
            const std::int32_t from = std::max(target.left, slot.left),
                               to = std::min(target.right, slot.right);
            std::uint8_t* row = slot.data + static_cast<std::ptrdiff_t>(iy - slot.bottom) * slot.rowBytes;
            // Bits are taken from column from − left of the row buffer: with x = −3 the first
            // image column 0 takes bit 3.
            RIPCopyBitsAtOffset(row, static_cast<std::uint32_t>(from - slot.left), bits.data(),
                                static_cast<std::uint32_t>(from - left),
                                static_cast<std::uint32_t>(to - from + 1));
        }
    }
    return RIPTileRowIterEnd(&cursor) != 0 && ok ? 1 : 0;
}

// The source rect is drawn into a bilevel image, stretched to the destination size and read back
// as runs, so partial coverage in the source comes out as empty.
int RIPScaleRegion(RIPRegion* out, const RIPRect& dstRect, const RIPRegion* source, const RIPRect& srcRect) {
    // Widths and heights are held in 64 bits so a rectangle too large for 32 bits is refused
    // rather than wrapped.
    const std::int64_t sw = srcRect.Width(), sh = srcRect.Height(), dw = dstRect.Width(),
                       dh = dstRect.Height();
    const auto fits = [](std::int64_t v) { return v >= 1 && v <= 0x7FFFFFFF; };
    if (out == nullptr || source == nullptr || !fits(sw) || !fits(sh) || !fits(dw) || !fits(dh)) {
        return 0;
    }
    const auto w = [](std::int64_t v) { return static_cast<std::int32_t>(v); };
    RIPImage* from = RIPCreateImageEx(kTypeBilevel, w(sw), w(sh), 0, 0, kAllowTiling, nullptr, 0);
    RIPImage* to = RIPCreateImageEx(kTypeBilevel, w(dw), w(dh), 0, 0, kAllowTiling, nullptr, 0);
    // Each step runs only if the previous one succeeded; out must already be at least dw by dh for
    // the final step.
    const int ok = from != nullptr && to != nullptr && RIPRegionToBits(source, &srcRect, from, 0, 0) != 0 &&
                   RIPStretchBlitInContext(nullptr, to, 0, 0, w(dw), w(dh), nullptr, from, 0, 0, w(sw), w(sh),
                                           nullptr, 0) != 0 &&
                   RIPRegionFromMask(out, to, nullptr) != 0;
    // Both scratch images are destroyed whether or not the steps succeeded.
    RIPDestroyImage(from);
    RIPDestroyImage(to);
    return ok ? 1 : 0;
}

}  // namespace raster
