// The caption of the message boxes the import shows: the error box of a
// failed import and the warnings of every stage.
#ifndef SVGIMPORT_IMPORT_CAPTION_H
#define SVGIMPORT_IMPORT_CAPTION_H

namespace svgf {

inline constexpr const char* kImportCaption = "SVG import";

}  // namespace svgf

#endif  // SVGIMPORT_IMPORT_CAPTION_H
