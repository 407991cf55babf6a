// Font files opened for FreeType as every file read on a document's behalf
// is opened: without blocking, and only a regular file (a FIFO standing
// where a font was found would hold FreeType's own open for ever).
//
// For builds with FreeType only: the includer has its headers.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

namespace platform {

// FT_New_Face over a file opened so: the face maps the file as FreeType's
// own opening does, and lets it go with the face. An error (as FreeType's)
// when it is no regular file or cannot be opened or mapped.
FT_Error OpenFontFace(FT_Library library, const char* path, FT_Long index, FT_Face* face);

}  // namespace platform
