// What a link a document writes names, by the URL rules (RFC 3986 and, for
// file: URLs, RFC 8089), for the readers of linked files (style sheets,
// other documents, pictures): the import reads local files only.
#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class LinkKind {
    kPath,       // no scheme: a path, local or relative to the document
    kLocalFile,  // a file: URL (or "//" reference) of no host or "localhost"
                 // and an absolute path
    kRemote,     // any other scheme, or a file: URL or "//" reference of
                 // another host
    kData,       // a data: URI, whose text is its content
    kNoFile,     // a file: URL of a relative or empty path, or a link whose
                 // path holds a NUL, written or escaped
};

struct LinkTarget {
    LinkKind kind = LinkKind::kPath;
    // For kLocalFile the file's path, its escapes undone; else empty.
    std::string path;
};

// A scheme is a letter, then letters, digits, "+", "-" or ".", then ":";
// a single letter before the ":" is a drive ("c:\d\f.css"), not a scheme.
// Blanks and control characters around the link are no part of it (the
// URL standard strips them), and a reference that starts with "//" names a
// host as a file: URL's "//" does (RFC 3986, 4.2). A name ends at a NUL, so
// a path that holds one, written or escaped ("g%00.css"), names no file.
LinkTarget ClassifyLink(std::string_view link);

// The link without the blanks and control characters around it.
std::string_view TrimLink(std::string_view link);

// The local file a link names for a reader of linked files: a path as
// written (without the blanks around it), or a local file: URL's path;
// empty for a link of any other kind.
std::string LinkedLocalPath(std::string_view link);

// The causes a link not read is told with ("X was not read: CAUSE").
inline constexpr const char kRemoteLinkCause[] = "it is a remote document, and the import reads local files only";
inline constexpr const char kNoFileLinkCause[] = "it names no file the import may read";
inline constexpr const char kDataLinkCause[] = "it is a data: URI, which the import reads as a picture only";

// The cause for a link of a kind that is not read (kRemote, kData,
// kNoFile); null for the others.
const char* UnreadLinkCause(LinkKind kind);

// A link as messages name it: a long one (a data: URI) cut to its start.
std::string ShownLink(std::string_view link);

}  // namespace platform
