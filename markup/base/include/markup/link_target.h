// What a link a document writes names (platform/link_target.h: one set of
// rules for every reader of linked files, the canvas's pictures too), and
// the causes a link not read is told with.
#pragma once

#include "platform/link_target.h"

namespace markup {

using platform::ClassifyLink;
using platform::kDataLinkCause;
using platform::kNoFileLinkCause;
using platform::kRemoteLinkCause;
using platform::LinkKind;
using platform::LinkTarget;
using platform::ShownLink;
using platform::TrimLink;
using platform::UnreadLinkCause;

}  // namespace markup
