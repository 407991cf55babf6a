// What a link a document writes names (platform/link_target.h: one set of
// rules for every reader of linked files, the canvas's pictures too), and
// the causes a link not read is told with.
#pragma once

#include "platform/link_target.h"

namespace markup {

using platform::ClassifyLink;
using platform::LinkKind;
using platform::LinkTarget;

// The causes a link not read is told with ("X was not read: CAUSE").
inline constexpr const char kRemoteLinkCause[] = "it is a remote document, and the import reads local files only";
inline constexpr const char kNoFileLinkCause[] = "it names no file the import may read";

}  // namespace markup
