// Font faces over files opened without blocking.
#if SVGFILTER_HAVE_FREETYPE

#include "platform/freetype_files.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>

#include "platform/files.h"

namespace platform {
namespace {

// The stream's close: FreeType calls it when the face goes, or when the
// face could not be made.
void UnmapFontFile(FT_Stream stream) {
    if (stream->size > 0) ::munmap(stream->base, stream->size);
    delete stream;
}

}  // namespace

FT_Error OpenFontFace(FT_Library library, const char* path, FT_Long index, FT_Face* face) {
    const int file = OpenRegularFile(path);
    if (file < 0) return FT_Err_Cannot_Open_Resource;
    struct stat st {};
    if (::fstat(file, &st) != 0 || st.st_size <= 0 ||
        static_cast<unsigned long long>(st.st_size) > static_cast<unsigned long>(-1)) {
        ::close(file);
        return FT_Err_Cannot_Open_Stream;
    }
    const auto size = static_cast<unsigned long>(st.st_size);
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file, 0);
    ::close(file);
    if (mapped == MAP_FAILED) return FT_Err_Cannot_Open_Stream;
    auto* stream = new (std::nothrow) FT_StreamRec{};
    if (stream == nullptr) {
        ::munmap(mapped, size);
        return FT_Err_Out_Of_Memory;
    }
    // A stream in memory: FreeType reads the mapping itself.
    stream->base = static_cast<unsigned char*>(mapped);
    stream->size = size;
    stream->close = &UnmapFontFile;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = stream;
    return FT_Open_Face(library, &args, index, face);
}

}  // namespace platform

#endif  // SVGFILTER_HAVE_FREETYPE
