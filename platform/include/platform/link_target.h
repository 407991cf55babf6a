// What a link a document writes names, by the URL rules (RFC 3986 and, for
// file: URLs, RFC 8089), for the readers of linked files (style sheets,
// other documents, pictures): the import reads local files only.
#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class LinkKind {
    kPath,       // no scheme: a path, local or relative to the document
    kLocalFile,  // a file: URL of no host or "localhost" and an absolute path
    kRemote,     // any other scheme, or a file: URL of another host
    kNoFile,     // a file: URL of a relative or empty path, or of a NUL
};

struct LinkTarget {
    LinkKind kind = LinkKind::kPath;
    // For kLocalFile the file's path, its escapes undone; else empty.
    std::string path;
};

// A scheme is a letter, then letters, digits, "+", "-" or ".", then ":";
// a single letter before the ":" is a drive ("c:\d\f.css"), not a scheme.
LinkTarget ClassifyLink(std::string_view link);

}  // namespace platform
