// Image records: creation with its argument rules, destruction of what an
// image owns, its mask and linked plane, and one-block pixel addressing.
#include "raster/image.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>

#include "kernels/palette.h"
#include "raster/library_init.h"
#include "raster/pixel_access.h"
#include "raster/region.h"
#include "raster/storage.h"

namespace raster {
namespace {

// Accepts only the two storage modes the creators know; any other value makes the creation fail
// before a record is made.
bool ValidStorage(std::int32_t storage) {
    return storage == kAllowTiling || storage == kOneBlock;
}

// The creators' rules on storage, colour and tile source, before anything is made.
bool ArgumentsAllowed(std::int32_t storage, const colour::ColorRecord* colour, RIPTileSource source) {
    // An initial colour rules out a tile source, and either storage mode may then be asked for.
    if (colour != nullptr) {
        return source == 0 && ValidStorage(storage);
    }
    // A tile source with no initial colour is allowed only when tiling is allowed.
    if (source != 0) {
        return storage == kAllowTiling;
    }
    // With neither a colour nor a tile source, only the storage mode is checked.
    return ValidStorage(storage);
}

// A record with its geometry filled in, no storage yet; null when the sizes do
// not fit the record's 32-bit fields or memory runs out.
RIPImage* NewRecord(std::int32_t type, std::int32_t width, std::int32_t height, std::int32_t bits,
                    std::int32_t planes, std::uint32_t xResolution, std::uint32_t yResolution) {
    // Width, height and depth below 1 are refused before any size is worked out; planes is not
    // checked here.
    if (width < 1 || height < 1 || bits < 1) {
        return nullptr;
    }
    // Bits round up to whole bytes: width 10 at 1 bit gives (10 + 7) / 8 = 2 bytes.
    const std::int64_t rowBytes = (static_cast<std::int64_t>(bits) * width + 7) / 8;
    // The stride rounds the row up to a multiple of 4 bytes: 2 becomes 4, and 5 pixels at 24 bits
    // (15 bytes) become 16.
    const std::int64_t stride = (rowBytes + 3) & ~std::int64_t{3};
    const std::int64_t size = stride * height * planes;
    // The stride must fit the record's signed 32-bit field, the total size its unsigned 32-bit
    // field, and the size must also be at most half of what size_t can hold.
    if (stride > std::numeric_limits<std::int32_t>::max() ||
        size > std::numeric_limits<std::uint32_t>::max() ||
        static_cast<std::uint64_t>(size) > std::numeric_limits<std::size_t>::max() / 2) {
        return nullptr;
    }
    // The nothrow form yields null when memory runs out instead of throwing, so the caller gets
    // the same null as for bad sizes.
    auto* image = new (std::nothrow) RIPImage;
    if (image == nullptr) {
        return nullptr;
    }
    image->type = type;
    image->width = width;
    image->height = height;
    image->planes = planes;
    image->bitsPerPixel = bits;
    image->stride = static_cast<std::int32_t>(stride);
    image->imageSize = static_cast<std::uint32_t>(size);
    image->xResolution = xResolution;
    image->yResolution = yResolution;
    // The bounds are set last, because they are taken from the record, which has its geometry by
    // then.
    RIPRectFromImage(&image->bounds, *image);
    return image;
}

// A type-10 record over the caller's palette, which it borrows.
RIPImage* NewPalettedRecord(RIPPalette* palette, std::int32_t width, std::int32_t height, std::int32_t bits,
                            std::int32_t planes, std::uint32_t xResolution, std::uint32_t yResolution) {
    // The flags are assigned, not or-ed, so a paletted record starts with the borrowed-palette
    // flag as its only flag.
    RIPImage* image = NewRecord(kTypePaletted, width, height, bits, planes, xResolution, yResolution);
    if (image != nullptr) {
        image->palette = palette;
        image->flags = kImagePaletteBorrowed;
    }
    return image;
}

// Frees the record of an image that never got storage or owned parts.
void DropRecord(RIPImage* image) {
    // Deletes the record alone, not its palette, mask or storage, so it is used only before any of
    // those belong to the record.
    delete image;
}

// The standard palette a creation shorthand stands for, and its depth.
RIPPalette* ShorthandPalette(std::int32_t type, std::int32_t* bits) {
    *bits = type == kTypeStandard8 ? 8 : 4;
    // Any shorthand other than the 8-bit one is taken as the 4-bit one, with the 16-entry standard
    // palette.
    return RIPCreatePalette(type == kTypeStandard8 ? kPaletteStandard : kPaletteStandard16, 0);
}

// An image made over a shorthand's new palette owns it; without an image the
// palette goes.
RIPImage* AdoptPalette(RIPImage* image, RIPPalette* palette) {
    // The paletted creator only borrowed the new palette, so when it fails the palette is
    // destroyed here and is not leaked.
    if (image == nullptr) {
        RIPDestroyPalette(palette);
        return nullptr;
    }
    // Clearing the flag makes RIPDestroyImage destroy the palette along with the image.
    image->flags &= ~kImagePaletteBorrowed;
    return image;
}

// Gives a new record its pixels, filled with the initial colour made into
// what the image stores (a palette index for paletted images); the record
// is freed when that fails.
RIPImage* Furnish(RIPImage* image, std::int32_t storage, const colour::ColorRecord* initialColour,
                  RIPTileSource tileSource) {
    colour::ColorRecord value;
    const colour::ColorRecord* colour = nullptr;
    if (initialColour != nullptr) {
        // The colour is converted before any storage exists, so a failed conversion frees only the
        // bare record.
        if (RIPColorToImageValue(&value, image, initialColour) == 0) {
            DropRecord(image);
            return nullptr;
        }
        colour = &value;
    }
    // Storage gets the converted value, or null when no initial colour was given.
    if (RIPAllocStorage(image, storage, colour, tileSource) == 0) {
        DropRecord(image);
        return nullptr;
    }
    return image;
}

// A header over the caller's buffer, or without pixels when there is none.
RIPImage* Borrow(RIPImage* image, std::uint8_t* buffer) {
    // The record is marked borrowed even with a null buffer; it then has no pixels, and
    // RIPBlockPixelAddress returns null for it.
    image->storageKind = kStorageBorrowed;
    if (buffer != nullptr && RIPSetImageBuffer(image, buffer, 0) == 0) {
        DropRecord(image);
        return nullptr;
    }
    return image;
}

// Follows the linked-plane links from chain and reports whether image is one of them; a null chain
// holds nothing.
bool ChainContains(const RIPImage* chain, const RIPImage* image) {
    for (const RIPImage* i = chain; i != nullptr; i = i->linkedImage) {
        if (i == image) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Bits per pixel of the direct types; paletted, shorthand and unknown types give 0, which the
// creators take as a refusal.
std::int32_t RIPTypeBits(std::int32_t type) {
    switch (type) {
        case kTypeRGB24:
        case kTypeLab24: return 24;
        case kTypeCMYK32: return 32;
        case kTypeGrey8:
        case kTypeCoverage: return 8;
        case kTypeBilevel: return 1;
        case kTypeRGB48: return 48;
        case kTypeGrey16: return 16;
        default: return 0;
    }
}

// Paletted images report RGB here; fill_image's PixelModel swaps that for the palette-index model
// when a fill value is checked.
std::uint16_t RIPTypeColourModel(std::int32_t type) {
    switch (type) {
        case kTypeRGB24:
        case kTypePaletted: return colour::kModelRGB;
        case kTypeCMYK32: return colour::kModelCMYK;
        case 4: return colour::kModelHSB;
        case kTypeGrey8:
        case kTypeCoverage: return colour::kModelGrey;
        case kTypeBilevel: return colour::kModelBlackWhite;
        case kTypeLab24: return colour::kModelLabOffset;
        case kTypeRGB48: return colour::kModelRGB48;
        case kTypeGrey16: return colour::kModelGrey16;
        default: return colour::kModelNone;
    }
}

// A palette must have one plane and between 1 and 2^bits entries at 1, 4 or 8 bits: 16 entries
// pass at 4 or 8 bits and fail at 1.
int RIPCheckPaletteDepth(const RIPPalette* palette, std::int32_t bits, std::int32_t planes) {
    if (palette == nullptr || planes != 1 || palette->count < 1) {
        return 0;
    }
    switch (bits) {
        case 1: return palette->count <= 2 ? 1 : 0;
        case 4: return palette->count <= 16 ? 1 : 0;
        case 8: return palette->count <= 256 ? 1 : 0;
        default: return 0;
    }
}

// Steps run in order: library setup, the argument rules, then either the shorthand path or a
// record of the type's depth with its storage.
RIPImage* RIPCreateImageEx(std::int32_t type, std::int32_t width, std::int32_t height,
                           std::uint32_t xResolution, std::uint32_t yResolution, std::int32_t storage,
                           const colour::ColorRecord* initialColour, RIPTileSource tileSource) {
    RIPLibraryInit();
    if (!ArgumentsAllowed(storage, initialColour, tileSource)) {
        return nullptr;
    }
    // A shorthand goes through the paletted creator over a new standard palette, and AdoptPalette
    // then gives ownership of that palette to the image.
    if (type == kTypeStandard8 || type == kTypeStandard4) {
        std::int32_t bits = 0;
        RIPPalette* palette = ShorthandPalette(type, &bits);
        if (palette == nullptr) {
            return nullptr;
        }
        return AdoptPalette(RIPCreatePalettedImageEx(palette, width, height, bits, 1, xResolution, yResolution,
                                                     storage, initialColour, tileSource),
                            palette);
    }
    const std::int32_t bits = RIPTypeBits(type);
    if (bits == 0) {
        return nullptr;  // type 10 only through the paletted creators
    }
    RIPImage* image = NewRecord(type, width, height, bits, 1, xResolution, yResolution);
    return image != nullptr ? Furnish(image, storage, initialColour, tileSource) : nullptr;
}

RIPImage* RIPCreatePalettedImageEx(RIPPalette* palette, std::int32_t width, std::int32_t height,
                                   std::int32_t bits, std::int32_t planes, std::uint32_t xResolution,
                                   std::uint32_t yResolution, std::int32_t storage,
                                   const colour::ColorRecord* initialColour, RIPTileSource tileSource) {
    RIPLibraryInit();
    if (!ArgumentsAllowed(storage, initialColour, tileSource) ||
        RIPCheckPaletteDepth(palette, bits, planes) == 0) {
        return nullptr;
    }
    RIPImage* image = NewPalettedRecord(palette, width, height, bits, planes, xResolution, yResolution);
    return image != nullptr ? Furnish(image, storage, initialColour, tileSource) : nullptr;
}

// This creator has no storage mode, colour or tile source to check; an unknown type (0 bits) gives
// null.
RIPImage* RIPCreateImageOverBuffer(std::int32_t type, std::int32_t width, std::int32_t height,
                                   std::uint32_t xResolution, std::uint32_t yResolution,
                                   std::uint8_t* buffer) {
    RIPLibraryInit();
    if (type == kTypeStandard8 || type == kTypeStandard4) {
        std::int32_t bits = 0;
        RIPPalette* palette = ShorthandPalette(type, &bits);
        if (palette == nullptr) {
            return nullptr;
        }
        return AdoptPalette(
            RIPCreatePalettedImageOverBuffer(palette, width, height, bits, 1, xResolution, yResolution, buffer),
            palette);
    }
    const std::int32_t bits = RIPTypeBits(type);
    RIPImage* image = bits != 0 ? NewRecord(type, width, height, bits, 1, xResolution, yResolution) : nullptr;
    return image != nullptr ? Borrow(image, buffer) : nullptr;
}

RIPImage* RIPCreatePalettedImageOverBuffer(RIPPalette* palette, std::int32_t width, std::int32_t height,
                                           std::int32_t bits, std::int32_t planes, std::uint32_t xResolution,
                                           std::uint32_t yResolution, std::uint8_t* buffer) {
    RIPLibraryInit();
    if (RIPCheckPaletteDepth(palette, bits, planes) == 0) {
        return nullptr;
    }
    RIPImage* image = NewPalettedRecord(palette, width, height, bits, planes, xResolution, yResolution);
    return image != nullptr ? Borrow(image, buffer) : nullptr;
}

// A null image gives 0. Otherwise the image and every plane linked after it are freed, so a chain
// is owned by its first image.
int RIPDestroyImage(RIPImage* image) {
    if (image == nullptr) {
        return 0;
    }
    // The chain of linked planes is walked, not recursed, so its length costs no stack.
    while (image != nullptr) {
        RIPImage* next = image->linkedImage;
        // A palette is destroyed only when the image owns it, meaning the borrowed flag is clear.
        if ((image->flags & kImagePaletteBorrowed) == 0) {
            RIPDestroyPalette(image->palette);
        }
        RIPDestroyRegion(image->mask);
        RIPRunTableFree(image->runCache);
        RIPFreeStorage(image);
        delete image;
        image = next;
    }
    return 1;
}

RIPRegion* RIPSetImageMask(RIPImage* image, RIPRegion* mask) {
    if (image == nullptr) {
        return nullptr;
    }
    // The previous mask is handed back and not freed; the new mask now belongs to the image, which
    // destroys it with itself.
    RIPRegion* previous = image->mask;
    image->mask = mask;
    if (mask != nullptr) {
        // The mask bounds cover the overlap of image and mask: a 100 by 50 image with an 80 by 60
        // mask gives left 0, top 49, right 79, bottom 0. A null mask leaves the old bounds in
        // place.
        image->maskBounds =
            RIPRect{0, std::min(image->height, mask->height) - 1, std::min(image->width, mask->width) - 1, 0};
    }
    return previous;
}

RIPRegion* RIPGetImageMask(const RIPImage* image) {
    return image != nullptr ? image->mask : nullptr;
}

int RIPSetLinkedImage(RIPImage* image, RIPImage* linked, const RIPRect* bounds, RIPImage** previous) {
    // Refuses a link that would reach back to this image, which keeps the chain free of loops and
    // keeps the walks in ChainContains and RIPDestroyImage finite.
    if (image == nullptr || (linked != nullptr && ChainContains(linked, image))) {
        return 0;
    }
    RIPImage* old = image->linkedImage;
    // The old plane is handed out or destroyed only if the new chain no longer reaches it.
    // Otherwise it would be freed twice or owned twice.
    if (old == linked || ChainContains(linked, old)) {
        old = nullptr;  // still reached through the new plane: not the caller's to take
    }
    image->linkedImage = linked;
    if (linked != nullptr) {
        // By default the whole linked plane is used: a 64 by 32 plane gives left 0, top 31, right
        // 63, bottom 0.
        image->linkedBounds =
            bounds != nullptr ? *bounds : RIPRect{0, linked->height - 1, linked->width - 1, 0};
    } else {
        image->linkedBounds = RIPRect{};
    }
    if (previous != nullptr) {
        *previous = old;
    } else {
        // Without a place to return it, the old plane and its own chain are destroyed; a null old
        // plane makes that call return 0 and do nothing.
        RIPDestroyImage(old);
    }
    return 1;
}

RIPImage* RIPGetLinkedImage(const RIPImage* image) {
    return image != nullptr ? image->linkedImage : nullptr;
}

// Gives null when the point is outside the image, and also for tiled storage, since only block
// storage keeps every row in the single slot [0][0].
std::uint8_t* RIPBlockPixelAddress(const RIPImage* image, std::int32_t x, std::int32_t y) {
    if (image == nullptr || image->tileTable == nullptr || x < 0 || y < 0 || x >= image->width ||
        y >= image->height) {
        return nullptr;
    }
    if (image->storageKind != kStorageBlock && image->storageKind != kStorageBorrowed &&
        image->storageKind != kStorageForeignBlock) {
        return nullptr;
    }
    const RIPTileSlot& slot = image->tileTable[0][0];
    if (slot.data == nullptr) {
        return nullptr;
    }
    // The byte offset is stride times y plus bits times x divided by 8, rounded down: at 24 bits
    // with a stride of 16, the point (3, 2) gives 32 + 9 = 41.
    return slot.data + static_cast<std::ptrdiff_t>(image->stride) * y +
           static_cast<std::ptrdiff_t>((static_cast<std::int64_t>(image->bitsPerPixel) * x) / 8);
}

}  // namespace raster
