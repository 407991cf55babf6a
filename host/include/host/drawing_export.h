// Exports a drawing through the module the way the host application does:
// options command, begin export, the drawing walk, end export, and the
// output file put in place only when all of it succeeded.
#ifndef SVGFILTER_HOST_DRAWING_EXPORT_H
#define SVGFILTER_HOST_DRAWING_EXPORT_H

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/drawing.h"
#include "host/drawing_reader.h"
#include "host/stand_in_host.h"
#include "host/warning_list.h"
#include "svgfilter/filter_abi.h"

namespace host {

struct ExportResult {
    bool ok = false;
    std::string message;  // why not, for the user
    // Set when the drawing's description is at fault: the place in the file.
    std::optional<DrawingError> description;
    // The JSON place of the object whose export failed, or empty.
    std::string where;
    // The file the message is about when it is an output (the document, its
    // style sheet); empty when it is the description.
    std::string file;
    // What the host left out of objects it still reported, each told once.
    WarningList warnings;
    // A failure that came after the module had put its files in place (the
    // last moments of an export): the style sheet that stays, and the
    // images' folder with a "/" at its end.
    std::vector<std::string> leftInPlace;

    // "the style sheet OUT.css and the image files in OUT_Images had been
    // put in place and stay, ...", or empty when nothing stays.
    std::string LeftInPlace() const;

    // "FILE[:WHERE]: MESSAGE", the form a command line reports, `source`
    // naming the description.
    std::string Describe(std::string_view source) const;
};

// What the one running an export watches from another thread (the bytes of
// the description read, the objects handed to the module) and how it asks
// the export to stop: the walk then ends at the next object, as a failed
// export does, leaving nothing behind.
struct ExportWatch : ReadingWatch {
    std::atomic<uint64_t> objectsWritten{0};
    // Told true before the first output is staged, false once the export
    // has put its outputs in place or taken them back: between the two a
    // stop must come through stopRequested for nothing to be left.
    std::function<void(bool)> staging;
    // Told, before the module puts its style sheet and image files in place
    // at the end of the export, what then stays should the document not
    // follow (ExportResult::LeftInPlace's words; empty for nothing).
    std::function<void(const std::string&)> placing;
};

// The words of ExportResult::LeftInPlace for those files.
std::string LeftInPlaceWords(const std::vector<std::string>& leftInPlace);

// Sets the options record after command 9 has filled it with the defaults.
using OptionsEditor = std::function<void(svgf::SVGExportOptions&)>;

// Writes the document into a temporary file beside outputPath and renames it
// over outputPath on success (over its target, when outputPath is a symbolic
// link: the link stays, and the style sheet and images are named after the
// target); on failure nothing is left at outputPath, nor an external style
// sheet that the export created.
ExportResult ExportDrawing(StandInHost& host, const Drawing& drawing, const std::string& outputPath,
                           const OptionsEditor& editOptions = {});

// The same for a description file, read as it is exported: each object is
// reported as soon as it is read, so no drawing is ever held whole. The
// export begins once the file's header (format, version, unit, page) is
// read; an error in the description after that ends the export where it
// stands, with the same outcome: nothing left at outputPath.
//
// Nothing is written when an output would replace an input: the document,
// or its external style sheet, being the description file (through links
// too), or a bitmap's image being the document, its style sheet or one of
// the image files the export writes (OUT_Images/OUT_ImgIDn.EXT).
ExportResult ExportDrawingFile(StandInHost& host, const std::string& drawingPath, const std::string& outputPath,
                               const OptionsEditor& editOptions = {}, ExportWatch* watch = nullptr);

// The external style sheet's path for a document (its extension replaced by
// ".css") and the folder of its image files (the name without its extension,
// then "_Images").
std::string StyleSheetPathOf(const std::string& outputPath);
std::string ImagesFolderOf(const std::string& outputPath);

}  // namespace host

#endif  // SVGFILTER_HOST_DRAWING_EXPORT_H
