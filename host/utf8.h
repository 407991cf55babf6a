// UTF-8 encoding of one code point and the test of a well-formed text, for
// the host's JSON reading and writing.
#ifndef SVGFILTER_HOST_UTF8_H
#define SVGFILTER_HOST_UTF8_H

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/utf8.h"

namespace host {

using platform::AppendUtf8;

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0.
inline size_t Utf8SequenceAt(std::string_view text) { return platform::Utf8SequenceLength(text); }

inline bool IsUtf8(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const size_t length = Utf8SequenceAt(text.substr(at));
        if (length == 0) return false;
        at += length;
    }
    return true;
}

}  // namespace host

#endif  // SVGFILTER_HOST_UTF8_H
