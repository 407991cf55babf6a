// What the import reads of a document, which `svgfilter parse` holds a
// document to as well, in the same words.
#ifndef SVGFILTER_SVGIMPORT_DOCUMENT_LIMITS_H
#define SVGFILTER_SVGIMPORT_DOCUMENT_LIMITS_H

#include <cstdint>
#include <string>

namespace svgf {

// The largest document the import reads, counted in the bytes a compressed
// one inflates to. The markup engine holds a document in some fifteen times
// its size while it is parsed, styled and read, so a larger one (a single
// attribute of gigabytes, say) would exhaust the machine before any
// drawing; a million elements take some 70 MB.
inline constexpr int64_t kMaxDocumentBytes = int64_t{256} << 20;

// Why a gzip-compressed document is not read: this build cannot inflate
// it, its data is damaged, or it inflates past kMaxDocumentBytes (found by
// inflating it without keeping it: a bomb stops at the bound). Empty for a
// file that is read, or is not compressed.
std::string CompressedDocumentProblem(const char* path);

}  // namespace svgf

#endif  // SVGFILTER_SVGIMPORT_DOCUMENT_LIMITS_H
