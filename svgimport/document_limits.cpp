// The compressed document's check before it is read.
#include "svgimport/document_limits.h"

#include "platform/inflating_file.h"

namespace svgf {

std::string CompressedDocumentProblem(const char* path) {
    if (!platform::IsGzipFile(path)) return {};
    if (!platform::InflatingFile::Available()) return "it is gzip-compressed, which this build cannot read";
    const int64_t inflated = platform::InflatedSizeUpTo(path, kMaxDocumentBytes);
    if (inflated < 0) return "its compressed data is damaged";
    if (inflated > kMaxDocumentBytes)
        return "it inflates to more than the " + std::to_string(kMaxDocumentBytes >> 20) + " MB the import reads";
    return {};
}

}  // namespace svgf
